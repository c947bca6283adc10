#pragma once

#include "dictdfile.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace lookup {

// One answer of Look Up, shown as plain text.
struct LookUpAnswer {
    QString word;     // as asked
    QString foundAs;  // the dictionary form it was found through, or empty
    QString text;     // the articles, or the lines naming the word
    bool fromExamples = false; // no article translates the Russian word: these use it
    bool withoutDictionary = false; // the dictionary is not installed: a Russian word's forms alone
    bool found() const { return !text.isEmpty(); }
};

// Looks a word up in an English-Russian dictionary both ways: an English
// word by its headword, a Russian word by the articles whose headword it
// translates. A
// form the dictionary lacks is tried through its dictionary forms
// (`stems`: Hunspell's, per script).
class WordLookup
{
public:
    using Stems = std::function<QStringList(const QString &word)>;

    // Throws Error when the dictionary cannot be read.
    WordLookup(std::unique_ptr<DictdFile> dictionary, Stems stems = {});
    ~WordLookup();

    LookUpAnswer lookUp(const QString &word);
    // The articles whose headword one of `words` (Russian, as the
    // dictionary lists them) translates, those of the first word first,
    // with only the lines that give it, their senses numbered anew from 1;
    // not those where a word stands in an example or a phrase. Empty where
    // there are none.
    QString translations(const QStringList &words);
    // Where none translates them: the articles that use them, in examples
    // and phrases, the same way.
    QString examples(const QStringList &words);

    // At most this many articles name a Russian word in an answer.
    static constexpr int mostArticles = 30;

private:
    QString english(const QString &word) const;
    QString articlesNaming(const QStringList &words, bool asTranslation);
    void indexRussianWords();

    std::unique_ptr<DictdFile> m_dictionary;
    Stems m_stems;
    // Russian word (lower case) -> entries whose article names it, each
    // with how prominently.
    struct Mention {
        int entry;
        int rank;
        int sense;        // the n-th line with Russian in its article (at most 9)
        int wordInLine;   // the n-th Russian word of that line (at most 9)
        bool translation; // the word is a translation by itself, not in a phrase
    };
    QHash<QString, QList<Mention>> m_russian;
    // How often the articles use each entry's headword: how common it is.
    std::vector<int> m_headwordUses;
    bool m_indexed = false;
};

// The dictionary's own markup made plain: "_n." as "n.", "_шахм." as
// "шахм.", the transcription's "↗" and "↘" as the IPA's "ˈ" and "ˌ".
QString plainArticle(QStringView article);
// The same for a piece of one, its spaces kept.
QString plainText(QStringView article);

} // namespace lookup
