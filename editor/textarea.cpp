#include "textarea.h"

#include "plaintextview.h"
#include "textareaaccessible.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

QTextCharFormat markFormat(TextArea::MarkStyle style)
{
    QTextCharFormat format;
    switch (style) {
    case TextArea::MarkStyle::Misspelling:
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        format.setUnderlineColor(Qt::red);
        break;
    }
    return format;
}

constexpr int markStyleProperty = QTextFormat::UserProperty + 2;

} // namespace

TextArea::TextArea(QWidget *parent)
    : QWidget(parent)
    , m_view(new PlainTextView(this))
{
    installTextAreaAccessibility();
    setObjectName(QStringLiteral("Memo1"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    m_view->mouseMenuRequested = [this](QPoint viewportPoint, QPoint globalPos) {
        setFocus(Qt::PopupFocusReason);
        const int at = m_view->characterAtViewportPoint(viewportPoint);
        showContextMenu(at < 0 ? -1 : m_view->offsetOf(at), globalPos);
    };
    m_view->sizeStepRequested = [this](int steps) { emit textSizeStepRequested(steps); };
    QTextDocument *document = m_view->document();
    connect(document, &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
        reportChange(position, removed, added);
    });
    connect(m_view, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        emit caretMoved();
        if (QAccessible::isActive()) {
            QAccessibleTextCursorEvent event(this, caretPosition());
            QAccessible::updateAccessibility(&event);
        }
    });
    connect(m_view, &QPlainTextEdit::selectionChanged, this, [this] {
        emit selectionChanged();
        if (QAccessible::isActive()) {
            const TextRange selected = selection();
            QAccessibleTextSelectionEvent event(this, selected.start, selected.end);
            QAccessible::updateAccessibility(&event);
        }
    });
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, &TextArea::visibleRangeChanged);
}

TextArea::~TextArea()
{
    // The view goes first; its last signals must not reach a half-destroyed text area.
    m_view->disconnect(this);
    m_view->document()->disconnect(this);
}

void TextArea::reportChange(int position, int removed, int added)
{
    // The document counts breaks as one character and may count its own
    // final paragraph end; the change is measured again in offsets.
    const int newLength = length();
    const int end = m_view->document()->characterCount() - 1;
    const int start = m_view->offsetOf(position);
    const int addedOffsets = m_view->offsetOf(std::min(position + added, end)) - start;
    const int removedOffsets = std::max(0, m_length - newLength + addedOffsets);
    Q_UNUSED(removed);
    m_length = newLength;
    if (removedOffsets == 0 && addedOffsets == 0)
        return;
    emit changed(start, removedOffsets, addedOffsets);
    if (QAccessible::isActive()) {
        const QString inserted = text({start, start + addedOffsets});
        const QString gone(removedOffsets, u' '); // the old text is no longer there
        if (removedOffsets == 0) {
            QAccessibleTextInsertEvent event(this, start, inserted);
            QAccessible::updateAccessibility(&event);
        } else if (addedOffsets == 0) {
            QAccessibleTextRemoveEvent event(this, start, gone);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextUpdateEvent event(this, start, gone, inserted);
            QAccessible::updateAccessibility(&event);
        }
    }
}

QString TextArea::text() const
{
    return m_view->text();
}

QString TextArea::text(TextRange range) const
{
    return m_view->text(range);
}

QString TextArea::textWithLf() const
{
    return m_view->textWithLf();
}

int TextArea::length() const
{
    return m_view->textLength();
}

bool TextArea::isEmpty() const
{
    return m_view->document()->isEmpty();
}

int TextArea::paragraphCount() const
{
    return m_view->document()->blockCount();
}

TextRange TextArea::selection() const
{
    const QTextCursor cursor = m_view->textCursor();
    return m_view->rangeOf(cursor.selectionStart(), cursor.selectionEnd());
}

int TextArea::caretPosition() const
{
    return m_view->offsetOf(m_view->textCursor().position());
}

QString TextArea::selText() const
{
    return text(selection());
}

void TextArea::setSelStart(int position)
{
    select(position, position);
}

void TextArea::select(int anchor, int caret)
{
    QTextCursor cursor = m_view->textCursor();
    cursor.setPosition(m_view->positionOf(anchor));
    cursor.setPosition(m_view->positionOf(caret), QTextCursor::KeepAnchor);
    m_view->setTextCursor(cursor);
}

void TextArea::selectAll()
{
    m_view->selectAll();
}

void TextArea::setSelText(const QString &text)
{
    m_view->setSelText(text);
}

void TextArea::replaceSelectionAsOneEdit(const QString &text)
{
    m_view->replaceSelectionAsOneEdit(text);
}

void TextArea::replaceRangeAsOneEdit(TextRange range, const QString &text)
{
    m_view->replaceRangeAsOneEdit(m_view->positionOf(range.start), m_view->positionOf(range.end), text);
}

void TextArea::typeText(const QString &text, int replaceBefore)
{
    m_view->typeText(text, replaceBefore);
}

void TextArea::pressEditingKey(keyboard::EditingKey key)
{
    const keyboard::KeyStroke stroke = keyboard::strokeFor(key);
    QKeyEvent press(QEvent::KeyPress, stroke.qtKey, Qt::NoModifier, stroke.text);
    m_view->deliver(&press);
}

void TextArea::replaceAllText(const QString &text)
{
    m_view->replaceAllText(text);
}

void TextArea::replaceAllTextAsOneEdit(const QString &text)
{
    m_view->replaceAllAsOneEdit(text);
}

void TextArea::setHint(const QString &hint)
{
    m_view->setPlaceholderText(hint);
}

QString TextArea::hint() const
{
    return m_view->placeholderText();
}

void TextArea::clearText()
{
    m_view->clearText();
}

void TextArea::cutToClipboard()
{
    m_view->cutToClipboard();
}

void TextArea::copyToClipboard()
{
    m_view->copy();
}

void TextArea::pasteFromClipboard()
{
    m_view->paste();
}

void TextArea::undoLastEdit()
{
    m_view->undoLastEdit();
}

QRect TextArea::clientRect() const
{
    const QWidget *viewport = m_view->viewport();
    return QRect(viewport->mapTo(this, QPoint(0, 0)), viewport->size());
}

TextRange TextArea::visibleRange() const
{
    const QRect screen = m_view->viewport()->rect();
    const QTextBlock first = m_view->cursorForPosition(screen.topLeft()).block();
    const QTextBlock last = m_view->cursorForPosition(screen.bottomRight()).block();
    return m_view->rangeOf(first.position(), last.position() + last.length() - 1);
}

int TextArea::characterAt(QPoint point) const
{
    const int at = m_view->characterAtViewportPoint(m_view->viewport()->mapFrom(this, point));
    return at < 0 ? -1 : m_view->offsetOf(at);
}

QRect TextArea::caretRect(int position) const
{
    QTextCursor cursor(m_view->document());
    cursor.setPosition(m_view->positionOf(position));
    const QRect inViewport = m_view->cursorRect(cursor);
    return inViewport.translated(m_view->viewport()->mapTo(this, QPoint(0, 0)));
}

void TextArea::setMarks(MarkStyle style, const QList<TextRange> &ranges)
{
    QList<QTextEdit::ExtraSelection> kept;
    for (const QTextEdit::ExtraSelection &mark : m_view->extraSelections()) {
        if (mark.format.property(markStyleProperty).toInt() != int(style))
            kept.append(mark);
    }
    if (ranges.isEmpty() && kept.size() == m_view->extraSelections().size())
        return;
    QTextCharFormat format = markFormat(style);
    format.setProperty(markStyleProperty, int(style));
    for (const TextRange &range : ranges) {
        QTextCursor cursor(m_view->document());
        cursor.setPosition(m_view->positionOf(range.start));
        cursor.setPosition(m_view->positionOf(range.end), QTextCursor::KeepAnchor);
        kept.append({cursor, format});
    }
    m_view->setExtraSelections(kept);
}

QList<TextRange> TextArea::marks(MarkStyle style) const
{
    QList<TextRange> ranges;
    for (const QTextEdit::ExtraSelection &mark : m_view->extraSelections()) {
        if (mark.format.property(markStyleProperty).toInt() == int(style))
            ranges.append(m_view->rangeOf(mark.cursor.selectionStart(), mark.cursor.selectionEnd()));
    }
    return ranges;
}

bool TextArea::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (m_commandShortcuts.contains(QKeySequence(key->keyCombination()))) {
            // Let the window's command have it.
            event->ignore();
            return true;
        }
        m_view->deliver(event);
        return true;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (m_keyHooks.pressed && m_keyHooks.pressed(*key)) {
            event->accept();
            return true;
        }
        // Shift+F10 is the keyboard's other way to the context menu.
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, clientRect().topLeft(),
                                   mapToGlobal(clientRect().topLeft()));
            contextMenuEvent(&menu);
            event->accept();
            return true;
        }
        // Tab types a tab here, so Ctrl+Tab is the way out to the keys.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier)) {
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            QWidget::focusNextPrevChild(!back); // our own override refuses while tabs are typed
            event->accept();
            return true;
        }
        m_view->deliver(event);
        return true;
    }
    case QEvent::KeyRelease:
        if (m_keyHooks.released)
            m_keyHooks.released(*static_cast<QKeyEvent *>(event));
        m_view->deliver(event);
        return true;
    case QEvent::InputMethod:
        m_view->deliver(event);
        return true;
    default:
        return QWidget::event(event);
    }
}

QVariant TextArea::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The view fills this widget, so its coordinates are ours.
    return m_view->inputMethodQuery(query);
}

void TextArea::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_view->deliver(event);
}

void TextArea::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_view->deliver(event);
}

bool TextArea::focusNextPrevChild(bool)
{
    return false; // Tab is a character here
}

void TextArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit visibleRangeChanged();
}

void TextArea::contextMenuEvent(QContextMenuEvent *event)
{
    // From the keyboard (Menu key, Shift+F10): at the top-left of the text,
    // for the word at the caret or just before it.
    setFocus(Qt::PopupFocusReason);
    showContextMenu(wordPositionForKeyboardMenu(), mapToGlobal(clientRect().topLeft()));
    event->accept();
}

int TextArea::wordPositionForKeyboardMenu() const
{
    const int caret = caretPosition();
    const QString here = text({caret, caret + 1});
    const QChar c = here.isEmpty() ? QChar() : here.at(0);
    if (caret > 0 && !c.isLetterOrNumber() && !c.isMark())
        return caret - 1;
    return caret;
}

void TextArea::showContextMenu(int position, QPoint globalPos)
{
    if (!m_contextMenu)
        return;
    if (m_menuExtension)
        addMenuExtension(position);
    m_contextMenu->popup(globalPos);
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
