#pragma once

#include <QStringView>

namespace spelling {

// How far `candidate` is from what was typed, counting the slips learners
// of Russian make as cheap: capitals, е for ё, a letter from the other
// layout (same key or same look), an unstressed vowel (о/а, е/и, я/е/и),
// voiced for voiceless, a doubled letter dropped or added. Anything else
// costs 1 an edit; two swapped neighbours cost 0.7.
double learnerDistance(QStringView typed, QStringView candidate);

} // namespace spelling
