#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

namespace stress {

// Where Russian words are stressed, as a dictionary prints them: read from
// text that shows the stressed vowel as a capital ("замОк", "зАмок"; the
// Mueller dictionary with accents). Only words with one capital vowel, or
// a capital first letter and one capital vowel after it, are taken; words
// with "ё" are not (the letter is its own stress).
class StressDictionary
{
public:
    StressDictionary() = default;
    static StressDictionary fromMarkedText(QByteArrayView utf8);
    // Throws Error when the file cannot be read.
    static StressDictionary load(const QString &dataPath);

    // The index of the stressed letter in `word` (lower case, without
    // stress marks), for each stress the dictionary shows, the most often
    // printed first; empty for a word it does not have.
    QList<int> stresses(QStringView word) const;
    void remove(QStringView word) { m_words.remove(word.toString()); }
    qsizetype size() const { return m_words.size(); }
    QStringList words() const { return m_words.keys(); }

private:
    void add(QStringView token);

    // Per word: stressed letter index and how often it was printed.
    struct Seen {
        quint8 letter;
        bool weak; // from a capital first letter alone
        quint32 count;
    };
    QHash<QString, QList<Seen>> m_words;
};


} // namespace stress
