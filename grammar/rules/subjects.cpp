// A verb that does not agree with its subject, a personal pronoun or a noun
// in the nominative right before it ("не" and adverbs between): "мы живёт"
// → "мы живём", "бабушка позвонил" → "бабушка позвонила"; and a short form
// after быть ("окно было открыт" → "открыто").
#include "rule.h"

#include "readings.h"

#include <QSet>

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Grammemes;
using morphology::Parse;
using morphology::Subject;
using enum Grammeme;

namespace {

// At a place: `from` the subject, `to` the verb.
const Exception exceptions[] = {
    {"a list of subjects, whatever adjectives stand between: \"пилот и розовая девушка\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         std::size_t before = at.from;
         while (before > 0 && !t[before].afterBreak && isAdjective(t[before - 1]))
             --before;
         return before > 0 && before < at.from && !t[before].afterBreak
             && (t[before - 1].lower() == QStringView(u"и") || t[before - 1].lower() == QStringView(u"или"));
     },
     u"Голубой пилот и розовая девушка затянули песню."},
    {"no subject after a preposition, \"и\", a number or a noun: \"и мама\", \"номер заказа\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         const std::size_t s = at.from;
         return s > 0 && !t[s].afterBreak
             && (!morphology::casesAfterPreposition(t[s - 1].lower()).isEmpty() || t[s - 1].lower() == QStringView(u"и")
                 || askedByNumber(t[s - 1]) || t[s - 1].all(Noun));
     },
     u"Ольга и Лена долго ходили."},
};

const Example examples[] = {
    {u"Мы живёт в Москве.", u"Мы живём в Москве."},
    {u"Они не понимает.", u"Они не понимают."},
    {u"Она уже пришёл домой.", u"Она уже пришла домой."},
    {u"Бабушка позвонил вечером.", u"Бабушка позвонила вечером."},
    {u"Окно было открыт.", u"Окно было открыто."},
    {u"Вчера Никита пришёл поздно."},
    {u"Мама и папа ушли на работу."},
};

// A short adjective or participle after быть: its gender and number are
// the subject's ("окно было открыто").
void checkShortForm(const Rule &rule, const Tokens &tokens, std::size_t at, const Subject &subject,
                    const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    const Token &word = tokens[at];
    const bool shortForm = !word.parses.empty() && std::all_of(word.parses.begin(), word.parses.end(), [](const Parse &p) {
        return p.tag.hasAny({ShortAdjective, ShortParticiple});
    });
    if (!shortForm || (!subject.gender && subject.number == Singular))
        return;
    const auto fits = [&](const Parse &p) {
        return subject.number == Plural ? p.tag.has(Plural) : p.tag.has(Singular) && p.tag.has(*subject.gender);
    };
    if (std::any_of(word.parses.begin(), word.parses.end(), fits))
        return;
    Grammemes wanted{subject.number};
    if (subject.number == Singular)
        wanted.add(*subject.gender);
    const std::optional<Parse> form = dictionary.inflect(morphology::likeliest(word.parses), wanted);
    if (!form)
        return;
    found.push_back(rule.finding(tokens, at, at, casedLike(form->form, word.text),
                                 QStringLiteral("The short form does not agree with its subject.")));
}

void check(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    static const QSet<QString> pastOfBe = {QStringLiteral("был"), QStringLiteral("была"), QStringLiteral("было"),
                                           QStringLiteral("были")};
    for (std::size_t s = 0; s + 1 < tokens.size(); ++s) {
        std::optional<Subject> subject = subjectOf(tokens[s]);
        const bool opens = s == 0 || tokens[s].afterBreak;
        const bool copula = s + 1 < tokens.size() && !tokens[s + 1].afterBreak && pastOfBe.contains(tokens[s + 1].lower());
        if (!subject && opens && copula)
            subject = subjectOf(tokens[s], true);
        if (!subject)
            continue;
        std::size_t v = s + 1;
        while (v < tokens.size() && !tokens[v].afterBreak && v - s <= 3 && isBetween(tokens[v]))
            ++v;
        if (v >= tokens.size() || tokens[v].afterBreak || rule.excepted({tokens, s, v}))
            continue;
        Token verb = tokens[v];
        verb.parses = readingsAs(tokens[v], Verb);
        if (verb.parses.empty())
            continue;
        const bool past = verb.all(Past);
        if (!past && !verb.all(Indicative))
            continue;
        // "было открыт": the short form after быть agrees with the subject too.
        if (past && verb.parses.front().lemma == QStringView(u"быть") && v + 1 < tokens.size()
            && !tokens[v + 1].afterBreak)
            checkShortForm(rule, tokens, v + 1, *subject, dictionary, found);
        const auto fits = [&](const Parse &p) { return morphology::verbAgrees(p, *subject); };
        if (std::any_of(verb.parses.begin(), verb.parses.end(), fits))
            continue;
        const std::optional<Parse> form =
            dictionary.inflect(morphology::likeliest(verb.parses), morphology::verbFormFor(*subject, past, verb.all(Future)));
        if (!form)
            continue;
        found.push_back(rule.finding(tokens, v, v, casedLike(form->form, verb.text),
                                     QStringLiteral("The verb does not agree with \u201C%1\u201D.").arg(tokens[s].text)));
    }
}

} // namespace

const Rule subjectVerb{
    .id = "LOCAL_SUBJECT_VERB",
    .category = Category::Agreement,
    .description = "A verb agrees with its subject: in person and number, in the past in gender and number.",
    .check = check,
    .exceptions = exceptions,
    .examples = examples,
};

} // namespace grammar::rules
