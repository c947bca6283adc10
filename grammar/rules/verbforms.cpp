// A finite verb where the verb before asks an infinitive: "Котька начал
// вынимала огурцы" → "начал вынимать", "Стали мы верёвку искали" → "Стали мы
// верёвку искать", "Можно размахивал руками" → "Можно размахивать".
#include "rule.h"

#include "readings.h"

#include <QSet>

namespace grammar::rules {

using morphology::Parse;
using enum morphology::Grammeme;

namespace {

// Verbs and predicatives that take an infinitive and no finite verb after
// them: beginning, going on and stopping, wanting, trying, being able
// ("может", often a parenthesis, "maybe", aside) or obliged.
bool asksInfinitive(const Token &token)
{
    static const QSet<QString> verbs = {
        u"начать"_qs,     u"начинать"_qs,   u"стать"_qs,      u"продолжать"_qs, u"продолжить"_qs,  u"перестать"_qs,
        u"переставать"_qs, u"закончить"_qs, u"заканчивать"_qs, u"кончить"_qs,   u"хотеть"_qs,      u"захотеть"_qs,
        u"уметь"_qs,      u"пытаться"_qs,   u"попытаться"_qs, u"стараться"_qs,  u"постараться"_qs, u"собираться"_qs,
        u"собраться"_qs,  u"решить"_qs,     u"успеть"_qs,     u"мочь"_qs,       u"смочь"_qs};
    static const QSet<QString> predicatives = {u"можно"_qs, u"нельзя"_qs, u"нужно"_qs, u"надо"_qs,
                                               u"необходимо"_qs, u"должен"_qs, u"обязан"_qs};
    if (token.is(u"может") || token.is(u"стало"))
        return false;
    // A verb the annotated texts read as one most of the time ("стали",
    // not сталь's plural).
    std::vector<Parse> asVerb;
    double share = 0;
    for (const Parse &p : token.parses) {
        if (p.tag.has(Verb)) {
            asVerb.push_back(p);
            share += p.probability;
        }
    }
    if (!asVerb.empty() && (asVerb.size() == token.parses.size() || share > 0.8))
        return std::ranges::all_of(asVerb, [](const Parse &p) { return verbs.contains(p.lemma) && p.tag.has(Indicative); });
    return !token.parses.empty() && std::ranges::all_of(token.parses, [](const Parse &p) {
        return predicatives.contains(p.lemma) || (p.tag.has(Infinitive) && verbs.contains(p.lemma));
    });
}

// A word that may stand between the verb and its infinitive: "не", an
// adverb, the subject ("Стали мы"), the infinitive's object ("другую
// верёвку").
bool mayStandBetween(const Token &token)
{
    if (isBetween(token) || morphology::personalPronoun(token.lower()))
        return true;
    return !token.parses.empty() && std::ranges::all_of(token.parses, [](const Parse &p) {
        return p.tag.hasAny({Noun, FullAdjective}) && !p.tag.has(Nominative);
    });
}

// A verb read only as a finite form: past, present or future, never an
// infinitive, a noun or an adjective, nor a parenthesis ("знаешь").
bool onlyFinite(const Token &token)
{
    return !token.parses.empty() && std::ranges::all_of(token.parses, [](const Parse &p) {
        return p.tag.hasAll({Verb, Indicative}) && !p.tag.has(Parenthesis) && p.lemma != u"быть";
    });
}

const Exception exceptions[] = {
    {"\"стал\" with what one became, a comma's clause after it: a verb of its own",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         return std::any_of(t.begin() + std::ptrdiff_t(at.from + 1), t.begin() + std::ptrdiff_t(at.to + 1),
                            [](const Token &m) { return m.afterBreak || m.any(Instrumental); });
     },
     u"Он стал врачом работал там."},
};

const Example examples[] = {
    {u"Котька начал вынимала огурцы из карманов.", u"Котька начал вынимать огурцы из карманов."},
    {u"Стали мы другую веревку искали.", u"Стали мы другую веревку искать."},
    {u"Можно размахивал руками.", u"Можно размахивать руками."},
    {u"Я хочу поехал на море.", u"Я хочу поехать на море."},
    {u"Котька начал вынимать огурцы из карманов."},
    {u"Может знает кто-нибудь."},
    {u"Он хотел, чтобы все пришли."},
    {u"Хочешь верь, хочешь нет."},
    {u"Я было начал и бросил."},
};

void check(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &, std::vector<Finding> &found)
{
    for (std::size_t g = 0; g + 1 < tokens.size(); ++g) {
        if (!asksInfinitive(tokens[g]))
            continue;
        std::size_t v = g + 1;
        while (v < tokens.size() && v - g <= 4 && !tokens[v].afterBreak && !onlyFinite(tokens[v]) && mayStandBetween(tokens[v]))
            ++v;
        // "хочет научится": the -ться rule's to set right.
        if (v >= tokens.size() || tokens[v].afterBreak || !onlyFinite(tokens[v]) || tokens[v].lower().endsWith(u"тся")
            || rule.excepted({tokens, g, v}))
            continue;
        const Parse &verb = morphology::likeliest(tokens[v].parses);
        const QString replacement = casedLike(verb.lemma, tokens[v].text);
        found.push_back(rule.finding(tokens, v, v, replacement,
                                     QStringLiteral("After \u201C%1\u201D the verb is an infinitive: %1 %2")
                                         .arg(tokens[g].text, replacement)));
    }
}

} // namespace

const Rule infinitiveAfterVerb{
    .id = "LOCAL_INFINITIVE",
    .category = Category::VerbForm,
    .description = "A verb of beginning, wanting, trying or being able, and \"можно\", \"нельзя\", \"надо\", take an "
                   "infinitive: \"начал вынимать\", \"хочу поехать\".",
    .check = check,
    .exceptions = exceptions,
    .examples = examples,
};

} // namespace grammar::rules
