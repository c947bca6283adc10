// An adjective, participle or pronoun that does not agree with its noun:
// "красивый машина" → "красивая машина".
#include "rule.h"

#include "readings.h"

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Grammemes;
using morphology::Parse;
using enum Grammeme;

namespace {

// Tokens joining words of one kind: "и", "или", a comma.
bool joins(const Token &token)
{
    return (token.afterBreak && token.mark == u',') || token.lower() == QStringView(u"и")
        || token.lower() == QStringView(u"или");
}

const Exception exceptions[] = {
    {"\"друг другу\": the same word twice is no phrase",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         return at.to + 1 < t.size() && !t[at.to + 1].parses.empty()
             && t[at.to + 1].parses.front().lemma == t[at.to].parses.front().lemma;
     },
     u"Это верные друг другу люди."},
    {"\"что такое\" asks what a thing is",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         if (at.from == 0 || !t[at.from].lower().startsWith(u"так"))
             return false;
         const std::size_t before = at.from >= 2 && t[at.from - 1].isOneOf({u"же", u"ж"}) ? at.from - 2 : at.from - 1;
         return t[before].is(u"что");
     },
     u"Что такое дружба?"},
    {"a noun that may be a genitive beside adjectives that cannot completes them",
     [](const Place &at) {
         return at.tokens[at.to].any(Genitive)
             && std::none_of(at.tokens.begin() + std::ptrdiff_t(at.from), at.tokens.begin() + std::ptrdiff_t(at.to),
                             [](const Token &t) { return t.any(Genitive); });
     },
     u"Это недостойное воспевания дело."},
    {"after two to four the adjective is plural beside a singular noun",
     [](const Place &at) {
         if (at.from == 0 || at.tokens[at.from].afterBreak)
             return false;
         const Token &before = at.tokens[at.from - 1];
         return askedByNumber(before) || before.isNumber() || before.lower() == QStringView(u"оба")
             || before.lower() == QStringView(u"обе");
     },
     u"На столе два новых стола."},
    {"after a preposition whose case the noun lacks, the phrase is the preposition's to set right: \"на мой карта\"",
     [](const Place &at) {
         const std::size_t start = phraseStart(at.tokens, at.from);
         if (start == 0 || at.tokens[start].afterBreak)
             return false;
         const morphology::Cases cases = morphology::casesAfterPreposition(at.tokens[start - 1].lower());
         return !cases.isEmpty()
             && std::ranges::none_of(at.tokens[at.to].parses, [&](const Parse &p) { return among(cases, p.tag.grammaticalCase()); });
     },
     u"Деньги на мой карта."},
    {"a pronoun standing alone before a noun that is the next verb's subject: \"после этого власти поняли\"",
     [](const Place &at) { return at.tokens[at.from].any(Pronoun) && subjectOfNext(at.tokens, at.to); },
     u"Но после этого власти поняли свою ошибку."},
    {"a name's gender is its bearer's",
     [](const Place &at) { return !at.tokens[at.to].afterBreak && at.tokens[at.to].text.front().isUpper(); },
     u"Я отдал письмо Геометрической Машине."},
    {"singular adjectives joined by \"и\" share a plural noun: \"восточной и западной частях\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         const bool joinedBefore = at.from > 0 && (joins(t[at.from]) || joins(t[at.from - 1]));
         return joinedBefore && t[at.to].any(Plural) && t[at.to - 1].any(Singular);
     },
     u"В восточной и западной частях страны."},
    {"adjectives standing for nouns, joined by \"и\" with others: \"от родных и близких песню\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         return at.from > 1 && t[at.from - 1].isOneOf({u"и", u"или"}) && t[at.from - 2].any(FullAdjective)
             && t[at.to - 1].any(Plural) && !t[at.to].any(Plural);
     },
     u"Кто не слышал от родных и близких песню?"},
    {"a plural adjective goes with singular nouns joined by \"и\" or commas: \"своими особыми объектом и методом\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         const bool joinedAfter = at.to + 1 < t.size() && joins(t[at.to + 1]);
         return joinedAfter && t[at.to].any(Singular) && t[at.to - 1].any(Plural);
     },
     u"Со своими особыми объектом и методом."},
};

const Example examples[] = {
    {u"Это красивый машина.", u"Это красивая машина."},
    {u"Они помогают друг другу."},
    {u"Что же такое обломовщина?"},
    {u"Я купила новый сумку. Мне нравится.", u"Я купила новую сумку. Мне нравится."},
    {u"Мой новый квартира большая.", u"Моя новая квартира большая."},
    {u"Мы были в старом школе.", u"Мы были в старой школе."},
    {u"Новый книга лежит на столе.", u"Новая книга лежит на столе."},
    {u"У нас большая дом.", u"У нас большой дом."},
    {u"Моя старая подруга живёт в большом городе."},
    {u"Номер нашего заказа у вас."},
    {u"Муж твой свободен."},
    {u"У меня маленький дочь, она болеет.", u"У меня маленькая дочь, она болеет."},
    {u"Не ударили бы в твои дубиной."},
};

void check(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    for (std::size_t n = 1; n < tokens.size(); ++n) {
        if (!isNoun(tokens[n]) || tokens[n].afterBreak)
            continue;
        // The adjectives of one phrase: each shares a case and number with
        // the next ("мой старый"), not "усердный | свою работу".
        std::size_t first = n;
        while (first > 0 && isAdjective(tokens[first - 1]) && !tokens[first].afterBreak
               && (first == n || agreeWithEachOther(tokens[first - 1], tokens[first])))
            --first;
        if (first == n)
            continue;
        // One that goes with the noun before it ("в большинстве своём",
        // "муж твой"): its own phrase.
        if (first > 0 && !tokens[first].afterBreak && isNoun(tokens[first - 1])
            && agreeWithEachOther(tokens[first - 1], tokens[first]))
            ++first;
        if (first == n || rule.excepted({tokens, first, n}))
            continue;
        // No case in common: the adjective stands for a noun ("счастливые
        // часов", "твои дубиной"), not a slip of gender or case.
        bool sharesCase = false;
        for (std::size_t a = first; a < n; ++a) {
            for (const Parse &adjective : readingsAs(tokens[a], FullAdjective)) {
                for (const Parse &noun : tokens[n].parses)
                    sharesCase = sharesCase || adjective.tag.grammaticalCase() == noun.tag.grammaticalCase();
            }
        }
        if (!sharesCase)
            continue;
        bool allAgree = true;
        for (std::size_t a = first; a < n; ++a) {
            bool any = false;
            for (const Parse &adjective : readingsAs(tokens[a], FullAdjective)) {
                for (const Parse &noun : tokens[n].parses)
                    any = any || agrees(adjective, noun);
            }
            allAgree = allAgree && any;
        }
        if (allAgree)
            continue;
        // The noun's reading: the case the adjectives show, else the one the
        // preposition asks, else its first.
        const morphology::Cases prepositionCases = first > 0 && !tokens[first].afterBreak
            ? morphology::casesAfterPreposition(tokens[first - 1].lower())
            : morphology::Cases();
        const Parse *noun = &tokens[n].parses.front();
        int best = -1;
        for (const Parse &parse : tokens[n].parses) {
            int score = 0;
            for (std::size_t a = first; a < n; ++a) {
                for (const Parse &adjective : readingsAs(tokens[a], FullAdjective)) {
                    if (adjective.tag.grammaticalCase() == parse.tag.grammaticalCase()
                        && adjective.tag.number() == parse.tag.number())
                        score = std::max(score, 2);
                }
            }
            if (among(prepositionCases, parse.tag.grammaticalCase()))
                score += prepositionCases.indexOf(*parse.tag.grammaticalCase()) == 0 ? 4 : 3;
            if (score > best) {
                best = score;
                noun = &parse;
            }
        }
        Grammemes wanted;
        wanted.add(noun->tag.grammaticalCase());
        wanted.add(noun->tag.number());
        if (noun->tag.number() == Singular)
            wanted.add(noun->tag.gender());
        if (noun->tag.grammaticalCase() == Accusative && wanted.hasAny({Masculine, Plural}))
            wanted.add(noun->tag.has(Animate) ? Animate : Inanimate);
        QString replacement;
        bool changed = false;
        bool made = true;
        for (std::size_t a = first; a < n && made; ++a) {
            const std::optional<Parse> form =
                dictionary.inflect(morphology::likeliest(readingsAs(tokens[a], FullAdjective)), wanted);
            if (!form) {
                made = false;
                break;
            }
            if (a > first)
                replacement += u' ';
            const QString cased = casedLike(form->form, tokens[a].text);
            changed = changed || cased.toLower() != tokens[a].lower();
            replacement += cased;
        }
        if (made && changed)
            found.push_back(rule.finding(tokens, first, n - 1, replacement,
                                         QStringLiteral("The adjective agrees with \u201C%1\u201D: %2 %1")
                                             .arg(tokens[n].text, replacement)));
    }
}

} // namespace

const Rule adjectiveAgreement{
    .id = "LOCAL_AGREEMENT",
    .category = Category::Agreement,
    .description = "An adjective, participle or pronoun agrees with its noun in gender, number and case.",
    .check = check,
    .exceptions = exceptions,
    .examples = examples,
};

} // namespace grammar::rules
