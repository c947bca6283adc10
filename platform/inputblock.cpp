/*
 * Holds back user input during a nested event loop by filtering the application's events before
 * their receivers see them. The filter is in place only while the loop runs; timers, painting and
 * network events still pass, so the awaited work can finish.
 */
#include "inputblock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QShortcutEvent>

namespace {

bool isExit(const QKeySequence &keys)
{
    return keys == QKeySequence(Qt::AltModifier | Qt::Key_F4);
}

} // namespace

InputBlock::InputBlock(std::function<void()> cancel)
    : m_cancel(std::move(cancel))
{
    QCoreApplication::instance()->installEventFilter(this);
}

InputBlock::~InputBlock()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

// True swallows the event, false delivers it. `cancel` must be callable and bear repeated calls,
// as each new press of Escape runs it.
bool InputBlock::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat()) {
            m_cancel();
            return true;
        }
        // Alt+F4 passes here without cancelling; its Shortcut event does that. A repeated Escape
        // is swallowed.
        return !isExit(QKeySequence(key->keyCombination()));
    }
    case QEvent::Shortcut:
        if (isExit(static_cast<QShortcutEvent *>(event)->key())) {
            m_cancel();
            return false;
        }
        return true;
    case QEvent::Close:
        m_cancel();
        return false;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

void waitBlockingInput(QEventLoop &loop, const std::function<void()> &cancel)
{
    InputBlock block(cancel);
    loop.exec();
}
