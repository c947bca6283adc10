#include "undorecord.h"

namespace {

bool isInsertion(const Edit &edit)
{
    return edit.removed.isEmpty() && !edit.inserted.isEmpty() && !edit.inserted.contains(u'\n');
}

bool isDeletion(const Edit &edit)
{
    return edit.inserted.isEmpty() && !edit.removed.isEmpty();
}

} // namespace

bool UndoRecord::joins(const Edit &edit) const
{
    if (!m_last || m_undone || !m_open)
        return false;
    const Edit &last = *m_last;
    if (isInsertion(last) && isInsertion(edit))
        return edit.position == last.position + last.inserted.size();
    if (isDeletion(last) && isDeletion(edit))
        return edit.position + edit.removed.size() == last.position || edit.position == last.position;
    return false;
}

void UndoRecord::add(const Edit &edit, Kind kind)
{
    switch (kind) {
    case Kind::Unrecorded:
        m_last.reset();
        m_open = false;
        return;
    case Kind::OwnEdit:
        m_last = edit;
        m_undone = false;
        m_open = false;
        return;
    case Kind::Typing:
        break;
    }
    if (joins(edit)) {
        Edit &last = *m_last;
        if (isInsertion(edit)) {
            last.inserted += edit.inserted;
        } else if (edit.position == last.position) {
            last.removed += edit.removed; // Delete
        } else {
            last.position = edit.position; // Backspace
            last.removed.prepend(edit.removed);
        }
        return;
    }
    m_last = edit;
    m_undone = false;
    m_open = isInsertion(edit) || isDeletion(edit);
}
