// A comma before "и" that joins two clauses, each with its own subject and
// verb ("Душа у человека разная, и понять её не каждый сможет"; "он
// занемог, и генерал решил"): not before "и" between words of one clause,
// nor between two clauses that share what comes before them ("что он
// пришёл и она ушла").
#include "punctuation.h"

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Parse;
using enum Grammeme;

namespace {

// A word that makes the clause after it depend on something, so that two
// such clauses joined by "и" share it ("когда он пришёл и она ушла").
bool subordinates(const Token &token)
{
    return token.isOneOf({u"что", u"чтобы", u"чтоб", u"когда", u"если", u"где", u"куда", u"откуда", u"потому", u"так",
                          u"хотя", u"пока", u"как", u"раз", u"будто", u"словно", u"поскольку", u"ибо", u"кто", u"почему",
                          u"зачем", u"сколько", u"ли"})
        || hasLemma(token, u"который") || hasLemma(token, u"чей") || hasLemma(token, u"какой");
}

// A personal pronoun from `from` on, past a circumstance before it, with
// its verb within a few words after it ("мы до сих пор убаюкиваем"); its
// place, or 0.
std::size_t pronounWithVerb(const Tokens &tokens, std::size_t from)
{
    for (std::size_t p = from; p < tokens.size() && p - from <= 4 && !(p > from && tokens[p].afterBreak); ++p) {
        if (isPersonalSubject(tokens[p])) {
            const std::optional<morphology::Subject> subject = morphology::personalPronoun(tokens[p].lower());
            for (std::size_t v = p + 1; v < tokens.size() && v - p <= 4 && !tokens[v].afterBreak; ++v) {
                if (tokens[v].any(Conjunction) || subordinates(tokens[v]))
                    return 0;
                // A personal pronoun's verb may also read as a short form
                // ("знаем") or a noun ("поём"): its person tells.
                std::vector<Parse> verbs;
                for (const Parse &q : tokens[v].parses) {
                    if (q.tag.has(Verb))
                        verbs.push_back(q);
                }
                if (!verbs.empty())
                    return subject && std::ranges::any_of(verbs, [&](const Parse &q) { return morphology::verbAgrees(q, *subject); }) ? p : 0;
            }
            return 0;
        }
        // Only a circumstance before it: prepositions, nouns and adjectives.
        if (!(tokens[p].any(Preposition) || tokens[p].any(Noun) || tokens[p].any(FullAdjective) || tokens[p].any(Adverb))
            || tokens[p].any(Conjunction) || isFiniteVerb(tokens[p]))
            return 0;
    }
    return 0;
}

const Exception joinExceptions[] = {
    {"a word or phrase before both clauses that they share: \"Вдруг раздался звонок и вошёл человек\", \"В саду цвели "
     "яблони и пели птицы\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         // The sentence opens with a circumstance and its verb comes before
         // the subject: what opens it belongs to both.
         std::size_t start = at.from;
         while (start > 0 && !t[start].afterBreak)
             --start;
         if (start >= at.from)
             return false;
         const bool circumstanceFirst = t[start].any(Preposition) || t[start].all(Adverb);
         const bool verbFirst = start + 1 < at.from && (isFiniteVerb(t[start + 1]) || isFiniteVerb(t[start]));
         return circumstanceFirst && verbFirst;
     },
     u"Вдруг раздался звонок и мама открыла дверь."},
};

const Example joinExamples[] = {
    {u"По дороге он занемог и генерал решил оставить его в монастыре.",
     u"По дороге он занемог, и генерал решил оставить его в монастыре."},
    {u"Все это мешало Катерине жить и она мечтала избавиться от проблем.",
     u"Все это мешало Катерине жить, и она мечтала избавиться от проблем."},
    {u"Жанр дошёл до нашего времени и мы поём эти песни.", u"Жанр дошёл до нашего времени, и мы поём эти песни."},
    {u"Он пришёл и сел за стол."},
    {u"Петя и Маша пришли домой."},
    {u"Я думаю, что он пришёл и она ушла."},
    {u"Он читал книгу, и она слушала."},
};

void checkJoins(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &, std::vector<Finding> &found)
{
    for (std::size_t k = 1; k + 2 < tokens.size(); ++k) {
        if (!tokens[k].is(u"и") || tokens[k].afterBreak || tokens[k + 1].afterBreak)
            continue;
        // Its own subject right after "и" (with the words that go with it),
        // its verb after that; or a personal pronoun after a circumstance
        // ("и с помощью этой книги мы можем"), its verb within a few words.
        std::size_t subject = k + 1;
        while (subject < tokens.size() && subject - k <= 3 && !tokens[subject].afterBreak && !isNoun(tokens[subject])
               && !isPersonalSubject(tokens[subject]) && isAdjective(tokens[subject]))
            ++subject;
        if (subject >= tokens.size() || tokens[subject].afterBreak)
            continue;
        // A noun no object could be ("бутерброд ест" is the object before
        // its verb): nominative only, or not read as an accusative.
        const Token &noun = tokens[subject];
        const bool nominative = noun.all(Nominative) || (noun.any(Nominative) && !noun.any(Accusative));
        if (!isPersonalSubject(noun) && !(isNoun(noun) && nominative && subjectOfNext(tokens, subject))) {
            subject = pronounWithVerb(tokens, k + 1);
            if (subject == 0)
                continue;
        } else if (isPersonalSubject(tokens[subject]) && pronounWithVerb(tokens, subject) != subject) {
            continue;
        }
        // The clause before: a predicate of its own, nothing that makes it
        // depend on another, and its subject not joined to this one ("и
        // Петя и Маша").
        std::size_t start = k;
        while (start > 0 && !tokens[start].afterBreak)
            --start;
        bool predicate = false;
        bool dependent = false;
        for (std::size_t i = start; i < k; ++i) {
            predicate = predicate || isFiniteVerb(tokens[i]) || tokens[i].any(ShortAdjective) || tokens[i].any(Predicative)
                || tokens[i].any(ShortParticiple);
            // "и" right before a noun there may join two subjects ("и Петя
            // и Маша пришли"): the pair is one clause's.
            dependent = dependent || subordinates(tokens[i]) || (tokens[i].is(u"и") && i + 1 < k && (isNoun(tokens[i + 1]) || isPersonalSubject(tokens[i + 1])) && tokens[i + 1].any(Nominative) && i == start);
        }
        if (!predicate || dependent || rule.excepted({tokens, k, subject}))
            continue;
        found.push_back(commaBefore(rule, tokens, k, k,
                                    QStringLiteral("A comma before \u201Cи\u201D that joins two clauses, each with its own "
                                                   "subject and verb: %1")
                                        .arg(withCommaBefore(tokens, k, subject))));
    }
}

} // namespace

const Rule clauseJoinComma{
    .id = "LOCAL_COMMA_JOINED_CLAUSES",
    .category = Category::Punctuation,
    .description = "A comma before \"и\" that joins two clauses with subjects and verbs of their own.",
    .check = checkJoins,
    .exceptions = joinExceptions,
    .examples = joinExamples,
};

} // namespace grammar::rules
