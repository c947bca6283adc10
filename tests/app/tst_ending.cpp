#include "windowdriver.h"

#include <QProcess>

#include <cstdio>

// Each case starts this test program again as a child that opens the real
// window and ends it one way; the parent reads the exit code and whether
// anything ran after the message loop.
class EndingTest : public QObject
{
    Q_OBJECT

private slots:
    void endings_data();
    void endings();
};

void EndingTest::endings_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("loopEnded");
    QTest::newRow("File > Exit ends at once") << "exit" << false;
    QTest::newRow("Alt+F4 ends at once") << "alt-f4" << false;
    QTest::newRow("closing the window ends normally") << "close" << true;
}

void EndingTest::endings()
{
    QFETCH(QString, how);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--child", how});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QTEST(child.readAllStandardOutput().contains("loop ended"), "loopEnded");
}

static int runChild(const QString &how, int argc, char **argv)
{
    QApplication app(argc, argv);
    MainWindow window;
    window.show();
    QTimer::singleShot(0, &window, [&] {
        if (!QTest::qWaitForWindowActive(&window))
            std::printf("window never became active\n");
        if (how == "exit")
            actionOf(window, "Exit1")->trigger();
        else if (how == "alt-f4")
            QTest::keyClick(&window, Qt::Key_F4, Qt::AltModifier);
        else
            window.close();
    });
    const int code = app.exec();
    std::printf("loop ended\n");
    std::fflush(stdout);
    return code;
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(QString::fromLatin1(argv[2]), 1, argv);
    QApplication app(argc, argv);
    EndingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ending.moc"
