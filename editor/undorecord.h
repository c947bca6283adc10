#pragma once

// The single-level undo record: the last recorded edit, taken back by
// Undo and put back by the next Undo. Typing next to typing of the same
// kind (letters after letters, Backspace after Backspace) joins the edit
// before, as the keys of one word are one edit.

#include <QString>

#include <optional>

struct Edit {
    int position = 0;
    QString removed;
    QString inserted;
    // The selection before the edit, which Undo gives back.
    int anchorBefore = 0;
    int caretBefore = 0;
};

class UndoRecord
{
public:
    enum class Kind { Typing, OwnEdit, Unrecorded };

    void add(const Edit &edit, Kind kind);
    void clear() { m_last.reset(); }
    // No further typing joins the last edit.
    void close() { m_open = false; }

    const std::optional<Edit> &last() const { return m_last; }
    bool isUndone() const { return m_undone; }
    void setUndone(bool undone) { m_undone = undone; m_open = false; }

private:
    bool joins(const Edit &edit) const;

    std::optional<Edit> m_last;
    bool m_undone = false;
    bool m_open = false;
};
