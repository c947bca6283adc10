#pragma once

#include <algorithm>

// A stretch of the text, [start, end), in offsets of the text as the text
// area gives it: UTF-16 code units, a line break counting as its two
// characters CR LF.
struct TextRange {
    int start = 0;
    int end = 0;

    static TextRange at(int position) { return {position, position}; }
    // The range between two positions, whichever comes first.
    static TextRange between(int a, int b) { return {std::min(a, b), std::max(a, b)}; }

    int length() const { return end - start; }
    bool isEmpty() const { return start == end; }
    bool contains(int position) const { return position >= start && position < end; }
    bool intersects(TextRange other) const { return start < other.end && other.start < end; }

    friend bool operator==(TextRange, TextRange) = default;
};
