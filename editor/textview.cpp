#include "textview.h"

#include "keyactions.h"
#include "rowpainter.h"

#include "linebreaks.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Space between the border and the text, as Qt's text widgets leave.
constexpr int margin = 4;

} // namespace

TextView::TextView(TextDocument &document, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_doc(document)
    , m_store(document.store())
    , m_rows(document.store())
{
    connect(&m_doc, &TextDocument::changed, this, &TextView::documentChanged);
    connect(&m_doc, &TextDocument::marksChanged, viewport(), qOverload<>(&QWidget::update));
    setFocusPolicy(Qt::NoFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAcceptDrops(true);
    viewport()->setAutoFillBackground(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);

    // The selection stays while the focus is elsewhere but is not drawn.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Base));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::Text));
    setPalette(pal);

    relayoutAll();

    QScrollBar *bar = verticalScrollBar();
    // The bar counts characters; steps move whole rows.
    connect(bar, &QScrollBar::actionTriggered, this, [this, bar](int action) {
        int rows = 0;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: rows = 1; break;
        case QAbstractSlider::SliderSingleStepSub: rows = -1; break;
        case QAbstractSlider::SliderPageStepAdd: rows = std::max(1, visibleRows() - 1); break;
        case QAbstractSlider::SliderPageStepSub: rows = -std::max(1, visibleRows() - 1); break;
        default: return;
        }
        scrollRows(rows);
        m_settingScrollBar = true;
        bar->setSliderPosition(m_top);
        m_settingScrollBar = false;
    });
    connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        if (m_settingScrollBar)
            return;
        scrollToRow(value);
    });
}

TextView::~TextView() = default;

// ---- rows ----

int TextView::visibleRows() const
{
    return std::max(1, (viewport()->height() - margin) / m_rowHeight);
}

QPointF TextView::rowOrigin(int rowIndex) const
{
    return QPointF(margin, margin + rowIndex * m_rowHeight);
}

TextView::Row TextView::rowAtY(int y, int *rowIndex)
{
    const int wanted = std::max(0, (y - margin) / m_rowHeight);
    const std::vector<Row> &rows = screenRows();
    int index = std::min(wanted, int(rows.size()) - 1);
    Row row = rows[std::size_t(index)];
    // Below the screen (a drag past its bottom): on down the text.
    for (; index < wanted; ++index) {
        const std::optional<Row> next = nextRow(row);
        if (!next)
            break;
        row = *next;
    }
    if (rowIndex)
        *rowIndex = index;
    return row;
}

QTextLayout *TextView::layoutOf(const Row &row)
{
    if (!m_inputMethod.preedit().isEmpty() && row.holds(m_caret))
        return m_rows.layoutWithPreedit(row, m_caret - row.start, m_inputMethod.preedit());
    return m_rows.layoutOf(row);
}

int TextView::screenIndexOf(int position)
{
    const std::vector<Row> &rows = screenRows();
    if (position < rows.front().start)
        return -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].holds(position))
            return int(i);
    }
    return int(rows.size());
}

int TextView::positionInRow(const Row &row, qreal x)
{
    QTextLayout *layout = layoutOf(row);
    int position = row.start + layout->lineAt(0).xToCursor(x - margin);
    position = std::clamp(position, row.start, row.end);
    // The end of a wrapped row is drawn at the start of the next one.
    if (position == row.end && !row.lastOfParagraph)
        position = std::max(row.start, m_doc.previousCharacter(row.end));
    return position;
}

int TextView::rowTopOf(int position)
{
    const int index = screenIndexOf(position);
    if (index < 0)
        return 0;
    if (index >= int(screenRows().size()))
        return viewport()->height(); // below the screen
    return int(rowOrigin(index).y());
}

void TextView::relayoutAll()
{
    LineBreaker &breaker = m_rows.breaker();
    breaker.setFont(font());
    const QFontMetricsF metrics(font());
    m_rowHeight = std::max(1, int(std::ceil(metrics.height())));
    breaker.setWidth(std::max(1, viewport()->width() - 2 * margin));
    // A window of a few lines: what an edit lays out again.
    m_charactersPerRow = std::max(1, int(breaker.width() / std::max(1.0, metrics.averageCharWidth())));
    breaker.setWindowSize(std::clamp(4 * m_charactersPerRow, 256, 4096));
    m_rows.reset();
    m_top = rowAt(m_top).start;
    updateScrollBar();
    viewport()->update();
}

void TextView::updateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    m_settingScrollBar = true;
    bar->setRange(0, m_store.size());
    bar->setPageStep(visibleRows() * m_charactersPerRow);
    bar->setSingleStep(1);
    bar->setValue(m_top);
    m_settingScrollBar = false;
}

int TextView::topThatFills(int topPosition)
{
    Row row = rowAt(topPosition);
    // The last rows fill the screen rather than leave it empty below them.
    int below = 1;
    for (std::optional<Row> next = nextRow(row); next && below < visibleRows(); next = nextRow(*next))
        ++below;
    for (; below < visibleRows(); ++below) {
        const std::optional<Row> previous = previousRow(row);
        if (!previous)
            break;
        row = *previous;
    }
    return row.start;
}

void TextView::scrollToRow(int topPosition)
{
    const int top = topThatFills(topPosition);
    if (top == m_top)
        return;
    m_top = top;
    updateScrollBar();
    viewport()->update();
    emit scrolled();
}

void TextView::scrollRows(int rows)
{
    Row row = rowAt(m_top);
    for (; rows > 0; --rows) {
        const std::optional<Row> next = nextRow(row);
        if (!next)
            break;
        row = *next;
    }
    for (; rows < 0; ++rows) {
        const std::optional<Row> previous = previousRow(row);
        if (!previous)
            break;
        row = *previous;
    }
    scrollToRow(row.start);
}

void TextView::ensureVisible(int position)
{
    const Row caret = rowAt(position);
    const std::vector<Row> &rows = screenRows();
    if (caret.start < rows.front().start) {
        scrollToRow(caret.start);
        return;
    }
    // Shown whole: one of the rows that fit.
    const std::size_t whole = std::min(rows.size(), std::size_t(visibleRows()));
    for (std::size_t i = 0; i < whole; ++i) {
        if (rows[i].start == caret.start)
            return;
    }
    if (rows.size() < std::size_t(visibleRows()))
        return; // the text ends on screen
    // Below the screen: the caret's row becomes the last one shown.
    Row first = caret;
    for (int i = 1; i < visibleRows(); ++i) {
        const std::optional<Row> previous = previousRow(first);
        if (!previous)
            break;
        first = *previous;
    }
    scrollToRow(first.start);
}

// ---- drawing ----

void TextView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QPalette pal = palette();
    painter.fillRect(event->rect(), pal.brush(QPalette::Base));
    if (m_store.isEmpty() && m_inputMethod.preedit().isEmpty() && !m_hint.isEmpty()) {
        QColor grey = pal.color(QPalette::Text);
        grey.setAlpha(128);
        painter.setPen(grey);
        painter.setFont(font());
        const QRect area = viewport()->rect().adjusted(margin, margin, -margin, -margin);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_hint);
    }
    const bool focused = hasFocus() || (parentWidget() && parentWidget()->hasFocus());
    const QFontMetricsF metrics(font());
    RowDecorations decorations;
    if (focused) {
        decorations.selectionFrom = selectionStart();
        decorations.selectionTo = selectionEnd();
    }
    decorations.marks = &m_doc;
    decorations.drop = m_mouse.dropPosition();
    const std::vector<Row> &rows = screenRows();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const Row &row = rows[index];
        const QPointF origin = rowOrigin(int(index));
        if (origin.y() >= viewport()->height())
            break;
        if (!QRectF(0, origin.y(), viewport()->width(), m_rowHeight).intersects(event->rect()))
            continue;
        decorations.caret = -1;
        if (row.holds(m_caret) && focused && m_caretShown)
            decorations.caret = m_caret - row.start + (m_inputMethod.preedit().isEmpty() ? 0 : m_inputMethod.preeditCursor());
        paintRow(painter, *layoutOf(row), row, origin, decorations, pal, metrics);
    }
}

void TextView::updateCaretRow()
{
    const QRect rect = caretRect(m_caret);
    viewport()->update(QRect(0, rect.top(), viewport()->width(), rect.height()));
}

void TextView::restartBlinking()
{
    m_caretShown = true;
    const int flash = QApplication::cursorFlashTime();
    if (flash > 0)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
    updateCaretRow();
}

void TextView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blink.timerId()) {
        m_caretShown = !m_caretShown;
        updateCaretRow();
    } else if (event->timerId() == m_gapMove.timerId()) {
        // A slice at a time, so the window answers meanwhile.
        if (!m_doc.moveGapToward(m_caret))
            m_gapMove.stop();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

void TextView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (int(m_rows.breaker().width()) != std::max(1, viewport()->width() - 2 * margin))
        relayoutAll();
    else
        updateScrollBar();
    emit scrolled();
}

void TextView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        relayoutAll();
        emit scrolled();
    }
}

// ---- places ----

std::pair<int, int> TextView::visibleRange()
{
    const std::vector<Row> &rows = screenRows();
    return {rows.front().start, rows.back().end};
}

int TextView::positionAt(QPoint point)
{
    if (point.y() < margin) {
        const Row top = rowAt(m_top);
        const std::optional<Row> previous = previousRow(top);
        return positionInRow(previous ? *previous : top, point.x());
    }
    int index = 0;
    const Row row = rowAtY(point.y(), &index);
    if (point.y() >= rowOrigin(index + 1).y() && !nextRow(row))
        return m_store.size();
    return positionInRow(row, point.x());
}

int TextView::characterAt(QPoint point)
{
    if (point.y() < margin)
        return -1;
    int index = 0;
    const Row row = rowAtY(point.y(), &index);
    if (point.y() >= rowOrigin(index + 1).y())
        return -1;
    QTextLayout *layout = layoutOf(row);
    const QTextLine line = layout->lineAt(0);
    const qreal x = point.x() - margin;
    const int near = line.xToCursor(x);
    for (int relative : {near - 1, near}) {
        if (relative < 0 || relative >= row.end - row.start)
            continue;
        const qreal left = line.cursorToX(relative), right = line.cursorToX(relative + 1);
        if (x >= std::min(left, right) && x < std::max(left, right))
            return row.start + relative;
    }
    return -1;
}

QRect TextView::caretRect(int position)
{
    position = std::clamp(position, 0, m_store.size());
    const Row row = rowAt(position);
    const int index = screenIndexOf(position); // -1 above the screen
    QTextLayout *layout = layoutOf(row);
    const qreal x = layout->lineAt(0).cursorToX(position - row.start);
    const QPointF origin = rowOrigin(index);
    return QRect(int(origin.x() + x), int(origin.y()), 1, m_rowHeight);
}

// ---- editing ----

void TextView::setSelection(int anchor, int caret, bool scrollToCaret)
{
    anchor = std::clamp(anchor, 0, m_store.size());
    caret = std::clamp(caret, 0, m_store.size());
    const bool hadSelection = hasSelection();
    const int oldFrom = selectionStart(), oldTo = selectionEnd();
    const bool caretMovedNow = caret != m_caret;
    m_anchor = anchor;
    m_caret = caret;
    if (scrollToCaret)
        ensureCaretVisible();
    if (hadSelection || hasSelection())
        viewport()->update();
    restartBlinking();
    if (caretMovedNow) {
        if (!m_gapMove.isActive() && m_doc.isFarFromGap(m_caret))
            m_gapMove.start(0, this);
        emit caretMoved();
    }
    if ((hadSelection || hasSelection()) && (oldFrom != selectionStart() || oldTo != selectionEnd()))
        emit selectionChanged();
    if (QWidget *w = window(); w && w->isActiveWindow())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImCursorPosition | Qt::ImAnchorPosition);
}

void TextView::moveCaret(int position, bool keepAnchor)
{
    setSelection(keepAnchor ? m_anchor : position, position);
}

void TextView::documentChanged(int from, int removed, int added, int removedBreaks, int addedBreaks)
{
    m_rows.textChanged(from, removed, added, removedBreaks, addedBreaks);
    // The top row keeps its text on screen; rows above the edit stay as they
    // are, and only those from the row before it (which may now end
    // elsewhere) down are drawn again.
    const int oldTop = m_top;
    // A top inside the stretch replaced stays as far into the new text (a
    // long selection given its stress marks is not left behind).
    if (m_top > from)
        m_top = m_top < from + removed ? from + std::min(m_top - from, added) : m_top + added - removed;
    m_top = rowAt(std::min(m_top, m_store.size())).start;
    // Text gone or changed below the top (Undo of a long paste): the last
    // rows fill the screen again.
    if (m_top > 0)
        m_top = topThatFills(m_top);
    m_goalX = -1;
    m_mouse.forgetDropPosition();
    updateScrollBar();
    const int changedFromY = m_top == oldTop ? std::max(0, rowTopOf(from) - m_rowHeight) : 0;
    if (changedFromY < viewport()->height())
        viewport()->update(QRect(0, changedFromY, viewport()->width(), viewport()->height() - changedFromY));
    if (m_top != oldTop)
        emit scrolled();
}

void TextView::replace(int from, int to, const QString &text, TextDocument::Kind kind)
{
    if (!m_doc.replace(from, to, text, kind, {m_anchor, m_caret}))
        return;
    const int caret = std::clamp(from, 0, m_store.size()) + int(text.size());
    m_anchor = m_caret = -1; // the caret moved, whatever it was
    setSelection(caret, caret);
}

std::pair<int, int> TextView::typingRange(int replaceBefore) const
{
    if (hasSelection() || replaceBefore <= 0)
        return {selectionStart(), selectionEnd()};
    int from = m_caret;
    for (int i = 0; i < replaceBefore; ++i)
        from = m_doc.previousCharacter(from);
    return {from, m_caret};
}

void TextView::typeText(const QString &text, int replaceBefore)
{
    const auto [from, to] = typingRange(replaceBefore);
    replace(from, to, linebreaks::toLf(text), TextDocument::Kind::Typing);
}

void TextView::replaceAllText(QString text)
{
    m_top = 0;
    m_doc.assign(linebreaks::toLf(std::move(text)));
    m_anchor = m_caret = -1;
    setSelection(0, 0);
}

void TextView::showSelection(std::optional<TextDocument::Selection> selection)
{
    if (!selection)
        return;
    m_anchor = m_caret = -1;
    setSelection(selection->anchor, selection->caret);
}

void TextView::undo()
{
    showSelection(m_doc.undo());
}

void TextView::redo()
{
    showSelection(m_doc.redo());
}

void TextView::copyToClipboard() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(m_doc.textWithCrLf(selectionStart(), selectionEnd()));
}

void TextView::cutToClipboard()
{
    if (!hasSelection())
        return;
    copyToClipboard();
    replace(selectionStart(), selectionEnd(), QString(), TextDocument::Kind::OwnEdit);
}

void TextView::pasteFromClipboard()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText() || data->text().isEmpty())
        return;
    replace(selectionStart(), selectionEnd(), linebreaks::toLf(data->text()), TextDocument::Kind::OwnEdit);
}

void TextView::setHint(const QString &hint)
{
    m_hint = hint;
    viewport()->update();
}

// ---- moving ----

int TextView::verticalMove(int rows)
{
    const Row start = rowAt(m_caret);
    QTextLayout *layout = layoutOf(start);
    if (m_goalX < 0)
        m_goalX = layout->lineAt(0).cursorToX(m_caret - start.start) + margin;
    Row row = start;
    for (; rows > 0; --rows) {
        const std::optional<Row> next = nextRow(row);
        if (!next)
            return row.start == start.start ? m_caret : m_store.size();
        row = *next;
    }
    for (; rows < 0; ++rows) {
        const std::optional<Row> previous = previousRow(row);
        if (!previous)
            return row.start == start.start ? m_caret : 0;
        row = *previous;
    }
    return positionInRow(row, m_goalX);
}

int TextView::moveTarget(CaretMove move, bool extend)
{
    switch (move) {
    case CaretMove::NextCharacter:
        return !extend && hasSelection() ? selectionEnd() : m_doc.nextCharacter(m_caret);
    case CaretMove::PreviousCharacter:
        return !extend && hasSelection() ? selectionStart() : m_doc.previousCharacter(m_caret);
    case CaretMove::NextWord:
        return m_doc.nextWordStart(m_caret);
    case CaretMove::PreviousWord:
        return m_doc.previousWordStart(m_caret);
    case CaretMove::NextRow:
        return verticalMove(1);
    case CaretMove::PreviousRow:
        return verticalMove(-1);
    case CaretMove::RowStart:
        return rowAt(m_caret).start;
    case CaretMove::RowEnd: {
        const Row row = rowAt(m_caret);
        return row.lastOfParagraph ? row.end : std::max(row.start, m_doc.previousCharacter(row.end));
    }
    case CaretMove::TextStart:
        return 0;
    case CaretMove::TextEnd:
        return m_store.size();
    case CaretMove::NextPage:
        scrollRows(visibleRows() - 1);
        return verticalMove(visibleRows() - 1);
    case CaretMove::PreviousPage:
        scrollRows(-(visibleRows() - 1));
        return verticalMove(-(visibleRows() - 1));
    }
    return m_caret;
}

void TextView::moveCaret(CaretMove move, bool extend)
{
    // Up and Down aim at the column they started from, row after row.
    const bool vertical = move == CaretMove::NextRow || move == CaretMove::PreviousRow || move == CaretMove::NextPage
        || move == CaretMove::PreviousPage;
    const qreal goal = m_goalX;
    const int target = moveTarget(move, extend);
    moveCaret(target, extend);
    m_doc.history().caretMoved();
    if (vertical)
        m_goalX = goal < 0 ? m_goalX : goal;
    else
        m_goalX = -1;
    setPrimarySelection();
}

void TextView::deleteText(Deletion deletion)
{
    int towards = m_caret;
    switch (deletion) {
    case Deletion::PreviousCharacter: towards = m_doc.previousCodePoint(m_caret); break;
    case Deletion::NextCharacter: towards = m_doc.nextCharacter(m_caret); break;
    case Deletion::PreviousWord: towards = m_doc.previousWordStart(m_caret); break;
    case Deletion::NextWord: towards = m_doc.nextWordStart(m_caret); break;
    }
    deleteTowards(towards);
}

void TextView::deleteTowards(int position)
{
    if (hasSelection())
        replace(selectionStart(), selectionEnd(), QString(), TextDocument::Kind::Typing);
    else if (position != m_caret)
        replace(std::min(position, m_caret), std::max(position, m_caret), QString(), TextDocument::Kind::Typing);
}

void TextView::setPrimarySelection() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && hasSelection())
        clipboard->setText(m_doc.textWithCrLf(selectionStart(), selectionEnd()), QClipboard::Selection);
}

// ---- keys ----

bool TextView::deliver(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Keys the text area acts on itself are not the window's shortcuts.
        event->setAccepted(isTextAreaKey(*static_cast<QKeyEvent *>(event)));
        return event->isAccepted();
    case QEvent::KeyPress:
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    case QEvent::KeyRelease:
        event->ignore();
        return true;
    case QEvent::InputMethod:
        inputMethodEvent(static_cast<QInputMethodEvent *>(event));
        return true;
    case QEvent::FocusIn:
        focusInEvent(static_cast<QFocusEvent *>(event));
        return true;
    case QEvent::FocusOut:
        focusOutEvent(static_cast<QFocusEvent *>(event));
        return true;
    default:
        return QAbstractScrollArea::event(event);
    }
}

void TextView::keyPressEvent(QKeyEvent *event)
{
    const KeyAction action = keyAction(*event);
    event->accept();
    switch (action.kind) {
    case KeyAction::Kind::None:
        event->ignore();
        return;
    case KeyAction::Kind::Move:
        return moveCaret(action.move, action.extend);
    case KeyAction::Kind::Delete:
        return deleteText(action.deletion);
    case KeyAction::Kind::Type:
        return typeText(action.text, 0);
    case KeyAction::Kind::Undo:
        return undo();
    case KeyAction::Kind::Redo:
        return redo(); // goes forward only with the undo history on
    case KeyAction::Kind::Copy:
        return copyToClipboard();
    case KeyAction::Kind::Cut:
        return cutToClipboard();
    case KeyAction::Kind::Paste:
        return pasteFromClipboard();
    case KeyAction::Kind::SelectAll:
        setSelection(0, m_store.size(), false);
        setPrimarySelection();
        return;
    }
}

void TextView::inputMethodEvent(QInputMethodEvent *event)
{
    m_inputMethod.event(event);
}

QVariant TextView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (const std::optional<QVariant> answer = m_inputMethod.query(query))
        return *answer;
    return QAbstractScrollArea::inputMethodQuery(query);
}

void TextView::focusInEvent(QFocusEvent *)
{
    restartBlinking();
    viewport()->update();
}

void TextView::focusOutEvent(QFocusEvent *)
{
    m_blink.stop();
    m_caretShown = false;
    m_doc.history().focusLeft();
    viewport()->update();
}

// ---- mouse ----

void TextView::mousePressEvent(QMouseEvent *event)
{
    m_mouse.press(event);
}

void TextView::mouseMoveEvent(QMouseEvent *event)
{
    m_mouse.move(event);
}

void TextView::mouseReleaseEvent(QMouseEvent *event)
{
    m_mouse.release(event);
}

void TextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_mouse.doubleClick(event);
}

void TextView::wheelEvent(QWheelEvent *event)
{
    m_mouse.wheel(event);
}

void TextView::dragEnterEvent(QDragEnterEvent *event)
{
    m_mouse.dragEnter(event);
}

void TextView::dragMoveEvent(QDragMoveEvent *event)
{
    m_mouse.dragMove(event);
}

void TextView::dragLeaveEvent(QDragLeaveEvent *)
{
    m_mouse.dragLeave();
}

void TextView::dropEvent(QDropEvent *event)
{
    m_mouse.drop(event);
}

void TextView::contextMenuEvent(QContextMenuEvent *event)
{
    // From the mouse on the viewport; the keyboard's request goes to the text area.
    if (mouseMenuRequested)
        mouseMenuRequested(event->pos(), event->globalPos());
    event->accept();
}
