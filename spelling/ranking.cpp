#include "ranking.h"

#include "learnerdistance.h"
#include "wordscanner.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <utility>

namespace spelling {

namespace {

// How much being common outweighs being near: the commonest word gains this
// many edits over one never seen.
constexpr double commonness = 2.0;
// A word in the other script: the whole word typed in the wrong layout.
constexpr double otherScriptPenalty = 0.5;

// A correction that fits its neighbours by grammar eight times as well is
// about one edit nearer ("яркое сонце": солнце before конце).
constexpr double fitWeight = 0.5;
// Only the nearest this many are weighed against the neighbours: the
// morphology is read for each.
constexpr std::size_t fitted = 12;

} // namespace

QStringList rankCorrections(QStringView typed, const std::vector<Correction> &corrections, int count,
                            const FitOf &fitOf)
{
    // Each word once, at its best: found near and by a rule, the rule's cost.
    std::vector<std::pair<double, QString>> ranked;
    QHash<QString, std::size_t> placeOf;
    const bool typedYo = typed.contains(u'ё', Qt::CaseInsensitive);
    const WordScript typedScript = mainScript(typed);
    for (const Correction &correction : corrections) {
        if (correction.word == typed || correction.word.isEmpty())
            continue;
        const int weight = std::max(correction.weight, 0);
        const double distance =
            correction.distance >= 0 ? correction.distance : learnerDistance(typed, correction.word);
        double score = distance - commonness * weight / 63.0;
        // Written without ё, the word is offered so first, then with it.
        if (!typedYo && correction.word.contains(u'ё', Qt::CaseInsensitive))
            score += 0.06;
        // The whole word in the other layout is likelier when nothing near is.
        if (scriptOf(correction.word) != typedScript)
            score += otherScriptPenalty;
        const auto known = placeOf.constFind(correction.word);
        if (known == placeOf.cend()) {
            placeOf.insert(correction.word, ranked.size());
            ranked.emplace_back(score, correction.word);
        } else if (score < ranked[*known].first) {
            ranked[*known].first = score;
        }
    }
    const auto nearer = [](const auto &a, const auto &b) { return a.first < b.first; };
    std::stable_sort(ranked.begin(), ranked.end(), nearer);
    if (fitOf) {
        const std::size_t weighed = std::min(ranked.size(), fitted);
        for (std::size_t i = 0; i < weighed; ++i)
            ranked[i].first -= fitWeight * std::log(fitOf(ranked[i].second));
        std::stable_sort(ranked.begin(), ranked.begin() + qsizetype(weighed), nearer);
    }
    QStringList result;
    for (const auto &[score, word] : ranked) {
        if (result.size() == count)
            break;
        result << word;
    }
    return result;
}

} // namespace spelling
