/*
 * Turns mouse, wheel and drag events into caret moves, selections, edits and scrolling in the
 * view. A left press starts one of two gestures: m_selecting, where moves extend the selection, or
 * m_mayDrag, where the press fell on selected text and it is not yet known whether a click or a
 * drag follows. Move and release settle which it was. Dragged text comes back through drop when it
 * lands in the same view, and drop and move agree through the drop action on who removes the
 * original.
 */
#include "mousegestures.h"

#include "linebreaks.h"
#include "textview.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>

MouseGestures::MouseGestures(TextView &view)
    : m_view(view)
{
}

void MouseGestures::timerEvent(QTimerEvent *event)
{
    // Other timers of this object go to QObject; only the auto-scroll one is handled here.
    if (event->timerId() != m_autoScroll.timerId())
        return QObject::timerEvent(event);
    // Selecting past the top or bottom: a row at a time.
    m_view.scrollRows(m_autoScrollRows);
    // A pointer held still outside the view sends no move events, so its place is asked for at
    // each tick.
    const QPoint pointer = m_view.viewport()->mapFromGlobal(QCursor::pos());
    m_view.moveCaret(m_view.positionAt(pointer), true);
}

void MouseGestures::press(QMouseEvent *event)
{
    if (QWidget *area = m_view.parentWidget(); area && !area->hasFocus())
        area->setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::MiddleButton) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection() && !clipboard->text(QClipboard::Selection).isEmpty()) {
            const int at = m_view.positionAt(point);
            // The paste goes in where the pointer is, not over the selection, so the selection is
            // collapsed there first.
            m_view.setSelection(at, at);
            m_view.replace(at, at, linebreaks::toLf(clipboard->text(QClipboard::Selection)), TextDocument::Kind::OwnEdit);
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_view.m_doc.history().close();
    const int at = m_view.positionAt(point);
    m_view.m_goalX = -1;
    // A third click soon after a double click takes the paragraph.
    if (m_lastDoubleClick && event->timestamp() - *m_lastDoubleClick < ulong(QApplication::doubleClickInterval())
        && !(event->modifiers() & Qt::ShiftModifier)) {
        // Forgotten at once, so that a fourth quick click counts as a plain one.
        m_lastDoubleClick.reset();
        const int paragraph = m_view.m_store.paragraphAt(at);
        m_view.setSelection(m_view.m_store.paragraphStart(paragraph), m_view.m_store.paragraphEnd(paragraph));
        m_view.setPrimarySelection();
        return;
    }
    if (!(event->modifiers() & Qt::ShiftModifier) && m_view.hasSelection() && at >= m_view.selectionStart() && at < m_view.selectionEnd()) {
        // The selection must outlive the press or there would be nothing to drag; release places
        // the caret if no drag comes of it.
        m_mayDrag = true;
        m_pressPoint = point;
        return;
    }
    m_selecting = true;
    // With Shift the anchor stays and the selection reaches to the click.
    m_view.moveCaret(at, event->modifiers() & Qt::ShiftModifier);
}

void MouseGestures::move(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (m_mayDrag && (event->buttons() & Qt::LeftButton)) {
        // Small jitters of the hand during a click don't start a drag.
        if ((point - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            return;
        // Cleared before exec, which returns only when the drag is over, so a later release is not
        // taken for a click on the selection.
        m_mayDrag = false;
        auto *data = new QMimeData;
        data->setText(m_view.m_doc.textWithCrLf(m_view.selectionStart(), m_view.selectionEnd()));
        auto *drag = new QDrag(&m_view);
        drag->setMimeData(data);
        const int from = m_view.selectionStart(), to = m_view.selectionEnd();
        // Moved into another program: the text leaves this one. A move within
        // this text was made by the drop itself.
        if (drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction) == Qt::MoveAction)
            m_view.replace(from, to, QString(), TextDocument::Kind::OwnEdit);
        return;
    }
    if (!m_selecting || !(event->buttons() & Qt::LeftButton))
        return;
    // Past the top or bottom, the text scrolls on by itself.
    if (point.y() < 0 || point.y() >= m_view.viewport()->height()) {
        m_autoScrollRows = point.y() < 0 ? -1 : 1;
        // A running timer is left alone: restarting it at each move would put off its tick for as
        // long as the pointer keeps moving.
        if (!m_autoScroll.isActive())
            m_autoScroll.start(50, this);
    } else {
        m_autoScroll.stop();
    }
    m_view.moveCaret(m_view.positionAt(point), true);
}

void MouseGestures::release(QMouseEvent *event)
{
    m_autoScroll.stop();
    // The press on the selection turned out to be a click: the caret goes there now and the
    // selection is dropped.
    if (m_mayDrag && event->button() == Qt::LeftButton) {
        m_mayDrag = false;
        m_view.moveCaret(m_view.positionAt(event->position().toPoint()), false);
    }
    // The primary selection is set once, at the end of the gesture, rather than at each move.
    if (m_selecting)
        m_view.setPrimarySelection();
    m_selecting = false;
}

void MouseGestures::doubleClick(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const auto [from, to] = m_view.m_doc.wordAt(m_view.positionAt(event->position().toPoint()));
    m_view.setSelection(from, to);
    // Kept for press, which takes a click within the double click interval after this as the
    // third.
    m_lastDoubleClick = event->timestamp();
    m_view.setPrimarySelection();
}

void MouseGestures::wheel(QWheelEvent *event)
{
    event->accept();
    if (event->modifiers() & Qt::ControlModifier) {
        // A notch is 120; touchpads send less at a time.
        m_wheelAngle += event->angleDelta().y();
        const int steps = m_wheelAngle / 120;
        // The rest waits for the next event. Three events of 50 make 150: one step, and 30 stays.
        // Division rounds towards zero, so -150 gives -1 and leaves -30.
        m_wheelAngle %= 120;
        if (steps != 0 && m_view.sizeStepRequested)
            m_view.sizeStepRequested(steps);
        return;
    }
    m_scrollAngle += event->angleDelta().y();
    const int notches = m_scrollAngle / 120;
    m_scrollAngle %= 120;
    // Turning the wheel away from the user gives a positive angle and must go up the text, hence
    // the minus.
    if (notches != 0)
        m_view.scrollRows(-notches * QApplication::wheelScrollLines());
}

void MouseGestures::dragEnter(QDragEnterEvent *event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void MouseGestures::dragMove(QDragMoveEvent *event)
{
    if (!event->mimeData()->hasText())
        return;
    // The drop place follows the pointer, with a repaint each time; -1 means there is none.
    m_dropPosition = m_view.positionAt(event->position().toPoint());
    m_view.viewport()->update();
    event->acceptProposedAction();
}

void MouseGestures::dragLeave()
{
    m_dropPosition = -1;
    m_view.viewport()->update();
}

void MouseGestures::drop(QDropEvent *event)
{
    m_dropPosition = -1;
    const QString text = linebreaks::toLf(event->mimeData()->text());
    const int at = m_view.positionAt(event->position().toPoint());
    if (text.isEmpty())
        return;
    const bool moveOwn = event->source() == &m_view && event->dropAction() == Qt::MoveAction && m_view.hasSelection();
    // Dropping the selection on itself, either end included, would change nothing, so the drop is
    // refused.
    if (moveOwn && at >= m_view.selectionStart() && at <= m_view.selectionEnd()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (!moveOwn) {
        m_view.replace(at, at, text, TextDocument::Kind::OwnEdit);
        return;
    }
    // A move within the text is one edit over the stretch from one place to the other.
    const int from = std::min(at, m_view.selectionStart());
    const int to = std::max(at, m_view.selectionEnd());
    const QString between = at < m_view.selectionStart() ? m_view.m_store.text(at, m_view.selectionStart())
                                                  : m_view.m_store.text(m_view.selectionEnd(), at);
    // The moved text and the stretch it passes over change places. In "abcdef" with "ef" selected,
    // a drop at 1 replaces 1 to 6 with "ef" + "bcd", giving "aefbcd"; with "ab" selected, a drop
    // at 5 replaces 0 to 5 with "cde" + "ab", giving "cdeabf".
    const QString result = at < m_view.selectionStart() ? text + between : between + text;
    m_view.replace(from, to, result, TextDocument::Kind::OwnEdit);
    const int caret = at < m_view.selectionStart() ? from + int(text.size()) : to;
    // The moved text stays selected at its new place: 1 to 3 in the first example, 3 to 5 in the
    // second.
    m_view.setSelection(caret - int(text.size()), caret);
    event->setDropAction(Qt::CopyAction); // the source must not remove the text again
}
