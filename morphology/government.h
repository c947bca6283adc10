#pragma once

#include "morphdictionary.h"

#include <QList>
#include <QStringView>

#include <optional>

namespace morphology {

// What one Russian word asks of the next, shared by the grammar rules and
// completion: the case after a preposition, the form of a noun after a
// number, the verb after a personal pronoun.

// Cases, the usual first.
using Cases = QList<Grammeme>;

// The cases a preposition (lower case) governs, the usual first; "нет"
// counts as one. Empty for any other word.
Cases casesAfterPreposition(QStringView word);

// The case and number a number (a figure of any length, or a word in lower
// case) asks of a noun it counts: nominative singular after one (21, 101),
// genitive singular after two to four (22, 3, 3502) and "оба", genitive
// plural after five on, eleven to fourteen, "несколько" and the collective
// numbers ("двое детей"). None for anything else.
struct NounForm {
    Grammeme grammaticalCase;
    Grammeme number;
};
std::optional<NounForm> nounFormAfterNumber(QStringView word);

// The cases of the objects a verb takes (by its infinitive, lower case),
// the usual first: "дать" the accusative and the dative, "помогать" the
// dative, "заниматься" the instrumental, "ждать" the genitive and the
// accusative. Empty for a verb the hand table does not name (a transitive
// one takes the accusative, as its tag says) or whose object takes a
// preposition. What governmentOf() gives as `objects` for the hand table's
// words.
Cases casesAfterVerb(QStringView infinitive);

// What a word asks of its object, from one table every feature asks: a
// verb (by its infinitive), a short adjective or predicative (by its
// lemma: "рад", "благодарный"), lower case. The hand table names the
// common governors whose object writers get wrong (помогать кому, бояться
// чего, ждать кого/чего, интересоваться чем, свидетельствовать о чём,
// состоять из…); the learned part (government-learned.tsv, made by
// scripts/learn-government.sh) what the texts show after some 1,300 verbs,
// adjectives, predicatives and nouns.
struct Government {
    Cases objects;   // the cases of its objects with no preposition, the usual first
    Cases tolerated; // other cases that may stand bare after it without being its object ("зависит многим")
    // The preposition its object takes ("о" for свидетельствовать), and
    // with it `corrected`; empty where the object takes none.
    QString preposition;
    // The case a wrong object is set right to; none where the table does
    // not say.
    std::optional<Grammeme> corrected;
    // An object in none of these cases is a slip the grammar rules mark:
    // the hand table's words, and learned verbs without an object in the
    // accusative whose objects the texts show in one case (nearly always).
    bool sure = false;
    bool learned = false; // from the texts alone
    int seen = 0;         // the objects the texts show after it (with and without a preposition)
};
std::optional<Government> governmentOf(QStringView lemma);

// A personal pronoun (lower case) as a subject: the person, number and,
// where it shows, gender its verb takes.
struct Subject {
    Grammeme person; // first, second or third
    Grammeme number;
    std::optional<Grammeme> gender; // none: either
};
std::optional<Subject> personalPronoun(QStringView word);

// Whether a verb's form goes with the subject: present and future by person
// and number, past by number and (in the singular, where the subject shows
// it) gender. Other forms (infinitive, imperative) are not finite: false.
bool verbAgrees(const Parse &verb, const Subject &subject);
// The grammemes of the verb form that goes with the subject, in the past
// (its number; its gender in the singular, the masculine where the subject
// does not show one) or in the present or future (person and number).
Grammemes verbFormFor(const Subject &subject, bool past, bool future);

} // namespace morphology
