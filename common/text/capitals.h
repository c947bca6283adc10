#pragma once

#include <QString>
#include <QStringView>

// The writer's capitals given back to a word the program offers (a
// correction, a suggestion, a form of the word), as pymorphy2's
// restore_capitalization does: the word keeps the shape the writer gave
// the one it stands for.
namespace text {

// Two letters or more and none of them small: "ЩИ", "СССР" (not "Я", not
// "ПРи").
bool isAllCapitals(QStringView word);

// Letter for letter in capitals; one letter stays one ("straße" gives
// "STRAßE"), so a word keeps its length.
QString toCapitals(QStringView word);
// The first letter a capital, the rest as it is.
QString capitalized(QStringView word);

// `form` shaped like `written`: all in capitals where `written` is all in
// capitals (two letters or more), its first letter a capital where
// `written` starts with one (one capital alone, "Я", or two before small
// letters, "ПРивет", is a word's first capital), else as it is: a name
// keeps its own capital ("москва" offers "Москва"). Where both have the
// same number of hyphenated parts, each part is shaped by its own
// ("Из-За" gives "Из-За", "по-РУССКИ" gives "по-РУССКИ").
QString restoreCapitals(QStringView form, QStringView written);

} // namespace text
