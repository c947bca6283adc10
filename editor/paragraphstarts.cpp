#include "paragraphstarts.h"

void ParagraphStarts::reset()
{
    m_starts.assign(1, 0);
    m_stepAfter = 0;
    m_step = 0;
}

int ParagraphStarts::paragraphAt(int position) const
{
    int low = 0, high = count() - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (start(middle) <= position)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

int ParagraphStarts::paragraphAtOffset(int offset) const
{
    int low = 0, high = count() - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (start(middle) + middle <= offset)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

void ParagraphStarts::settleUpTo(int paragraph)
{
    const int last = count() - 1;
    if (m_step == 0) {
        m_stepAfter = paragraph;
        return;
    }
    if (paragraph >= m_stepAfter) {
        for (int p = m_stepAfter + 1; p <= paragraph; ++p)
            m_starts[std::size_t(p)] += m_step;
        m_stepAfter = paragraph;
    } else if (m_stepAfter - paragraph < count() / 10 + 64) {
        // A little way back: those between owe the debt again.
        for (int p = paragraph + 1; p <= m_stepAfter; ++p)
            m_starts[std::size_t(p)] -= m_step;
        m_stepAfter = paragraph;
    } else {
        // Far back: paid to the end, and a new debt starts here.
        for (int p = m_stepAfter + 1; p <= last; ++p)
            m_starts[std::size_t(p)] += m_step;
        m_step = 0;
        m_stepAfter = paragraph;
    }
}

void ParagraphStarts::replace(int first, int last, const std::vector<int> &fresh, int delta)
{
    settleUpTo(last);
    if (last > first || !fresh.empty()) {
        const auto at = m_starts.erase(m_starts.begin() + first + 1, m_starts.begin() + last + 1);
        m_starts.insert(at, fresh.begin(), fresh.end());
    }
    // The paragraphs after the new ones are those that were after `last`,
    // which still owe the debt, and now owe `delta` more.
    m_stepAfter = first + int(fresh.size());
    m_step += delta;
    if (m_stepAfter >= count() - 1) {
        m_stepAfter = count() - 1;
        m_step = 0;
    }
}
