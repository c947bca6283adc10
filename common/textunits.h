#pragma once

// The text rules under the names grammar/ still calls them by; the rules
// themselves are in text/, which every other feature asks directly.
#include "text/characters.h"
#include "text/sentences.h"

using text::isRussianLetter;
using text::sentenceEnd;
using text::sentenceStart;

inline bool endsSentence(QChar c)
{
    return text::isSentenceMark(c);
}
