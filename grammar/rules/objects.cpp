// A transitive verb's object in the nominative, where the verb has its
// subject before it: "Я читаю интересная книга" → "интересную книгу", "Мы
// видели наш учитель" → "нашего учителя", "Я буду ждать ты" → "тебя".
#include "rule.h"

#include "readings.h"

#include <QSet>

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Parse;
using morphology::Subject;
using enum Grammeme;

namespace {

// The readings of a verb form as a transitive verb of the kind asked
// (a finite form, an infinitive or an imperative); none where the word may
// be something else or the verb may stand without an object.
std::vector<Parse> transitiveReadings(const Token &token, Grammeme partOfSpeech)
{
    std::vector<Parse> readings = readingsAs(token, partOfSpeech);
    if (readings.empty() || !std::ranges::all_of(readings, [](const Parse &p) { return p.tag.has(Transitive); }))
        return {};
    // "меня зовут Анна", "его называют Ваня": the name is no object.
    static const QSet<QString> naming = {u"звать"_qs, u"называть"_qs, u"назвать"_qs, u"величать"_qs};
    if (std::ranges::any_of(readings, [](const Parse &p) { return naming.contains(p.lemma); }))
        return {};
    return readings;
}

// Whether the verb at `verb` has its subject: its own person's ("читаю"),
// or one before it; for an infinitive, the verb's or predicative's before
// it ("Я буду ждать", "Надо купить").
bool hasSubject(const Tokens &tokens, std::size_t verb)
{
    std::vector<Parse> finite = transitiveReadings(tokens[verb], Verb);
    std::erase_if(finite, [](const Parse &p) { return !p.tag.has(Indicative); });
    if (!finite.empty()) {
        if (std::ranges::all_of(finite, [](const Parse &p) { return p.tag.has(Indicative) && p.tag.hasAny({FirstPerson, SecondPerson}); }))
            return true;
        return subjectBeforeVerb(tokens, verb, finite);
    }
    if (verb == 0 || tokens[verb].afterBreak)
        return false;
    std::size_t g = verb - 1;
    while (g > 0 && !tokens[g].afterBreak && (tokens[g].is(u"не") || tokens[g].all(Adverb)))
        --g;
    static const QSet<QString> impersonal = {u"надо"_qs, u"нужно"_qs, u"можно"_qs, u"нельзя"_qs, u"необходимо"_qs, u"пора"_qs};
    if (impersonal.contains(tokens[g].lower()))
        return true;
    const std::vector<Parse> governor = readingsAs(tokens[g], Verb);
    if (governor.empty() || !std::ranges::all_of(governor, [](const Parse &p) { return p.tag.has(Indicative); }))
        return false;
    if (std::ranges::all_of(governor, [](const Parse &p) { return p.tag.hasAny({FirstPerson, SecondPerson}); }))
        return true;
    return subjectBeforeVerb(tokens, g, governor);
}

// The object's phrase after the verb: adjectives, possessives and
// determiners agreeing with a noun read only as a nominative (or a personal
// pronoun in the nominative), and the head's readings they agree with.
struct Phrase {
    std::size_t first = 0;
    std::size_t head = 0;
    std::vector<Parse> readings;
};

std::optional<Phrase> nominativeAfter(const Tokens &tokens, std::size_t verb)
{
    const std::size_t first = verb + 1;
    if (first >= tokens.size() || tokens[first].afterBreak)
        return std::nullopt;
    if (morphology::personalPronoun(tokens[first].lower()) && tokens[first].all(Nominative)) {
        return Phrase{first, first, tokens[first].parses};
    }
    std::size_t head = first;
    while (head < tokens.size() && head - first < 3 && !tokens[head].afterBreak && !isNoun(tokens[head]) && isAdjective(tokens[head]))
        ++head;
    if (head >= tokens.size() || tokens[head].afterBreak || !isNoun(tokens[head]) || tokens[head].any(Indeclinable)
        || tokens[head].any(Abbreviation) || !tokens[head].all(Nominative))
        return std::nullopt;
    const Phrase phrase{first, head, agreedReadings(tokens, first, head)};
    if (phrase.readings.empty())
        return std::nullopt;
    return phrase;
}

// At a place: `from` the verb, `to` the object's head.
const Exception exceptions[] = {
    {"\"друг друга\": each other",
     [](const Place &at) { return eachOther(at.tokens, at.to); },
     u"Они любят друг друга."},
    {"a capital inside the sentence opens a title or a name: \"озаглавить Последняя встреча\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         for (std::size_t m = at.from + 1; m <= at.to; ++m) {
             const bool name = m == at.to && m == at.from + 1 && (t[m].any(FirstName) || t[m].any(Surname));
             if (t[m].text.front().isUpper() && !name)
                 return true;
         }
         return false;
     },
     u"Эпизод можно озаглавить Последняя встреча."},
    {"words before a plural that may be an inanimate accusative: the noun may be a thing (\"создавали заказные "
     "компиляторы\")",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         return at.to > at.from + 1 && std::ranges::any_of(readingsAs(t[at.to - 1], FullAdjective), [](const Parse &a) {
                    return a.tag.hasAll({Accusative, Inanimate, Plural});
                });
     },
     u"Они создавали заказные компиляторы."},
    {"the nominative is the subject of a clause that follows without its comma: \"Я знаю мама придёт\", \"вижу "
     "брат прав\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         for (std::size_t n = at.to + 1; n < t.size() && n - at.to <= 4 && !t[n].afterBreak; ++n) {
             if (t[n].any(Verb) || t[n].any(ShortAdjective) || t[n].any(ShortParticiple) || t[n].any(Predicative)
                 || t[n].is(u"\u2014"))
                 return true;
         }
         return at.to + 1 < t.size() && t[at.to + 1].afterBreak && t[at.to + 1].mark == u'\u2014';
     },
     u"Я знаю мама скоро придёт."},
    {"a pronoun after the verb it agrees with is its subject: \"Читаешь ты книгу\"",
     [](const Place &at) {
         const Token &pronoun = at.tokens[at.to];
         const std::optional<Subject> subject = morphology::personalPronoun(pronoun.lower());
         return subject && std::ranges::any_of(at.tokens[at.from].parses, [&](const Parse &p) { return morphology::verbAgrees(p, *subject); });
     },
     u"Читаешь ты книгу?"},
    {"after an imperative, whom it addresses (\"Послушай мама\", \"возьми ты\") or a condition's subject "
     "(\"потеряй она платок\", \"узнай её Европа\")",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         const auto possessive = [](const Token &m) { return m.isOneOf({u"его", u"её", u"ее", u"их"}); };
         return t[at.from].all(Imperative)
             && (t[at.to].any(Animate) || t[at.to].any(Pronoun) || t[at.to].text.front().isUpper()
                 || std::any_of(t.begin() + std::ptrdiff_t(at.from + 1), t.begin() + std::ptrdiff_t(at.to), possessive));
     },
     u"Послушай мама, что я скажу."},
    {"a pronoun after an infinitive may be the subject of the verb before it: \"не могу разделить я\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         const std::optional<Subject> subject = morphology::personalPronoun(t[at.to].lower());
         if (!subject || !t[at.from].all(Infinitive))
             return false;
         for (std::size_t g = at.from; g > 0 && at.from - g < 3 && !t[g].afterBreak; --g) {
             if (std::ranges::any_of(t[g - 1].parses, [&](const Parse &p) { return morphology::verbAgrees(p, *subject); }))
                 return true;
         }
         return false;
     },
     u"Это не могу разделить я с тобой."},
};

const Example examples[] = {
    {u"Я читаю интересная книга.", u"Я читаю интересную книгу."},
    {u"Мы видели наш учитель в парке.", u"Мы видели нашего учителя в парке."},
    {u"Я буду ждать ты у метро.", u"Я буду ждать тебя у метро."},
    {u"Мама купила новая машина.", u"Мама купила новую машину."},
    {u"Надо купить новая сумка.", u"Надо купить новую сумку."},
    {u"Купи свежая газета.", u"Купи свежую газету."},
    {u"Читает книгу мама."},
    {u"Книгу читает мама."},
    {u"Меня зовут Анна."},
    {u"Может прочитать мама."},
    {u"Это читает мама."},
    {u"Это был тот незнакомец которого встретил Гринев после бури."},
};

void check(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    for (std::size_t v = 0; v + 1 < tokens.size(); ++v) {
        const std::vector<Parse> verbs = transitiveReadings(tokens[v], Verb);
        const bool imperative = !verbs.empty() && std::ranges::all_of(verbs, [](const Parse &p) { return p.tag.has(Imperative); });
        const bool finite = !verbs.empty() && !imperative;
        const bool infinitive = verbs.empty() && !transitiveReadings(tokens[v], Infinitive).empty();
        if (!finite && !infinitive && !imperative)
            continue;
        if (!imperative && !hasSubject(tokens, v))
            continue;
        const std::optional<Phrase> object = nominativeAfter(tokens, v);
        if (!object || rule.excepted({tokens, v, object->head}))
            continue;
        const std::optional<QString> replacement =
            phraseIn(tokens, object->first, object->head, morphology::likeliest(object->readings), Accusative, dictionary);
        if (!replacement)
            continue;
        const QString lemma = (verbs.empty() ? transitiveReadings(tokens[v], Infinitive) : verbs).front().lemma;
        found.push_back(rule.finding(tokens, object->first, object->head, *replacement,
                                     QStringLiteral("\u201C%1\u201D takes its object in the accusative: %2 %3")
                                         .arg(lemma, tokens[v].text, *replacement)));
    }
}

} // namespace

const Rule objectCase{
    .id = "LOCAL_OBJECT_CASE",
    .category = Category::Government,
    .description = "A transitive verb takes its object in the accusative, not the nominative: \"читаю книгу\", "
                   "\"жду тебя\".",
    .check = check,
    .exceptions = exceptions,
    .examples = examples,
};

} // namespace grammar::rules
