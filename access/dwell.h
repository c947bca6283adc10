#pragma once

#include <QPoint>
#include <QtGlobal>

namespace handsfree {

// Pressing by resting the pointer: a target under the pointer for the dwell
// time is pressed once. The time starts again when the pointer moves more
// than a few pixels; a target pressed is pressed again only after the
// pointer has left it and come back. Times are in milliseconds of any
// steady clock.
class Dwell
{
public:
    static constexpr int leastMs = 300;
    static constexpr int mostMs = 3000;
    static constexpr int defaultMs = 1000;

    void setDwellMs(int ms);
    int dwellMs() const { return m_dwellMs; }
    // How far the pointer may wander, in pixels, and still count as resting.
    void setTolerance(int pixels) { m_tolerance = pixels; }

    // The pointer is over `target` (-1: nothing that presses) at `at`.
    void pointerAt(int target, QPoint at, qint64 now);
    // Nothing is to be pressed (the pointer left the window, a menu opened).
    void reset();

    // The target the time runs for, or -1.
    int target() const { return m_armed ? m_target : -1; }
    // How far the time has run for it, 0 to 1.
    double progress(qint64 now) const;
    // The target to press now, once; -1 when none.
    int takePress(qint64 now);

private:
    int m_dwellMs = defaultMs;
    int m_tolerance = 6;
    int m_target = -1;
    QPoint m_anchor;
    qint64 m_since = 0;
    bool m_armed = false; // the time runs (not yet pressed, not spent)
};

} // namespace handsfree
