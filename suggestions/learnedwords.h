#pragma once

#include "wordmodel.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

namespace suggestions {

// The user's own words and word pairs, learned from what they type (never
// from files they open), so the words they use come first. Kept in
// $XDG_DATA_HOME/Pellavine/learned-words.txt, readable by the user alone:
// UTF-8 lines "w<TAB>count<TAB>word" and "p<TAB>count<TAB>first<TAB>second",
// and "c<TAB>count<TAB>first<TAB>second" for how many of a pair's were typed
// with a comma between.
class LearnedWords
{
public:
    explicit LearnedWords(QString path = defaultPath());

    static QString defaultPath();
    QString path() const { return m_path; }

    // Reads the file; lines it does not understand are kept as they are,
    // to be written back. A file that cannot be read whole (too large,
    // unreadable) is left alone from then on: problem() says why.
    void load();
    // Writes the file atomically (0600, never through a link) when something
    // was learned since: under a lock beside it, the file is read again and
    // what was learned since is added to it, so two windows keep each
    // other's words. False when it could not be written.
    bool save();
    // Why the file is left alone, or empty.
    QString problem() const { return m_problem; }
    // Forgets every learned word and deletes the file.
    void forget();

    // A word typed to its end, after `previous` (empty at a sentence's start).
    // A word with digits, or with letters of two scripts, is not learned.
    // `sentenceStart`: the word began a sentence, so its case does not
    // replace the case it was learned in before. `afterComma`: a comma
    // stood between the two.
    void learn(const QString &word, const QString &previous, bool sentenceStart = false, bool afterComma = false);
    static bool isLearnable(QStringView word);
    // A word the writer took back as a misspelling: gone with every pair it
    // is in, here and, at the next save, from the file.
    void unlearn(QStringView word);

    std::vector<ScoredWord> startingWith(QStringView foldedPrefix) const;
    std::vector<ScoredWord> following(const QString &foldedPrevious) const;
    int pair(const QString &foldedPrevious, const QString &folded) const;
    // Of those, how many had a comma between.
    int pairAfterComma(const QString &foldedPrevious, const QString &folded) const;
    qsizetype wordCount() const { return m_words.size(); }
    // Whether the word (any case) was learned.
    bool knows(QStringView word) const;

private:
    struct Learned {
        QString word; // as last typed
        int count = 0;
    };
    using Pairs = QHash<QString, QHash<QString, int>>; // folded -> folded -> count
    // The word and each pair it is in.
    static void removeFrom(QHash<QString, Learned> &words, Pairs &pairs, Pairs &commaPairs, const QString &folded);
    static void removePairsWith(Pairs &pairs, const QString &folded);
    static void addPairs(Pairs &to, const Pairs &from);

    QString m_path;
    QHash<QString, Learned> m_words;                  // by folded form
    Pairs m_pairs;
    Pairs m_commaPairs; // of m_pairs, the times typed with a comma between
    // Learned since the last save, added to the file's words when saving.
    QHash<QString, Learned> m_newWords;
    Pairs m_newPairs;
    Pairs m_newCommaPairs;
    QSet<QString> m_unlearned; // folded: taken out of the file's words at the next save
    QList<QByteArray> m_otherLines; // lines this version does not understand, as they were
    QString m_problem;
    bool m_changed = false;
};

} // namespace suggestions
