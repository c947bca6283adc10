// What spelling costs, with the switch off and on in the same run:
//   - opening a 20 MB file (read, show, check what is on screen, paint);
//   - one on-screen key click at the end of a 20 MB text, checked and painted;
//   - the right-click menu on a misspelt word, suggestions included;
//   - memory with both dictionaries loaded, against the same window without.
// Medians of alternating rounds. Run without arguments.

#include "mainwindow.h"
#include "measure.h"
#include "spellchecker.h"
#include "spellingmarks.h"
#include "textarea.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

namespace {

// Mixed Russian and English lines with a few slips, about 20 MB in UTF-8.
QByteArray sampleFile()
{
    const QString lines[] = {
        u"Привет, мир! Hello, world. Как поживаешь? Fine, thanks."_qs,
        u"Съешь же ещё этих мягких французских булок, да выпей чаю."_qs,
        u"The quick brown fox jumps over the lazy dog 1234567890."_qs,
        u"Я говорю по-руски, but my Russian is bad — ёлка, Ёж, сабака."_qs,
    };
    QByteArray bytes("\xEF\xBB\xBF");
    for (int i = 0; bytes.size() < 20 * 1000 * 1000; ++i)
        bytes += lines[i % 4].toUtf8() + '\n';
    return bytes;
}

void switchSpellingOn(MainWindow &w)
{
    w.findChild<QAction *>(QStringLiteral("CheckSpelling"))->trigger();
    w.spellChecker()->waitUntilLoaded(true); // the forms' index too: corrections come from it
}

std::unique_ptr<MainWindow> window(bool spelling)
{
    auto w = std::make_unique<MainWindow>(nullptr, QString());
    w->show();
    QApplication::processEvents();
    if (spelling)
        switchSpellingOn(*w);
    return w;
}

// The open as the user sees it: the file read and shown, the screen
// checked, painted.
double openMs(MainWindow &w, const QString &path, qint64 &checkNs)
{
    TextArea *text = w.textArea();
    text->replaceAllText(QStringLiteral("x"));
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    w.openFromCommandLine(path);
    const qint64 opened = timer.nsecsElapsed();
    w.spellingMarks()->recheckNow();
    checkNs += timer.nsecsElapsed() - opened;
    text->repaint();
    return double(timer.nsecsElapsed()) / 1e6;
}

double keyClickMs(MainWindow &w, QAbstractButton *key)
{
    QElapsedTimer timer;
    timer.start();
    key->click();
    w.spellingMarks()->recheckNow();
    w.textArea()->repaint();
    return double(timer.nsecsElapsed()) / 1e6;
}

// A move through the text as the user sees it: moved, the new screen
// checked, painted. The slowest of the rounds.
double slowestMoveMs(MainWindow &w, const std::function<void()> &move, int rounds)
{
    double slowest = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        move();
        w.spellingMarks()->recheckNow();
        w.textArea()->repaint();
        slowest = std::max(slowest, double(timer.nsecsElapsed()) / 1e6);
    }
    return slowest;
}

void sendKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
}

// From the right click to the menu on screen with its suggestions.
double menuMs(MainWindow &w, const QString &word)
{
    TextArea *text = w.textArea();
    text->replaceAllText(word + QStringLiteral(" мир"));
    w.spellingMarks()->recheckNow();
    const QPoint point = text->caretRect(1).center();
    auto *menu = w.findChild<QMenu *>(QStringLiteral("PopupMenu1"));
    QElapsedTimer timer;
    timer.start();
    QWidget *target = text->childAt(point) ? text->childAt(point) : text;
    QContextMenuEvent request(QContextMenuEvent::Mouse, target->mapFrom(text, point), text->mapToGlobal(point));
    QApplication::sendEvent(target, &request);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!menu->isVisible() || menu->actions().first()->objectName() != QLatin1String("SpellingSuggestion1"))
        std::printf("  (no suggestions shown for %s)\n", qPrintable(word));
    menu->hide();
    QApplication::processEvents();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform cannot raise or grab for a popup; it says so each time.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
        if (!message.startsWith(QLatin1String("This plugin does not support")))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.txt"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(sampleFile());
    }

    // Memory first, before the other windows are made.
    long offKiB = 0, onKiB = 0;
    {
        auto w = window(false);
        w->openFromCommandLine(path);
        w->textArea()->repaint();
        QApplication::processEvents();
        offKiB = residentKiB();
        switchSpellingOn(*w);
        w->spellingMarks()->recheckNow();
        w->textArea()->repaint();
        QApplication::processEvents();
        onKiB = residentKiB();
    }

    auto off = window(false);
    auto on = window(true);
    const int rounds = 7;
    std::vector<double> openOff, openOn, clickOff, clickOn;
    qint64 checkOffNs = 0, checkOnNs = 0;
    for (int round = 0; round < rounds; ++round) {
        openOff.push_back(openMs(*off, path, checkOffNs));
        openOn.push_back(openMs(*on, path, checkOnNs));
    }
    for (MainWindow *w : {off.get(), on.get()}) {
        w->textArea()->setSelStart(w->textArea()->length());
    }
    QAbstractButton *keyOff = off->findChild<QAbstractButton *>(QStringLiteral("Button27"));
    QAbstractButton *keyOn = on->findChild<QAbstractButton *>(QStringLiteral("Button27"));
    for (int round = 0; round < 41; ++round) {
        clickOff.push_back(keyClickMs(*off, keyOff));
        clickOn.push_back(keyClickMs(*on, keyOn));
    }
    // Moving through the 20 MB text: scroll-bar jumps, Ctrl+End from the start, Page Down.
    double jumps[2] = {}, ctrlEnd[2] = {}, pageDown[2] = {};
    for (int which = 0; which < 2; ++which) {
        MainWindow &w = which ? *on : *off;
        TextArea *text = w.textArea();
        QScrollBar *bar = text->findChild<QScrollBar *>();
        QRandomGenerator random(9);
        jumps[which] = slowestMoveMs(w, [&] { bar->setValue(random.bounded(bar->maximum() + 1)); }, 30);
        ctrlEnd[which] = slowestMoveMs(
            w,
            [&] {
                text->setSelStart(0);
                sendKey(text, Qt::Key_End, Qt::ControlModifier);
            },
            10);
        text->setSelStart(0);
        pageDown[which] = slowestMoveMs(w, [&] { sendKey(text, Qt::Key_PageDown, Qt::NoModifier); }, 30);
    }

    std::vector<double> menus;
    const QString words[] = {u"карова"_qs, u"сабака"_qs, u"иследование"_qs, u"превет"_qs, u"жолтый"_qs,
                             u"достопремечательность"_qs, u"пrивет"_qs, u"ghbdtn"_qs, u"recieve"_qs,
                             u"speling"_qs};
    std::printf("Right-click menu with suggestions, per word (goal: under 100 ms):\n");
    for (const QString &word : words) {
        std::vector<double> times;
        for (int round = 0; round < 3; ++round)
            times.push_back(menuMs(*on, word));
        menus.push_back(median(times));
        std::printf("  %s %7.1f ms\n", qPrintable(word.leftJustified(24)), menus.back());
    }

    const double openRatio = median(openOn) / median(openOff);
    std::printf("\nOpen a 20 MB file:      off %7.1f ms   on %7.1f ms   ratio %.3f (goal: at most 1.10)\n",
                median(openOff), median(openOn), openRatio);
    std::printf("  of which checking the screen: %.2f ms a time\n", double(checkOnNs) / rounds / 1e6);
    std::printf("Key click at the end:   off %7.3f ms   on %7.3f ms   added %.3f ms (goal: under 2 ms)\n",
                median(clickOff), median(clickOn), median(clickOn) - median(clickOff));
    std::printf("Slowest scroll-bar jump: off %7.2f ms   on %7.2f ms (goal: under 16 ms)\n", jumps[0], jumps[1]);
    std::printf("Slowest Ctrl+End:        off %7.2f ms   on %7.2f ms (goal: under 16 ms)\n", ctrlEnd[0], ctrlEnd[1]);
    std::printf("Slowest Page Down:       off %7.2f ms   on %7.2f ms (goal: under 16 ms)\n", pageDown[0], pageDown[1]);
    std::printf("Suggestion menu:        median %.1f ms, slowest %.1f ms (goal: under 100 ms)\n", median(menus),
                *std::max_element(menus.begin(), menus.end()));
    std::printf("Memory with the 20 MB text: off %.1f MiB   on %.1f MiB   dictionaries +%.1f MiB\n", offKiB / 1024.0,
                onKiB / 1024.0, (onKiB - offKiB) / 1024.0);
    return 0;
}
