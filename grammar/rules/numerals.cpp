// The form a number asks of the noun it counts, where the writer put the
// noun in the nominative: "две сестра" → "две сестры", "25 рубль" → "25 рублей".
#include "rule.h"

#include "readings.h"

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Parse;
using enum Grammeme;

namespace {

// At a place: `from` the number, `to` the noun.
const Exception exceptions[] = {
    {"after a preposition of another case the noun takes that case, not the number's form (\"от двух рублей\"): "
     "left alone rather than set wrong",
     [](const Place &at) {
         if (!at.tokens[at.from].isNumber() || at.from == 0)
             return false;
         const morphology::Cases cases = morphology::casesAfterPreposition(at.tokens[at.from - 1].lower());
         return !cases.isEmpty() && !cases.contains(Accusative);
     },
     u"Цены от 2 рубль."},
    {"a figure before a heading: \"3 Упражнение\"",
     [](const Place &at) { return at.tokens[at.from].isNumber() && at.tokens[at.to].text.front().isUpper(); },
     u"3 Упражнение на сложение."},
    {"zero: \"два ноль\"",
     [](const Place &at) {
         const QString noun = at.tokens[at.to].lower();
         return noun == QStringView(u"ноль") || noun == QStringView(u"нуль");
     },
     u"Счёт два ноль."},
};

const Example examples[] = {
    {u"У меня две сестра.", u"У меня две сестры."},
    {u"Прошло пять минута.", u"Прошло пять минут."},
    {u"Это стоит 25 рубль.", u"Это стоит 25 рублей."},
    {u"На столе два новых стола."},
    {u"Это было в 2020 году."},
    {u"Цены от 5 рублей."},
    {u"Купи 2 кг яблок."},
};

void check(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    for (std::size_t n = 1; n < tokens.size(); ++n) {
        const auto asked = askedByNumber(tokens[n - 1]);
        if (!asked || tokens[n].afterBreak || !isNoun(tokens[n]) || rule.excepted({tokens, n - 1, n}))
            continue;
        // Only a noun the writer put in the nominative, one reading of it.
        const bool nominative = std::all_of(tokens[n].parses.begin(), tokens[n].parses.end(),
                                            [](const Parse &p) { return p.tag.hasAny({Nominative, Accusative}); })
            && !tokens[n].any(PluraliaTantum) && !tokens[n].any(SingulariaTantum);
        if (!nominative)
            continue;
        const bool fits = std::any_of(tokens[n].parses.begin(), tokens[n].parses.end(), [&](const Parse &p) {
            return p.tag.grammaticalCase() == asked->grammaticalCase && p.tag.number() == asked->number;
        });
        if (fits)
            continue;
        const std::optional<Parse> form =
            dictionary.inflect(morphology::likeliest(tokens[n].parses), {asked->grammaticalCase, asked->number});
        if (!form)
            continue;
        found.push_back(rule.finding(tokens, n, n, casedLike(form->form, tokens[n].text),
                                     QStringLiteral("After \u201C%1\u201D the noun takes another form.").arg(tokens[n - 1].text)));
    }
}

} // namespace

const Rule numeralNoun{
    .id = "LOCAL_NUMERAL_NOUN",
    .category = Category::Government,
    .description = "A number asks a form of the noun it counts: \"два дня\", \"пять дней\", \"двадцать один день\".",
    .check = check,
    .exceptions = exceptions,
    .examples = examples,
};

} // namespace grammar::rules
