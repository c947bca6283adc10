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

// A range a feature marks, with a datum of its own (what it found there).
// The text area moves it with the text; an edit that touches it takes it
// away, as what was found there no longer holds.
struct MarkedRange {
    TextRange range;
    int data = 0;

    friend bool operator==(const MarkedRange &, const MarkedRange &) = default;
};

// The one rule by which a mark follows an edit that replaced [from, to)
// with `added` characters: one the edit touches or overlaps goes (false),
// one after it moves with the text.
inline bool markFollowsEdit(int &start, int &end, int from, int to, int added)
{
    if (start <= to && end >= from)
        return false;
    if (start > to) {
        start += added - (to - from);
        end += added - (to - from);
    }
    return true;
}
