#include "errorreport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class ErrorReportTest : public QObject
{
    Q_OBJECT

private slots:
    void fullStopRule_data();
    void fullStopRule();
    void innermostMessageWins();
    void boxShowsTitleIconAndOneButton();
    void silentAbortShowsNothing();
    void handlerCarriesOnAfterError();
};

void ErrorReportTest::fullStopRule_data()
{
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

void ErrorReportTest::innermostMessageWins()
{
    auto nested = [](const QString &outer, const QString &inner) {
        try {
            try {
                throw CommandError(inner);
            } catch (...) {
                std::throw_with_nested(CommandError(outer));
            }
        } catch (...) {
            return ErrorReport::messageOf(std::current_exception());
        }
        return QString();
    };
    QCOMPARE(nested("outer", "inner"), QString("inner"));
    QCOMPARE(nested("outer", ""), QString("outer"));
}

void ErrorReportTest::boxShowsTitleIconAndOneButton()
{
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = int(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    ErrorReport::run([] { throw CommandError("Something went wrong?"); });
    QCOMPARE(title, QString("Orvanta"));
    QCOMPARE(text, QString("Something went wrong?."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, 1);
}

void ErrorReportTest::silentAbortShowsNothing()
{
    int shown = 0;
    ErrorReport::setPresenter([&](const QString &) { ++shown; });
    ErrorReport::run([] { throw SilentAbort(); });
    QCOMPARE(shown, 0);
    ErrorReport::run([] { throw std::runtime_error("plain"); });
    QCOMPARE(shown, 1);
    ErrorReport::setPresenter({});
}

void ErrorReportTest::handlerCarriesOnAfterError()
{
    QStringList shown;
    ErrorReport::setPresenter([&](const QString &text) { shown << text; });
    int after = 0;
    ErrorReport::run([] { throw CommandError("first"); });
    ErrorReport::run([&] { ++after; });
    QCOMPARE(shown, QStringList{"first."});
    QCOMPARE(after, 1);
    ErrorReport::setPresenter({});
}

QTEST_MAIN(ErrorReportTest)
#include "tst_errorreport.moc"
