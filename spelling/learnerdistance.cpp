#include "learnerdistance.h"

#include "slips.h"

#include <algorithm>
#include <vector>

namespace spelling {

namespace {

double substitution(QChar typed, QChar wanted)
{
    if (typed == wanted)
        return 0;
    const char16_t a = lowered(typed), b = lowered(wanted);
    if (a == b)
        return 0.01;
    if ((a == u'е' && b == u'ё') || (a == u'ё' && b == u'е'))
        return 0.05;
    if (otherLayoutPair(a, b))
        return 0.1;
    if (isVowelSlip(a, b))
        return 0.3;
    if (isLesserSlip(a, b))
        return 0.5;
    return 1;
}

// Adding or dropping `c` next to `neighbour`: a doubled letter or a soft
// sign is a small slip.
double insertion(QChar c, QChar neighbour)
{
    const char16_t l = lowered(c);
    if (l == lowered(neighbour) || l == u'ь' || l == u'ъ')
        return 0.5;
    return 1;
}

} // namespace

double learnerDistance(QStringView typed, QStringView candidate)
{
    const qsizetype n = typed.size(), m = candidate.size();
    std::vector<std::vector<double>> d(std::size_t(n + 1), std::vector<double>(std::size_t(m + 1), 0));
    auto at = [&](qsizetype i, qsizetype j) -> double & { return d[std::size_t(i)][std::size_t(j)]; };
    for (qsizetype i = 1; i <= n; ++i)
        at(i, 0) = at(i - 1, 0) + insertion(typed[i - 1], i > 1 ? typed[i - 2] : QChar());
    for (qsizetype j = 1; j <= m; ++j)
        at(0, j) = at(0, j - 1) + insertion(candidate[j - 1], j > 1 ? candidate[j - 2] : QChar());
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const QChar t = typed[i - 1], c = candidate[j - 1];
            double best = at(i - 1, j - 1) + substitution(t, c);
            best = std::min(best, at(i - 1, j) + insertion(t, j > 0 ? candidate[j - 1] : QChar()));
            best = std::min(best, at(i, j - 1) + insertion(c, i > 0 ? typed[i - 1] : QChar()));
            if (i > 1 && j > 1 && lowered(t) == lowered(candidate[j - 2]) && lowered(typed[i - 2]) == lowered(c))
                best = std::min(best, at(i - 2, j - 2) + 0.7);
            at(i, j) = best;
        }
    }
    return at(n, m);
}

} // namespace spelling
