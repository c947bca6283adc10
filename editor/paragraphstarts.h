#pragma once

// Where each paragraph of the store starts, with the shift an edit gives
// the starts after it applied lazily, as Scintilla's Partitioning does:
// starts after `m_stepAfter` still owe `m_step`. Typing in one place costs
// nothing per start however many follow; the debt is paid as far as a
// later edit or look-up elsewhere needs it.

#include <vector>

class ParagraphStarts
{
public:
    ParagraphStarts() { reset(); }

    // One paragraph starting at 0.
    void reset();
    // Adds a start after the last one (when reading a whole text).
    void append(int start) { m_starts.push_back(start); m_stepAfter = count() - 1; }
    void shrinkToFit() { m_starts.shrink_to_fit(); }

    int count() const { return int(m_starts.size()); }
    int start(int paragraph) const
    {
        return m_starts[std::size_t(paragraph)] + (paragraph > m_stepAfter ? m_step : 0);
    }
    // The paragraph holding a position: the last one starting at or before it.
    int paragraphAt(int position) const;
    // The paragraph whose offset (its start plus one for each break before
    // it) is the last one at or before `offset`.
    int paragraphAtOffset(int offset) const;

    // Paragraphs first+1 … last go, `fresh` (exact starts) come in their
    // place, and every start after them moves by `delta`.
    void replace(int first, int last, const std::vector<int> &fresh, int delta);

private:
    // Makes the starts up to `paragraph` exact; the debt stays with those after it.
    void settleUpTo(int paragraph);

    std::vector<int> m_starts;
    int m_stepAfter = 0;
    int m_step = 0;
};
