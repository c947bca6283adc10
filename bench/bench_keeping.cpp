// What keeping texts between runs costs: the window's thread busy per key
// while typing at ten keys a second into a 5 KB and a 20 MB text, with
// keeping on and off in the same run (alternating rounds, medians); and
// start-up to a shown window with 20 kept texts against none; and the
// memory a one-line file of 20 million characters takes in the whole
// program with keeping on (a fresh process: settled over the empty window,
// and the peak while it opens and is kept).
//   bench_keeping

#include "mainwindow.h"
#include "measure.h"
#include "textarea.h"
#include "textfile.h"
#include "textkeeper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

QString textOf(qsizetype bytes)
{
    const QString line = u"Съешь же ещё этих мягких французских булок, да выпей чаю. The quick brown fox.\n"_qs;
    QString text;
    text.reserve(bytes);
    while (text.size() * 2 < bytes)
        text += line;
    return text;
}

// Milliseconds the window's thread is busy per key: the click itself and
// every event handled until the next key (the keeper's copy among them),
// not the idle wait between keys.
double busyPerKeyMs(MainWindow &window, int keys)
{
    auto *key = window.findChild<QAbstractButton *>(QStringLiteral("Button16"));
    QElapsedTimer clock;
    qint64 busyNs = 0;
    for (int i = 0; i < keys; ++i) {
        clock.start();
        key->click();
        QApplication::processEvents();
        busyNs += clock.nsecsElapsed();
        for (int slice = 0; slice < 10; ++slice) { // 100 ms between keys
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            clock.start();
            QApplication::processEvents();
            busyNs += clock.nsecsElapsed();
        }
    }
    // The last change is written too.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    clock.start();
    QApplication::processEvents();
    busyNs += clock.nsecsElapsed();
    return double(busyNs) / 1e6 / keys;
}

double startupMs(const QString &statePath)
{
    QElapsedTimer clock;
    clock.start();
    {
        MainWindow window(nullptr, statePath);
        window.show();
        QApplication::processEvents();
        window.textArea()->repaint();
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

void waitAndSettle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// In a process of its own: opens `path` in a window that keeps texts and
// prints "empty settled peak" in KiB.
int measureOpening(const QString &path)
{
    QTemporaryDir folder;
    MainWindow window(nullptr, folder.filePath(QStringLiteral("Pellavine/state")));
    window.show();
    waitAndSettle(1500);
    const long empty = residentKiB();
    resetPeakResident();
    window.openFromCommandLine(path);
    window.textArea()->repaint();
    waitAndSettle(2500); // kept a second after the change, then idle
    window.textKeeper()->keepNow();
    waitAndSettle(500);
    std::printf("%ld %ld %ld\n", empty, residentKiB(), peakResidentKiB());
    return 0;
}

// In a process of its own: starts a window that keeps texts, opens `path`
// and prints the milliseconds until the window answers again, then those
// Save takes to write the text as UTF-8.
int measureLines(const QString &path)
{
    QTemporaryDir folder;
    QElapsedTimer clock;
    clock.start();
    MainWindow window(nullptr, folder.filePath(QStringLiteral("Pellavine/state")));
    window.show();
    window.openFromCommandLine(path);
    window.textArea()->repaint();
    QApplication::processEvents();
    const double answered = double(clock.nsecsElapsed()) / 1e6;
    waitAndSettle(1500); // the keeper's write meanwhile
    clock.start();
    files::saveTextFile(folder.filePath(QStringLiteral("saved.txt")), window.textArea()->text(), files::SaveFormat::Utf8);
    const double saved = double(clock.nsecsElapsed()) / 1e6;
    std::printf("%.0f %.0f\n", answered, saved);
    return 0;
}

void reportShortLines(const char *program)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("short-lines.txt"));
    {
        QByteArray bytes;
        bytes.reserve(40 * 1000 * 1000);
        while (bytes.size() < 40 * 1000 * 1000)
            bytes += "word 1234\n"; // 10 bytes a line
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    QProcess child;
    child.start(QString::fromLocal8Bit(program), {QStringLiteral("--measure-lines"), path});
    child.waitForFinished(-1);
    double answered = 0, saved = 0;
    if (std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf", &answered, &saved) != 2) {
        std::printf("40 MB of 10-byte lines: no figures\n");
        return;
    }
    std::printf("40 MB of 10-byte lines, keeping on: the window answers %.0f ms after it is made, Save as UTF-8 %.0f ms\n",
                answered, saved);
}

void reportOpeningMemory(const char *program)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("one-line.txt"));
    constexpr qsizetype characters = 20 * 1000 * 1000;
    {
        QString text = textOf(2 * characters);
        text.replace(u'\n', u' ');
        text.truncate(characters);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
    }
    QProcess child;
    child.start(QString::fromLocal8Bit(program), {QStringLiteral("--measure-opening"), path});
    child.waitForFinished(-1);
    long empty = 0, settled = 0, peak = 0;
    if (std::sscanf(child.readAllStandardOutput().constData(), "%ld %ld %ld", &empty, &settled, &peak) != 3) {
        std::printf("memory opening 20 M characters: no figures\n");
        return;
    }
    std::printf("open a one-line file of 20 M characters, keeping on: settled %.2f B a character over the empty window "
                "(%.1f -> %.1f MiB), peak %.1f MiB\n",
                double(settled - empty) * 1024 / double(characters), empty / 1024.0, settled / 1024.0, peak / 1024.0);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--measure-opening") == 0)
        return measureOpening(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], "--measure-lines") == 0)
        return measureLines(QString::fromLocal8Bit(argv[2]));
    std::printf("Keeping texts between runs (medians)\n");
    reportOpeningMemory(argv[0]);
    reportShortLines(argv[0]);

    for (const qsizetype size : {qsizetype(5 * 1000), qsizetype(20 * 1000 * 1000)}) {
        QTemporaryDir folder;
        const QString text = textOf(size);
        MainWindow keeping(nullptr, folder.filePath(QStringLiteral("Pellavine/state")));
        MainWindow plain(nullptr, QString()); // keeps nothing
        for (MainWindow *w : {&keeping, &plain}) {
            w->show();
            w->textArea()->replaceAllText(text);
            w->textArea()->setSelStart(w->textArea()->length());
        }
        QApplication::processEvents();
        std::vector<double> on, off;
        for (int round = 0; round < 3; ++round) {
            on.push_back(busyPerKeyMs(keeping, 30));
            off.push_back(busyPerKeyMs(plain, 30));
        }
        std::printf("busy per key, %-6s text, 10 keys/s       keeping %7.3f ms  not keeping %7.3f ms  more %+7.3f ms\n",
                    size < 1000000 ? "5 KB" : "20 MB", median(on), median(off), median(on) - median(off));
    }

    QTemporaryDir kept, empty;
    const QDateTime now = QDateTime::currentDateTime();
    QDir().mkpath(kept.filePath(QStringLiteral("Pellavine")));
    for (int i = 0; i < 20; ++i) {
        QFile file(kept.filePath(QStringLiteral("Pellavine/text-bench%1.txt").arg(i)));
        file.open(QIODevice::WriteOnly);
        file.write(textOf(20 * 1000).toUtf8());
        file.flush();
        file.setFileTime(now.addSecs(-i * 60), QFileDevice::FileModificationTime);
    }
    std::vector<double> with, without;
    for (int round = 0; round < 15; ++round) {
        with.push_back(startupMs(kept.filePath(QStringLiteral("Pellavine/state"))));
        without.push_back(startupMs(empty.filePath(QStringLiteral("Pellavine/state"))));
    }
    std::printf("window shown, in process                   20 kept texts %7.2f ms  none %7.2f ms  ratio %.2f\n",
                median(with), median(without), median(with) / median(without));
    return 0;
}
