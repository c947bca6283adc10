#include "speller.h"

#include "error.h"
#include "candidates.h"
#include "learnerdistance.h"
#include "grammarfit.h"
#include "morphdictionary.h"
#include "ranking.h"
#include "text/capitals.h"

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

// Corrections are looked for this many edits away, as most slips are.
constexpr int maxCorrectionEdits = 2;

} // namespace

Speller::Speller(const QStringList &folders)
    : m_unlisted(std::make_unique<UnlistedWords>(
          [this](const QString &word) { return lookUp(word, scriptOf(word)); },
          [this](WordScript script) { return formsFor(script); }))
{
    for (Language language : {Language::Russian, Language::English}) {
        const std::optional<DictionaryFiles> files = findDictionary(language, folders);
        if (!files) {
            m_missing << language;
            continue;
        }
        try {
            (language == Language::Russian ? m_russian : m_english) = sharedDictionary(language, folders);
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

const wordforms::FormIndex *Speller::formsFor(WordScript script) const
{
    return script == WordScript::Cyrillic ? m_russianForms.get()
         : script == WordScript::Latin    ? m_englishForms.get()
                                          : nullptr;
}

bool Speller::isAccepted(const QString &word) const
{
    return m_accepted.contains(word) || m_accepted.contains(withLowerFirst(word))
        || (text::isAllCapitals(word) && m_acceptedUpper.contains(word));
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

bool Speller::isRight(QStringView word, WordScript script, const WordPlace &place)
{
    if (isKnown(word, script))
        return true;
    return m_unlisted->vouchFor(normalizedWord(word), script, place);
}

bool Speller::isRightIn(QStringView text, const Word &word)
{
    return isRight(word.in(text), word.script, placeOf(text, word));
}

QStringList Speller::suggestions(QStringView word, WordScript script, int count, const Neighbours &neighbours)
{
    const QString typed = normalizedWord(word);
    const WordScript main = script == WordScript::Mixed ? mainScript(typed) : script;
    const wordforms::FormIndex *forms = formsFor(main);
    std::vector<Correction> corrections;
    for (const QString &candidate : learnerCandidates(typed)) {
        Dictionary *dictionary = dictionaryFor(scriptOf(candidate));
        if (dictionary && dictionary->knows(candidate)) {
            const wordforms::FormIndex *own = formsFor(scriptOf(candidate));
            const auto found = own ? own->find(candidate) : std::nullopt;
            corrections.push_back({candidate, found ? found->weight : -1});
        }
    }
    if (forms && forms->isOpen()) {
        forms->near(typed, maxCorrectionEdits, [&](const wordforms::IndexedForm &form, int) {
            corrections.push_back({text::restoreCapitals(form.text, typed), form.weight});
        });
        for (const Correction &held : heldLetterCorrections(*forms, typed))
            corrections.push_back(held);
        for (const Correction &split : splitWords(*forms, typed))
            corrections.push_back(split);
        for (Correction &rewrite : soundRewrites(typed)) {
            if (const auto found = forms->find(rewrite.word)) {
                rewrite.weight = found->weight;
                corrections.push_back(rewrite);
            }
        }
    }
    if (corrections.empty() || !forms) {
        // The library's own, from the dictionary of the word's main script.
        if (Dictionary *dictionary = dictionaryFor(main)) {
            for (const QString &suggestion : dictionary->suggest(typed))
                corrections.push_back({suggestion, -1});
        }
    }
    return rankCorrections(typed, corrections, count, fitWithNeighbours(main, neighbours));
}

FitOf Speller::fitWithNeighbours(WordScript script, const Neighbours &neighbours)
{
    if (script != WordScript::Cyrillic || (neighbours.before.isEmpty() && neighbours.after.isEmpty()))
        return {};
    // Opened off the window's thread once the check has loaded (mapped),
    // and kept for the program; corrections never wait for it.
    std::shared_ptr<const morphology::Dictionary> grammar = morphology::Dictionary::sharedIfOpened();
    if (!grammar || !grammar->isOpen())
        return {};
    // What the words before ask of the correction, and what the correction
    // would ask of the word after.
    auto before = std::make_shared<morphology::GrammarFit>(grammar.get(), neighbours.before);
    return [before, neighbours, grammar](const QString &correction) {
        const QString word = correction.toLower();
        double fit = before->factor(word);
        if (!neighbours.after.isEmpty())
            fit *= morphology::GrammarFit(grammar.get(), QStringList(neighbours.before) << word).factor(neighbours.after);
        return fit;
    };
}

void Speller::setFormIndex(Language language, std::shared_ptr<const wordforms::FormIndex> index)
{
    (language == Language::Russian ? m_russianForms : m_englishForms) = std::move(index);
    m_unlisted->clear();
}

void Speller::accept(const QString &word)
{
    const QString normalized = normalizedWord(word);
    m_accepted.insert(normalized);
    m_acceptedUpper.insert(normalized.toUpper());
    m_cache.clear();
}

} // namespace spelling
