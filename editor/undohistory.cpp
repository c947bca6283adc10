#include "undohistory.h"
#include "text/words.h"

#include <QChar>

namespace {

bool isInsertion(const Edit &edit)
{
    return edit.removed.isEmpty() && !edit.inserted.isEmpty() && !edit.inserted.contains(u'\n');
}

bool isDeletion(const Edit &edit)
{
    return edit.inserted.isEmpty() && !edit.removed.isEmpty();
}

// Typing that replaces the end of what `last` typed, as a transliteration
// turns "s" and then "h" into "ш".
bool replacesTypedEnd(const Edit &last, const Edit &edit)
{
    if (!isInsertion(last) || edit.removed.isEmpty() || edit.inserted.isEmpty() || edit.inserted.contains(u'\n'))
        return false;
    const qsizetype end = last.position + last.inserted.size();
    return edit.position >= last.position && edit.position + edit.removed.size() == end
        && QStringView(last.inserted).sliced(edit.position - last.position) == edit.removed;
}

qsizetype sizeOf(const Edit &edit)
{
    return edit.removed.size() + edit.inserted.size();
}

} // namespace

void UndoHistory::setPolicy(Policy policy)
{
    if (policy == m_policy)
        return;
    m_policy = policy;
    clear();
}

void UndoHistory::clear()
{
    m_steps.clear();
    m_done = 0;
    m_characters = 0;
    m_open = false;
}

bool UndoHistory::joins(const Edit &edit) const
{
    if (m_steps.empty() || m_done != m_steps.size() || !m_open)
        return false;
    const Edit &last = m_steps.back();
    if (isInsertion(last) && isInsertion(edit)) {
        if (edit.position != last.position + last.inserted.size())
            return false;
        // A new word after the space or mark that ended the one before is a
        // step of its own; the rest of a word after its hyphen is not.
        const QString &typed = last.inserted;
        const QChar beforeLast = typed.size() > 1 ? typed.at(typed.size() - 2) : QChar();
        return m_policy == Policy::SingleLevel
            || text::isInWord(text::WordPurpose::Editing, beforeLast, typed.back(), edit.inserted.front())
            || !text::isWordCharacter(text::WordPurpose::Editing, edit.inserted.front());
    }
    if (isDeletion(last) && isDeletion(edit))
        return edit.position + edit.removed.size() == last.position || edit.position == last.position;
    return replacesTypedEnd(last, edit);
}

void UndoHistory::join(const Edit &edit)
{
    Edit &last = m_steps.back();
    m_characters -= sizeOf(last);
    if (isInsertion(edit)) {
        last.inserted += edit.inserted;
    } else if (isDeletion(edit)) {
        if (edit.position == last.position) {
            last.removed += edit.removed; // Delete
        } else {
            last.position = edit.position; // Backspace
            last.removed.prepend(edit.removed);
        }
    } else {
        last.inserted.truncate(edit.position - last.position);
        last.inserted += edit.inserted;
    }
    m_characters += sizeOf(last);
}

void UndoHistory::dropRedo()
{
    while (m_steps.size() > m_done) {
        m_characters -= sizeOf(m_steps.back());
        m_steps.pop_back();
    }
}

void UndoHistory::push(const Edit &edit, bool open)
{
    if (m_policy == Policy::SingleLevel)
        clear();
    dropRedo();
    m_steps.push_back(edit);
    m_characters += sizeOf(edit);
    m_done = m_steps.size();
    m_open = open;
    trim();
}

void UndoHistory::trim()
{
    while (m_steps.size() > 1 && (m_characters > keptCharacters || m_steps.size() > keptSteps)) {
        m_characters -= sizeOf(m_steps.front());
        m_steps.pop_front();
        --m_done;
    }
}

void UndoHistory::add(const Edit &edit, Kind kind)
{
    if (m_policy == Policy::SingleLevel && (kind == Kind::UnrecordedTyping || kind == Kind::UnrecordedCommand))
        kind = Kind::Unrecorded;
    switch (kind) {
    case Kind::Unrecorded:
        clear();
        return;
    case Kind::OwnEdit:
    case Kind::UnrecordedCommand:
        push(edit, false);
        return;
    case Kind::Typing:
    case Kind::UnrecordedTyping:
        break;
    }
    if (joins(edit)) {
        join(edit);
        trim();
        return;
    }
    push(edit, isInsertion(edit) || isDeletion(edit));
}

bool UndoHistory::canUndo() const
{
    return m_policy == Policy::SingleLevel ? !m_steps.empty() : m_done > 0;
}

bool UndoHistory::canRedo() const
{
    return m_policy == Policy::Steps && m_done < m_steps.size();
}

UndoHistory::Step UndoHistory::nextUndo() const
{
    if (m_done > 0)
        return {&m_steps[m_done - 1], false};
    // The single level's undone edit comes back with the next Undo.
    if (m_policy == Policy::SingleLevel && !m_steps.empty())
        return {&m_steps.front(), true};
    return {};
}

UndoHistory::Step UndoHistory::nextRedo() const
{
    if (m_policy == Policy::Steps && m_done < m_steps.size())
        return {&m_steps[m_done], true};
    return {};
}

void UndoHistory::applied(Step step)
{
    if (!step.edit)
        return;
    m_done += step.forward ? 1 : -1;
    m_open = false;
}
