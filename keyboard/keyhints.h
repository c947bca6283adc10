#pragma once

#include "physicallayout.h"

#include <QString>

namespace keyboard {

// What a letter's on-screen key shows in its corner in a physical Russian
// mode, to teach it: the Latin key that types the letter there (by key
// position), or for transliteration the shortest letters that give it
// ("zh" for ж). Empty in Latin mode and for characters no key types.
QString latinHint(PhysicalLayout layout, char16_t cyrillicLower);

} // namespace keyboard
