#pragma once

#include "dictionary.h"
#include "dictionaryfinder.h"
#include "formindex.h"
#include "ranking.h"
#include "unlistedwords.h"
#include "wordscanner.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <memory>

namespace spelling {

// Checks words against the Russian and the English dictionary by their
// script, with the user's accepted words on top. A language without a
// dictionary is not checked: its words all pass.
class Speller
{
public:
    // Loads the dictionaries found in `folders` (slow: run it off the
    // window's thread). Problems reading them are kept in problems().
    explicit Speller(const QStringList &folders);
    ~Speller();

    QList<Language> missingLanguages() const { return m_missing; }
    QStringList problems() const { return m_problems; }

    // Whether the dictionaries (or the user) have the word.
    bool isKnown(QStringView word, WordScript script);
    // Whether the word is right where it stands, which is what a mark
    // asks: known, or a word the dictionaries lack that the morphology and
    // its place vouch for (a name in mid-sentence, a word OpenCorpora has,
    // an abbreviation; see UnlistedWords).
    bool isRight(QStringView word, WordScript script, const WordPlace &place);
    bool isRightIn(QStringView text, const Word &word);
    // At most `count` spellings, closest first; with the words around it,
    // those that fit them by grammar ranked up ("яркое сонце": солнце).
    QStringList suggestions(QStringView word, WordScript script, int count = 5, const Neighbours &neighbours = {});
    // Every form of the language's words with counts: corrections come from
    // it (within two edits, two words run together) rather than from the
    // dictionary's own search, which is twenty times slower.
    void setFormIndex(Language language, std::shared_ptr<const wordforms::FormIndex> index);

    // Words known from now on, in any capitalisation the dictionaries would
    // allow: as written, with a capital first letter, in capitals.
    void accept(const QString &word);

private:
    static FitOf fitWithNeighbours(WordScript script, const Neighbours &neighbours);
    Dictionary *dictionaryFor(WordScript script) const;
    const wordforms::FormIndex *formsFor(WordScript script) const;
    bool isAccepted(const QString &word) const;
    bool lookUp(const QString &word, WordScript script) const;

    std::shared_ptr<Dictionary> m_russian;
    std::shared_ptr<Dictionary> m_english;
    std::shared_ptr<const wordforms::FormIndex> m_russianForms;
    std::shared_ptr<const wordforms::FormIndex> m_englishForms;
    QList<Language> m_missing;
    QStringList m_problems;
    QSet<QString> m_accepted;
    QSet<QString> m_acceptedUpper;
    QHash<QString, bool> m_cache;
    std::unique_ptr<UnlistedWords> m_unlisted;
};

} // namespace spelling
