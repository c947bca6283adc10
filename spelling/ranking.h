#pragma once

#include "candidates.h"

#include <QStringList>
#include <QStringView>

#include <vector>

namespace spelling {

// The corrections, likeliest first: near in learnerDistance, common in
// the texts; without duplicates or the typed word itself, at most `count`.
QStringList rankCorrections(QStringView typed, const std::vector<Correction> &corrections, int count);

} // namespace spelling
