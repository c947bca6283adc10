/*
 * Throws errors inside ErrorReport::run and checks what the user is told, either through a
 * ReportCollector, which gathers the messages, or through the real message box. Tests of the real
 * box arm whenModalShows first, because run does not return until the box is closed. The _data
 * functions feed rows to the test of the same name, and the expected messages rest on the full
 * stop rule checked at the start.
 */
#include "errorreport.h"
#include "windowdriver.h"

#include <QPushButton>

class ErrorReportTest : public QObject
{
    Q_OBJECT

private slots:
    void fullStopRule_data();
    void fullStopRule();
    void innerMessageWins_data();
    void innerMessageWins();
    void boxShowsTitleIconAndOneButton();
    void handlerCarriesOnAfterError();
    void remedyRunsWhenTaken();
};

void ErrorReportTest::fullStopRule_data()
{
    // A full stop is added when the last character's code is above that of '.', 0x2E: '?' is 0x3F
    // and gets one, '!' is 0x21 and does not. Empty text stays empty.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Cannot open file" << "Cannot open file.";
    QTest::newRow("question mark") << "Really?" << "Really?.";
    QTest::newRow("exclamation mark") << "Stop!" << "Stop!";
    QTest::newRow("closing parenthesis") << "(none)" << "(none)";
    QTest::newRow("full stop") << "Done." << "Done.";
    QTest::newRow("digit") << "HTTP/1.1 403" << "HTTP/1.1 403.";
    QTest::newRow("solidus is above the full stop") << "a/" << "a/.";
    QTest::newRow("comma is below") << "a," << "a,";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("Cyrillic") << u"Ошибка"_qs << u"Ошибка."_qs;
}

void ErrorReportTest::fullStopRule()
{
    QFETCH(QString, message);
    QTEST(ErrorReport::displayText(message), "shown");
}

void ErrorReportTest::innerMessageWins_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("inner");
    QTest::addColumn<QString>("shown");
    QTest::newRow("inner message shown instead") << "outer" << "inner" << "inner.";
    QTest::newRow("empty inner message: own message") << "outer" << "" << "outer.";
}

void ErrorReportTest::innerMessageWins()
{
    QFETCH(QString, message);
    QFETCH(QString, inner);
    ReportCollector report;
    ErrorReport::run([&] { throw Error(message, inner); });
    // A standard exception goes through the same handler and the same rule, so "plain" arrives as
    // "plain."; two messages in all show that each throw is reported once.
    ErrorReport::run([] { throw std::runtime_error("plain"); });
    QCOMPARE(report.messages.size(), 2);
    QTEST(report.messages.first(), "shown");
    QCOMPARE(report.messages.last(), QString("plain."));
}

void ErrorReportTest::boxShowsTitleIconAndOneButton()
{
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    whenModalShows<QMessageBox>([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = int(box->buttons().size());
        // This click ends the box's modal loop; without it run would keep waiting.
        box->button(QMessageBox::Ok)->click();
    });
    ErrorReport::run([] { throw Error("Something went wrong?"); });
    QCOMPARE(title, QString("Orvanta"));
    QCOMPARE(text, QString("Something went wrong?."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, 1);
}

void ErrorReportTest::handlerCarriesOnAfterError()
{
    ReportCollector report;
    int after = 0;
    ErrorReport::run([] { throw Error("first"); });
    ErrorReport::run([&] { ++after; });
    QCOMPARE(report.messages, QStringList{"first."});
    QCOMPARE(after, 1);
}

void ErrorReportTest::remedyRunsWhenTaken()
{
    ReportCollector report;
    int remedied = 0;
    auto failWithRemedy = [&] {
        Error error("No key");
        error.offering("Open Settings", [&] { ++remedied; });
        throw error;
    };
    // takeRemedy has not been set yet, so the offer is recorded but its action must not run.
    ErrorReport::run(failWithRemedy);
    QCOMPARE(remedied, 0);
    QCOMPARE(report.remedies, QStringList{"Open Settings"});
    report.takeRemedy = true;
    ErrorReport::run(failWithRemedy);
    QCOMPARE(remedied, 1);
    // The box itself shows the remedy as a button beside OK.
    ErrorReport::setPresenter({});
    QStringList buttons;
    whenModalShows<QMessageBox>([&](QMessageBox *box) {
        for (QAbstractButton *b : box->buttons())
            buttons << b->text();
        box->button(QMessageBox::Ok)->click();
    });
    ErrorReport::run(failWithRemedy);
    // Sorted, so the check does not depend on the order in which the box lists its buttons.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"OK", "Open Settings"}));
    QCOMPARE(remedied, 1);
    // Escape and the title bar's close button close it as OK does.
    for (const char *how : {"escape", "close"}) {
        bool closed = false;
        whenModalShows<QMessageBox>([&](QMessageBox *box) {
            if (qstrcmp(how, "escape") == 0)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
            // Read before the fallback click: a box that ignored the key or the close is still
            // dismissed, and the test then fails at QVERIFY2 instead of hanging.
            closed = !box->isVisible();
            if (!closed)
                box->button(QMessageBox::Ok)->click();
        });
        ErrorReport::run(failWithRemedy);
        QVERIFY2(closed, how);
        QCOMPARE(remedied, 1);
    }
}

QTEST_MAIN(ErrorReportTest)
#include "tst_errorreport.moc"
