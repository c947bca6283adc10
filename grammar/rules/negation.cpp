// Negation: "никогда", "никто", "нигде", "никуда" want "не" before their
// verb ("Я никогда был в Париже" → "никогда не был", "Никто знает" →
// "Никто не знает"); "ни" is no "не" before a verb ("Он ни знает ответа" →
// "не знает"); "ни разу", not "не разу".
#include "rule.h"

#include "readings.h"

#include <QSet>

namespace grammar::rules {

using morphology::Parse;
using enum morphology::Grammeme;

namespace {

// A finite verb, read as nothing else.
bool onlyFiniteVerb(const Token &token)
{
    return !token.parses.empty() && std::ranges::all_of(token.parses, [](const Parse &p) {
        return p.tag.hasAll({Verb, Indicative}) && !p.tag.has(Parenthesis);
    });
}

// "кто бы ни пришёл", "Кому спину ни подставишь", "как ни старался": "ни"
// of a concession, after a question word in its clause; "ни ест, ни пьёт":
// of a pair.
bool concessionOrPair(const Tokens &tokens, std::size_t ni)
{
    static const QSet<QString> asking = {u"кто"_qs, u"что"_qs, u"какой"_qs, u"чей"_qs, u"сколько"_qs, u"который"_qs};
    for (std::size_t b = ni; b > 0 && !tokens[b].afterBreak; --b) {
        const Token &before = tokens[b - 1];
        if (before.isOneOf({u"бы", u"б", u"как", u"где", u"куда", u"когда", u"откуда", u"сколько"})
            || hasLemmaIn(before, asking))
            return true;
    }
    for (std::size_t n = ni + 1; n < tokens.size() && !(tokens[n].afterBreak && !tokens[n].afterComma()); ++n) {
        if (tokens[n].is(u"ни"))
            return true;
    }
    for (std::size_t b = ni; b > 0 && !(tokens[b].afterBreak && !tokens[b].afterComma()); --b) {
        if (tokens[b - 1].is(u"ни"))
            return true;
    }
    return false;
}

const Example examples[] = {
    {u"Я никогда был в Париже.", u"Я никогда не был в Париже."},
    {u"Никто знает, где он.", u"Никто не знает, где он."},
    {u"Он ни знает ответа.", u"Он не знает ответа."},
    {u"Я не разу не был в Москве.", u"Я ни разу не был в Москве."},
    {u"Я никогда не был в Париже."},
    {u"Он как никогда понимал её."},
    {u"Кто бы ни пришёл, мы рады."},
    {u"Он ни ест, ни пьёт."},
    {u"Кому спину ни подставишь, каждый на тебя камень взвалит."},
    {u"Я не раз был в Москве."},
};

void check(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &, std::vector<Finding> &found)
{
    for (std::size_t t = 0; t + 1 < tokens.size(); ++t) {
        const Token &next = tokens[t + 1];
        if (next.afterBreak)
            continue;
        // "никогда был": "не" before the verb; not "как никогда" (as never before).
        const bool asNever = t > 0 && !tokens[t].afterBreak && tokens[t - 1].is(u"как");
        if (tokens[t].isOneOf({u"никогда", u"никто", u"нигде", u"никуда"}) && !asNever && onlyFiniteVerb(next)
            && !rule.excepted({tokens, t, t + 1})) {
            const QString replacement = u"не "_qs + next.written;
            found.push_back(rule.finding(tokens, t + 1, t + 1, replacement,
                                         QStringLiteral("\u201C%1\u201D wants \u201Cне\u201D before its verb: %1 %2")
                                             .arg(tokens[t].text, replacement)));
            continue;
        }
        // "ни знает": "не".
        if (tokens[t].is(u"ни") && onlyFiniteVerb(next) && !concessionOrPair(tokens, t) && !rule.excepted({tokens, t, t + 1})) {
            const QString replacement = casedLike(u"не"_qs, tokens[t].text);
            found.push_back(rule.finding(tokens, t, t, replacement,
                                         QStringLiteral("Before a verb the negation is \u201Cне\u201D: %1 %2").arg(replacement, next.text)));
            continue;
        }
        // "не разу": "ни разу".
        if (tokens[t].is(u"не") && next.is(u"разу") && !rule.excepted({tokens, t, t + 1})) {
            const QString replacement = casedLike(u"ни"_qs, tokens[t].text);
            found.push_back(rule.finding(tokens, t, t, replacement, QStringLiteral("\u201Cни разу\u201D: never once")));
        }
    }
}

} // namespace

const Rule negation{
    .id = "LOCAL_NEGATION",
    .category = Category::VerbForm,
    .description = "\"Никогда\", \"никто\" want \"не\" before their verb (\"никогда не был\"), \"не\" before a verb, "
                   "not \"ни\", and \"ни разу\".",
    .check = check,
    .exceptions = {},
    .examples = examples,
};

} // namespace grammar::rules
