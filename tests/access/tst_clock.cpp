// The clock hovering and scanning go by: held, its timers run when it is
// advanced, each at its time and in order; released, it runs on.
#include "clock.h"

#include <QTest>

using handsfree::Clock;
using handsfree::ClockTimer;

class ClockTest : public QObject
{
    Q_OBJECT

private slots:
    // Two timers of TIMER:INTERVAL[:once] started together on a held clock,
    // advanced by each of `steps`; which ran, as TIMER@TIME.
    void timersRunAtTheirTimes_data()
    {
        QTest::addColumn<QString>("timers");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("ran");
        QTest::newRow("not before its time") << "a:300" << "299" << "";
        QTest::newRow("at its time, and again") << "a:300" << "300 300 299" << "a@300 a@600";
        QTest::newRow("every interval of a long step") << "a:100" << "350" << "a@100 a@200 a@300";
        QTest::newRow("two in order of their times") << "a:300 b:200" << "700" << "b@200 a@300 b@400 a@600 b@600";
        QTest::newRow("a single shot runs once") << "a:100:once" << "500" << "a@100";
    }

    void timersRunAtTheirTimes()
    {
        QFETCH(QString, timers);
        QFETCH(QString, steps);
        QFETCH(QString, ran);
        Clock clock;
        clock.setHeld(true);
        const qint64 start = clock.now();
        QStringList made;
        std::vector<std::unique_ptr<ClockTimer>> owned;
        for (const QString &declared : timers.split(u' ')) {
            const QStringList fields = declared.split(u':');
            auto timer = std::make_unique<ClockTimer>(clock);
            timer->setInterval(fields[1].toInt());
            timer->setSingleShot(fields.size() > 2);
            const QString name = fields[0];
            connect(timer.get(), &ClockTimer::timeout, this,
                    [&, name] { made << QStringLiteral("%1@%2").arg(name).arg(clock.now() - start); });
            timer->start();
            owned.push_back(std::move(timer));
        }
        for (const QString &step : steps.split(u' '))
            clock.advance(step.toInt());
        QCOMPARE(made.join(u' '), ran);
    }

    // Held, time stands however long the test takes; advanced, it moves by
    // as much; released, it runs on from there, never back.
    void heldTimeStands()
    {
        Clock clock;
        clock.setHeld(true);
        const qint64 held = clock.now();
        QTest::qWait(30);
        QCOMPARE(clock.now(), held);
        clock.advance(5000);
        QCOMPARE(clock.now(), held + 5000);
        clock.setHeld(false);
        QVERIFY(clock.now() >= held + 5000);
    }

    // A timer stopped, or started again, by what another one ran.
    void timersChangedWhileRunning()
    {
        Clock clock;
        clock.setHeld(true);
        ClockTimer steps(clock);
        ClockTimer pause(clock);
        steps.setInterval(100);
        pause.setInterval(250);
        pause.setSingleShot(true);
        int stepped = 0;
        connect(&steps, &ClockTimer::timeout, this, [&] { ++stepped; });
        connect(&pause, &ClockTimer::timeout, this, [&] { steps.stop(); });
        steps.start();
        pause.start();
        clock.advance(1000);
        QCOMPARE(stepped, 2);
        QVERIFY(!steps.isActive());
        // Started again: a whole interval from now.
        steps.start();
        clock.advance(99);
        QCOMPARE(stepped, 2);
        clock.advance(1);
        QCOMPARE(stepped, 3);
    }

    // Running, a timer goes by the system's time; one that outlives its
    // clock is stopped and harmless.
    void runningClockUsesRealTime()
    {
        auto clock = std::make_unique<Clock>();
        ClockTimer timer(*clock);
        timer.setInterval(10);
        timer.setSingleShot(true);
        bool ran = false;
        connect(&timer, &ClockTimer::timeout, this, [&] { ran = true; });
        timer.start();
        QTRY_VERIFY(ran);
        timer.start();
        clock.reset();
        QVERIFY(!timer.isActive());
        timer.start();
        QVERIFY(!timer.isActive());
    }
};

QTEST_GUILESS_MAIN(ClockTest)
#include "tst_clock.moc"
