// Prepositions made of a noun, which keep an ending of their own: "в
// течении пяти лет" → "в течение пяти лет", "в отличии от" → "в отличие
// от", "В заключении хочу сказать" → "В заключение", "по окончанию" →
// "по окончании", "на протяжение" → "на протяжении".
#include "rule.h"

#include <QSet>

namespace grammar::rules {

using morphology::Parse;
using enum morphology::Grammeme;

namespace {

// A duration or a count in the genitive after "в течение": a figure, a
// number, a noun of time, or words in the genitive before one ("всего
// рассказа", "долгого времени", "многих лет").
bool isDuration(const Tokens &tokens, std::size_t at)
{
    if (at >= tokens.size() || tokens[at].afterBreak)
        return false;
    const Token &next = tokens[at];
    if (next.isNumber() || next.any(Numeral) || askedByNumber(next))
        return true;
    if (!next.any(Genitive))
        return false;
    if (isTimeNoun(next) && isNoun(next))
        return true;
    static const QSet<QString> determiners = {u"весь"_qs, u"долгий"_qs, u"многий"_qs, u"целый"_qs, u"несколько"_qs,
                                              u"последний"_qs, u"ближайший"_qs, u"следующий"_qs, u"этот"_qs,
                                              u"тот"_qs, u"свой"_qs, u"длительный"_qs, u"короткий"_qs};
    const bool determiner = std::ranges::any_of(next.parses, [](const Parse &p) {
        return p.tag.has(Genitive) && determiners.contains(p.lemma);
    });
    // "всего рассказа", "всех военных действий": the phrase's noun in the genitive too.
    if (!determiner)
        return false;
    for (std::size_t n = at + 1; n < tokens.size() && n - at <= 3 && !tokens[n].afterBreak; ++n) {
        if (isNoun(tokens[n]))
            return tokens[n].any(Genitive);
    }
    return false;
}

// Words that open what is said in closing: "В заключение хочу сказать".
bool closingFollows(const Tokens &tokens, std::size_t at)
{
    if (at >= tokens.size())
        return true;
    if (tokens[at].afterComma() || tokens[at].afterBreak)
        return tokens[at].mark == u',' || tokens[at].mark == u':';
    static const QSet<QString> words = {u"хотеть"_qs, u"хотеться"_qs, u"можно"_qs, u"нужно"_qs, u"надо"_qs,
                                        u"следовать"_qs, u"стоить"_qs, u"сказать"_qs, u"отметить"_qs,
                                        u"подчеркнуть"_qs, u"добавить"_qs, u"подвести"_qs, u"подводить"_qs,
                                        u"хочу"_qs, u"я"_qs, u"мы"_qs, u"необходимо"_qs, u"важно"_qs};
    return hasLemmaIn(tokens[at], words);
}

const Exception exceptions[] = {
    {"\"в течении реки\", \"в течении болезни\": the flow or course of something, no duration",
     [](const Place &at) { return at.tokens[at.to].is(u"течении") && !isDuration(at.tokens, at.to + 1); },
     u"Перемены в течении реки заметны."},
    {"\"в заключении\" in prison, or a conclusion's content: no closing words after it",
     [](const Place &at) {
         return at.tokens[at.to].is(u"заключении") && (!opensClause(at.tokens, at.from) || !closingFollows(at.tokens, at.to + 1));
     },
     u"В заключении он провёл три года."},
};

const Example examples[] = {
    {u"Строительство продолжалось в течении пяти лет.", u"Строительство продолжалось в течение пяти лет."},
    {u"Мария была в течении всего рассказа грустной.", u"Мария была в течение всего рассказа грустной."},
    {u"В течении многих лет он молчал.", u"В течение многих лет он молчал."},
    {u"Это похождение длилось в течении трёх дней.", u"Это похождение длилось в течение трёх дней."},
    {u"В отличии от брата, он добр.", u"В отличие от брата, он добр."},
    {u"В заключении хотелось бы сказать, что это важно.", u"В заключение хотелось бы сказать, что это важно."},
    {u"В заключении, я скажу главное.", u"В заключение, я скажу главное."},
    {u"По окончанию школы он уехал.", u"По окончании школы он уехал."},
    {u"Он помнил это на протяжение всей жизни.", u"Он помнил это на протяжении всей жизни."},
    {u"С этой точки зрении засуха опасна.", u"С этой точки зрения засуха опасна."},
    {u"В течение недели шёл дождь."},
    {u"В отличие от брата, он добр."},
    {u"Он видел отличие от оригинала в отличии цвета."},
    {u"По окончании школы он уехал."},
    {u"Перемены в течении реки заметны."},
};

// What each phrase is written as, and the ending its noun keeps.
struct Phrase {
    const char16_t *preposition;
    const char16_t *wrong; // the noun as written, lower case
    const char16_t *right;
    const char16_t *meaning;
};

const Phrase phrases[] = {
    {u"в", u"течении", u"течение", u"during"},
    {u"в", u"отличии", u"отличие", u"unlike"},
    {u"в", u"заключении", u"заключение", u"in conclusion"},
    {u"на", u"протяжение", u"протяжении", u"throughout"},
    {u"по", u"окончанию", u"окончании", u"after"},
    {u"по", u"завершению", u"завершении", u"after"},
    {u"по", u"истечению", u"истечении", u"after"},
    {u"по", u"прибытию", u"прибытии", u"on arrival"},
    {u"точки", u"зрении", u"зрения", u"from the point of view"},
};

void check(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &, std::vector<Finding> &found)
{
    for (std::size_t n = 1; n < tokens.size(); ++n) {
        for (const Phrase &phrase : phrases) {
            if (!tokens[n].is(phrase.wrong) || tokens[n].afterBreak || !tokens[n - 1].is(phrase.preposition))
                continue;
            // "в отличии от": only before "от"; the others as the preposition.
            if (QStringView(phrase.wrong) == u"отличии"
                && (n + 1 >= tokens.size() || tokens[n + 1].afterBreak || !tokens[n + 1].is(u"от")))
                continue;
            if (rule.excepted({tokens, n - 1, n}))
                continue;
            const QString replacement = casedLike(QString::fromUtf16(phrase.right), tokens[n].text);
            const QString said = QStringView(phrase.wrong) == u"зрении"
                ? QStringLiteral("\u201C%1 %2\u201D (%3) is a phrase of its own, ending so: %1 %2")
                : QStringLiteral("\u201C%1 %2\u201D (%3) is a preposition of its own, ending so: %1 %2");
            found.push_back(rule.finding(tokens, n, n, replacement,
                                         said.arg(tokens[n - 1].text, replacement, QString::fromUtf16(phrase.meaning))));
        }
    }
}

} // namespace

const Rule derivedPreposition{
    .id = "LOCAL_DERIVED_PREPOSITION",
    .category = Category::Government,
    .description = "A preposition made of a noun keeps its own ending: \"в течение недели\", \"в отличие от\", \"в "
                   "заключение\", \"по окончании\", \"на протяжении\".",
    .check = check,
    .exceptions = exceptions,
    .examples = examples,
};

} // namespace grammar::rules
