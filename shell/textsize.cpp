#include "textsize.h"

#include <algorithm>
#include <iterator>

namespace shell {

namespace {

constexpr double sizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 32, 36, 40, 44, 48};

} // namespace

double steppedTextSize(double points, int steps)
{
    const auto first = std::begin(sizes), last = std::end(sizes);
    // The step at or above the size going up, at or below it going down.
    std::ptrdiff_t at = steps >= 0 ? std::lower_bound(first, last, points) - first
                                   : (std::upper_bound(first, last, points) - first) - 1;
    const bool between = at >= 0 && at < std::distance(first, last) && sizes[at] != points;
    if (between)
        steps += steps > 0 ? -1 : (steps < 0 ? 1 : 0);
    at = std::clamp<std::ptrdiff_t>(at + steps, 0, std::distance(first, last) - 1);
    return sizes[at];
}

} // namespace shell
