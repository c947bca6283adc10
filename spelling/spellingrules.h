#pragma once

#include <QStringView>

namespace spelling {

// Whether a Russian word has letters together that Russian spelling never
// writes, so it is a slip whatever it was meant to be: ы, я or ю after ж,
// ш, ч, щ ("жызнь", "чясто", "щюка"); ь or ъ after a vowel, after another
// sign or opening the word, ы opening it; ъ before anything but е, ё, ю, я
// or ending the word; a letter three times running ("оооочень").
bool breaksSpellingRules(QStringView word);

} // namespace spelling
