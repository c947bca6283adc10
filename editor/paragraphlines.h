#pragma once

// The lines of one paragraph as far as they are known. Lines are found
// from a known start onwards (LineBreaker); the lines found from the
// paragraph's start are exact. Far into a long paragraph, before its lines
// have been followed from the start, lines are found from a word start
// near the place asked for (inside a huge grapheme cluster, from the row
// start its cut gives): a run of its own, which joins the run before
// it as soon as that one reaches one of its starts (from the same start,
// the same lines follow).

#include <Qt>

#include <utility>
#include <vector>

class LineBreaker;
class ParagraphText;

class ParagraphLines
{
public:
    struct Line {
        int start = 0;
        int end = 0; // the next line's start, or the paragraph's length
    };

    // The line holding `position` (the paragraph's length: its last line).
    Line lineAt(const ParagraphText &paragraph, int position, Qt::LayoutDirection direction, const LineBreaker &breaker);

    // After an edit that replaced [from, from + removed) with `added`
    // characters: starts up to the line before the edit are kept, the ones
    // after it move, and the lines between are found again when asked for.
    void edited(int from, int removed, int added);

    // Whether lines already given out moved since the last call: a run
    // followed from above met lines found from a word start near a place,
    // and those gave way.
    bool takeLinesMoved() { return std::exchange(m_linesMoved, false); }

    // Whether the lines from the paragraph's start reach its end.
    bool isComplete() const { return !m_runs.empty() && m_runs.front().starts.front() == 0 && m_runs.front().complete; }
    // Starts of the run from the paragraph's start, for the tests.
    std::vector<int> startsFromTheBeginning() const;

private:
    struct Run {
        std::vector<int> starts; // the first is where the run begins
        bool complete = false;   // its last line ends the paragraph
    };

    // The run that holds `position` or can be followed to it cheaply; made when none can.
    size_t runFor(const ParagraphText &paragraph, int position);
    void extend(size_t run, const ParagraphText &paragraph, Qt::LayoutDirection direction, const LineBreaker &breaker);
    void joinNext(size_t run);

    std::vector<Run> m_runs; // in order, not overlapping
    bool m_linesMoved = false;
};
