// A comma before the second of repeated conjunctions ("ни бунтарь, ни
// дворянин", "или сейчас, или никогда").
#include "punctuation.h"

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Parse;
using enum Grammeme;

namespace {

// Whether two words are of a kind to be joined as like parts: nouns,
// pronouns or adjectives sharing a case, or two verbs or infinitives.
bool alike(const Token &a, const Token &b)
{
    const auto nominal = [](const Token &t) {
        return t.any(Noun) || t.any(FullAdjective) || t.any(Pronoun) || t.any(FullParticiple) || t.any(Numeral);
    };
    if (nominal(a) && nominal(b)) {
        for (const Parse &x : a.parses) {
            for (const Parse &y : b.parses) {
                if (x.tag.grammaticalCase() && x.tag.grammaticalCase() == y.tag.grammaticalCase())
                    return true;
            }
        }
        return false;
    }
    return (a.any(Infinitive) && b.any(Infinitive)) || (isFiniteVerb(a) && isFiniteVerb(b));
}

const Exception repeatedExceptions[] = {
    {"a set phrase: \"ни то ни сё\", \"ни свет ни заря\", \"ни жив ни мёртв\", \"ни больше ни меньше\", \"ни дать ни взять\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         return t[at.from + 1].isOneOf({u"то", u"свет", u"жив", u"живой", u"больше", u"более", u"дать", u"слуху", u"рыба",
                                        u"тот", u"много", u"туда", u"с", u"за", u"пава", u"сном"});
     },
     u"Он встал ни свет ни заря."},
};

const Example repeatedExamples[] = {
    {u"Ни бунтарь ни дворянин не отступают.", u"Ни бунтарь, ни дворянин не отступают."},
    {u"Решать будет или он или она.", u"Решать будет или он, или она."},
    {u"Ни бунтарь, ни дворянин не отступают."},
    {u"Он встал ни свет ни заря."},
    {u"Влюблённые слепы и днём и ночью."},
    {u"Я пришёл и сел."},
};

void checkRepeated(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &, std::vector<Finding> &found)
{
    // The conjunction, a word or two, the same conjunction, a like word.
    for (std::size_t k = 0; k + 3 < tokens.size(); ++k) {
        // Not "и … и", whose set pairs take none ("и днём и ночью", "и те и
        // другие").
        if (!tokens[k].isOneOf({u"ни", u"или", u"либо"}))
            continue;
        for (std::size_t second = k + 2; second < tokens.size() && second - k <= 3; ++second) {
            if (tokens[second].afterBreak || tokens[second - 1].afterBreak)
                break;
            if (!tokens[second].is(tokens[k].text) || second + 1 >= tokens.size() || tokens[second + 1].afterBreak)
                continue;
            if (!alike(tokens[k + 1], tokens[second + 1]) || rule.excepted({tokens, k, second}))
                break;
            found.push_back(commaBefore(rule, tokens, second, second,
                                        QStringLiteral("A comma before the second of repeated \u201C%1\u201D: %2")
                                            .arg(tokens[k].text.toLower(), withCommaBefore(tokens, second, second + 1))));
            break;
        }
    }
}

} // namespace

const Rule repeatedComma{
    .id = "LOCAL_COMMA_REPEATED",
    .category = Category::Punctuation,
    .description = "A comma before the second of repeated conjunctions: \"ни … ни\", \"или … или\", \"либо … либо\".",
    .check = checkRepeated,
    .exceptions = repeatedExceptions,
    .examples = repeatedExamples,
};

} // namespace grammar::rules
