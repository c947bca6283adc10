#include "dwell.h"

#include <algorithm>

namespace handsfree {

void Dwell::setDwellMs(int ms)
{
    m_dwellMs = std::clamp(ms, leastMs, mostMs);
}

void Dwell::pointerAt(int target, QPoint at, qint64 now)
{
    if (target != m_target) {
        // Left one and came to another (or to nothing): its time starts.
        m_target = target;
        m_anchor = at;
        m_since = now;
        m_armed = target >= 0;
        return;
    }
    if (target < 0)
        return;
    // A movement starts the time again; resting on a target pressed keeps
    // it spent until the pointer leaves it.
    if ((at - m_anchor).manhattanLength() > m_tolerance) {
        m_anchor = at;
        if (m_armed)
            m_since = now;
    }
}

void Dwell::reset()
{
    m_target = -1;
    m_armed = false;
}

double Dwell::progress(qint64 now) const
{
    if (!m_armed)
        return 0;
    return std::clamp(double(now - m_since) / m_dwellMs, 0.0, 1.0);
}

int Dwell::takePress(qint64 now)
{
    if (!m_armed || now - m_since < m_dwellMs)
        return -1;
    m_armed = false; // spent until the pointer leaves it
    return m_target;
}

} // namespace handsfree
