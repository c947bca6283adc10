// The real window with a named pipe where the morphology should be: nothing
// opens it until a feature that reads it is on; then the window keeps
// answering (the pipe is never waited on, nothing opens on the window's
// thread) and the bar over the text says once what is missing, why, and how
// to get it. And what the bar says for a damaged file.

#include "grammarsettings.h"
#include "lookupcommands.h"
#include "morphdictionary.h"
#include "morphologynotice.h"
#include "noticebar.h"

#include "pipeguard.h"
#include "windowdriver.h"

#include <QTemporaryDir>
#include <QToolButton>

#include <sys/stat.h>

class MorphologyWindowTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_pipe;

    // Switches a feature that reads the morphology on, as the writer would.
    static void turnOn(MainWindow &window, const QString &feature)
    {
        if (feature == u"Look Up") {
            setTextState(textAreaOf(window), "стол|");
            QTest::keyClick(textAreaOf(window), Qt::Key_L, Qt::ControlModifier);
        } else {
            actionOf(window, feature)->trigger();
        }
    }

private slots:
    void initTestCase()
    {
        m_pipe = m_dir.filePath(QStringLiteral("ru.morph"));
        QCOMPARE(::mkfifo(QFile::encodeName(m_pipe).constData(), 0600), 0);
        morphology::Dictionary::setSharedPath(m_pipe);
    }

    // A start with none of them on reads nothing of it and says nothing.
    void nothingIsOpenedUntilAFeatureAsks()
    {
        auto window = shownWindow();
        QCoreApplication::processEvents();
        QVERIFY(!morphology::Dictionary::sharedIfOpened());
        QVERIFY(window->findChild<NoticeBar *>()->message().isEmpty());
    }

    void featuresThatReadItSaySoOnce_data()
    {
        QTest::addColumn<QString>("feature");
        QTest::addColumn<QString>("then");
        QTest::newRow("Check Grammar, then Word Suggestions") << "CheckGrammar" << "WordSuggestions";
        QTest::newRow("Word Suggestions, then Look Up") << "WordSuggestions" << "Look Up";
        QTest::newRow("Look Up, then Check Grammar") << "Look Up" << "CheckGrammar";
    }

    void featuresThatReadItSaySoOnce()
    {
        QFETCH(QString, feature);
        QFETCH(QString, then);
        const PipeWatchdog watchdog(m_pipe);
        auto window = shownWindow();
        // Checked on this computer only: no question.
        settings::Settings settings;
        settings.set(grammar::setting::grammarServerUrl, QString());
        settings.filePath = m_dir.filePath(QStringLiteral("settings.ini"));
        window->setSettings(settings);
        ReportCollector reports;
        auto *bar = window->findChild<NoticeBar *>();
        turnOn(*window, feature);
        // The window answers: a key types.
        TextArea *text = textAreaOf(*window);
        text->setFocus();
        const int length = text->length();
        QTest::keyClick(text, Qt::Key_A);
        QCOMPARE(text->length(), length + 1);
        QTRY_VERIFY2(bar->message().contains(u"Russian morphology"), qPrintable(bar->message()));
        QVERIFY2(bar->message().contains(m_pipe + u": it is not a regular file"_qs), qPrintable(bar->message()));
        QVERIFY2(bar->message().contains(morphology::Dictionary::howToGet()), qPrintable(bar->message()));
        if (feature == u"CheckGrammar") // what the check said first stays beside it
            QVERIFY2(bar->message().contains(u"this computer only"), qPrintable(bar->message()));
        QVERIFY(reports.messages.isEmpty());
        // Closed, it stays closed: said once for the window.
        QTest::mouseClick(bar->findChild<QToolButton *>("NoticeClose"), Qt::LeftButton);
        turnOn(*window, then);
        const int before = text->length();
        QTest::keyClick(text, Qt::Key_B);
        QCOMPARE(text->length(), before + 1);
        QCoreApplication::processEvents();
        QVERIFY2(!bar->message().contains(u"Russian morphology"), qPrintable(bar->message()));
        QVERIFY(!watchdog.fired());
    }

    // A file that opens but was changed: the bar names it and the reason.
    void theBarSaysWhichFileAndWhy()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ru.morph"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        morphology::Dictionary damaged;
        QVERIFY(!damaged.open(path));
        QCOMPARE(MorphologyNotice::messageFor(damaged),
                 u"The Russian morphology cannot be used (%1: it is not a morphology file of this version of "
                 u"Pellavine): Check Grammar's Russian rules, agreement in Word Suggestions and Look Up's forms are "
                 u"off until it is there. %2"_qs.arg(path, morphology::Dictionary::howToGet()));
    }
};

QTEST_MAIN(MorphologyWindowTest)
#include "tst_morphologywindow.moc"
