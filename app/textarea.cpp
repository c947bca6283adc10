#include "textarea.h"

#include "textcodec.h"

#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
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

} // namespace

TextArea::TextArea(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("Memo1"));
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

QString TextArea::toCrLf(QString documentText)
{
    return documentText.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
}

QString TextArea::fromCrLf(const QString &text)
{
    // The widget would make two paragraphs of CR LF; every break form is one.
    return files::normaliseLineBreaks(text, files::LineBreak::Lf);
}


void TextArea::insertExactly(QTextCursor &cursor, const QString &textWithLf)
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

void TextArea::forgetStandInFormat()
{
    // Typing right after a stand-in would take over its format, and with it
    // the character it remembers.
    if (m_mayHoldStandIns && currentCharFormat().hasProperty(originalProperty)) {
        QTextCharFormat plain = currentCharFormat();
        plain.clearProperty(originalProperty);
        setCurrentCharFormat(plain);
    }
}

void TextArea::inputMethodEvent(QInputMethodEvent *event)
{
    forgetStandInFormat();
    QPlainTextEdit::inputMethodEvent(event);
}

QString TextArea::exportRange(int from, int to, QLatin1StringView lineBreak) const
{
    // Only the range, never a copy of the whole document.
    QTextCursor range(document());
    range.setPosition(qBound(0, from, document()->characterCount() - 1));
    range.setPosition(qBound(range.position(), to, document()->characterCount() - 1), QTextCursor::KeepAnchor);
    from = range.selectionStart();
    to = range.selectionEnd();
    const QString raw = range.selectedText();
    // Where stand-ins sit, with what they stand for.
    QList<std::pair<int, char16_t>> kept;
    if (m_mayHoldStandIns) {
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

QString TextArea::selText() const
{
    const QTextCursor cursor = textCursor();
    if (!m_mayHoldStandIns)
        return toCrLf(cursor.selectedText());
    return exportRange(cursor.selectionStart(), cursor.selectionEnd(), QLatin1StringView("\r\n"));
}

void TextArea::setSelText(const QString &text)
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

void TextArea::replaceSelectionAsOneEdit(const QString &text)
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    markEditBoundary();
    cursor.beginEditBlock();
    insertExactly(cursor, fromCrLf(text));
    cursor.endEditBlock();
    markEditBoundary();
    setTextCursor(cursor);
}

void TextArea::replaceRangeAsOneEdit(int from, int to, const QString &text)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    replaceSelectionAsOneEdit(text);
}

void TextArea::setSelStart(int position)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(qBound(0, position, document()->characterCount() - 1));
    setTextCursor(cursor);
}

QString TextArea::text() const
{
    // toPlainText() would turn no-break spaces into spaces.
    if (m_mayHoldStandIns)
        return exportRange(0, document()->characterCount(), QLatin1StringView("\r\n"));
    return toCrLf(document()->toRawText());
}

QString TextArea::textWithLf() const
{
    if (m_mayHoldStandIns)
        return exportRange(0, document()->characterCount(), QLatin1StringView("\n"));
    return document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void TextArea::replaceAllText(const QString &text)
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

void TextArea::clearText()
{
    clear();
    m_mayHoldStandIns = false;
    m_lastUndoWasUndo = false;
}

void TextArea::cutToClipboard()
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

void TextArea::markEditBoundary()
{
    // The document merges an edit into the one before only while it counts
    // as modified, so an unmodified mark is a boundary Undo stops at.
    document()->setModified(false);
}

void TextArea::undoLastEdit()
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

void TextArea::deliverKey(int qtKey, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QCoreApplication::sendEvent(this, &press);
}

bool TextArea::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        if (m_commandShortcuts.contains(pressed)) {
            // Let the window's command have it.
            event->ignore();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void TextArea::keyPressEvent(QKeyEvent *event)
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
    // Shift+F10 is the keyboard's other way to the context menu.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(0, 0), viewport()->mapToGlobal(QPoint(0, 0)));
        contextMenuEvent(&menu);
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
    // Tab types a tab here, so Ctrl+Tab is the way out to the keys.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && (event->modifiers() & Qt::ControlModifier)) {
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        QWidget::focusNextPrevChild(!back); // our own override would refuse while tabs are typed
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextArea::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_contextMenu)
        return;
    setFocus(Qt::PopupFocusReason);
    const bool mouse = event->reason() == QContextMenuEvent::Mouse;
    if (m_menuExtension) {
        int position = -1;
        if (mouse) {
            position = characterAt(event->pos());
        } else {
            // From the keyboard: the word at the caret or just before it.
            position = textCursor().position();
            const QChar here = document()->characterAt(position);
            if (position > 0 && !here.isLetterOrNumber() && !here.isMark())
                --position;
        }
        addMenuExtension(position);
    }
    const QPoint at = mouse ? event->globalPos() : viewport()->mapToGlobal(QPoint(0, 0));
    m_contextMenu->popup(at);
}

void TextArea::addMenuExtension(int position)
{
    const QList<QAction *> extra = m_menuExtension(position);
    if (extra.isEmpty())
        return;
    QAction *first = m_contextMenu->actions().value(0);
    m_contextMenu->insertActions(first, extra);
    // Removed once the menu closes; deleted later, so a chosen item still
    // reports its trigger, which comes after the menu hides.
    QMenu *menu = m_contextMenu;
    connect(
        menu, &QMenu::aboutToHide, this,
        [menu, extra] {
            for (QAction *action : extra) {
                menu->removeAction(action);
                action->deleteLater();
            }
        },
        Qt::SingleShotConnection);
}

int TextArea::characterAt(QPoint viewportPoint) const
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

QMimeData *TextArea::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    data->setText(selText());
    return data;
}

void TextArea::insertFromMimeData(const QMimeData *source)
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
