#pragma once

// Small helpers for driving the real main window in tests.

#include "accesskeys.h"
#include "mainwindow.h"
#include "memo.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

inline std::unique_ptr<TForm12> shownWindow()
{
    auto window = std::make_unique<TForm12>();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("main window did not become active");
    return window;
}

inline Memo *memoOf(TForm12 &window)
{
    return window.findChild<Memo *>(QStringLiteral("Memo1"));
}

inline QAbstractButton *keyOf(TForm12 &window, const QString &name)
{
    auto *button = window.findChild<QAbstractButton *>(name);
    if (!button)
        qFatal("no key %s", qPrintable(name));
    return button;
}

inline void clickKey(TForm12 &window, const QString &name)
{
    QTest::mouseClick(keyOf(window, name), Qt::LeftButton);
}

inline QAction *actionOf(TForm12 &window, const QString &name)
{
    auto *action = window.findChild<QAction *>(name);
    if (!action)
        qFatal("no menu item %s", qPrintable(name));
    return action;
}

// Text and selection as one string: "ab[cd]e" has "cd" selected, "ab|cde"
// has the caret after "ab" (line breaks as CR LF).
inline void setMemoState(Memo *memo, const QString &state)
{
    QString text = state;
    const qsizetype caret = text.indexOf(u'|');
    const qsizetype open = text.indexOf(u'[');
    text.remove(u'|').remove(u'[').remove(u']');
    memo->replaceAllText(text);
    auto toDoc = [&](qsizetype pos) { return int(Memo::fromCrLf(text.left(pos)).size()); };
    QTextCursor cursor = memo->textCursor();
    if (open >= 0) {
        const qsizetype close = state.indexOf(u']') - 1;
        cursor.setPosition(toDoc(open));
        cursor.setPosition(toDoc(close), QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(toDoc(caret >= 0 ? caret : text.size()));
    }
    memo->setTextCursor(cursor);
}

inline QString memoState(Memo *memo)
{
    const QTextCursor cursor = memo->textCursor();
    const QString docText = memo->document()->toRawText();
    auto crlf = [&](int pos) { return Memo::toCrLf(docText.left(pos)); };
    if (!cursor.hasSelection())
        return crlf(cursor.position()) + u'|' + Memo::toCrLf(docText.mid(cursor.position()));
    const int from = cursor.selectionStart(), to = cursor.selectionEnd();
    return crlf(from) + u'[' + Memo::toCrLf(docText.mid(from, to - from)) + u']'
        + Memo::toCrLf(docText.mid(to));
}

// Calls `found` every few milliseconds until it returns true.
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
