#pragma once

#include "keptfolder.h"

#include <QStringList>

#include <vector>

namespace keeping {

// What File > Recent Texts calls each of `texts`, in their order: when it
// was last changed and its first words, or, for a text that came from a
// file, the file's name and when. Two that would read the same are told
// apart by their first words, then by the second they were changed too.
QStringList recentTextCaptions(const std::vector<KeptText> &texts);

} // namespace keeping
