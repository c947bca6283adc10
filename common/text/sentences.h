#pragma once

#include <QStringView>

#include <utility>

// Where sentences end and start. A full stop after a known abbreviation
// or an initial is no sentence's end ("т. е.", "ул. Ленина", "А. С.
// Пушкин"); after one that may close a sentence ("и т. д.", "в 1990 г.")
// it is one only when a capital follows. The abbreviations are listed
// once, in sentences.cpp.
namespace text {

// How the full stop after an abbreviation stands to the sentence.
enum class AbbreviationKind {
    None,    // no abbreviation: an ordinary full stop
    Leading, // leads on to what follows ("т. е.", "ул.", "см.", an initial)
    Closing, // may close the sentence ("и т. д.", "и др.", "1990 г.")
};

// The kind of abbreviation the full stop at `dot` closes.
AbbreviationKind abbreviationBefore(QStringView text, qsizetype dot);

// Whether the mark at `at` (. ! ? …) ends a sentence: the last of its
// marks, before a space, a break or the text's end (closing quotes and
// brackets may come between), and not an abbreviation's dot that leads on
// or one that may close with no capital after it.
bool endsSentenceAt(QStringView text, qsizetype at);

// Where the sentence around `position` starts, looking back no further
// than `floor`: after a break, or after the space that follows a
// sentence's end.
qsizetype sentenceStart(QStringView text, qsizetype position, qsizetype floor = 0);
// Where the sentence going on at `position` ends, looking no further than
// `ceiling`: after its end (and its closing quotes), or at a break.
qsizetype sentenceEnd(QStringView text, qsizetype position, qsizetype ceiling);
// The sentence at `position`, [start, end); a caret right after a
// sentence's mark (and any closing quote and spaces) is in that sentence.
std::pair<qsizetype, qsizetype> sentenceAround(QStringView text, qsizetype position);

// Whether a word at `at` opens a sentence and takes its capital: only
// spaces, breaks and opening marks stand before it back to a sentence's
// end, or to the text's start. A line break alone does not open one (a
// list, a poem's lines); after a sentence's end it still does.
bool opensSentence(QStringView text, qsizetype at);

// A word that is an abbreviation by its shape rather than a word: two or
// more Russian letters without a vowel ("км", "тж"), or two or more
// capitals ("АН", "СССР").
bool looksLikeRussianAbbreviation(QStringView word);

} // namespace text
