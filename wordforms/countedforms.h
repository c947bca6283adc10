#pragma once

#include "affixexpander.h"
#include "formindexwriter.h"

#include <functional>
#include <vector>

namespace wordforms {

// Of a word's forms never seen in the texts, each counts this share of
// what its seen forms add up to: "пишу" is in none of the texts we have,
// "пишет" and "пишут" are.
constexpr double unseenFormShare = 0.02;

// Every form of a dictionary with a count: its own where the texts have it
// (`seenCount`, 0 when not), a share of its word's otherwise; a word whose
// forms were never seen counts 0.
FormList countedForms(const AffixExpander &expander, const std::function<double(const QString &)> &seenCount);

} // namespace wordforms
