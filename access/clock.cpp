#include "clock.h"

#include <algorithm>

namespace handsfree {

namespace {

quint64 nextOrder()
{
    static quint64 order = 0;
    return ++order;
}

} // namespace

Clock::Clock(QObject *parent)
    : QObject(parent)
{
    m_steady.start();
}

Clock::~Clock()
{
    for (ClockTimer *timer : m_timers) {
        timer->stop();
        timer->m_clock = nullptr;
    }
}

qint64 Clock::now() const
{
    return m_held ? m_heldAt : m_steady.elapsed() + m_offset;
}

void Clock::setHeld(bool held)
{
    if (held == m_held)
        return;
    if (held) {
        m_heldAt = now();
        m_held = true;
    } else {
        m_offset = m_heldAt - m_steady.elapsed();
        m_held = false;
    }
    for (ClockTimer *timer : std::vector<ClockTimer *>(m_timers)) {
        if (timer->isActive())
            timer->start();
    }
}

void Clock::advance(qint64 ms)
{
    if (!m_held || ms < 0)
        return;
    const qint64 until = m_heldAt + ms;
    for (;;) {
        // The timer due first; of those due together, the one started first.
        ClockTimer *next = nullptr;
        for (ClockTimer *timer : m_timers) {
            if (timer->m_active && timer->m_due <= until
                && (!next || timer->m_due < next->m_due
                    || (timer->m_due == next->m_due && timer->m_order < next->m_order)))
                next = timer;
        }
        if (!next)
            break;
        m_heldAt = std::max(m_heldAt, next->m_due);
        next->fire();
        if (!m_held)
            return; // released by what the timer ran
    }
    m_heldAt = until;
}

void Clock::add(ClockTimer *timer)
{
    m_timers.push_back(timer);
}

void Clock::remove(ClockTimer *timer)
{
    std::erase(m_timers, timer);
}

ClockTimer::ClockTimer(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(&clock)
{
    m_clock->add(this);
    connect(&m_timer, &QTimer::timeout, this, &ClockTimer::fire);
}

ClockTimer::~ClockTimer()
{
    if (m_clock)
        m_clock->remove(this);
}

void ClockTimer::setInterval(int ms)
{
    m_interval = std::max(ms, 0);
    if (m_active && m_clock && !m_clock->isHeld())
        m_timer.setInterval(m_interval);
}

void ClockTimer::start()
{
    if (!m_clock)
        return;
    m_active = true;
    m_order = nextOrder();
    if (m_clock->isHeld()) {
        m_timer.stop();
        // At least a millisecond on, so a timer of no interval cannot hold advance() for ever.
        m_due = m_clock->now() + std::max(m_interval, 1);
    } else {
        m_timer.setSingleShot(m_singleShot);
        m_timer.start(m_interval);
    }
}

void ClockTimer::stop()
{
    m_active = false;
    m_timer.stop();
}

void ClockTimer::fire()
{
    if (m_singleShot) {
        m_active = false;
    } else if (m_clock && m_clock->isHeld()) {
        m_due += std::max(m_interval, 1);
        m_order = nextOrder();
    }
    emit timeout();
}

} // namespace handsfree
