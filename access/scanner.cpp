#include "scanner.h"

#include <algorithm>

namespace handsfree {

void Scanner::setRows(std::vector<int> keysPerRow)
{
    m_rows = std::move(keysPerRow);
    const Highlight at = m_highlight;
    // A whole-row highlight has key -1, below the key count, so it stands while its row still has
    // keys.
    const bool stands = at.row >= 0 && std::size_t(at.row) < m_rows.size() && m_rows[std::size_t(at.row)] > 0
        && at.key < m_rows[std::size_t(at.row)];
    if (!stands && !(at.row < 0 && m_switches == Switches::Two))
        restart();
}

void Scanner::setSwitches(Switches switches)
{
    m_switches = switches;
    restart();
}

int Scanner::nextRow(int row) const
{
    // From row 1 of 3 the candidates are 2, 0, 1: the row itself comes last, so a sole filled row
    // is found again. Row -1 starts the search at 0.
    for (std::size_t i = 1; i <= m_rows.size(); ++i) {
        const int candidate = int((std::size_t(row + 1) + i - 1) % m_rows.size());
        if (m_rows[std::size_t(candidate)] > 0)
            return candidate;
    }
    return -1;
}

bool Scanner::isSingleRow() const
{
    return std::count_if(m_rows.begin(), m_rows.end(), [](int keys) { return keys > 0; }) == 1;
}

Scanner::Highlight Scanner::rowAfter(int row) const
{
    const int next = nextRow(row);
    return {next, next >= 0 && isSingleRow() ? 0 : -1};
}

void Scanner::restart()
{
    m_keySteps = 0;
    m_highlight = {};
    if (m_switches == Switches::One && !m_rows.empty())
        m_highlight = rowAfter(-1);
}

void Scanner::tick()
{
    if (m_switches != Switches::One || m_rows.empty())
        return;
    if (m_highlight.row < 0) {
        restart();
        return;
    }
    if (m_highlight.key < 0) {
        m_highlight = rowAfter(m_highlight.row);
        return;
    }
    // Two rounds of the row's keys without a pick: back to the rows (a
    // single row has none to go back to).
    const int keys = m_rows[std::size_t(m_highlight.row)];
    if (++m_keySteps >= 2 * keys && !isSingleRow()) {
        m_keySteps = 0;
        m_highlight = {m_highlight.row, -1};
        return;
    }
    m_highlight.key = (m_highlight.key + 1) % keys;
}

void Scanner::step()
{
    if (m_switches != Switches::Two || m_rows.empty())
        return;
    if (m_highlight.row < 0) {
        m_highlight = rowAfter(-1);
    } else if (m_highlight.key < 0) {
        m_highlight = rowAfter(m_highlight.row);
    } else {
        m_highlight.key = (m_highlight.key + 1) % m_rows[std::size_t(m_highlight.row)];
    }
}

std::optional<std::pair<int, int>> Scanner::pick()
{
    if (m_highlight.row < 0)
        return std::nullopt;
    if (m_highlight.key < 0) {
        m_highlight.key = 0;
        m_keySteps = 0;
        return std::nullopt;
    }
    const std::pair<int, int> pressed{m_highlight.row, m_highlight.key};
    // Scanning starts again at the rows.
    m_keySteps = 0;
    m_highlight = m_switches == Switches::One ? rowAfter(-1) : Highlight{};
    return pressed;
}

} // namespace handsfree
