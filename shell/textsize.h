#pragma once

namespace shell {

// The text area's size in points: the design's 8 by default, in steps
// from 6 to 48 that grow with the size (1 point, then 2, then 4).
inline constexpr double defaultTextSize = 8;
inline constexpr double smallestTextSize = 6;
inline constexpr double largestTextSize = 48;

// `steps` steps larger (negative: smaller) than `points`, kept within the
// steps; a size between two steps goes to the next one in that direction.
double steppedTextSize(double points, int steps);

} // namespace shell
