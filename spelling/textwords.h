#pragma once

#include "wordscanner.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace spelling {

// Reads the text between two offsets (clamped to the text).
using TextReader = std::function<QString(int from, int to)>;

// A checkable word of a longer text, at its offset there.
struct FoundWord {
    int start = 0;
    QString text;
    WordScript script = WordScript::Latin;

    int end() const { return start + int(text.size()); }
};

// The checkable words of the stretch [from, to) of a text. The stretch grows
// to the spaces around it, so no word or address is cut in two; a run of
// more than 200 characters without a space is not prose, and a word cut
// there is not checked.
std::vector<FoundWord> wordsBetween(const TextReader &textOf, int from, int to);

// The checkable word holding the character at `position`.
std::optional<FoundWord> wordAt(const TextReader &textOf, int position);

} // namespace spelling
