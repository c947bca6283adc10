#pragma once

#include "wordclasses.h"

#include <QString>

#include <optional>

namespace suggestions {

// Which kinds of word follow which (WordClasses::Counts), kept in a file
// and read back whole: a file that does not add up is refused (nothing),
// one changed since it was written (its checksum) too.
// saveWordKinds() throws Error.
void saveWordKinds(const QString &path, const WordClasses::Counts &counts);
std::optional<WordClasses::Counts> loadWordKinds(const QString &path);

} // namespace suggestions
