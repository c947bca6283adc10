#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace handsfree {

// Row/column scanning of keys for people who press one or two switches.
// The keys stand in rows; a highlight goes over the rows, then over the
// keys of the row picked, and a pick on a key presses it.
//  - One switch: the highlight steps by itself (tick()); Pick on a row goes
//    to its first key; Pick on a key presses it and scanning starts again
//    at the rows; two rounds of a row's keys without a pick go back to the
//    rows.
//  - Two switches: Step moves the highlight (from none, to the first row),
//    wrapping past the last; Pick on a row goes to its first key; Pick on
//    a key presses it, and the highlight goes until the next Step.
// A single row (a question's answers) is scanned by its keys alone: where
// either would highlight the row, its first key is highlighted, and the
// keys go round until one is picked.
class Scanner
{
public:
    enum class Switches { One, Two };
    // The switches as a setting counts them.
    static constexpr int fewestSwitches = 1;
    static constexpr int mostSwitches = 2;
    // How long a step of one switch's scanning may last, and lasts unless set.
    static constexpr int leastStepMs = 300;
    static constexpr int mostStepMs = 3000;
    static constexpr int defaultStepMs = 1000;
    struct Highlight {
        int row = -1; // -1: nothing highlighted
        int key = -1; // -1: the whole row
        bool operator==(const Highlight &) const = default;
    };

    // How many keys each row holds, top to bottom; empty rows are skipped.
    // A highlight that still stands on a row or key stays (the strip's
    // words changed under it); otherwise scanning starts again.
    void setRows(std::vector<int> keysPerRow);
    void setSwitches(Switches switches);
    Switches switches() const { return m_switches; }
    // From the start: one switch highlights the first row, two none.
    void restart();

    Highlight highlight() const { return m_highlight; }
    // One switch: the step time passed.
    void tick();
    // Two switches: Step.
    void step();
    // The key to press, as (row, key), when a key was picked.
    std::optional<std::pair<int, int>> pick();

private:
    int nextRow(int row) const;
    bool isSingleRow() const;
    // The row after `row` (-1: where scanning starts, the first row),
    // highlighted whole; a single row's first key.
    Highlight rowAfter(int row) const;
    std::vector<int> m_rows;
    Switches m_switches = Switches::One;
    Highlight m_highlight;
    int m_keySteps = 0; // one switch: steps taken within the row
};

} // namespace handsfree
