#pragma once

// Inside the text area: Qt's plain text widget and its document. Only
// TextArea uses it; it never takes the focus itself, TextArea hands it the
// keys and focus changes it gets.
//
// The document keeps paragraphs, so its positions count a line break as
// one character where the text area's offsets count CR LF; every
// conversion happens here.

#include "textrange.h"

#include <QPlainTextEdit>

#include <functional>

class PlainTextView : public QPlainTextEdit
{
public:
    explicit PlainTextView(QWidget *parent);

    // Hands the widget an event addressed to the text area.
    bool deliver(QEvent *event) { return QPlainTextEdit::event(event); }

    int offsetOf(int documentPosition) const;
    int positionOf(int offset) const;
    TextRange rangeOf(int fromPosition, int toPosition) const { return {offsetOf(fromPosition), offsetOf(toPosition)}; }
    // The number of text offsets: every break counts two.
    int textLength() const;

    QString text() const;
    QString textWithLf() const;
    QString text(TextRange range) const;

    void setSelText(const QString &text);
    void replaceSelectionAsOneEdit(const QString &text);
    // Document positions [from, to), possibly empty: an insertion.
    void replaceRangeAsOneEdit(int from, int to, const QString &text);
    void typeText(const QString &text, int replaceBefore);
    void replaceAllText(const QString &text);
    void replaceAllAsOneEdit(const QString &text);
    void clearText();
    void cutToClipboard();
    void undoLastEdit();

    // The document position of the character drawn at a viewport point,
    // or -1 when the point is on no character.
    int characterAtViewportPoint(QPoint viewportPoint) const;

    // The context menu asked for with the mouse, at a viewport point.
    std::function<void(QPoint viewportPoint, QPoint globalPos)> mouseMenuRequested;
    // Ctrl with the wheel: steps larger (negative: smaller), instead of the widget's own zoom.
    std::function<void(int steps)> sizeStepRequested;

    static QString fromCrLf(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void markEditBoundary();
    // Inserts text with LF breaks, keeping characters the document would
    // take for breaks as remembered stand-ins.
    void insertExactly(QTextCursor &cursor, const QString &textWithLf);
    void forgetStandInFormat();
    // Document positions [from, to) with breaks as `lineBreak` and stand-ins
    // as the characters they stand for.
    QString exportRange(int from, int to, QLatin1StringView lineBreak) const;

    bool m_lastUndoWasUndo = false;
    bool m_mayHoldStandIns = false;
    int m_wheelAngle = 0; // Ctrl+wheel turned, not yet a whole step
};
