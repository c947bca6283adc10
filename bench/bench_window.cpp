// Pellavine beside a floor program (Qt's plain text widget and 65 push
// buttons, floorwindow.h), measured in the same run:
//   - start-up to the first painted window, and memory at idle (fresh
//     processes, alternating, medians);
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
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Child: show one window, report when it has painted, then the memory after
// a moment at idle.
class FirstPaint : public QObject
{
public:
    // Sees each event before the window does. The flag lets only the first paint event through to
    // the report, so later repaints neither print again nor start another timer.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            std::printf("painted\n");
            // Standard output is a pipe here and so fully buffered: without the flush the line
            // would wait until the child exits, and the parent would time the idle half second as
            // well.
            std::fflush(stdout);
            // This timer also ends the child: its exit(0) is what makes exec() in runStartupChild
            // return.
            QTimer::singleShot(500, qApp, [] {
                std::printf("rss %ld\n", residentKiB());
                std::fflush(stdout);
                QApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }
    bool painted = false;
};

int runStartupChild(const QString &which)
{
    FirstPaint watcher;
    std::unique_ptr<QWidget> window;
    // Any name but "ours" gets the floor window.
    if (which == QLatin1String("ours"))
        window = std::make_unique<MainWindow>();
    else
        window = std::make_unique<FloorWindow>();
    window->installEventFilter(&watcher);
    window->show();
    return QApplication::exec();
}

struct StartupFigures {
    double startMs = 0;
    double rssKiB = 0;
};

// Appends to the caller's vectors and returns the medians of all they hold, earlier calls
// included. A caller may therefore ask for one round at a time and take the medians itself at the
// end.
StartupFigures measureStartup(const QString &which, int rounds, std::vector<double> &starts, std::vector<double> &rss)
{
    for (int i = 0; i < rounds; ++i) {
        QProcess child;
        QElapsedTimer clock;
        // Started before the child, so creating the process and loading its libraries count as
        // start-up.
        clock.start();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--startup-child"), which});
        double firstPaint = -1;
        // False once the child has ended or has been silent for ten seconds, so a child that hangs
        // cannot hold the loop forever.
        while (child.waitForReadyRead(10000)) {
            // Whole lines only: half a line stays buffered until the rest arrives.
            while (child.canReadLine()) {
                const QByteArray line = child.readLine().trimmed();
                if (line == "painted")
                    firstPaint = double(clock.nsecsElapsed()) / 1e6;
                else if (line.startsWith("rss "))
                    rss.push_back(line.mid(4).toDouble());
            }
            if (child.state() == QProcess::NotRunning)
                break;
        }
        child.waitForFinished(10000);
        // Still -1 if the child never reported a paint: such a round adds no sample instead of a
        // false low one.
        if (firstPaint >= 0)
            starts.push_back(firstPaint);
    }
    return {median(starts), median(rss)};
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
    std::vector<double> oursStart, floorStart, oursRss, floorRss;
    // One round of each in turn, so a machine that slows down or warms up weighs on both alike.
    for (int round = 0; round < 10; ++round) {
        measureStartup(QStringLiteral("ours"), 1, oursStart, oursRss);
        measureStartup(QStringLiteral("floor"), 1, floorStart, floorRss);
    }
    printRatio("start-up to first painted window", median(oursStart), median(floorStart), "ms", "<= 1.05");
    printRatio("memory at idle (resident)", median(oursRss) / 1024, median(floorRss) / 1024, "MiB", "<= 1.10");

    MainWindow ours(nullptr, QString()); // remembers no mode
    FloorWindow floor;
    ours.show();
    floor.show();
    QApplication::processEvents();
    TextArea *textArea = ours.textArea();
    auto *letter = ours.findChild<QAbstractButton *>(QStringLiteral("Button16"));
    // Button 16 inserts U+0430 + 16, the letter р.
    QAbstractButton *floorLetter = floor.buttons.at(16);

    // Only the first click meets an empty text: the letters stay, so the last of the 200 goes in
    // after 199 others.
    const double oursEmpty = clickMs([&] { letter->click(); }, 200);
    const double floorEmpty = clickMs([&] { floorLetter->click(); }, 200);
    printRatio("key click into an empty text", oursEmpty, floorEmpty, "ms", "ratio reported");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.txt"));
    {
        // The block closes the file, which writes out what is still buffered, before anything
        // reads it back.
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
        // repaint() paints at once, without the event loop, so the painting falls inside the time.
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

    // Both widgets still hold the large text from the last round of opening.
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
                // sendEvent() returns only after the event has been handled and does not take
                // ownership, so an event on the stack will do.
                QApplication::sendEvent(textArea, &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38, 0, 0, QStringLiteral("a"));
                QApplication::sendEvent(textArea, &release);
            },
            30);
    };
    const double latinKey = physicalKeyMs("KeyboardLatin");
    const double jcukenKey = physicalKeyMs("KeyboardJcuken");
    const double translitKey = physicalKeyMs("KeyboardTransliteration");
    // The plus sign in the format keeps the direction visible: 2.10 ms against 1.80 ms prints
    // +0.30.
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
