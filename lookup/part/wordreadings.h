#pragma once

#include <QString>
#include <QStringList>

namespace morphology {
class Dictionary;
}
namespace stress {
class ParadigmStress;
}

// What Look Up shows first for a Russian word: each word it can be a form
// of, the likeliest first, a lemma stressed two ways as two words ("за́мок",
// "замо́к"), each with its forms table stressed by its own paradigm; and
// the words whose articles to show after them.
struct WordReadings {
    QString text;      // plain text, tabs between a table's columns; empty for no word
    QStringList words; // the lemmas, then the word as asked
};

// `paradigms` may be null: the tables go unstressed.
WordReadings wordReadings(const morphology::Dictionary &morphology, const stress::ParadigmStress *paradigms,
                          const QString &word);
