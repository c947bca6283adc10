// The text area beside a bare QPlainTextEdit, each in a fresh process, on
// texts of every shape: paragraphs of 1, 4 and 20 MB, 20 MB of short lines,
// a 50 MB word with no place to break, a letter with a million combining
// marks (one grapheme cluster). For each: open to the first paint,
// the memory the text takes, a key and its repaint at the end and in the
// middle, scroll-bar jumps, Ctrl+End and Page Down, and the CPU used while
// idle. The floor runs only where it finishes in reasonable time, unless
// --all is given.
//
//     bench_textarea [--all] [--rounds N]

#include "measure.h"
#include "textarea.h"
#include "text/stressmark.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTimer>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Shape {
    const char *name;
    int characters;
    bool lines;      // 80-character lines, else one paragraph
    bool noSpaces;   // one word: breaks only where the width ends
    bool floorByDefault;
    bool oneCluster = false; // a letter and combining marks: one grapheme, one row
};

const Shape shapes[] = {
    {"1 MB paragraph", 1000000, false, false, true},
    {"4 MB paragraph", 4000000, false, false, true},
    {"20 MB paragraph", 20000000, false, false, false},
    {"20 MB of 80-character lines", 20000000, true, false, true},
    {"50 MB word, no break", 50000000, false, true, false},
    {"1 M combining marks, one cluster", 1000000, false, true, false, true},
};

QString makeText(const Shape &shape)
{
    const QString words[] = {u"Привет"_qs, u"мир"_qs, u"hello"_qs, u"съешь"_qs, u"же"_qs, u"ещё"_qs,
                             u"этих"_qs, u"мягких"_qs, u"французских"_qs, u"булок,"_qs, u"да"_qs, u"выпей"_qs,
                             u"чаю."_qs, u"The"_qs, u"quick"_qs, u"fox"_qs};
    QString text;
    text.reserve(shape.characters + 100);
    QRandomGenerator random(1);
    if (shape.oneCluster) {
        text += u'a';
        text += QString(shape.characters - 1, QChar(text::stressMark));
        return text;
    }
    if (shape.noSpaces) {
        while (text.size() < shape.characters)
            text += words[random.bounded(16)];
        text.truncate(shape.characters);
        return text;
    }
    qsizetype lineStart = 0;
    while (text.size() < shape.characters) {
        text += words[random.bounded(16)];
        if (shape.lines && text.size() - lineStart >= 75) {
            text += u'\n';
            lineStart = text.size();
        } else {
            text += u' ';
        }
    }
    return text;
}

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 + usage.ru_stime.tv_sec * 1e3
        + usage.ru_stime.tv_usec / 1e3;
}

double msSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// One widget under test: ours or the floor, behind the same few calls.
struct Subject {
    QWidget *widget = nullptr;
    QWidget *keyTarget = nullptr;
    QScrollBar *scrollBar = nullptr;
    std::function<void(QString)> open;
    std::function<void(int)> placeCaret;
    std::function<int()> length;
};

Subject makeOurs()
{
    auto *area = new TextArea;
    Subject subject;
    subject.widget = area;
    subject.keyTarget = area;
    subject.scrollBar = area->findChild<QAbstractScrollArea *>()->verticalScrollBar();
    subject.open = [area](QString text) { area->replaceAllText(std::move(text)); };
    subject.placeCaret = [area](int position) { area->setSelStart(position); };
    subject.length = [area] { return area->length(); };
    return subject;
}

Subject makeFloor()
{
    auto *edit = new QPlainTextEdit;
    Subject subject;
    subject.widget = edit;
    subject.keyTarget = edit;
    subject.scrollBar = edit->verticalScrollBar();
    subject.open = [edit](QString text) { edit->setPlainText(text); };
    subject.placeCaret = [edit](int position) {
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(position);
        edit->setTextCursor(cursor);
    };
    subject.length = [edit] { return edit->document()->characterCount() - 1; };
    return subject;
}

void sendKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

void settle()
{
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Spread {
    double median = 0;
    double worst = 0;
};

Spread timed(int rounds, const std::function<void()> &step)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        step();
        // What the step asked to be drawn again, drawn now.
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        times.push_back(msSince(clock));
    }
    Spread spread{median(times), 0};
    for (double t : times)
        spread.worst = std::max(spread.worst, t);
    return spread;
}

int runChild(const QString &which, int shapeIndex, int rounds)
{
    const Shape &shape = shapes[shapeIndex];
    Subject subject = which == QLatin1String("ours") ? makeOurs() : makeFloor();
    subject.widget->resize(724, 300);
    subject.widget->show();
    subject.widget->activateWindow();
    subject.keyTarget->setFocus();
    QApplication::processEvents();
    malloc_trim(0);
    const long rssBefore = residentKiB(); // the empty program
    QString text = makeText(shape);
    const int paragraphs = int(text.count(u'\n')) + 1;
    const qsizetype characters = text.size();

    QElapsedTimer clock;
    clock.start();
    subject.open(std::move(text));
    subject.widget->repaint();
    const double openMs = msSince(clock);
    text = QString(); // only the widget's copy counts
    QApplication::processEvents();
    malloc_trim(0);
    const long rssAfter = residentKiB();

    const auto key = [&] { sendKey(subject.keyTarget, Qt::Key_A, Qt::NoModifier, QStringLiteral("ф")); };
    subject.placeCaret(subject.length());
    const Spread atEnd = timed(rounds, key);
    subject.placeCaret(subject.length() / 2);
    settle(); // a person clicks, then types
    const Spread inMiddle = timed(rounds, key);

    QRandomGenerator random(5);
    const Spread jumps = timed(
        rounds, [&] { subject.scrollBar->setValue(random.bounded(subject.scrollBar->maximum() + 1)); });
    const Spread ctrlEnd = timed(
        std::max(3, rounds / 5),
        [&] {
            subject.placeCaret(0);
            sendKey(subject.keyTarget, Qt::Key_End, Qt::ControlModifier, QString());
        });
    subject.placeCaret(0);
    const Spread pageDown = timed(
        rounds, [&] { sendKey(subject.keyTarget, Qt::Key_PageDown, Qt::NoModifier, QString()); });

    // Idle with the text open and the caret blinking.
    const double cpuBefore = cpuMs();
    QElapsedTimer idle;
    idle.start();
    QTimer::singleShot(3000, qApp, &QApplication::quit);
    QApplication::exec();
    const double idleShare = (cpuMs() - cpuBefore) / msSince(idle) * 100;

    const double bytes = double(rssAfter - rssBefore) * 1024;
    std::printf("%s|%.1f|%.1f|%.2f|%.2f/%.2f|%.2f/%.2f|%.2f/%.2f|%.2f/%.2f|%.2f/%.2f|%.1f\n", which.toUtf8().constData(),
                openMs, bytes / 1048576.0, (bytes - 30.0 * paragraphs) / double(characters), atEnd.median,
                atEnd.worst, inMiddle.median, inMiddle.worst, jumps.median, jumps.worst, ctrlEnd.median,
                ctrlEnd.worst, pageDown.median, pageDown.worst, idleShare);
    std::fflush(stdout);
    delete subject.widget;
    return 0;
}

QString runInChild(const QString &program, const QString &which, int shape, int rounds)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {QStringLiteral("--child"), which, QString::number(shape), QString::number(rounds)});
    child.waitForFinished(-1);
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    return QString::fromUtf8(lines.isEmpty() ? QByteArray() : lines.last());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    int rounds = 30;
    if (const qsizetype at = args.indexOf(QStringLiteral("--rounds")); at > 0 && at + 1 < args.size())
        rounds = args.at(at + 1).toInt();
    if (args.size() >= 5 && args.at(1) == QLatin1String("--child"))
        return runChild(args.at(2), args.at(3).toInt(), args.at(4).toInt());

    const bool all = args.contains(QStringLiteral("--all"));
    std::printf("Each row: open to first paint ms | memory MiB | bytes per character beyond 30 per paragraph |\n"
                "key+repaint at end median/worst ms | in the middle | scroll-bar jump | Ctrl+End | Page Down | idle CPU %%\n");
    for (int i = 0; i < int(std::size(shapes)); ++i) {
        std::printf("\n%s\n", shapes[i].name);
        std::printf("  ours   %s\n", qPrintable(runInChild(app.applicationFilePath(), QStringLiteral("ours"), i, rounds)));
        if (shapes[i].floorByDefault || all)
            std::printf("  floor  %s\n",
                        qPrintable(runInChild(app.applicationFilePath(), QStringLiteral("floor"), i,
                                              shapes[i].characters > 2000000 && !shapes[i].lines ? 3 : rounds)));
        else
            std::printf("  floor  (skipped: minutes per key; --all runs it)\n");
        std::fflush(stdout);
    }
    return 0;
}
