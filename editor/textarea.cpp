#include "textarea.h"

#include "linebreaks.h"
#include "text/words.h"
#include "textdocument.h"
#include "textview.h"
#include "textareaaccessible.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

TextArea::TextArea(QWidget *parent)
    : QWidget(parent)
    , m_document(new TextDocument(this))
    , m_view(new TextView(*m_document, this))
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
        const int at = m_view->characterAt(viewportPoint);
        showContextMenu(at < 0 ? -1 : m_view->store().offsetOf(at), globalPos);
    };
    m_view->sizeStepRequested = [this](int steps) { emit textSizeStepRequested(steps); };
    connect(m_document, &TextDocument::changed, this,
            [this](int position, int removed, int added, int removedBreaks, int addedBreaks) {
                reportChange(m_view->store().offsetOf(position), removed + removedBreaks, added + addedBreaks);
            });
    connect(m_view, &TextView::caretMoved, this, [this] {
        emit caretMoved();
        if (QAccessible::isActive()) {
            QAccessibleTextCursorEvent event(this, caretPosition());
            QAccessible::updateAccessibility(&event);
        }
    });
    connect(m_view, &TextView::selectionChanged, this, [this] {
        emit selectionChanged();
        if (QAccessible::isActive()) {
            const TextRange selected = selection();
            QAccessibleTextSelectionEvent event(this, selected.start, selected.end);
            QAccessible::updateAccessibility(&event);
        }
    });
    connect(m_view, &TextView::scrolled, this, &TextArea::visibleRangeChanged);
}

bool TextArea::isTypingChange() const
{
    return m_document->isTypingChange();
}

void TextArea::setNoticeBar(QWidget *bar)
{
    static_cast<QVBoxLayout *>(layout())->addWidget(bar);
}

TextArea::~TextArea()
{
    // The view goes first, before the document it shows; their last
    // signals must not reach a half-destroyed text area.
    m_view->disconnect(this);
    m_document->disconnect(this);
    delete m_view;
}

void TextArea::reportChange(int start, int removedOffsets, int addedOffsets)
{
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
    return m_document->textWithCrLf(0, m_document->size());
}

QString TextArea::text(TextRange range) const
{
    const TextStore &store = m_view->store();
    return m_document->textWithCrLf(store.positionOf(range.start), store.positionOf(range.end));
}

TextSnapshot TextArea::snapshot() const
{
    return m_document->snapshot();
}

QString TextArea::textWithLf() const
{
    return m_view->store().text();
}

int TextArea::length() const
{
    return m_view->store().offsetLength();
}

bool TextArea::isEmpty() const
{
    return m_view->store().isEmpty();
}

int TextArea::paragraphCount() const
{
    return m_view->store().paragraphCount();
}

TextRange TextArea::selection() const
{
    const TextStore &store = m_view->store();
    return {store.offsetOf(m_view->selectionStart()), store.offsetOf(m_view->selectionEnd())};
}

int TextArea::caretPosition() const
{
    return m_view->store().offsetOf(m_view->caret());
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
    const TextStore &store = m_view->store();
    m_view->setSelection(store.positionOf(anchor), store.positionOf(caret));
}

void TextArea::selectAll()
{
    m_view->setSelection(0, m_view->store().size(), false);
}

void TextArea::replace(TextRange range, QString text, EditRecord record, CaretAfter caret)
{
    const TextStore &store = m_view->store();
    const int from = store.positionOf(std::clamp(range.start, 0, length()));
    const int to = std::max(from, store.positionOf(std::clamp(range.end, 0, length())));
    const int anchorBefore = store.offsetOf(m_view->anchor());
    const int caretBefore = caretPosition();
    text = linebreaks::toLf(std::move(text));
    const int added = int(text.size());
    const int start = store.offsetOf(from);
    const int oldEnd = store.offsetOf(to);
    if (record == EditRecord::Fresh && from == 0 && to == store.size()) {
        m_view->replaceAllText(std::move(text)); // the text taken over, not copied into the history
    } else {
        const auto kind = [record] {
            switch (record) {
            case EditRecord::Typing: return TextDocument::Kind::Typing;
            case EditRecord::Step: return TextDocument::Kind::OwnEdit;
            case EditRecord::UnrecordedTyping: return TextDocument::Kind::UnrecordedTyping;
            case EditRecord::UnrecordedStep: return TextDocument::Kind::UnrecordedCommand;
            case EditRecord::Fresh: break;
            }
            return TextDocument::Kind::Unrecorded;
        }();
        m_view->replace(from, to, text, kind);
    }
    // The new text's end in offsets: its breaks count two.
    const int newEnd = store.offsetOf(from + added);
    switch (caret) {
    case CaretAfter::NewText:
        if (record == EditRecord::Fresh)
            setSelStart(newEnd);
        break; // a replacement leaves it there
    case CaretAfter::TextStart:
        setSelStart(start);
        break;
    case CaretAfter::Kept: {
        const auto moved = [&](int position) {
            if (position <= start)
                return position;
            if (position >= oldEnd)
                return position + newEnd - oldEnd;
            return newEnd;
        };
        select(moved(anchorBefore), moved(caretBefore));
        break;
    }
    }
}

TextRange TextArea::typingRange(int replaceBefore) const
{
    const auto [from, to] = m_view->typingRange(replaceBefore);
    const TextStore &store = m_view->store();
    return {store.offsetOf(from), store.offsetOf(to)};
}

void TextArea::moveCaret(CaretMove move, bool extend)
{
    m_view->moveCaret(move, extend);
}

void TextArea::deleteText(Deletion deletion)
{
    m_view->deleteText(deletion);
}

void TextArea::setHint(const QString &hint)
{
    m_view->setHint(hint);
}

QString TextArea::hint() const
{
    return m_view->hint();
}

void TextArea::cutToClipboard()
{
    m_view->cutToClipboard();
}

void TextArea::copyToClipboard()
{
    m_view->copyToClipboard();
}

void TextArea::pasteFromClipboard()
{
    m_view->pasteFromClipboard();
}

void TextArea::undoLastEdit()
{
    m_view->undo();
}

void TextArea::redo()
{
    m_view->redo();
}

void TextArea::setUndoHistory(bool on)
{
    m_document->history().setPolicy(on ? UndoHistory::Policy::Steps : UndoHistory::Policy::SingleLevel);
}

bool TextArea::hasUndoHistory() const
{
    return m_document->history().policy() == UndoHistory::Policy::Steps;
}

QRect TextArea::clientRect() const
{
    const QWidget *viewport = m_view->viewport();
    return QRect(viewport->mapTo(this, QPoint(0, 0)), viewport->size());
}

void TextArea::scrollToShow(int position)
{
    m_view->ensureVisible(m_view->store().positionOf(position));
}

TextRange TextArea::visibleRange() const
{
    const auto [from, to] = m_view->visibleRange();
    const TextStore &store = m_view->store();
    return {store.offsetOf(from), store.offsetOf(to)};
}

int TextArea::characterAt(QPoint point) const
{
    const int at = m_view->characterAt(m_view->viewport()->mapFrom(this, point));
    return at < 0 ? -1 : m_view->store().offsetOf(at);
}

QRect TextArea::caretRect(int position) const
{
    const QRect inViewport = m_view->caretRect(m_view->store().positionOf(position));
    return inViewport.translated(m_view->viewport()->mapTo(this, QPoint(0, 0)));
}

MarkKind *TextArea::addMarkKind(const MarkLook &look)
{
    const int id = m_document->addMarkKind(look);
    m_markKinds.push_back(std::unique_ptr<MarkKind>(new MarkKind(*m_document, m_view->store(), id)));
    return m_markKinds.back().get();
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
    if (caret == 0)
        return caret;
    const auto first = [](const QString &piece) { return piece.isEmpty() ? QChar() : piece.front(); };
    const QString before = text({caret - 1, caret});
    const QChar at = first(text({caret, caret + 1}));
    const QChar after = first(text({caret + 1, caret + 2}));
    return text::meansWordBefore(before.isEmpty() ? QChar() : before.back(), at, after) ? caret - 1 : caret;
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
