// Row/column scanning as a switch user meets it: where the highlight goes
// after each tick, Step and Pick, and which key a Pick presses.
#include "scanner.h"

#include <QTest>

using handsfree::Scanner;

namespace {

// The highlight as "-" (none), "r1" (a row) or "r1k2" (a key), counted
// from 0; a press as "*r1k2".
QString shown(const Scanner &scanner)
{
    const Scanner::Highlight at = scanner.highlight();
    if (at.row < 0)
        return QStringLiteral("-");
    return at.key < 0 ? QStringLiteral("r%1").arg(at.row) : QStringLiteral("r%1k%2").arg(at.row).arg(at.key);
}

// Runs `actions` ("t" the step time passes, "s" Step, "p" Pick) and says
// where the highlight is after each, a press where one was made.
QString run(Scanner &scanner, const QString &actions)
{
    QStringList trace;
    for (const QChar action : actions) {
        if (action == u't') {
            scanner.tick();
        } else if (action == u's') {
            scanner.step();
        } else if (action == u'p') {
            if (const auto pressed = scanner.pick()) {
                trace << QStringLiteral("*r%1k%2").arg(pressed->first).arg(pressed->second);
                continue;
            }
        }
        trace << shown(scanner);
    }
    return trace.join(u' ');
}

} // namespace

class ScannerTest : public QObject
{
    Q_OBJECT

private slots:
    void scanning_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("switches");
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("trace");
        const QList<int> rows{3, 2, 4};
        // One switch: the highlight moves by itself.
        QTest::newRow("one: rows step by themselves and wrap") << rows << 1 << "ttt" << "r1 r2 r0";
        QTest::newRow("one: a pick goes into the row") << rows << 1 << "tpt" << "r1 r1k0 r1k1";
        QTest::newRow("one: a key's pick presses it, back at the rows") << rows << 1 << "tpttp" << "r1 r1k0 r1k1 r1k0 *r1k0";
        QTest::newRow("one: the first row again after a press") << rows << 1 << "pttpt" << "r0k0 r0k1 r0k2 *r0k2 r1";
        QTest::newRow("one: two rounds without a pick, back to the row") << rows << 1 << "tpttttt" << "r1 r1k0 r1k1 r1k0 r1k1 r1 r2";
        QTest::newRow("one: empty rows are passed over") << QList<int>{2, 0, 1} << 1 << "ttt" << "r2 r0 r2";
        QTest::newRow("one: Step does nothing") << rows << 1 << "ss" << "r0 r0";
        // Two switches: Step moves, Pick picks.
        QTest::newRow("two: nothing until the first Step") << rows << 2 << "ptt" << "- - -";
        QTest::newRow("two: Step goes over the rows and wraps") << rows << 2 << "ssss" << "r0 r1 r2 r0";
        QTest::newRow("two: into a row, along it, wrapping") << rows << 2 << "ssppss" << "r0 r1 r1k0 *r1k0 r0 r1";
        QTest::newRow("two: keys wrap past the last") << rows << 2 << "spsss" << "r0 r0k0 r0k1 r0k2 r0k0";
        QTest::newRow("two: the time passing does nothing") << rows << 2 << "sptt" << "r0 r0k0 r0k0 r0k0";
        QTest::newRow("two: empty rows are passed over") << QList<int>{0, 2, 0, 1} << 2 << "sss" << "r1 r3 r1";
        // A single row (a question's answers): its keys alone, round and round.
        QTest::newRow("one: a single row's keys from the start, never back to a row")
            << QList<int>{2} << 1 << "ttttpt" << "r0k1 r0k0 r0k1 r0k0 *r0k0 r0k1";
        QTest::newRow("one: a single row among empty ones") << QList<int>{0, 3, 0} << 1 << "tp" << "r1k1 *r1k1";
        QTest::newRow("two: a single row's first key at the first Step")
            << QList<int>{2} << 2 << "pspssp" << "- r0k0 *r0k0 r0k0 r0k1 *r0k1";
        QTest::newRow("no rows: nothing happens") << QList<int>{} << 1 << "tsp" << "- - -";
    }

    void scanning()
    {
        QFETCH(QList<int>, rows);
        QFETCH(int, switches);
        QFETCH(QString, actions);
        QFETCH(QString, trace);
        Scanner scanner;
        scanner.setSwitches(switches == 2 ? Scanner::Switches::Two : Scanner::Switches::One);
        scanner.setRows(std::vector<int>(rows.begin(), rows.end()));
        QCOMPARE(run(scanner, actions), trace);
    }

    // The strip's words change under the highlight as one types: a
    // highlight that still stands stays, one that no longer does starts over.
    void rowsChangingUnderTheHighlight_data()
    {
        QTest::addColumn<QList<int>>("newRows");
        QTest::addColumn<QString>("after");
        QTest::newRow("the key still there") << QList<int>{3, 5, 4} << "r1k1";
        QTest::newRow("fewer keys, the key gone") << QList<int>{3, 1, 4} << "r0";
        QTest::newRow("the row emptied") << QList<int>{3, 0, 4} << "r0";
        QTest::newRow("the row gone: over again, the one left by its keys") << QList<int>{3} << "r0k0";
    }

    void rowsChangingUnderTheHighlight()
    {
        QFETCH(QList<int>, newRows);
        QFETCH(QString, after);
        Scanner scanner;
        scanner.setRows({3, 2, 4});
        run(scanner, QStringLiteral("tpt")); // r1k1
        scanner.setRows(std::vector<int>(newRows.begin(), newRows.end()));
        QCOMPARE(shown(scanner), after);
    }
};

QTEST_APPLESS_MAIN(ScannerTest)
#include "tst_scanner.moc"
