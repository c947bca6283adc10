#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <vector>

namespace handsfree {

class ClockTimer;

// The time hovering and scanning go by, in milliseconds of a steady clock.
// Held still (setHeld()), it moves only when advance() moves it, and the
// timers on it run at their times in order: a test sees a second of
// scanning in no time, and exactly.
class Clock : public QObject
{
    Q_OBJECT

public:
    explicit Clock(QObject *parent = nullptr);
    ~Clock() override;

    qint64 now() const;

    // Held: time stands until advanced; released: it runs again from where
    // it stood. Timers running go on, each with its whole interval again.
    void setHeld(bool held);
    bool isHeld() const { return m_held; }
    // Held only: moves the time on by `ms`, running each timer as it falls due.
    void advance(qint64 ms);

private:
    friend class ClockTimer;
    void add(ClockTimer *timer);
    void remove(ClockTimer *timer);

    QElapsedTimer m_steady;
    qint64 m_offset = 0; // what the steady clock's reading is moved by
    bool m_held = false;
    qint64 m_heldAt = 0;
    std::vector<ClockTimer *> m_timers;
};

// A timer on a Clock, as QTimer is on the system's: repeating unless made
// single-shot. One that outlives its clock stops.
class ClockTimer : public QObject
{
    Q_OBJECT

public:
    explicit ClockTimer(Clock &clock, QObject *parent = nullptr);
    ~ClockTimer() override;

    void setInterval(int ms);
    int interval() const { return m_interval; }
    void setSingleShot(bool once) { m_singleShot = once; }
    bool isActive() const { return m_active; }
    // Starts, or starts again, with the whole interval.
    void start();
    void stop();

signals:
    void timeout();

private:
    friend class Clock;
    void fire();

    Clock *m_clock; // none once the clock is gone
    QTimer m_timer; // while the clock runs
    int m_interval = 0;
    bool m_singleShot = false;
    bool m_active = false;
    qint64 m_due = 0; // while the clock is held
    quint64 m_order = 0; // timers due together run in the order started
};

} // namespace handsfree
