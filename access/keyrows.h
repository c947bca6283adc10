#pragma once

#include "keytable.h"

#include <vector>

namespace handsfree {

// The on-screen keys in the rows scanning goes through: top to bottom,
// each left to right, the arrows (half as high) after the bottom row's
// keys in reading order, the upper one first. Panels are left out.
std::vector<std::vector<const keyboard::Key *>> keyRows();

} // namespace handsfree
