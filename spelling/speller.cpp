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

// Corrections are looked for this many edits away, as most slips are.
constexpr int maxCorrectionEdits = 2;
// Two words for one are less likely than one by this much weight.
constexpr int splitPenalty = 12;
// A letter held down, however long.
constexpr double heldLetterCost = 0.3;
// A space or a hyphen left out: half an edit.
constexpr double splitDistance = 0.5;
// Both halves at least this common (about 100 in ten million words).
constexpr int splitLeast = 20;

// A form found in lower case, written as the word was typed: a capital
// first letter, or all in capitals.
QString casedAs(const QString &form, const QString &typed)
{
    if (typed.size() > 1 && isAllUpper(typed))
        return form.toUpper();
    if (!typed.isEmpty() && typed.front().isUpper() && !form.isEmpty() && form.front().isLower())
        return form.front().toUpper() + form.mid(1);
    return form;
}

// The word with every run of three or more of a letter cut to `most`.
QString withoutRepeats(const QString &word, int most)
{
    QString result;
    for (qsizetype i = 0; i < word.size(); ++i) {
        qsizetype run = i;
        while (run < word.size() && word.at(run).toLower() == word.at(i).toLower())
            ++run;
        result += word.mid(i, run - i >= 3 ? most : run - i);
        i = run - 1;
    }
    return result;
}

// Words of one letter that stand alone.
bool isOneLetterWord(QStringView word)
{
    static const QString words = QStringLiteral("авикосуяai");
    return word.size() == 1 && words.contains(word.front().toLower());
}

// Whether two Russian words are written with a hyphen between them: a
// particle after ("кто-то", "где-нибудь"), по- before an adverb in -ому/-ему
// ("по-моему"), из-за and из-под.
bool joinedByHyphen(QStringView left, QStringView right)
{
    static const QStringList particles{u"то"_qs, u"либо"_qs, u"нибудь"_qs, u"таки"_qs, u"ка"_qs};
    if (particles.contains(right.toString().toLower()))
        return true;
    const QString first = left.toString().toLower();
    const QString second = right.toString().toLower();
    return (first == u"по" && (second.endsWith(u"ому") || second.endsWith(u"ему") || second.endsWith(u"ски")))
        || (first == u"из" && (second == u"за" || second == u"под"))
        || first == u"кое" || first == u"вице" || first == u"экс";
}

// Two words run together ("какбудто"), or one written without its hyphen
// ("ктото"): each place where both halves are words, counted as common as
// the rarer half and less common than either.
std::vector<Correction> splitWords(const wordforms::FormIndex &forms, const QString &typed)
{
    std::vector<Correction> result;
    for (qsizetype at = 1; at < typed.size(); ++at) {
        const QStringView first = QStringView(typed).left(at);
        const QStringView second = QStringView(typed).sliced(at);
        if ((first.size() == 1 && !isOneLetterWord(first)) || (second.size() == 1 && !isOneLetterWord(second)))
            continue;
        const auto left = forms.find(first);
        if (!left)
            continue;
        const auto right = forms.find(second);
        if (!right)
            continue;
        // Rare halves are mostly the dictionary's odd words ("es", "ожила").
        if (std::min(left->weight, right->weight) < splitLeast)
            continue;
        const QChar between = joinedByHyphen(first, second) ? u'-' : u' ';
        result.push_back({casedAs(left->text, first.toString()) + between + right->text,
                          std::max(0, std::min(left->weight, right->weight) - splitPenalty), splitDistance});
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
            corrections.push_back({casedAs(form.text, typed), form.weight});
        });
        // A letter held down ("оооочень"): looked for once and twice.
        const QString once = withoutRepeats(typed, 1);
        if (once != typed) {
            for (const QString &shorter : {once, withoutRepeats(typed, 2)}) {
                forms->near(shorter, 1, [&](const wordforms::IndexedForm &form, int) {
                    const double distance = learnerDistance(shorter, form.text) + heldLetterCost;
                    corrections.push_back({casedAs(form.text, typed), form.weight, distance});
                });
            }
        }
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
    return rankCorrections(typed, corrections, count);
}

void Speller::setFormIndex(Language language, std::shared_ptr<const wordforms::FormIndex> index)
{
    (language == Language::Russian ? m_russianForms : m_englishForms) = std::move(index);
}

void Speller::accept(const QString &word)
{
    const QString normalized = normalizedWord(word);
    m_accepted.insert(normalized);
    m_acceptedUpper.insert(normalized.toUpper());
    m_cache.clear();
}

} // namespace spelling
