#pragma once

// Small helpers for driving the real main window in tests.

#include "accesskeys.h"
#include "casestate.h"
#include "clock.h"
#include "commands.h"
#include "errorreport.h"
#include "httpsget.h"
#include "keyboardarea.h"
#include "transliteration.h"
#include "settings.h"
#include "mainwindow.h"
#include "physicallayout.h"
#include "textarea.h"
#include "urlopener.h"

#include <QAbstractButton>
#include <QAction>
#include <QPushButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// A shown, active main window; it remembers choices in `statePath`, by
// default nowhere, so tests do not pass modes to each other.
inline std::unique_ptr<MainWindow> shownWindow(const QString &statePath = QString())
{
    auto window = std::make_unique<MainWindow>(nullptr, statePath);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("main window did not become active");
    return window;
}

// A key as the platform delivers it: X11 key code, the text the system's
// (US) layout gives, and the modifiers.
inline void press(QWidget *target, int keycode, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           bool release = true)
{
    const int key = text.isEmpty() ? 0 : QKeySequence(text.toUpper())[0].key();
    QKeyEvent down(QEvent::KeyPress, key, modifiers, quint32(keycode), 0, 0, text);
    QApplication::sendEvent(target, &down);
    if (release) {
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, quint32(keycode), 0, 0, text);
        QApplication::sendEvent(target, &up);
    }
}

// Types Latin text key by key, finding each key code from the US layout.
inline void typeLatin(QWidget *target, const QString &latin)
{
    for (QChar c : latin) {
        const keyboard::PositionRow *row = keyboard::rowForUsCharacter(c.unicode());
        const bool shift = row && row->us.shifted == c.unicode();
        press(target, row ? row->x11Keycode : 65, QString(c), shift ? Qt::ShiftModifier : Qt::NoModifier);
    }
}

inline TextArea *textAreaOf(MainWindow &window)
{
    return window.findChild<TextArea *>(QStringLiteral("Memo1"));
}

inline QAbstractButton *keyOf(MainWindow &window, const QString &name)
{
    auto *button = window.findChild<QAbstractButton *>(name);
    if (!button)
        qFatal("no key %s", qPrintable(name));
    return button;
}

// The object names of the buttons the key table declares (its panels are
// labels), sorted.
inline QStringList keyButtonNames()
{
    QStringList names;
    for (const keyboard::Key &key : keyboard::keyTable()) {
        if (key.kind != keyboard::KeyKind::Panel)
            names << key.objectName();
    }
    names.sort();
    return names;
}

// The buttons' object names, sorted.
inline QStringList objectNamesOf(const QList<QPushButton *> &buttons)
{
    QStringList names;
    for (const QPushButton *button : buttons)
        names << button->objectName();
    names.sort();
    return names;
}

inline void clickKey(MainWindow &window, const QString &name)
{
    QTest::mouseClick(keyOf(window, name), Qt::LeftButton);
}

// The clock hovering and scanning go by, which a test holds and advances.
inline handsfree::Clock *clockOf(MainWindow &window)
{
    auto *clock = window.findChild<handsfree::Clock *>(QStringLiteral("HandsFreeClock"));
    if (!clock)
        qFatal("no clock for hovering and scanning");
    return clock;
}

// The words the suggestion strip offers now, in its order.
inline QStringList shownCandidates(MainWindow &window)
{
    QStringList words;
    for (int i = 1; i <= 5; ++i) {
        auto *button = window.findChild<QPushButton *>(QString("Suggestion%1").arg(i));
        if (button && button->isEnabled())
            words << button->text();
    }
    return words;
}

inline QAction *actionOf(MainWindow &window, const QString &name)
{
    auto *action = window.findChild<QAction *>(name);
    if (!action)
        qFatal("no menu item %s", qPrintable(name));
    return action;
}

// Text and selection as one string: "ab[cd]e" has "cd" selected, "ab|cde"
// has the caret after "ab" (line breaks as CR LF).
inline void setTextState(TextArea *textArea, const QString &state)
{
    QString text = state;
    const qsizetype caret = text.indexOf(u'|');
    const qsizetype open = text.indexOf(u'[');
    text.remove(u'|').remove(u'[').remove(u']');
    textArea->replaceAllText(text);
    if (open >= 0)
        textArea->select(int(open), int(state.indexOf(u']') - 1));
    else
        textArea->setSelStart(int(caret >= 0 ? caret : text.size()));
}

inline QString textState(TextArea *textArea)
{
    const QString text = textArea->text();
    const TextRange selected = textArea->selection();
    if (selected.isEmpty())
        return text.left(selected.start) + u'|' + text.mid(selected.start);
    return text.left(selected.start) + u'[' + text.mid(selected.start, selected.length()) + u']'
        + text.mid(selected.end);
}

// The context menu asked for with the mouse at a point of the text area,
// as the platform delivers it: to the widget under the point.
inline void requestContextMenu(TextArea *textArea, QPoint at)
{
    QWidget *target = textArea->childAt(at);
    if (!target)
        target = textArea;
    const QPoint local = target->mapFrom(textArea, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, local, textArea->mapToGlobal(at));
    QApplication::sendEvent(target, &request);
}

// A right click as the platform delivers it: the press, then the menu request.
inline void rightClick(TextArea *textArea, QPoint at)
{
    QWidget *target = textArea->childAt(at);
    if (!target)
        target = textArea;
    const QPoint local = target->mapFrom(textArea, at);
    QTest::mousePress(target, Qt::RightButton, {}, local);
    requestContextMenu(textArea, at);
    QTest::mouseRelease(target, Qt::RightButton, {}, local);
}

// Collects what the error report would show, for as long as it lives.
class ReportCollector
{
public:
    ReportCollector()
    {
        ErrorReport::setPresenter([this](const QString &text, const QString &remedy) {
            messages << text;
            remedies << remedy;
            return takeRemedy;
        });
    }
    ~ReportCollector() { ErrorReport::setPresenter({}); }
    ReportCollector(const ReportCollector &) = delete;
    ReportCollector &operator=(const ReportCollector &) = delete;

    QStringList messages;
    QStringList remedies; // the label offered with each message, or empty
    bool takeRemedy = false;
};

// Collects the addresses the program hands to the browser, for as long as it lives.
class OpenedUrlCollector
{
public:
    OpenedUrlCollector()
    {
        UrlOpener::setOpener([this](const QUrl &url) { addresses << QString::fromLatin1(url.toEncoded()); });
    }
    ~OpenedUrlCollector() { UrlOpener::setOpener({}); }
    OpenedUrlCollector(const OpenedUrlCollector &) = delete;
    OpenedUrlCollector &operator=(const OpenedUrlCollector &) = delete;

    QStringList addresses;
};

// Calls `found` every few milliseconds until it returns true. Callbacks
// record what they see and close what they found; the test asserts
// afterwards, so a failure cannot leave a dialog waiting.
inline void pollUntil(std::function<bool()> found)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, found] {
        timer->stop(); // `found` may run a nested event loop
        if (found())
            timer->deleteLater();
        else
            timer->start();
    });
    timer->start();
}

// The message boxes on screen now.
inline QList<QMessageBox *> visibleMessageBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

// Runs `answer` on the next visible message box once it shows.
inline void whenMessageBoxShows(std::function<void(QMessageBox *)> answer)
{
    pollUntil([answer] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (box && box->isVisible()) {
                answer(box);
                return true;
            }
        }
        return false;
    });
}

// Runs `act` on the next application-modal widget of type T once it shows.
template <typename T>
void whenModalShows(std::function<void(T *)> act)
{
    pollUntil([act] {
        auto *widget = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!widget || !widget->isVisible())
            return false;
        act(widget);
        return true;
    });
}
