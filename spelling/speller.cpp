#include "speller.h"

#include "error.h"
#include "ranking.h"

namespace spelling {

namespace {

// Enough for every word on a long page many times over; cleared when full.
constexpr qsizetype cacheLimit = 200000;

QString withLowerFirst(const QString &word)
{
    QString result = word;
    if (!result.isEmpty())
        result[0] = result.at(0).toLower();
    return result;
}

bool isAllUpper(const QString &word)
{
    return word.toUpper() == word && word.toLower() != word;
}

// The word with some of its е written ё: every choice for up to four of
// them, one at a time beyond that.
QStringList yoSpellings(const QString &word)
{
    QList<qsizetype> places;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word.at(i) == u'е' || word.at(i) == u'Е')
            places << i;
    }
    QStringList result;
    if (places.isEmpty())
        return result;
    auto yo = [](QChar c) { return c == u'е' ? QChar(u'ё') : QChar(u'Ё'); };
    if (places.size() > 4) {
        for (qsizetype place : places) {
            QString variant = word;
            variant[place] = yo(word.at(place));
            result << variant;
        }
        return result;
    }
    for (unsigned mask = 1; mask < (1u << places.size()); ++mask) {
        QString variant = word;
        for (qsizetype bit = 0; bit < places.size(); ++bit) {
            if (mask & (1u << bit))
                variant[places[bit]] = yo(word.at(places[bit]));
        }
        result << variant;
    }
    return result;
}

} // namespace

Speller::Speller(const QStringList &folders)
{
    for (Language language : {Language::Russian, Language::English}) {
        const std::optional<DictionaryFiles> files = findDictionary(language, folders);
        if (!files) {
            m_missing << language;
            continue;
        }
        try {
            (language == Language::Russian ? m_russian : m_english) = std::make_unique<Dictionary>(*files);
        } catch (const Error &error) {
            m_missing << language;
            m_problems << error.message();
        }
    }
}

Speller::~Speller() = default;

Dictionary *Speller::dictionaryFor(WordScript script) const
{
    return script == WordScript::Cyrillic ? m_russian.get() : script == WordScript::Latin ? m_english.get() : nullptr;
}

bool Speller::isAccepted(const QString &word) const
{
    return m_accepted.contains(word) || m_accepted.contains(withLowerFirst(word))
        || (isAllUpper(word) && m_acceptedUpper.contains(word));
}

bool Speller::lookUp(const QString &word, WordScript script) const
{
    if (isAccepted(word))
        return true;
    if (script == WordScript::Mixed)
        return false;
    Dictionary *dictionary = dictionaryFor(script);
    if (!dictionary)
        return true; // nothing to check it against
    if (dictionary->knows(word))
        return true;
    // Russian is often written without ё.
    if (script == WordScript::Cyrillic) {
        for (const QString &variant : yoSpellings(word)) {
            if (dictionary->knows(variant))
                return true;
        }
    }
    return false;
}

bool Speller::isKnown(QStringView word, WordScript script)
{
    const QString normalized = normalizedWord(word);
    const auto cached = m_cache.constFind(normalized);
    if (cached != m_cache.constEnd())
        return *cached;
    if (m_cache.size() >= cacheLimit)
        m_cache.clear();
    const bool known = lookUp(normalized, script);
    m_cache.insert(normalized, known);
    return known;
}

QStringList Speller::suggestions(QStringView word, WordScript script, int count)
{
    const QString typed = normalizedWord(word);
    QStringList candidates;
    for (const QString &candidate : learnerCandidates(typed)) {
        Dictionary *dictionary = dictionaryFor(scriptOf(candidate));
        if (dictionary && dictionary->knows(candidate))
            candidates << candidate;
    }
    // The library's own, from the dictionary of the word's main script.
    const WordScript main = script == WordScript::Mixed ? mainScript(typed) : script;
    if (Dictionary *dictionary = dictionaryFor(main))
        candidates << dictionary->suggest(typed);
    return rankSuggestions(typed, candidates, count);
}

void Speller::accept(const QString &word)
{
    const QString normalized = normalizedWord(word);
    m_accepted.insert(normalized);
    m_acceptedUpper.insert(normalized.toUpper());
    m_cache.clear();
}

} // namespace spelling
