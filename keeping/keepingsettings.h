#pragma once

#include "field.h"

namespace keeping::setting {

// "false" keeps no text between runs; on when absent.
inline constexpr settings::Field keepTexts{"keepTexts", settings::Kind::Switch, "Keep my texts between &runs", "true"};

inline constexpr const settings::Field *all[] = {&keepTexts};

} // namespace keeping::setting
