#include "textdocument.h"
#include "text/words.h"

#include "textrange.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// Ctrl+arrows and a double click take what editing calls a word
// ("по-русски" whole, its hyphen inside).
constexpr text::WordPurpose editing = text::WordPurpose::Editing;

bool inWord(const TextStore &store, int position)
{
    const auto at = [&store](int i) { return i >= 0 && i < store.size() ? QChar(store.at(i)) : QChar(); };
    return text::isInWord(editing, at(position - 1), at(position), at(position + 1));
}

} // namespace

TextDocument::TextDocument(QObject *parent)
    : QObject(parent)
{
}

void TextDocument::apply(int from, int to, const QString &text)
{
    const int removedBreaks = m_store.paragraphAt(to) - m_store.paragraphAt(from);
    const int addedBreaks = int(text.count(u'\n'));
    const int added = int(text.size());
    const int removed = to - from;
    m_store.replace(from, to, text);

    // Marks after the edit move with the text; one the edit touches goes,
    // as what was found there no longer holds.
    bool marksGone = false;
    for (auto mark = m_marks.begin(); mark != m_marks.end();) {
        if (markFollowsEdit(mark->start, mark->end, from, to, added)) {
            ++mark;
        } else {
            mark = m_marks.erase(mark);
            marksGone = true;
        }
    }
    emit changed(from, removed, added, removedBreaks, addedBreaks);
    if (marksGone)
        emit marksChanged();
}

bool TextDocument::replace(int from, int to, const QString &text, Kind kind, Selection before)
{
    from = std::clamp(from, 0, m_store.size());
    to = std::clamp(to, from, m_store.size());
    if (from == to && text.isEmpty())
        return false;
    Edit edit{from, m_store.text(from, to), text, before.anchor, before.caret};
    m_typingChange = kind == Kind::Typing || kind == Kind::UnrecordedTyping;
    apply(from, to, text);
    m_typingChange = false;
    m_history.add(edit, kind);
    return true;
}

void TextDocument::assign(QString text)
{
    const int removed = m_store.size();
    const int removedBreaks = m_store.paragraphCount() - 1;
    m_store.assign(std::move(text));
    m_marks.clear();
    m_history.clear();
    emit changed(0, removed, m_store.size(), removedBreaks, m_store.paragraphCount() - 1);
}

std::optional<TextDocument::Selection> TextDocument::step(UndoHistory::Step step)
{
    if (!step.edit)
        return std::nullopt;
    const Edit edit = *step.edit; // the history changes as it is applied
    m_history.applied(step);
    if (!step.forward) {
        apply(edit.position, edit.position + int(edit.inserted.size()), edit.removed);
        return Selection{edit.anchorBefore, edit.caretBefore};
    }
    apply(edit.position, edit.position + int(edit.removed.size()), edit.inserted);
    const int caret = edit.position + int(edit.inserted.size());
    return Selection{caret, caret};
}

std::optional<TextDocument::Selection> TextDocument::undo()
{
    return step(m_history.nextUndo());
}

std::optional<TextDocument::Selection> TextDocument::redo()
{
    return step(m_history.nextRedo());
}

int TextDocument::addMarkKind(const MarkLook &look)
{
    m_markLooks.push_back(look);
    return int(m_markLooks.size()) - 1;
}

const MarkLook &TextDocument::markLook(int kind) const
{
    static const MarkLook unregistered;
    return kind >= 0 && kind < int(m_markLooks.size()) ? m_markLooks[std::size_t(kind)] : unregistered;
}

void TextDocument::setMarks(int kind, QList<Mark> marks)
{
    m_marks.removeIf([kind](const Mark &mark) { return mark.kind == kind; });
    for (Mark &mark : marks)
        mark.kind = kind;
    m_marks.append(marks);
    emit marksChanged();
}

QList<TextDocument::Mark> TextDocument::marks(int kind) const
{
    QList<Mark> marks;
    for (const Mark &mark : m_marks) {
        if (mark.kind == kind)
            marks.append(mark);
    }
    return marks;
}

bool TextDocument::hasMarks(int kind) const
{
    return std::any_of(m_marks.begin(), m_marks.end(), [kind](const Mark &mark) { return mark.kind == kind; });
}

int TextDocument::nextCharacter(int position) const
{
    if (position >= m_store.size())
        return m_store.size();
    const int end = m_store.paragraphEnd(m_store.paragraphAt(position));
    if (position >= end)
        return position + 1; // over the break
    const QString piece = m_store.text(position, std::min(end, position + 64));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, piece);
    finder.setPosition(0);
    const qsizetype next = finder.toNextBoundary();
    return position + int(next > 0 ? next : 1);
}

int TextDocument::previousCharacter(int position) const
{
    if (position <= 0)
        return 0;
    const int start = m_store.paragraphStart(m_store.paragraphAt(position));
    if (position <= start)
        return position - 1; // over the break
    const int windowStart = std::max(start, position - 64);
    const QString piece = m_store.text(windowStart, position);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, piece);
    finder.setPosition(piece.size());
    const qsizetype previous = finder.toPreviousBoundary();
    return windowStart + int(previous >= 0 ? previous : piece.size() - 1);
}

int TextDocument::previousCodePoint(int position) const
{
    int back = std::min(position, m_store.size()) - 1;
    if (back > 0 && QChar::isLowSurrogate(m_store.at(back)) && QChar::isHighSurrogate(m_store.at(back - 1)))
        --back;
    return std::max(0, back);
}

int TextDocument::nextWordStart(int position) const
{
    const int size = m_store.size();
    if (position >= size)
        return size;
    if (m_store.at(position) == u'\n')
        return position + 1;
    while (position < size && inWord(m_store, position))
        ++position;
    while (position < size && !inWord(m_store, position) && m_store.at(position) != u'\n')
        ++position;
    return position;
}

int TextDocument::previousWordStart(int position) const
{
    if (position <= 0)
        return 0;
    if (m_store.at(position - 1) == u'\n')
        return position - 1;
    while (position > 0 && !inWord(m_store, position - 1) && m_store.at(position - 1) != u'\n')
        --position;
    while (position > 0 && inWord(m_store, position - 1))
        --position;
    return position;
}

std::pair<int, int> TextDocument::wordAt(int position) const
{
    const auto charAt = [this](qsizetype i) { return m_store.at(int(i)); };
    const text::Span word = text::wordAt(charAt, m_store.size(), position, editing);
    if (!word.isEmpty())
        return {int(word.start), int(word.end)};
    // Not in a word: the one character there, a break none.
    if (position < m_store.size() && m_store.at(position) != u'\n')
        return {position, nextCharacter(position)};
    return {position, position};
}
