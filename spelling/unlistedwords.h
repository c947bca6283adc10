#pragma once

#include "wordscanner.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

namespace morphology {
class Dictionary;
}

namespace wordforms {
class FormIndex;
}

namespace spelling {

// Where a word stands in its text, as far as it tells whether a word the
// spelling dictionary lacks is right there.
struct WordPlace {
    // Its capital may be the sentence's (or a line's): it says nothing of
    // a name. A word read without its text stands so.
    bool opensSentence = true;
    // Most letters of its sentence are Russian ones.
    bool amongRussian = false;
    // A full stop right after it ("гг.", "им.").
    bool beforeDot = false;
    // The text from the word's start to the full stop's end, where there
    // is one, for the abbreviations of the text rules ("т. е.").
    QStringView throughDot;
    // The same form stands with its capital in mid-sentence elsewhere in
    // the text: a name at a sentence's start is one too.
    bool namedElsewhere = false;
    // The whole word where the word is a piece of one parted as a page
    // set in type parts it, and copied text keeps: by soft hyphens with
    // spaces around ("учеб ­ ники"), or by a hyphen and a space before a
    // small letter ("кава- лерийской"); empty otherwise.
    QString wholeAcrossBreaks;
};

// How the word at `word` of `text` stands.
WordPlace placeOf(QStringView text, const Word &word);

// Words the spelling dictionary does not list that are right where they
// stand, by what the morphology (OpenCorpora's dictionary), the forms in
// use and the word's place say. Right: a name, surname, patronymic or
// place it knows ("Гринёва"); a word with its capital in mid-sentence (a
// name) that is no slip of a name or word in use ("Пшеницыной", "Софи"
// is one of "Софии", "Росию" of "Россию"); a word it knows, unless a much
// commoner word of another meaning is a letter away (it would hide a slip:
// "племенником" for "племянником"); a word with ё the morphology knows
// with е; a word in small letters that reads as a regular form by its
// ending and is no slip of anything in use ("минойцев"), an old
// reflexive form ("мучуся") or instrumental ("жизнию"); a known abbreviation before its full stop, a
// short word in capitals; a word in Latin letters among Russian words that
// is no English word's slip; a piece of a word parted by the page's
// hyphens. Its forms tagged as misprints or distortions vouch for nothing,
// a word whose letters break the spelling rules is a slip, and a capital
// at a sentence's start is no evidence of a name.
class UnlistedWords
{
public:
    // `listed`: whether the spelling dictionary has the word as written.
    // `forms`: a script's dictionary forms with their weights (a word's
    // commoner neighbours); may be null or change.
    using Forms = std::function<const wordforms::FormIndex *(WordScript)>;
    UnlistedWords(std::function<bool(const QString &)> listed, Forms forms);

    // Whether `word` (normalised: no stress marks), which the spelling
    // dictionary lacks, is right at `place`. Answers from the morphology
    // opened for the program (Dictionary::sharedIfOpened()); none while it
    // is not.
    bool vouchFor(const QString &word, WordScript script, const WordPlace &place);

    // Forgets what was worked out (the morphology or the forms came late).
    void clear() { m_cache.clear(); }

private:
    enum class Reading { None, Name, Word, Confusable };
    Reading readingOf(const morphology::Dictionary &morphology, const QString &word) const;
    bool vouchForRussian(const morphology::Dictionary &morphology, const QString &word, const WordPlace &place) const;
    bool isCompound(const morphology::Dictionary &morphology, const QString &word) const;
    bool isOldReflexive(const morphology::Dictionary &morphology, const QString &word) const;
    bool isOldInstrumental(const morphology::Dictionary &morphology, const QString &word) const;
    bool endsWithSlipOfWord(const wordforms::FormIndex &forms, const QString &lower) const;
    bool isRareRegularForm(const morphology::Dictionary &morphology, const QString &word) const;
    bool nearCommonerWord(const morphology::Dictionary &morphology, const QString &word) const;
    bool slipOfName(const morphology::Dictionary &morphology, const QString &word) const;
    bool slipOfKnownName(const morphology::Dictionary &morphology, const QString &word) const;
    bool wholeIsRight(const morphology::Dictionary &morphology, const QString &whole) const;
    bool slipOfKnownWord(const morphology::Dictionary &morphology, const QString &word) const;

    std::function<bool(const QString &)> m_listed;
    Forms m_forms;
    const morphology::Dictionary *m_cachedFor = nullptr;
    QHash<QString, bool> m_cache;
};

} // namespace spelling
