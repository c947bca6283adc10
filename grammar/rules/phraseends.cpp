// The comma that closes a participle's phrase or a clause of "который"
// set in after the subject, before the subject's verb ("Люди, заснувшие от
// обломовщины, не являются", "Солдаты, которые защищали страну, остались
// неизвестными"): the set-in part is closed where the main clause goes on.
#include "punctuation.h"

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Parse;
using enum Grammeme;

namespace {

// A participle that agrees with the noun before it.
bool participleOf(const Token &participle, const Token &noun)
{
    Token asParticiple = participle;
    std::erase_if(asParticiple.parses, [](const Parse &q) { return !q.tag.has(FullParticiple); });
    return !asParticiple.parses.empty() && (noun.parses.empty() || agreeWithEachOther(noun, asParticiple));
}

const Example endExamples[] = {
    {u"Люди, заснувшие из-за обломовщины уже не являются частью общества.",
     u"Люди, заснувшие из-за обломовщины, уже не являются частью общества."},
    {u"Солдаты, которые защищали нашу страну остались неизвестными.",
     u"Солдаты, которые защищали нашу страну, остались неизвестными."},
    {u"Народ, живущий в Петербурге разобщён.", u"Народ, живущий в Петербурге, разобщён."},
    {u"Солдаты, которые защищали нашу страну, остались неизвестными."},
    {u"Он видел людей, которые защищали страну и остались неизвестными."},
    {u"Я знаю человека, который живёт там."},
};

void checkEnds(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &, std::vector<Finding> &found)
{
    for (std::size_t k = 1; k + 1 < tokens.size(); ++k) {
        if (!tokens[k].afterComma())
            continue;
        const Token &noun = tokens[k - 1];
        if (!(isNoun(noun) || (noun.parses.empty() && noun.text.front().isUpper() && !noun.isNumber())))
            continue;
        std::size_t from = 0;
        bool relative = false;
        if (hasLemma(tokens[k], u"который") && tokens[k].any(Nominative) && !tokens[k + 1].afterBreak) {
            from = k + 1;
            relative = true;
        } else if (tokens[k].any(Preposition) && hasLemma(tokens[k + 1], u"который") && !tokens[k + 1].afterBreak) {
            from = k + 2;
            relative = true;
        } else if (participleOf(tokens[k], noun) && !tokens[k + 1].afterBreak && !tokens[k + 1].any(Verb)) {
            from = k + 1;
        } else {
            continue;
        }
        if (from >= tokens.size())
            continue;
        const std::optional<std::size_t> verb = verbAfterSetIn(tokens, k - 1, from, relative);
        if (!verb)
            continue;
        found.push_back(commaBefore(rule, tokens, *verb, *verb,
                                    QStringLiteral("A comma that closes %1 before the verb of \u201C%2\u201D: %3")
                                        .arg(relative ? QStringLiteral("the clause of \u201Cкоторый\u201D")
                                                      : QStringLiteral("the participle's phrase"),
                                             noun.written, withCommaBefore(tokens, *verb, *verb))));
    }
}

} // namespace

const Rule phraseEndComma{
    .id = "LOCAL_COMMA_PHRASE_END",
    .category = Category::Punctuation,
    .description = "A comma that closes a participle's phrase or a clause of \"который\" set in after the subject, "
                   "before the subject's verb.",
    .check = checkEnds,
    .exceptions = {},
    .examples = endExamples,
};

} // namespace grammar::rules
