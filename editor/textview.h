#pragma once

// Inside the text area: the view that draws the document (TextDocument)
// and turns input into its operations. Only the rows on screen are laid out, a
// row at a time, so a paragraph of any length costs what is shown; the
// scroll bar counts characters, and the view is held at the text position
// of its top row. Only TextArea uses it; it never takes the focus itself,
// TextArea hands it the keys and focus changes it gets.
//
// Positions here count a break as one character (TextStore); the text
// area's offsets are converted at the edge.

#include "editoperations.h"
#include "inputmethod.h"
#include "mousegestures.h"
#include "rowcache.h"
#include "textdocument.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTextLayout;

class TextView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    TextView(TextDocument &document, QWidget *parent);
    ~TextView() override;

    const TextStore &store() const { return m_doc.store(); }

    // Hands the view an event addressed to the text area.
    bool deliver(QEvent *event);

    int anchor() const { return m_anchor; }
    int caret() const { return m_caret; }
    int selectionStart() const { return std::min(m_anchor, m_caret); }
    int selectionEnd() const { return std::max(m_anchor, m_caret); }
    bool hasSelection() const { return m_anchor != m_caret; }
    void setSelection(int anchor, int caret, bool scrollToCaret = true);

    // Replaces [from, to) with LF-broken text, recorded as `kind`; the
    // caret after the new text.
    void replace(int from, int to, const QString &text, TextDocument::Kind kind);
    // As typed: replaces the selection, or `replaceBefore` characters before
    // the caret (typingRange()).
    void typeText(const QString &text, int replaceBefore);
    std::pair<int, int> typingRange(int replaceBefore) const;
    void replaceAllText(QString text);
    void undo();
    void redo();
    void moveCaret(CaretMove move, bool extend);
    void deleteText(Deletion deletion);
    void copyToClipboard() const;
    void cutToClipboard();
    void pasteFromClipboard();

    void setHint(const QString &hint);
    QString hint() const { return m_hint; }

    // Scrolls the least that shows the row holding a position.
    void ensureVisible(int position);
    // Rows on screen: from the top row's start to the last one's end.
    std::pair<int, int> visibleRange();
    // The character drawn at a viewport point, or -1.
    int characterAt(QPoint viewportPoint);
    // The position a click at a viewport point puts the caret at.
    int positionAt(QPoint viewportPoint);
    // Where a caret at `position` is drawn, in viewport coordinates.
    QRect caretRect(int position);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // The context menu asked for with the mouse, at a viewport point.
    std::function<void(QPoint viewportPoint, QPoint globalPos)> mouseMenuRequested;
    // Ctrl with the wheel: steps larger (negative: smaller).
    std::function<void(int steps)> sizeStepRequested;

signals:
    void caretMoved();
    void selectionChanged();
    void scrolled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend class MouseGestures; // the mouse's half of the view
    friend class InputMethodBridge;
    using Row = RowCache::Row;
    Row rowAt(int position) { return m_rows.rowAt(position); }
    std::optional<Row> nextRow(const Row &row) { return m_rows.nextRow(row); }
    std::optional<Row> previousRow(const Row &row) { return m_rows.previousRow(row); }
    // The rows on screen, the one partly shown at the bottom included.
    const std::vector<Row> &screenRows() { return m_rows.screen(m_top, visibleRows() + 1); }
    // Where a position's row is on screen: its index, -1 above, the number
    // of rows on screen below.
    int screenIndexOf(int position);
    // The row on screen at a viewport y, or the last row shown.
    Row rowAtY(int y, int *rowIndex = nullptr);
    // The row's layout, with the input method's text where the caret is.
    QTextLayout *layoutOf(const Row &row);
    int rowHeight() const { return m_rowHeight; }
    int visibleRows() const;
    QPointF rowOrigin(int rowIndex) const;
    int positionInRow(const Row &row, qreal x);
    // The top of the row holding a position, in viewport coordinates: 0 above
    // the screen, the viewport's height below it.
    int rowTopOf(int position);

    void relayoutAll();
    void updateScrollBar();
    void scrollToRow(int topPosition);
    // The top row nearest `topPosition` at which the rows below fill the screen.
    int topThatFills(int topPosition);
    void scrollRows(int rows);
    void ensureCaretVisible() { ensureVisible(m_caret); }
    void updateCaretRow();
    void restartBlinking();

    // The document changed: what is known of its lines follows.
    void documentChanged(int from, int removed, int added, int removedBreaks, int addedBreaks);
    void showSelection(std::optional<TextDocument::Selection> selection);
    void moveCaret(int position, bool keepAnchor);
    int verticalMove(int rows);
    int moveTarget(CaretMove move, bool extend);
    void deleteTowards(int position);
    void setPrimarySelection() const;

    TextDocument &m_doc;
    const TextStore &m_store;
    RowCache m_rows;
    int m_rowHeight = 16;
    int m_charactersPerRow = 1; // about, for the scroll bar's page
    int m_top = 0; // start of the top row
    int m_anchor = 0;
    int m_caret = 0;
    qreal m_goalX = -1; // where Up and Down aim, kept across rows
    QString m_hint;

    QBasicTimer m_blink;
    bool m_caretShown = false;
    QBasicTimer m_gapMove; // brings the store's gap to the caret while idle
    bool m_settingScrollBar = false;
    MouseGestures m_mouse{*this};
    InputMethodBridge m_inputMethod{*this};
};
