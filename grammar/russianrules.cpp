#include "russianrules.h"

#include "morphdictionary.h"
#include "rules/rule.h"

#include <algorithm>

namespace grammar {

std::vector<Finding> checkRussianGrammar(QStringView paragraph, const morphology::Dictionary &dictionary)
{
    std::vector<Finding> found;
    if (!dictionary.isOpen())
        return found;
    const rules::Tokens tokens = rules::tokensOf(paragraph, dictionary);
    for (const rules::Rule *rule : rules::russianRules())
        rule->check(*rule, tokens, dictionary, found);
    // One finding per stretch: the first rule that found it.
    std::stable_sort(found.begin(), found.end(), [](const Finding &a, const Finding &b) { return a.offset < b.offset; });
    std::vector<Finding> kept;
    for (const Finding &finding : found) {
        if (kept.empty() || kept.back().end() <= finding.offset)
            kept.push_back(finding);
    }
    return kept;
}

} // namespace grammar
