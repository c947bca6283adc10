// Where and where to after "в" and "на": a place one is at in the
// prepositional after a verb of being somewhere ("Я живу в Москву" → "в
// Москве", "Я был в Петербург" → "в Петербурге"), where one puts a thing in
// the accusative after a verb of putting ("Положи книгу на столе" → "на
// стол").
#include "rule.h"

#include "readings.h"

#include <QSet>

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Parse;
using enum Grammeme;

namespace {

// A verb, infinitive or gerund of one of `verbs`.
bool isVerbAmong(const Token &token, const QSet<QString> &verbs)
{
    return std::ranges::any_of(token.parses, [&](const Parse &p) {
        return p.tag.hasAny({Verb, Infinitive, Gerund}) && verbs.contains(p.lemma);
    });
}

// Verbs of being somewhere, whose place is where one is.
bool isBeingAt(const Token &token)
{
    static const QSet<QString> verbs = {u"жить"_qs,       u"проживать"_qs, u"находиться"_qs, u"работать"_qs,
                                        u"учиться"_qs,    u"отдыхать"_qs,  u"гулять"_qs,     u"родиться"_qs,
                                        u"побывать"_qs,   u"бывать"_qs,    u"быть"_qs};
    return isVerbAmong(token, verbs);
}

// Verbs of putting a thing somewhere, whose place is where it goes (not
// "ставить", "бросать", as often of a limit or a challenge: "не ставя
// рамки в общении").
bool isPutting(const Token &token)
{
    static const QSet<QString> verbs = {u"положить"_qs, u"класть"_qs,   u"повесить"_qs,
                                        u"вешать"_qs,   u"засунуть"_qs, u"сунуть"_qs};
    return isVerbAmong(token, verbs);
}

// A place one may be in: a place's name or one of the places a learner
// writes of (not a time: "было в среду", nor a state: "быть в восторг").
bool isPlace(const Token &head)
{
    static const QSet<QString> places = {
        u"город"_qs,    u"деревня"_qs,   u"село"_qs,       u"страна"_qs,    u"столица"_qs,   u"школа"_qs,
        u"университет"_qs, u"институт"_qs, u"магазин"_qs, u"театр"_qs,     u"музей"_qs,     u"библиотека"_qs,
        u"больница"_qs, u"квартира"_qs,  u"комната"_qs,    u"гостиница"_qs, u"ресторан"_qs,  u"парк"_qs,
        u"центр"_qs,    u"офис"_qs,      u"общежитие"_qs,  u"класс"_qs,     u"аудитория"_qs, u"кинотеатр"_qs};
    return std::ranges::any_of(head.parses, [](const Parse &p) {
        return p.tag.has(PlaceName) || places.contains(p.lemma);
    });
}

const Example examples[] = {
    {u"Я живу в Москву.", u"Я живу в Москве."},
    {u"Я был в Петербург в прошлом году.", u"Я был в Петербурге в прошлом году."},
    {u"Мы живём в большой город.", u"Мы живём в большом городе."},
    {u"Положи книгу на столе.", u"Положи книгу на стол."},
    {u"Я живу в Москве."},
    {u"Это было в среду."},
    {u"Он был в восторге."},
    {u"Положи книгу на стол."},
    {u"Мы встретились в остановке.", u"Мы встретились на остановке."},
    {u"Мой брат работает в заводе.", u"Мой брат работает на заводе."},
    {u"Мы ждали на остановке."},
    {u"Они общаются, не ставя рамки в общении."},
};

// Places one is "на", not "в": "в остановке" → "на остановке", "в заводе"
// → "на заводе" (not those one may be inside of: "в работе", "в почте").
void checkOnPlaces(const Rule &rule, const Tokens &tokens, std::vector<Finding> &found)
{
    static const QSet<QString> onPlaces = {u"остановка"_qs, u"завод"_qs, u"фабрика"_qs, u"вокзал"_qs, u"стадион"_qs};
    for (std::size_t p = 0; p + 1 < tokens.size(); ++p) {
        if (!tokens[p].isOneOf({u"в", u"во"}) || tokens[p + 1].afterBreak)
            continue;
        std::size_t head = p + 1;
        while (head < tokens.size() && head - p <= 3 && !tokens[head].afterBreak && !isNoun(tokens[head]) && isAdjective(tokens[head]))
            ++head;
        if (head >= tokens.size() || tokens[head].afterBreak || !isNoun(tokens[head]))
            continue;
        const std::vector<Parse> readings = agreedReadings(tokens, p + 1, head);
        const bool onPlace = !readings.empty()
            && std::ranges::all_of(readings, [](const Parse &q) { return onPlaces.contains(q.lemma); })
            && std::ranges::any_of(readings, [](const Parse &q) { return q.tag.hasAny({Prepositional, Accusative}); });
        if (!onPlace || rule.excepted({tokens, p, head}))
            continue;
        const QString replacement = casedLike(u"на"_qs, tokens[p].text);
        found.push_back(rule.finding(tokens, p, p, replacement,
                                     QStringLiteral("One is at \u201C%1\u201D with \u201Cна\u201D: на %2")
                                         .arg(tokens[head].text, textOf(tokens, p + 1, head))));
    }
}

void check(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    for (std::size_t v = 0; v + 2 < tokens.size(); ++v) {
        const bool beingAt = isBeingAt(tokens[v]);
        const bool putting = !beingAt && isPutting(tokens[v]);
        if (!beingAt && !putting)
            continue;
        // Past adverbs, and for a verb of putting its object ("Положи книгу").
        std::size_t p = v + 1;
        while (p < tokens.size() && p - v <= 3 && !tokens[p].afterBreak
               && (isBetween(tokens[p])
                   || (putting && !tokens[p].any(Preposition) && (isNoun(tokens[p]) || isAdjective(tokens[p]))
                       && tokens[p].any(Accusative))))
            ++p;
        if (p + 1 >= tokens.size() || tokens[p].afterBreak || tokens[p + 1].afterBreak || !tokens[p].isOneOf({u"в", u"во", u"на"}))
            continue;
        std::size_t head = p + 1;
        while (head < tokens.size() && head - p <= 3 && !tokens[head].afterBreak && !isNoun(tokens[head]) && isAdjective(tokens[head]))
            ++head;
        if (head >= tokens.size() || tokens[head].afterBreak || !isNoun(tokens[head]) || tokens[head].any(Indeclinable))
            continue;
        std::vector<Parse> readings = agreedReadings(tokens, p + 1, head);
        const auto in = [&](Grammeme c) { return std::ranges::any_of(readings, [&](const Parse &q) { return q.tag.has(c); }); };
        Grammeme wanted;
        if (beingAt && isPlace(tokens[head]) && in(Accusative) && !in(Prepositional) && !in(SecondLocative) && !isTimeNoun(tokens[head]))
            wanted = Prepositional;
        else if (putting && !readings.empty() && in(Prepositional) && !in(Accusative))
            wanted = Accusative;
        else
            continue;
        if (rule.excepted({tokens, v, head}))
            continue;
        std::erase_if(readings, [&](const Parse &q) { return !q.tag.has(wanted == Prepositional ? Accusative : Prepositional); });
        const std::optional<QString> phrase = phraseIn(tokens, p + 1, head, morphology::likeliest(readings), wanted, dictionary);
        if (!phrase || phrase->toLower() == textOf(tokens, p + 1, head).toLower())
            continue;
        found.push_back(rule.finding(tokens, p + 1, head, *phrase,
                                     wanted == Prepositional
                                         ? QStringLiteral("Where one is takes the prepositional: %1 %2").arg(tokens[p].text, *phrase)
                                         : QStringLiteral("Where a thing is put takes the accusative: %1 %2").arg(tokens[p].text, *phrase)));
    }
    checkOnPlaces(rule, tokens, found);
}

} // namespace

const Rule placeCase{
    .id = "LOCAL_PLACE_CASE",
    .category = Category::Government,
    .description = "Where one is after \"в\" and \"на\" takes the prepositional (\"живу в Москве\"), where a thing is "
                   "put the accusative (\"положи на стол\").",
    .check = check,
    .exceptions = {},
    .examples = examples,
};

} // namespace grammar::rules
