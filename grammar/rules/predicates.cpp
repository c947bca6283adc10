// "являться" asks its predicate in the instrumental: "Яркий пример таких
// песен являются колыбельные" → "Ярким примером", "Главный герой романа
// является Базаров" → "Главным героем", "Москва является столица" →
// "столицей".
#include "rule.h"

#include "readings.h"

#include "text/characters.h"

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Grammemes;
using morphology::Parse;
using enum Grammeme;

namespace {

// A noun phrase: its first word, its head, and the head's readings its
// words agree with.
struct NounPhrase {
    std::size_t first = 0;
    std::size_t head = 0;
    std::vector<Parse> readings;
    // In the nominative, or the accusative that reads alike, which
    // "являться" takes none of.
    bool nominative() const
    {
        return std::ranges::any_of(readings, [](const Parse &p) { return p.tag.has(Nominative); })
            && std::ranges::all_of(readings, [](const Parse &p) { return p.tag.hasAny({Nominative, Accusative}); });
    }
};

// A word's readings as a noun: all of them, or those of a noun the
// annotated texts read it as most of the time ("пример", not примереть's).
std::vector<Parse> nounReadings(const Token &token)
{
    if (isNoun(token))
        return token.parses;
    std::vector<Parse> nouns;
    double share = 0;
    for (const Parse &p : token.parses) {
        if (p.tag.has(Noun)) {
            nouns.push_back(p);
            share += p.probability;
        }
    }
    return share > 0.5 ? nouns : std::vector<Parse>();
}

std::optional<NounPhrase> phraseAt(const Tokens &tokens, std::size_t at)
{
    std::size_t head = at;
    while (head < tokens.size() && head - at < 3 && (head == at || !tokens[head].afterBreak) && nounReadings(tokens[head]).empty()
           && isAdjective(tokens[head]))
        ++head;
    // An adjective standing for a noun at the phrase's end ("являются
    // колыбельные."): its readings as the phrase's.
    if (head == at + 1 && (head >= tokens.size() || tokens[head].afterBreak)) {
        NounPhrase alone{at, at, readingsAs(tokens[at], FullAdjective)};
        return alone;
    }
    if (head >= tokens.size() || (head > at && tokens[head].afterBreak) || nounReadings(tokens[head]).empty()
        || tokens[head].any(Indeclinable))
        return std::nullopt;
    NounPhrase phrase{at, head, {}};
    for (const Parse &q : nounReadings(tokens[head])) {
        const bool agreeing = std::all_of(tokens.begin() + std::ptrdiff_t(at), tokens.begin() + std::ptrdiff_t(head), [&](const Token &m) {
            return std::ranges::any_of(readingsAs(m, FullAdjective), [&](const Parse &a) { return agrees(a, q); });
        });
        if (agreeing)
            phrase.readings.push_back(q);
    }
    if (phrase.readings.empty())
        return std::nullopt;
    return phrase;
}

// The phrase as a verb's subject: its number and, in the singular, gender.
std::optional<morphology::Subject> asSubject(const NounPhrase &phrase, bool name)
{
    const std::optional<Grammeme> number = phrase.readings.front().tag.number();
    if (!number || !std::ranges::all_of(phrase.readings, [&](const Parse &p) { return p.tag.number() == number; }))
        return std::nullopt;
    const std::optional<Grammeme> gender = *number == Singular && !name ? phrase.readings.front().tag.gender() : std::nullopt;
    return morphology::Subject{ThirdPerson, *number, gender};
}

bool isName(const Token &token)
{
    return (!token.afterBreak && token.text.front().isUpper()) || token.any(FirstName) || token.any(Surname);
}

const Example examples[] = {
    {u"Яркий пример таких песен являются колыбельные.", u"Ярким примером таких песен являются колыбельные."},
    {u"Главный герой этого романа является Базаров.", u"Главным героем этого романа является Базаров."},
    {u"Главной ценностью для него является родина."},
    {u"Ярким примером являются колыбельные."},
    {u"Он является главным героем."},
    {u"Это явление является частью природы."},
};

void check(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    for (std::size_t v = 1; v + 1 < tokens.size(); ++v) {
        const std::vector<Parse> verb = readingsAs(tokens[v], Verb);
        if (verb.empty() || !std::ranges::all_of(verb, [](const Parse &p) { return p.lemma == u"являться" && p.tag.has(Indicative); })
            || tokens[v + 1].afterBreak)
            continue;
        // The predicate's phrase opens the sentence, its genitives and a
        // phrase after a preposition up to the verb ("Яркий пример таких
        // песен из истории России являются").
        std::size_t start = v;
        while (start > 0 && !tokens[start].afterBreak)
            --start;
        const bool opensSentence = start == 0 || text::isSentenceMark(tokens[start].mark);
        const std::optional<NounPhrase> before = phraseAt(tokens, start);
        const std::optional<NounPhrase> after = phraseAt(tokens, v + 1);
        if (!opensSentence || !before || !after || !before->nominative() || !after->nominative() || before->head >= v
            || v - before->head > 7)
            continue;
        const bool finiteBetween = std::any_of(tokens.begin() + std::ptrdiff_t(before->head + 1), tokens.begin() + std::ptrdiff_t(v),
                                               [](const Token &m) { return !readingsAs(m, Verb).empty() || m.any(Conjunction); });
        if (finiteBetween)
            continue;
        // The verb agrees with the phrase after it, its subject: a name, or
        // a number the phrase before lacks.
        const bool named = isName(tokens[after->head]) || isName(tokens[after->first]);
        const std::optional<morphology::Subject> subject = asSubject(*after, named);
        const std::optional<morphology::Subject> predicate = asSubject(*before, false);
        const auto agreesWith = [&](const std::optional<morphology::Subject> &s) {
            return s && std::ranges::any_of(verb, [&](const Parse &p) { return morphology::verbAgrees(p, *s); });
        };
        if (!agreesWith(subject) || (!named && agreesWith(predicate)))
            continue;
        const std::optional<QString> replacement =
            phraseIn(tokens, before->first, before->head, morphology::likeliest(before->readings), Instrumental, dictionary);
        if (!replacement)
            continue;
        found.push_back(rule.finding(tokens, before->first, before->head, *replacement,
                                     QStringLiteral("\u201C%1\u201D takes its predicate in the instrumental: %2 %1 %3")
                                         .arg(tokens[v].text, *replacement, textOf(tokens, after->first, after->head))));
    }
}

} // namespace

const Rule predicateInstrumental{
    .id = "LOCAL_PREDICATE_INSTRUMENTAL",
    .category = Category::Government,
    .description = "\"являться\" takes its predicate in the instrumental: \"Ярким примером являются колыбельные\".",
    .check = check,
    .exceptions = {},
    .examples = examples,
};

} // namespace grammar::rules
