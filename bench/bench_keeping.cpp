// What keeping texts between runs costs: the window's thread busy per key
// while typing at ten keys a second into a 5 KB and a 20 MB text, with
// keeping on and off in the same run (alternating rounds, medians); and
// start-up to a shown window with 20 kept texts against none.
//   bench_keeping

#include "mainwindow.h"
#include "measure.h"
#include "textarea.h"
#include "textkeeper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("Keeping texts between runs (medians)\n");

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
