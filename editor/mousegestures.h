#pragma once

// The mouse and dragged text in the view: a click places the caret (with
// Shift it extends the selection), a drag selects and scrolls on past the
// edges, a double click takes a word and a third click the paragraph, the
// middle button pastes the X11 selection, a selection dragged away goes as
// a drag (moved out, it leaves), text dropped in goes where it falls (a
// move within the text is one edit), and the wheel scrolls or, with Ctrl,
// asks for another text size.

#include <QBasicTimer>
#include <QObject>
#include <QPoint>

#include <optional>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMouseEvent;
class QWheelEvent;
class TextView;

class MouseGestures : public QObject
{
public:
    explicit MouseGestures(TextView &view);

    void press(QMouseEvent *event);
    void move(QMouseEvent *event);
    void release(QMouseEvent *event);
    void doubleClick(QMouseEvent *event);
    void wheel(QWheelEvent *event);
    void dragEnter(QDragEnterEvent *event);
    void dragMove(QDragMoveEvent *event);
    void dragLeave();
    void drop(QDropEvent *event);

    // Where dragged text would go, or -1.
    int dropPosition() const { return m_dropPosition; }
    // The text changed: no drop place is shown.
    void forgetDropPosition() { m_dropPosition = -1; }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    TextView &m_view;
    QBasicTimer m_autoScroll;
    int m_autoScrollRows = 0;
    bool m_selecting = false;
    bool m_mayDrag = false;
    QPoint m_pressPoint;
    std::optional<ulong> m_lastDoubleClick; // when, for a third click
    int m_dropPosition = -1;
    int m_wheelAngle = 0;
    int m_scrollAngle = 0;
};
