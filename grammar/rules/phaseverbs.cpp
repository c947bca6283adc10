// After a verb of beginning, going on or stopping the infinitive is
// imperfective: "Он начал прочитать книгу" → "читать", "Бабушка продолжала
// рассказать сказку" → "рассказывать", "Она перестала позвонить" →
// "звонить".
#include "rule.h"

#include "readings.h"

#include <QHash>
#include <QSet>

namespace grammar::rules {

using morphology::Parse;
using enum morphology::Grammeme;

namespace {

// Verbs of a phase of an action ("стать" also means "become", "бросить"
// "throw": left out).
bool isPhaseVerb(const Token &token)
{
    static const QSet<QString> verbs = {u"начать"_qs,      u"начинать"_qs,    u"продолжать"_qs,  u"продолжить"_qs,
                                        u"перестать"_qs,   u"переставать"_qs, u"закончить"_qs,   u"заканчивать"_qs,
                                        u"кончить"_qs,     u"кончать"_qs,     u"прекратить"_qs,  u"прекращать"_qs,
                                        u"приняться"_qs,   u"приниматься"_qs, u"устать"_qs,      u"уставать"_qs};
    // "начал" is начало's genitive too, which no infinitive follows.
    return std::ranges::any_of(token.parses, [](const Parse &p) {
        return p.tag.hasAny({Verb, Infinitive, Gerund}) && verbs.contains(p.lemma);
    });
}

// An infinitive read only as a perfective one.
bool perfectiveInfinitive(const Token &token)
{
    return !token.parses.empty() && std::ranges::all_of(token.parses, [](const Parse &p) {
        return p.tag.has(Infinitive) && p.tag.has(Perfective) && !p.tag.has(Imperfective);
    });
}

// The imperfective of a perfective infinitive: from a table where it is
// another word or the prefix is the meaning ("помочь" → "помогать",
// "сказать" → "говорить"); without a prefix that only makes it perfective
// ("прочитать" → "читать", "сделать" → "делать"); with the suffix of
// repetition ("рассказать" → "рассказывать", "открыть" → "открывать").
// Only what the dictionary has as an imperfective infinitive; none where
// no such word is found.
std::optional<QString> imperfectiveOf(const QString &infinitive, const morphology::Dictionary &dictionary)
{
    static const QHash<QString, QString> pairs = {
        {u"помочь"_qs, u"помогать"_qs},     {u"сказать"_qs, u"говорить"_qs},   {u"показать"_qs, u"показывать"_qs},
        {u"купить"_qs, u"покупать"_qs},     {u"ответить"_qs, u"отвечать"_qs},  {u"объяснить"_qs, u"объяснять"_qs},
        {u"решить"_qs, u"решать"_qs},       {u"взять"_qs, u"брать"_qs},        {u"понять"_qs, u"понимать"_qs},
        {u"дать"_qs, u"давать"_qs},         {u"встать"_qs, u"вставать"_qs},    {u"убрать"_qs, u"убирать"_qs},
        {u"спросить"_qs, u"спрашивать"_qs}, {u"отдать"_qs, u"отдавать"_qs},    {u"продать"_qs, u"продавать"_qs},
        {u"собрать"_qs, u"собирать"_qs},    {u"выбрать"_qs, u"выбирать"_qs},   {u"сдать"_qs, u"сдавать"_qs},
        {u"получить"_qs, u"получать"_qs},   {u"изучить"_qs, u"изучать"_qs},    {u"вернуть"_qs, u"возвращать"_qs},
        {u"прийти"_qs, u"приходить"_qs},    {u"уйти"_qs, u"уходить"_qs},       {u"найти"_qs, u"находить"_qs},
        {u"выполнить"_qs, u"выполнять"_qs}, {u"исполнить"_qs, u"исполнять"_qs}, {u"заполнить"_qs, u"заполнять"_qs},
        {u"съесть"_qs, u"есть"_qs},         {u"поесть"_qs, u"есть"_qs},        {u"сыграть"_qs, u"играть"_qs}};
    const auto imperfective = [&](const QString &word) {
        return std::ranges::any_of(dictionary.analyse(word), [](const Parse &p) {
            return p.tag.hasAll({Infinitive, Imperfective}) && !p.tag.has(Perfective);
        });
    };
    if (const auto pair = pairs.constFind(infinitive); pair != pairs.cend())
        return imperfective(*pair) ? std::optional(*pair) : std::nullopt;
    static const char16_t *const prefixes[] = {u"про", u"на", u"по", u"с", u"вы", u"при", u"за"};
    static const QSet<QString> otherWords = {u"мочь"_qs, u"быть"_qs, u"казать"_qs, u"садить"_qs, u"лежать"_qs};
    for (const char16_t *prefix : prefixes) {
        const QString p = QString::fromUtf16(prefix);
        const QString rest = infinitive.mid(p.size());
        if (infinitive.startsWith(p) && rest.size() > 3 && !otherWords.contains(rest) && imperfective(rest))
            return rest;
    }
    QStringList candidates;
    if (infinitive.endsWith(u"ыть") || infinitive.endsWith(u"ать") || infinitive.endsWith(u"еть"))
        candidates.append(infinitive.chopped(2) + u"вать"_qs);
    if (infinitive.endsWith(u"ать") || infinitive.endsWith(u"ить"))
        candidates += {infinitive.chopped(3) + u"ывать"_qs, infinitive.chopped(3) + u"ивать"_qs};
    for (const QString &candidate : candidates) {
        if (imperfective(candidate))
            return candidate;
    }
    return std::nullopt;
}

const Example examples[] = {
    {u"Он начал прочитать книгу.", u"Он начал читать книгу."},
    {u"Бабушка продолжала рассказать сказку.", u"Бабушка продолжала рассказывать сказку."},
    {u"Она перестала позвонить мне.", u"Она перестала звонить мне."},
    {u"Дети закончили сделать уроки.", u"Дети закончили делать уроки."},
    {u"Мы закончили выполнить задание.", u"Мы закончили выполнять задание."},
    {u"Он начал открыть окно.", u"Он начал открывать окно."},
    {u"Он начал читать книгу."},
    {u"Он не знал, с чего начать, как помочь."},
    {u"Она стала писать письмо."},
};

void check(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    for (std::size_t v = 0; v + 1 < tokens.size(); ++v) {
        const std::size_t i = v + 1;
        if (!isPhaseVerb(tokens[v]) || tokens[i].afterBreak || !perfectiveInfinitive(tokens[i]))
            continue;
        const std::optional<QString> imperfective = imperfectiveOf(tokens[i].parses.front().lemma, dictionary);
        if (!imperfective)
            continue;
        const QString replacement = casedLike(*imperfective, tokens[i].text);
        found.push_back(rule.finding(tokens, i, i, replacement,
                                     QStringLiteral("After \u201C%1\u201D the infinitive is imperfective: %1 %2")
                                         .arg(tokens[v].text, replacement)));
    }
}

} // namespace

const Rule phaseAspect{
    .id = "LOCAL_PHASE_ASPECT",
    .category = Category::VerbForm,
    .description = "After a verb of beginning, going on or stopping the infinitive is imperfective: \"начал читать\", "
                   "\"перестала звонить\".",
    .check = check,
    .exceptions = {},
    .examples = examples,
};

} // namespace grammar::rules
