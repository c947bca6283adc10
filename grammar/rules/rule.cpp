#include "rule.h"

#include <algorithm>

namespace grammar::rules {

bool Rule::excepted(const Place &place) const
{
    return std::any_of(exceptions.begin(), exceptions.end(), [&](const Exception &e) { return e.applies(place); });
}

Finding Rule::finding(const Tokens &tokens, std::size_t from, std::size_t to, const QString &replacement,
                      const QString &message) const
{
    Finding finding;
    finding.offset = tokens[from].offset;
    finding.length = tokens[to].offset + int(tokens[to].written.size()) - finding.offset;
    finding.replacements = {replacement};
    finding.ruleId = QString::fromLatin1(id);
    finding.message = message;
    finding.local = true;
    return finding;
}

std::span<const Rule *const> russianRules()
{
    static const Rule *const rules[] = {&adjectiveAgreement, &prepositionCase, &placeCase, &numeralNoun,     &verbGovernment,  &objectCase, &derivedPreposition, &infinitiveAfterVerb, &phaseAspect, &predicateInstrumental, &subjectVerb, &predicateAdjective, &shortPredicate, &relativeAgreement,
                                        &reflexiveInfinitive, &reflexiveVerb, &negation, &clauseComma,    &contrastComma,   &introductoryComma,
                                        &gerundComma,        &participleComma, &needlessComma, &clauseJoinComma, &phraseEndComma, &repeatedComma, &predicateDash};
    return rules;
}

} // namespace grammar::rules
