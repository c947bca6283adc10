#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace spelling {

// How far `candidate` is from what was typed, counting the slips learners
// of Russian make as cheap: capitals, е for ё, a letter from the other
// layout (same key or same look), an unstressed vowel (о/а, е/и, я/е/и),
// voiced for voiceless, a doubled letter dropped or added. Anything else
// costs 1 an edit; two swapped neighbours cost 0.7.
double learnerDistance(QStringView typed, QStringView candidate);

// Spellings worth asking the dictionary about for a marked word, before
// the library's own suggestions: vowel and ё slips, and the word or its
// stray letters in the other layout.
QStringList learnerCandidates(QStringView typed);

// A correction found with how common it is (FormIndex weight; -1: unknown).
struct Correction {
    QString word;
    int weight = -1;
    // How far from what was typed, when learnerDistance would not say.
    double distance = -1;
};

// What a word typed by ear may have meant: -тся for -ться and back,
// -ца/-цца for either, щ for сч, each with the slip's cost in edits.
std::vector<Correction> soundRewrites(QStringView typed);

// The corrections, likeliest first: near in learnerDistance, common in
// the texts; without duplicates or the typed word itself, at most `count`.
QStringList rankCorrections(QStringView typed, const std::vector<Correction> &corrections, int count);

} // namespace spelling
