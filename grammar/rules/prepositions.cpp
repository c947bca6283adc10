// The case a preposition (or "нет") asks of the noun after it, right after
// it or after one or two adjectives that show the case: "без сахар" →
// "без сахара", "о новом фильма" → "о новом фильме".
#include "rule.h"

#include "readings.h"

namespace grammar::rules {

using morphology::Cases;
using morphology::Grammeme;
using morphology::Parse;
using enum Grammeme;

namespace {

bool isOneOf(QStringView word, std::initializer_list<const char16_t *> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char16_t *w) { return word == QStringView(w); });
}

bool endsInU(const Token &token)
{
    const QString lower = token.lower();
    return lower.endsWith(u'у') || lower.endsWith(u'ю');
}

// At a place: `from` the preposition, `to` the noun.
const Exception exceptions[] = {
    {"\"в гости\", \"в люди\", \"пошёл в музыканты\": the old accusative plural",
     [](const Place &at) {
         return at.to == at.from + 1 && isOneOf(at.tokens[at.from].lower(), {u"в", u"во", u"на", u"за"})
             && at.tokens[at.to].any(Plural) && at.tokens[at.to].any(Nominative);
     },
     u"Мы пошли в гости к друзьям."},
    {"\"О люди!\": an address, no preposition",
     [](const Place &at) {
         return at.to == at.from + 1 && at.tokens[at.from].text == QStringView(u"О")
             && (at.tokens[at.to].any(Nominative) || at.tokens[at.to].text.front().isUpper());
     },
     u"О люди! Что вы делаете?"},
    {"\"что за птица\": a question, no preposition",
     [](const Place &at) {
         return at.to == at.from + 1 && at.tokens[at.from].lower() == QStringView(u"за") && at.from >= 1
             && !at.tokens[at.from].afterBreak && isOneOf(at.tokens[at.from - 1].lower(), {u"что", u"че"});
     },
     u"Что за птица этот соловей?"},
    {"\"на мосту\", \"в лесу\", \"нет износу\": a locative or partitive in -у the dictionary may lack",
     [](const Place &at) {
         if (!endsInU(at.tokens[at.to]))
             return false;
         if (at.to > at.from + 1)
             return true;
         const QString preposition = at.tokens[at.from].lower();
         return isOneOf(preposition, {u"в", u"во", u"на"}) || morphology::casesAfterPreposition(preposition) == Cases{Genitive};
     },
     u"Нет износу этой обуви."},
};

const Example examples[] = {
    {u"Я пью чай без сахар.", u"Я пью чай без сахара."},
    {u"Мы идём к врач.", u"Мы идём к врачу."},
    {u"Он приехал из Германия.", u"Он приехал из Германии."},
    {u"Мы говорили о новом фильма.", u"Мы говорили о новом фильме."},
    {u"Мы говорили о новом фильме режиссёра."},
    {u"Мы гуляли в тёмном лесу."},
    {u"Не ударили бы в твои дубиной."},
};

const QString message = QStringLiteral("The preposition \u201C%1\u201D takes another case here.");

// The noun right after the preposition.
void checkNext(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    for (std::size_t n = 1; n < tokens.size(); ++n) {
        const Cases asked = morphology::casesAfterPreposition(tokens[n - 1].lower());
        if (asked.isEmpty() || tokens[n].afterBreak || !isNoun(tokens[n]) || tokens[n].any(Indeclinable)
            || rule.excepted({tokens, n - 1, n}))
            continue;
        const bool fits = std::any_of(tokens[n].parses.begin(), tokens[n].parses.end(),
                                      [&](const Parse &p) { return among(asked, p.tag.grammaticalCase()); });
        if (fits)
            continue;
        const Parse &noun = morphology::likeliest(tokens[n].parses);
        if (!noun.tag.number())
            continue;
        const std::optional<Parse> form = dictionary.inflect(noun, {asked.front(), *noun.tag.number()});
        if (!form)
            continue;
        found.push_back(rule.finding(tokens, n, n, casedLike(form->form, tokens[n].text), message.arg(tokens[n - 1].text)));
    }
}

// One or two adjectives between ("о новом фильма"): they show the case the
// preposition asks, the noun has none of its cases and agrees with none of
// their readings; the noun takes their case and number. Adjectives only, no
// pronouns: one may stand for a noun ("в твои дубиной").
void checkAfterAdjectives(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary,
                          std::vector<Finding> &found)
{
    for (std::size_t p = 0; p + 2 < tokens.size(); ++p) {
        const Cases asked = morphology::casesAfterPreposition(tokens[p].lower());
        if (asked.isEmpty() || tokens[p].lower() == QStringView(u"нет"))
            continue;
        std::size_t n = p + 1;
        while (n < tokens.size() && n - p <= 2 && !tokens[n].afterBreak && isAdjective(tokens[n])
               && !tokens[n].any(PronominalAdjective)
               && std::ranges::any_of(readingsAs(tokens[n], FullAdjective),
                                      [&](const Parse &a) { return among(asked, a.tag.grammaticalCase()); }))
            ++n;
        if (n == p + 1 || n >= tokens.size() || tokens[n].afterBreak || !isNoun(tokens[n]) || tokens[n].any(Indeclinable)
            || tokens[n].text.front().isUpper() || rule.excepted({tokens, p, n}))
            continue;
        const Token &noun = tokens[n];
        if (std::ranges::any_of(noun.parses, [&](const Parse &q) { return among(asked, q.tag.grammaticalCase()); }))
            continue;
        const std::vector<Parse> adjectives = readingsAs(tokens[n - 1], FullAdjective);
        const bool phraseAgrees = std::ranges::any_of(adjectives, [&](const Parse &a) {
            return std::ranges::any_of(noun.parses, [&](const Parse &q) { return agrees(a, q); });
        });
        if (phraseAgrees)
            continue;
        // The case and number the adjective next to the noun shows, of those asked.
        const auto shown = std::ranges::find_if(adjectives, [&](const Parse &a) { return among(asked, a.tag.grammaticalCase()); });
        const Parse &word = morphology::likeliest(noun.parses);
        if (!shown->tag.number())
            continue;
        const std::optional<Parse> form = dictionary.inflect(word, {*shown->tag.grammaticalCase(), *shown->tag.number()});
        if (!form || !agrees(*shown, *form))
            continue;
        found.push_back(rule.finding(tokens, n, n, casedLike(form->form, noun.text), message.arg(tokens[p].text)));
    }
}

void check(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    checkNext(rule, tokens, dictionary, found);
    checkAfterAdjectives(rule, tokens, dictionary, found);
}

} // namespace

const Rule prepositionCase{
    .id = "LOCAL_PREPOSITION_CASE",
    .category = Category::Government,
    .description = "A preposition asks its noun for a case: \"без\" the genitive, \"к\" the dative.",
    .check = check,
    .exceptions = exceptions,
    .examples = examples,
};

} // namespace grammar::rules
