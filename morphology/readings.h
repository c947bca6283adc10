#pragma once

#include "morphdictionary.h"

#include <span>
#include <vector>

namespace morphology {

// Choosing between a form's readings, for every feature that reads words
// (the grammar rules, completion, Look Up): which readings a writer can
// mean where the word stands, which is likeliest, how much each weighs.

// How a word is written where it stands.
struct Placement {
    bool capital = false;      // its first letter is a capital
    bool afterMark = true;     // at a paragraph's start or after a mark (a sentence may start there)
};

// The readings a writer can mean written so: a rare imperative beside a
// noun or adjective is not what is meant ("день" of деть, "мой" of мыть); a
// word in lower case is no name ("машина" is not Машин's); a capital with
// only spaces before is a name where the word can be one ("Франция", not
// the element франций).
std::vector<Parse> readingsAsWritten(std::vector<Parse> parses, Placement placement);

// The reading the annotated texts find likeliest, the dictionary's first
// where they do not say ("большая" is "большой" far more often than
// "больший"). `parses` must not be empty.
const Parse &likeliest(const std::vector<Parse> &parses);

// Each reading's share of the form, in the same order: as often as the
// annotated texts read it so, alike where they do not say; together 1.
std::vector<double> readingShares(const std::vector<Parse> &parses);

// A word the form can be a form of: its first reading, and how often the
// annotated texts mean that word, all its readings together.
struct WordReading {
    const Parse *reading = nullptr;
    double share = 0;
};
// How words the texts weigh alike are ordered: by the word classes
// given (noun, verb…), then as given; or as given (a guess's readings come likeliest
// first: "расшарить" is a verb before it is anything else).
enum class Ties { ByPartOfSpeech, AsGiven };
// The words of these word classes the form can be, a word being a lemma
// in one word class with one paradigm ("стали": стать the verb, сталь
// the noun; "писать": писа́ть, пишу, and пи́сать, писаю, apart), the
// likeliest first; where the texts do not say, as `ties` orders them.
// Points into `parses`.
std::vector<WordReading> likeliestWords(const std::vector<Parse> &parses, std::span<const Grammeme> partsOfSpeech,
                                        Ties ties = Ties::ByPartOfSpeech);

} // namespace morphology
