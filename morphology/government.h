#pragma once

#include "morphdictionary.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace morphology {

// What one Russian word asks of the next, shared by the grammar rules and
// completion: the case after a preposition, the form of a noun after a
// number, the verb after a personal pronoun.

// A parse's case ("nomn" … "loct"; the second genitive, locative and
// accusative as the first), number ("sing", "plur") and gender ("masc",
// "femn", "neut"); empty where it has none.
QString caseOf(const Parse &parse);
QString numberOf(const Parse &parse);
QString genderOf(const Parse &parse);

// The cases a preposition (lower case) governs, the usual first; "нет"
// counts as one. Empty for any other word.
QStringList casesAfterPreposition(QStringView word);

// The case and number a number (a figure, or a word in lower case) asks of
// a noun it counts: nominative singular after one (21, 101), genitive
// singular after two to four (22, 3), genitive plural after five on, eleven
// to fourteen and "несколько". None for anything else.
struct NounForm {
    QString grammaticalCase;
    QString number;
};
std::optional<NounForm> nounFormAfterNumber(QStringView word);

// A personal pronoun (lower case) as a subject: the person, number and,
// where it shows, gender its verb takes.
struct Subject {
    QString person; // 1per, 2per, 3per
    QString number; // sing, plur
    QString gender; // masc, femn, neut; empty: either
};
std::optional<Subject> personalPronoun(QStringView word);

// Whether a verb's form goes with the subject: present and future by person
// and number, past by number and (in the singular, where the subject shows
// it) gender. Other forms (infinitive, imperative) are not finite: false.
bool verbAgrees(const Parse &verb, const Subject &subject);
// The grammemes of the verb form that goes with the subject, in the past
// (its number; its gender in the singular, the masculine where the subject
// does not show one) or in the present or future (person and number).
QStringList verbFormFor(const Subject &subject, bool past, bool future);

} // namespace morphology
