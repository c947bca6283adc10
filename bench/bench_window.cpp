// Pellavine beside a floor program (Qt's plain text widget and 65 push
// buttons, floorwindow.h), measured in the same run:
//   - start-up to the first painted window, and memory at idle (fresh
//     processes, alternating, medians), with the remembered switches as a
//     first start has them and with Word Suggestions and Check Spelling on;
//     with them on, how long the program stays busy after the window shows
//     (every thread), the window's own thread's share, and the longest the
//     window's thread went without answering meanwhile;
//   - one key click inserting a character into an empty text and into a
//     20 MB text, repaint included;
//   - opening a 20 MB UTF-8 file, against the floor's setPlainText.
// Run without arguments; it starts copies of itself for the start-up rounds.

#include "floorwindow.h"
#include "mainwindow.h"
#include "measure.h"
#include "textarea.h"
#include "textfile.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double cpuMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Child: show one window, report when it has painted; then, once the
// process has done nothing for a while, how long it was busy after the
// window showed and the memory at idle.
class FirstPaint : public QObject
{
    static constexpr int answerEvery = 5; // ms

public:
    FirstPaint()
    {
        // The window's thread answers a timer every 5 ms unless it is busy.
        m_answer.setInterval(answerEvery);
        m_answer.setTimerType(Qt::PreciseTimer);
        connect(&m_answer, &QTimer::timeout, this, [this] {
            const double now = double(m_clock.nsecsElapsed()) / 1e6;
            m_longestWait = std::max(m_longestWait, now - m_lastAnswer - answerEvery);
            m_lastAnswer = now;
        });
        m_settle.setInterval(100);
        connect(&m_settle, &QTimer::timeout, this, &FirstPaint::settle);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            std::printf("painted\n");
            std::fflush(stdout);
            m_clock.start();
            m_lastAnswer = 0;
            m_processAtPaint = m_processBusy = m_processLast = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
            m_windowAtPaint = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            m_answer.start();
            m_settle.start();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Busy while the process's threads together take more than 2 ms of
    // processor time in 100 ms (the timers here take a fraction of it);
    // done after 300 ms without.
    void settle()
    {
        const double now = double(m_clock.nsecsElapsed()) / 1e6;
        const double process = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        if (process - m_processLast > 2) {
            m_processBusy = process;
            m_busyUntil = now;
            m_windowBusy = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            m_longestWhileBusy = m_longestWait;
        }
        m_processLast = process;
        if (now - m_busyUntil < 300 && now < 20000)
            return;
        m_settle.stop();
        m_answer.stop();
        std::printf("busy %.1f %.1f %.1f %.2f\n", m_busyUntil, m_processBusy - m_processAtPaint,
                    m_windowBusy - m_windowAtPaint, m_longestWhileBusy);
        QTimer::singleShot(500, qApp, [] {
            std::printf("rss %ld\n", residentKiB());
            std::fflush(stdout);
            QApplication::exit(0);
        });
    }

    QElapsedTimer m_clock;
    QTimer m_answer;
    QTimer m_settle;
    bool m_painted = false;
    double m_lastAnswer = 0;
    double m_longestWait = 0;
    double m_longestWhileBusy = 0;
    double m_busyUntil = 0;
    double m_processAtPaint = 0;
    double m_processBusy = 0;
    double m_processLast = 0;
    double m_windowAtPaint = 0;
    double m_windowBusy = 0;
};

int runStartupChild(const QString &which)
{
    FirstPaint watcher;
    std::unique_ptr<QWidget> window;
    if (which == QLatin1String("floor"))
        window = std::make_unique<FloorWindow>();
    else
        window = std::make_unique<MainWindow>(); // the state file the parent put in place
    window->installEventFilter(&watcher);
    window->show();
    return QApplication::exec();
}

struct StartupRounds {
    std::vector<double> starts;
    std::vector<double> rss;
    std::vector<double> busyMs;
    std::vector<double> processMs;
    std::vector<double> windowMs;
    std::vector<double> longestWaitMs;
};

// A start of `which` in a home of its own: "ours" as a first start has it,
// "helping" with Word Suggestions and Check Spelling remembered on.
void measureStartup(const QString &which, StartupRounds &rounds)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        environment.insert(QString::fromLatin1(folder), home.filePath(QString::fromLatin1(folder)));
    if (which == QLatin1String("helping")) {
        QDir().mkpath(home.filePath(QStringLiteral("XDG_STATE_HOME/Pellavine")));
        QFile state(home.filePath(QStringLiteral("XDG_STATE_HOME/Pellavine/state")));
        state.open(QIODevice::WriteOnly);
        state.write("wordSuggestions=on\ncheckSpelling=on\n");
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--startup-child"), which});
    while (child.waitForReadyRead(30000)) {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            const QList<QByteArray> fields = line.split(' ');
            if (line == "painted") {
                rounds.starts.push_back(double(clock.nsecsElapsed()) / 1e6);
            } else if (line.startsWith("rss ")) {
                rounds.rss.push_back(fields.value(1).toDouble());
            } else if (line.startsWith("busy ") && fields.size() == 5) {
                rounds.busyMs.push_back(fields[1].toDouble());
                rounds.processMs.push_back(fields[2].toDouble());
                rounds.windowMs.push_back(fields[3].toDouble());
                rounds.longestWaitMs.push_back(fields[4].toDouble());
            }
        }
        if (child.state() == QProcess::NotRunning)
            break;
    }
    child.waitForFinished(30000);
}

// Repeats the three lines until their UTF-8 form reaches 20,000,000 bytes, overshooting by less
// than one line. Bytes are counted apart from the text's length because a Cyrillic letter is one
// QChar but two bytes: the second line has 57 characters and adds 103 bytes plus 1 for the line
// break.
QString sampleText()
{
    const QString lines[] = {
        QStringLiteral("Привет, мир! Hello, world. Как поживаешь? Fine, thanks."),
        QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю."),
        QStringLiteral("The quick brown fox jumps over the lazy dog 1234567890."),
    };
    QString text;
    qsizetype bytes = 0;
    for (int i = 0; bytes < 20 * 1000 * 1000; ++i) {
        text += lines[i % 3];
        text += u'\n';
        bytes += lines[i % 3].toUtf8().size() + 1;
    }
    return text;
}

// Median time of one click, with the repaint it causes.
template <typename Click>
double clickMs(Click click, int rounds)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        click();
        // A click normally only schedules the repaint; handling the pending events here brings it
        // inside the measured time.
        QApplication::processEvents();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

// The goal is only printed, not checked. A floor of 0, which median() gives for no samples, prints
// a ratio of 0.00 instead of dividing by zero.
void printRatio(const char *what, double ours, double floor, const char *unit, const char *goal)
{
    std::printf("%-44s %10.2f %s  floor %10.2f %s  ratio %5.2f  (goal %s)\n", what, ours, unit, floor, unit,
                floor > 0 ? ours / floor : 0.0, goal);
}

int runAll()
{
    std::printf("Pellavine beside the floor program (medians)\n");
    StartupRounds plain, helping, floorRounds;
    for (int round = 0; round < 10; ++round) {
        measureStartup(QStringLiteral("ours"), plain);
        measureStartup(QStringLiteral("helping"), helping);
        measureStartup(QStringLiteral("floor"), floorRounds);
    }
    const double floorStart = median(floorRounds.starts);
    const double floorRss = median(floorRounds.rss) / 1024;
    printRatio("start-up to first painted window", median(plain.starts), floorStart, "ms", "<= 1.05");
    printRatio("memory at idle (resident)", median(plain.rss) / 1024, floorRss, "MiB", "<= 1.10");
    printRatio("the same with suggestions and spelling on", median(helping.starts), floorStart, "ms", "<= 1.20");
    printRatio("memory at idle with them on", median(helping.rss) / 1024, floorRss, "MiB", "<= 75 MiB");
    std::printf("%-44s %10.1f ms  (every thread %.1f ms, the window's %.1f ms; the floor %.1f ms)\n",
                "busy after the window shows, them on", median(helping.busyMs), median(helping.processMs),
                median(helping.windowMs), median(floorRounds.busyMs));
    std::printf("%-44s %10.2f ms  (slowest round %.2f ms)\n", "the window's longest wait meanwhile",
                median(helping.longestWaitMs),
                helping.longestWaitMs.empty()
                    ? 0.0
                    : *std::max_element(helping.longestWaitMs.begin(), helping.longestWaitMs.end()));

    MainWindow ours(nullptr, QString()); // remembers no mode
    FloorWindow floor;
    ours.show();
    floor.show();
    QApplication::processEvents();
    TextArea *textArea = ours.textArea();
    auto *letter = ours.findChild<QAbstractButton *>(QStringLiteral("Button16"));
    QAbstractButton *floorLetter = floor.buttons.at(16);

    const double oursEmpty = clickMs([&] { letter->click(); }, 200);
    const double floorEmpty = clickMs([&] { floorLetter->click(); }, 200);
    printRatio("key click into an empty text", oursEmpty, floorEmpty, "ms", "ratio reported");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.txt"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("\xEF\xBB\xBF" + sampleText().toUtf8());
    }
    std::vector<double> oursOpen, floorOpen;
    for (int i = 0; i < 3; ++i) {
        // Both start from a one-character text, so neither pays for the other's.
        textArea->replaceAllText(QStringLiteral("x"));
        floor.edit->setPlainText(QStringLiteral("x"));
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        textArea->replaceAllText(files::loadTextFile(path, files::LineBreak::Lf).text);
        textArea->setSelStart(0);
        textArea->repaint();
        oursOpen.push_back(double(clock.nsecsElapsed()) / 1e6);

        clock.start();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        floor.edit->setPlainText(QString::fromUtf8(file.readAll()));
        floor.edit->repaint();
        floorOpen.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    printRatio("open a 20 MB UTF-8 file", median(oursOpen), median(floorOpen), "ms", "<= 0.8");

    textArea->setSelStart(textArea->length());
    floor.moveCaretToEnd();
    const double oursLarge = clickMs([&] { letter->click(); }, 30);
    const double floorLarge = clickMs([&] { floorLetter->click(); }, 30);
    printRatio("key click at the end of a 20 MB text", oursLarge, floorLarge, "ms", "< 5 ms");

    // One physical key press (A, X11 key code 38) to the inserted character,
    // at the end of the same text: Latin against ЙЦУКЕН and transliteration.
    auto physicalKeyMs = [&](const char *item) {
        ours.findChild<QAction *>(QString::fromLatin1(item))->trigger();
        textArea->setSelStart(textArea->length());
        return clickMs(
            [&] {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 0, 0, QStringLiteral("a"));
                QApplication::sendEvent(textArea, &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38, 0, 0, QStringLiteral("a"));
                QApplication::sendEvent(textArea, &release);
            },
            30);
    };
    const double latinKey = physicalKeyMs("KeyboardLatin");
    const double jcukenKey = physicalKeyMs("KeyboardJcuken");
    const double translitKey = physicalKeyMs("KeyboardTransliteration");
    std::printf("%-45s %8.2f ms  Latin %8.2f ms  more %+.2f ms  (goal < +1 ms)\n",
                "physical key, ЙЦУКЕН, end of 20 MB", jcukenKey, latinKey, jcukenKey - latinKey);
    std::printf("%-45s %8.2f ms  Latin %8.2f ms  more %+.2f ms  (goal < +1 ms)\n",
                "physical key, transliteration, end of 20 MB", translitKey, latinKey, translitKey - latinKey);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform as it is constructed. The start-up
    // children inherit the variable, and a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--startup-child") == 0)
        return runStartupChild(QString::fromLatin1(argv[2]));
    return runAll();
}
