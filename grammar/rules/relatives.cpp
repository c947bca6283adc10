// "который" agrees in gender and number with the noun it stands for, its
// case its own in the clause: "девушка, который живёт" → "которая", "книгу,
// который ты дал" → "которую", "дом, в которой я родился" → "в котором".
#include "rule.h"

#include "readings.h"

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Grammemes;
using morphology::Parse;
using enum Grammeme;

namespace {

// Whether a relative's reading goes with a noun's: number, and gender in the singular.
bool goesWith(const Parse &relative, const Parse &noun)
{
    if (relative.tag.number() != noun.tag.number() && !noun.tag.hasAny({SingulariaTantum, PluraliaTantum}))
        return false;
    return relative.tag.number() == Plural || noun.tag.has(CommonGender) || !noun.tag.gender()
        || relative.tag.gender() == noun.tag.gender();
}

const Exception exceptions[] = {
    {"a title in quotes before the comma: \"который\" goes with the noun the title names (\"роман «Отцы и дети», "
     "в котором\")",
     [](const Place &at) {
         const QString &before = at.tokens[at.from].before;
         return before.contains(u'\u00BB') || before.contains(u'"') || before.contains(u'\u201C');
     },
     u"Я прочитал роман «Отцы и дети», в котором автор описывает нигилизм."},
    {"a noun further back the clause may stand for: \"книга автора, которая\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         const std::vector<Parse> relative = readingsAs(t[at.to], FullAdjective);
         // The nouns before the comma, up to eight words back past the one
         // right before it, across one more comma ("писателей, прошедших
         // войну, которые").
         int commas = 0;
         for (std::size_t n = at.from - 1; n > 0 && at.from - n < 8; --n) {
             if (t[n].afterBreak && (!t[n].afterComma() || ++commas > 1))
                 break;
             const Token &before = t[n - 1];
             if (isNoun(before)) {
                 const bool agrees = std::ranges::any_of(before.parses, [&](const Parse &q) {
                     return std::ranges::any_of(relative, [&](const Parse &r) { return goesWith(r, q); });
                 });
                 if (agrees)
                     return true;
             }
         }
         return false;
     },
     u"Это рассказ о мальчике с собакой, который живёт в деревне."},
};

const Example examples[] = {
    {u"Это девушка, который живёт рядом.", u"Это девушка, которая живёт рядом."},
    {u"Я читаю книгу, который ты мне дал.", u"Я читаю книгу, которую ты мне дал."},
    {u"Вот дом, в которой я родился.", u"Вот дом, в котором я родился."},
    {u"Это девушка, которая живёт рядом."},
    {u"Вот дом, в котором я родился."},
    {u"Это книга моего друга, который живёт в Москве."},
    {u"Я видел Сашу, который шёл домой."},
    {u"Это поэма «Василий Тёркин», которая всегда актуальна."},
    {u"Ценятся произведения писателей, прошедших всю войну, которые рассказали правду."},
};

void check(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    for (std::size_t k = 1; k < tokens.size(); ++k) {
        if (!hasLemma(tokens[k], u"который"))
            continue;
        // After a comma, or after its preposition after one.
        const bool preposition = !tokens[k].afterBreak && tokens[k - 1].any(Preposition);
        const std::size_t start = preposition ? k - 1 : k;
        if (start == 0 || !tokens[start].afterComma() || !isNoun(tokens[start - 1]))
            continue;
        const std::vector<Parse> relative = readingsAs(tokens[k], FullAdjective);
        const bool agrees = std::ranges::any_of(tokens[start - 1].parses, [&](const Parse &q) {
            return std::ranges::any_of(relative, [&](const Parse &r) { return goesWith(r, q); });
        });
        if (relative.empty() || agrees || rule.excepted({tokens, start, k}))
            continue;
        // A noun of one number and gender, else not sure what it stands for.
        const Parse &noun = tokens[start - 1].parses.front();
        const bool oneKind = std::ranges::all_of(tokens[start - 1].parses, [&](const Parse &q) {
            return q.tag.number() == noun.tag.number() && q.tag.gender() == noun.tag.gender();
        });
        if (!oneKind)
            continue;
        // Its case in the clause: the preposition's, the subject's before a
        // verb, the object's before a subject.
        std::optional<Grammeme> wanted;
        if (preposition) {
            const morphology::Cases cases = morphology::casesAfterPreposition(tokens[k - 1].lower());
            for (const Parse &r : relative) {
                if (!wanted && among(cases, r.tag.grammaticalCase()))
                    wanted = r.tag.grammaticalCase();
            }
        } else if (k + 1 < tokens.size() && !tokens[k + 1].afterBreak) {
            const Token &next = tokens[k + 1];
            const bool verbNext = !readingsAs(next, Verb).empty() || next.is(u"не");
            const bool subjectNext = morphology::personalPronoun(next.lower()) || (isNoun(next) && next.all(Nominative));
            const auto has = [&](Grammeme c) {
                return std::ranges::any_of(relative, [&](const Parse &r) { return r.tag.grammaticalCase() == c; });
            };
            if (verbNext && has(Nominative))
                wanted = Nominative;
            else if (subjectNext && has(Accusative))
                wanted = Accusative;
        }
        if (!wanted || !noun.tag.number())
            continue;
        Grammemes asked{*wanted, *noun.tag.number()};
        if (noun.tag.number() == Singular)
            asked.add(noun.tag.gender());
        if (*wanted == Accusative && asked.hasAny({Masculine, Plural}))
            asked.add(noun.tag.has(Animate) ? Animate : Inanimate);
        const std::optional<Parse> form = dictionary.inflect(relative.front(), asked);
        if (!form || form->form == tokens[k].lower())
            continue;
        const QString replacement = casedLike(form->form, tokens[k].text);
        found.push_back(rule.finding(tokens, k, k, replacement,
                                     QStringLiteral("\u201C%1\u201D agrees with \u201C%2\u201D in gender and number: %2, %3")
                                         .arg(tokens[k].text, tokens[start - 1].text,
                                              preposition ? tokens[k - 1].text + u' ' + replacement : replacement)));
    }
}

} // namespace

const Rule relativeAgreement{
    .id = "LOCAL_RELATIVE_AGREEMENT",
    .category = Category::Agreement,
    .description = "\"который\" agrees in gender and number with the noun it stands for.",
    .check = check,
    .exceptions = exceptions,
    .examples = examples,
};

} // namespace grammar::rules
