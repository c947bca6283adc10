/*
 * Carries input method events into the view and answers queries about its text. An event first
 * puts its committed string into the store, then takes over the new preedit, which stays in the
 * bridge and out of the store. The answers about positions and text around the caret share one
 * window from surroundingText, so the offsets given out fit the text given out.
 */
#include "inputmethod.h"

#include "linebreaks.h"
#include "textview.h"

#include <QInputMethodEvent>

namespace {

// How far around the caret an input method sees the paragraph: enough for
// any word, never a whole long paragraph.
constexpr int surroundingReach = 1024;

} // namespace

void InputMethodBridge::event(QInputMethodEvent *event)
{
    const bool hadPreedit = !m_preedit.isEmpty();
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        // Without a replacement range, committed text takes the selection's place, or goes in at
        // the caret when nothing is selected.
        int from = m_view.selectionStart(), to = m_view.selectionEnd();
        if (event->replacementLength() > 0 || event->replacementStart() != 0) {
            // The range counts from the caret: with the caret at 10, start -3 and length 3 give 7
            // to 10. Clamping keeps it inside the store and never lets it run backwards.
            from = std::clamp(m_view.m_caret + event->replacementStart(), 0, m_view.m_store.size());
            to = std::clamp(from + event->replacementLength(), from, m_view.m_store.size());
        }
        m_view.replace(from, to, linebreaks::toLf(event->commitString()), TextDocument::Kind::Typing);
    }
    m_preedit = event->preeditString();
    // The cursor stands at the preedit's end unless a Cursor attribute places it.
    m_preeditCursor = int(m_preedit.size());
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor)
            m_preeditCursor = attribute.start;
    }
    // Repainting is also due when a preedit has just gone, or its old drawing would stay.
    if (hadPreedit || !m_preedit.isEmpty())
        m_view.viewport()->update();
    event->accept();
}

std::pair<int, int> InputMethodBridge::surroundingText() const
{
    const int paragraph = m_view.m_store.paragraphAt(m_view.m_caret);
    return {std::max(m_view.m_store.paragraphStart(paragraph), m_view.m_caret - surroundingReach),
            std::min(m_view.m_store.paragraphEnd(paragraph), m_view.m_caret + surroundingReach)};
}

std::optional<QVariant> InputMethodBridge::query(Qt::InputMethodQuery query) const
{
    auto *self = &m_view;
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    case Qt::ImFont:
        return m_view.font();
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: {
        const QRect rect = self->caretRect(query == Qt::ImCursorRectangle ? m_view.m_caret : m_view.m_anchor);
        return QRect(m_view.viewport()->mapTo(m_view.parentWidget() ? m_view.parentWidget() : self, rect.topLeft()), rect.size());
    }
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: {
        const int position = query == Qt::ImCursorPosition ? m_view.m_caret : m_view.m_anchor;
        const int start = surroundingText().first;
        // Offsets count from the window's start: with the caret at 5000 in a long paragraph
        // starting at 0, the window starts at 3976 and the caret is at 1024. An anchor before the
        // window becomes 0.
        return std::clamp(position - start, 0, 2 * surroundingReach);
    }
    case Qt::ImSurroundingText: {
        const auto [start, end] = surroundingText();
        return m_view.m_store.text(start, end);
    }
    case Qt::ImCurrentSelection:
        return m_view.m_store.text(m_view.selectionStart(), m_view.selectionEnd());
    case Qt::ImMaximumTextLength:
        return QVariant();
    case Qt::ImTextBeforeCursor:
        return m_view.m_store.text(surroundingText().first, m_view.m_caret);
    case Qt::ImTextAfterCursor:
        return m_view.m_store.text(m_view.m_caret, surroundingText().second);
    default:
        return std::nullopt;
    }
}
