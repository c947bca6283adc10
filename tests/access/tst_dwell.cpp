// Pressing by resting the pointer: when a key is pressed, and that it is
// pressed once however long the pointer stays.
#include "dwell.h"

#include <QTest>

using handsfree::Dwell;

class DwellTest : public QObject
{
    Q_OBJECT

private slots:
    // Events "TIME:TARGET:X" (the pointer over TARGET, -1 nothing, at X
    // pixels across); after each the clock is asked for a press. The
    // presses made, as "TIME:TARGET".
    void presses_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("presses");
        QTest::newRow("rested the whole time: pressed") << "0:1:10 500:1:10 1000:1:10" << "1000:1";
        QTest::newRow("not yet") << "0:1:10 999:1:10" << "";
        QTest::newRow("pressed once however long it rests") << "0:1:10 1000:1:10 2000:1:10 5000:1:10" << "1000:1";
        QTest::newRow("again after leaving and coming back") << "0:1:10 1000:1:10 1200:-1:0 1300:1:10 2300:1:10" << "1000:1 2300:1";
        QTest::newRow("left before the time: nothing") << "0:1:10 900:-1:0 1500:-1:0" << "";
        QTest::newRow("another key: its own time") << "0:1:10 600:2:40 1200:2:40 1600:2:40" << "1600:2";
        QTest::newRow("a small wobble keeps the time") << "0:1:10 400:1:14 1000:1:12" << "1000:1";
        QTest::newRow("a movement starts it again") << "0:1:10 600:1:30 1000:1:30 1600:1:30" << "1600:1";
        QTest::newRow("moving on a pressed key does not press it again") << "0:1:10 1000:1:10 1100:1:40 2200:1:40" << "1000:1";
        QTest::newRow("nothing under the pointer presses nothing") << "0:-1:10 3000:-1:10" << "";
    }

    void presses()
    {
        QFETCH(QString, events);
        QFETCH(QString, presses);
        Dwell dwell;
        QStringList made;
        for (const QString &event : events.split(u' ', Qt::SkipEmptyParts)) {
            const QStringList parts = event.split(u':');
            const qint64 now = parts[0].toLongLong();
            dwell.pointerAt(parts[1].toInt(), QPoint(parts[2].toInt(), 5), now);
            const int pressed = dwell.takePress(now);
            if (pressed >= 0)
                made << QStringLiteral("%1:%2").arg(now).arg(pressed);
        }
        QCOMPARE(made.join(u' '), presses);
    }

    // The fill shows the time running, from 0 to 1, and none once pressed.
    void progress()
    {
        Dwell dwell;
        dwell.setDwellMs(2000);
        dwell.pointerAt(3, {0, 0}, 100);
        QCOMPARE(dwell.target(), 3);
        QCOMPARE(dwell.progress(1100), 0.5);
        QCOMPARE(dwell.progress(9000), 1.0);
        QCOMPARE(dwell.takePress(2100), 3);
        QCOMPARE(dwell.target(), -1);
        QCOMPARE(dwell.progress(2200), 0.0);
    }

    void timeKeptWithinBounds_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("kept");
        QTest::newRow("too short") << 50 << Dwell::leastMs;
        QTest::newRow("within") << 700 << 700;
        QTest::newRow("too long") << 60000 << Dwell::mostMs;
    }

    void timeKeptWithinBounds()
    {
        QFETCH(int, asked);
        QFETCH(int, kept);
        Dwell dwell;
        dwell.setDwellMs(asked);
        QCOMPARE(dwell.dwellMs(), kept);
    }

    // A menu opened over the window: the time stops, and a key rested on
    // since is pressed only after the pointer comes to it again.
    void resetForgetsTheKey()
    {
        Dwell dwell;
        dwell.pointerAt(1, {0, 0}, 0);
        dwell.reset();
        QCOMPARE(dwell.takePress(5000), -1);
        dwell.pointerAt(1, {0, 0}, 5000);
        QCOMPARE(dwell.takePress(6000), 1);
    }
};

QTEST_APPLESS_MAIN(DwellTest)
#include "tst_dwell.moc"
