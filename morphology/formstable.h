#pragma once

#include <QString>
#include <QStringView>

namespace morphology {

class Dictionary;

// A word's forms as a learner's grammar lays them out, in plain text with
// tabs between columns: a noun's six cases singular and plural, an
// adjective's by gender and plural, a verb's present or future by person,
// past by gender and plural, imperative; for a word the dictionary does
// not know, as its ending suggests (and said so). Empty for a word of
// another part of speech.
QString formsTable(const Dictionary &dictionary, QStringView word);

} // namespace morphology
