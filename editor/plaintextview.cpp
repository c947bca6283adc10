#include "plaintextview.h"

#include "textcodec.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QWheelEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>

#include <algorithm>

namespace {

// Characters the document would take for breaks (a paragraph separator and
// the two it uses to mark frames). Each is kept as a stand-in character
// whose format remembers it, and comes back out as it went in.
constexpr char16_t standIn = u'\uFFFD';
constexpr int originalProperty = QTextFormat::UserProperty + 1;

bool isTakenForBreak(QChar c)
{
    return c == QChar::ParagraphSeparator || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1;
}

bool holdsCharacterTakenForBreak(QStringView text)
{
    // Three vectorised searches beat one pass of comparisons on a large text.
    return text.contains(QChar::ParagraphSeparator) || text.contains(QChar(0xFDD0)) || text.contains(QChar(0xFDD1));
}

QString toCrLf(QString documentText)
{
    return documentText.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
}

// The offset where a block starts: its position plus one for each break before it.
int blockOffset(const QTextBlock &block)
{
    return block.position() + block.blockNumber();
}

} // namespace

PlainTextView::PlainTextView(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(false);
    setContextMenuPolicy(Qt::DefaultContextMenu);

    // The selection stays while the focus is elsewhere but is not drawn.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Base));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::Text));
    setPalette(pal);

    connect(document(), &QTextDocument::undoCommandAdded, this, [this] { m_lastUndoWasUndo = false; });
}

QString PlainTextView::fromCrLf(const QString &text)
{
    // The widget would make two paragraphs of CR LF; every break form is one.
    return files::normaliseLineBreaks(text, files::LineBreak::Lf);
}

int PlainTextView::offsetOf(int documentPosition) const
{
    const int end = document()->characterCount() - 1;
    documentPosition = std::clamp(documentPosition, 0, end);
    return documentPosition + document()->findBlock(documentPosition).blockNumber();
}

int PlainTextView::positionOf(int offset) const
{
    if (offset <= 0)
        return 0;
    const QTextDocument *doc = document();
    // The last block that starts at or before the offset.
    int low = 0, high = doc->blockCount() - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (blockOffset(doc->findBlockByNumber(middle)) <= offset)
            low = middle;
        else
            high = middle - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(low);
    // Past the block's text means inside its break: before the break.
    return block.position() + std::min(offset - blockOffset(block), block.length() - 1);
}

int PlainTextView::textLength() const
{
    return document()->characterCount() - 1 + document()->blockCount() - 1;
}

void PlainTextView::insertExactly(QTextCursor &cursor, const QString &textWithLf)
{
    const bool holds = holdsCharacterTakenForBreak(textWithLf);
    if (!holds && !m_mayHoldStandIns) {
        cursor.insertText(textWithLf);
        return;
    }
    m_mayHoldStandIns = true;
    QTextCharFormat plain = cursor.charFormat();
    plain.clearProperty(originalProperty);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= textWithLf.size(); ++i) {
        if (i < textWithLf.size() && !isTakenForBreak(textWithLf.at(i)))
            continue;
        if (i > runStart)
            cursor.insertText(textWithLf.mid(runStart, i - runStart), plain);
        if (i < textWithLf.size()) {
            QTextCharFormat kept = plain;
            kept.setProperty(originalProperty, int(textWithLf.at(i).unicode()));
            cursor.insertText(QString(QChar(standIn)), kept);
        }
        runStart = i + 1;
    }
}

void PlainTextView::forgetStandInFormat()
{
    // Typing right after a stand-in would take over its format, and with it
    // the character it remembers.
    if (m_mayHoldStandIns && currentCharFormat().hasProperty(originalProperty)) {
        QTextCharFormat plain = currentCharFormat();
        plain.clearProperty(originalProperty);
        setCurrentCharFormat(plain);
    }
}

void PlainTextView::inputMethodEvent(QInputMethodEvent *event)
{
    forgetStandInFormat();
    QPlainTextEdit::inputMethodEvent(event);
}

QString PlainTextView::exportRange(int from, int to, QLatin1StringView lineBreak) const
{
    // Only the range, never a copy of the whole document.
    QTextCursor range(document());
    range.setPosition(qBound(0, from, document()->characterCount() - 1));
    range.setPosition(qBound(range.position(), to, document()->characterCount() - 1), QTextCursor::KeepAnchor);
    from = range.selectionStart();
    to = range.selectionEnd();
    const QString raw = range.selectedText();
    if (!m_mayHoldStandIns) {
        QString out = raw;
        return lineBreak.size() == 1 ? out.replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
                                     : toCrLf(std::move(out));
    }
    // Where stand-ins sit, with what they stand for.
    QList<std::pair<int, char16_t>> kept;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QVariant original = fragment.charFormat().property(originalProperty);
            if (!original.isValid())
                continue;
            for (int p = fragment.position(); p < fragment.position() + fragment.length(); ++p) {
                if (p >= from && p < to && raw.at(p - from) == QChar(standIn))
                    kept.append({p, char16_t(original.toInt())});
            }
        }
    }
    QString out;
    out.reserve(to - from);
    qsizetype next = 0;
    for (int p = from; p < to; ++p) {
        const QChar c = raw.at(p - from);
        if (next < kept.size() && kept.at(next).first == p)
            out += QChar(kept.at(next++).second);
        else if (c == QChar::ParagraphSeparator)
            out += lineBreak;
        else
            out += c;
    }
    return out;
}

QString PlainTextView::text() const
{
    // toPlainText() would turn no-break spaces into spaces.
    if (m_mayHoldStandIns)
        return exportRange(0, document()->characterCount(), QLatin1StringView("\r\n"));
    return toCrLf(document()->toRawText());
}

QString PlainTextView::textWithLf() const
{
    if (m_mayHoldStandIns)
        return exportRange(0, document()->characterCount(), QLatin1StringView("\n"));
    return document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

QString PlainTextView::text(TextRange range) const
{
    return exportRange(positionOf(range.start), positionOf(range.end), QLatin1StringView("\r\n"));
}

void PlainTextView::setSelText(const QString &text)
{
    QTextDocument *doc = document();
    // Switching undo off keeps the write out of the undo record, and also
    // empties the record: what was typed before can no longer be undone.
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor = textCursor();
    insertExactly(cursor, fromCrLf(text));
    setTextCursor(cursor);
    doc->setUndoRedoEnabled(true);
    m_lastUndoWasUndo = false;
}

void PlainTextView::replaceSelectionAsOneEdit(const QString &text)
{
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        replaceRangeAsOneEdit(cursor.selectionStart(), cursor.selectionEnd(), text);
}

void PlainTextView::replaceRangeAsOneEdit(int from, int to, const QString &text)
{
    QTextCursor cursor(document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    markEditBoundary();
    cursor.beginEditBlock();
    insertExactly(cursor, fromCrLf(text));
    cursor.endEditBlock();
    markEditBoundary();
    setTextCursor(cursor);
}

void PlainTextView::typeText(const QString &text, int replaceBefore)
{
    forgetStandInFormat();
    QTextCursor cursor = textCursor();
    if (replaceBefore > 0) {
        cursor.clearSelection();
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, replaceBefore);
    }
    insertExactly(cursor, fromCrLf(text));
    setTextCursor(cursor);
    ensureCursorVisible();
}

void PlainTextView::replaceAllText(const QString &text)
{
    // One replacement and one repaint, however many lines the text has.
    setUpdatesEnabled(false);
    const QString lines = fromCrLf(text);
    m_mayHoldStandIns = false;
    if (holdsCharacterTakenForBreak(lines)) {
        setPlainText(QString());
        QTextDocument *doc = document();
        doc->setUndoRedoEnabled(false);
        QTextCursor cursor(doc);
        insertExactly(cursor, lines);
        doc->setUndoRedoEnabled(true);
    } else {
        setPlainText(lines);
    }
    setUpdatesEnabled(true);
    m_lastUndoWasUndo = false;
}

void PlainTextView::replaceAllAsOneEdit(const QString &text)
{
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    markEditBoundary();
    cursor.beginEditBlock();
    insertExactly(cursor, fromCrLf(text));
    cursor.endEditBlock();
    markEditBoundary();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void PlainTextView::clearText()
{
    clear();
    m_mayHoldStandIns = false;
    m_lastUndoWasUndo = false;
}

void PlainTextView::cutToClipboard()
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    copy();
    markEditBoundary();
    cursor.removeSelectedText();
    markEditBoundary();
    setTextCursor(cursor);
}

void PlainTextView::markEditBoundary()
{
    // The document merges an edit into the one before only while it counts
    // as modified, so an unmodified mark is a boundary Undo stops at.
    document()->setModified(false);
}

void PlainTextView::undoLastEdit()
{
    QTextDocument *doc = document();
    if (m_lastUndoWasUndo && doc->isRedoAvailable()) {
        redo();
        m_lastUndoWasUndo = false;
    } else if (doc->isUndoAvailable()) {
        undo();
        m_lastUndoWasUndo = true;
    }
}

void PlainTextView::keyPressEvent(QKeyEvent *event)
{
    forgetStandInFormat();
    // The widget's own multi-level undo and redo must not be reachable.
    if (event->matches(QKeySequence::Redo)) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Undo)) {
        undoLastEdit();
        event->accept();
        return;
    }
    // Every kind of Enter (with Shift, Ctrl, on the keypad) is one line
    // break, CR LF; the widget would make Shift+Enter a U+2028 separator.
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & (Qt::AltModifier | Qt::MetaModifier));
    if (enter || event->matches(QKeySequence::InsertLineSeparator)) {
        if (isReadOnly())
            return;
        QKeyEvent plain(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void PlainTextView::contextMenuEvent(QContextMenuEvent *event)
{
    // From the mouse on the viewport; the keyboard's request goes to the text area.
    if (mouseMenuRequested)
        mouseMenuRequested(event->pos(), event->globalPos());
    event->accept();
}

void PlainTextView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QPlainTextEdit::wheelEvent(event);
        return;
    }
    // A notch is 120; touchpads send less at a time.
    m_wheelAngle += event->angleDelta().y();
    const int steps = m_wheelAngle / 120;
    m_wheelAngle %= 120;
    if (steps != 0 && sizeStepRequested)
        sizeStepRequested(steps);
    event->accept();
}

int PlainTextView::characterAtViewportPoint(QPoint viewportPoint) const
{
    const QTextCursor near = cursorForPosition(viewportPoint);
    const QTextBlock block = near.block();
    const QTextLayout *layout = block.layout();
    if (!layout)
        return -1;
    const QPointF inBlock = QPointF(viewportPoint) - blockBoundingGeometry(block).translated(contentOffset()).topLeft();
    for (int relative : {near.positionInBlock() - 1, near.positionInBlock()}) {
        if (relative < 0 || relative >= block.length() - 1)
            continue;
        const QTextLine line = layout->lineForTextPosition(relative);
        if (!line.isValid() || inBlock.y() < line.y() || inBlock.y() >= line.y() + line.height())
            continue;
        const qreal left = line.cursorToX(relative), right = line.cursorToX(relative + 1);
        if (inBlock.x() >= std::min(left, right) && inBlock.x() < std::max(left, right))
            return block.position() + relative;
    }
    return -1;
}

QMimeData *PlainTextView::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    const QTextCursor cursor = textCursor();
    data->setText(exportRange(cursor.selectionStart(), cursor.selectionEnd(), QLatin1StringView("\r\n")));
    return data;
}

void PlainTextView::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    const QString text = source->text();
    if (text.isEmpty())
        return;
    QTextCursor cursor = textCursor();
    markEditBoundary();
    insertExactly(cursor, fromCrLf(text));
    markEditBoundary();
    setTextCursor(cursor);
    ensureCursorVisible();
}
