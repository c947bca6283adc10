#pragma once

#include "morphdictionary.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

namespace morphology {

// A word a form can be a form of, as Look Up shows it: its first reading
// of the form, the word's forms, how often the texts mean it.
struct FormsOfWord {
    Parse reading;
    std::vector<Parse> forms; // Dictionary::paradigm()'s
    double share = 0;
    bool guessed = false; // read by its ending: the dictionary does not know the word
    // "noun", "adjective" or "verb".
    QString kind() const;
};

// The words `word` can be a form of that a table lays out (nouns,
// adjectives, verbs), the likeliest first ("стали": стать, then сталь);
// where the texts do not say, a noun, an adjective, a verb, in the
// dictionary's order among them; a word it does not know, by its ending,
// in the guess's order ("расшарить" is a verb).
std::vector<FormsOfWord> wordsOfForm(const Dictionary &dictionary, QStringView word);

// A word's forms as a learner's grammar lays them out, in plain text with
// tabs between columns: a noun's six cases singular and plural, an
// adjective's by gender and plural, a verb's present or future by person,
// past by gender and plural, imperative. Each form is shown as `shown`
// gives it (with its stress marked), by its place in `word.forms`.
using ShownForm = std::function<QString(std::size_t place)>;
QString formsTable(const FormsOfWord &word, const ShownForm &shown = {});

// The table of the likeliest word `word` is a form of, headed "Forms of
// “стать” (verb):", or said to be guessed from its ending; empty for a
// word of another part of speech.
QString formsTable(const Dictionary &dictionary, QStringView word);

} // namespace morphology
