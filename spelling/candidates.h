#pragma once

// The makers of corrections for a word marked as unknown, each for one kind
// of slip, with what each slip costs. Speller gathers them; ranking.h
// orders them.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace wordforms {
class FormIndex;
}

namespace spelling {

// A correction found with how common it is (FormIndex weight; -1: unknown).
struct Correction {
    QString word;
    int weight = -1;
    // How far from what was typed, when learnerDistance would not say.
    double distance = -1;
};

// Spellings worth asking the dictionary about for a marked word, before
// the library's own suggestions: vowel and ё slips, and the word or its
// stray letters in the other layout.
QStringList learnerCandidates(QStringView typed);

// What a word typed by ear may have meant: -тся for -ться and back,
// -ца/-цца for either, щ for сч, the letters not heard (честно, солнце),
// чу/щу/жи/ши, a double с, the hard sign after a prefix (подъезд), each
// with the slip's cost in edits.
std::vector<Correction> soundRewrites(QStringView typed);

// What the word would be with a writer's usual slip undone: a vowel (or
// two) heard rather than spelt, a doubled letter written once or a single
// one twice, a soft or hard sign added or left out ("Тургеньев",
// "Расскольников", "Москавское").
QStringList slipsUndone(QStringView word);

// The word with some of its е written ё: every choice for up to four of
// them, one at a time beyond that.
QStringList yoSpellings(const QString &word);

// A letter held down ("оооочень"): the forms near the word with each run
// of a letter cut to one and to two.
std::vector<Correction> heldLetterCorrections(const wordforms::FormIndex &forms, const QString &typed);

// Two words run together ("какбудто"), or one written without its hyphen
// ("ктото"): each place where both halves are words, counted as common as
// the rarer half and less common than either.
std::vector<Correction> splitWords(const wordforms::FormIndex &forms, const QString &typed);

} // namespace spelling
