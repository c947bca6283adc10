#pragma once

#include <ibus.h>

namespace pellavineibus {

class WordHelp;

// The IBus engine type: each instance is one input context's typing
// (InputSession), in the mode its engine name says.
GType engineType();

// The words every engine of the process shares; set before the first
// engine is made. Engines refresh their lookup table on refreshAll().
void setSharedWords(WordHelp *words);
void refreshAll();

} // namespace pellavineibus
