#pragma once

// What Undo and Redo take back and put back, under one of two policies:
//  - SingleLevel: only the last recorded edit; Undo takes it back and the
//    next Undo puts it back. Edits that are not recorded empty the record.
//  - Steps: every edit, step by step, with Redo. A step is a word with the
//    space or mark typed after it, a paste, a cut, a command; a caret move
//    ends a step. The oldest steps go first once the history holds more
//    than `keptCharacters` of removed and inserted text, or `keptSteps`
//    steps; the newest step is always kept.
// In both, typing next to typing of the same kind joins (letters after
// letters, Backspace after Backspace), and typing that replaces the end of
// what was just typed (a transliteration's combination) joins too.

#include <QString>

#include <deque>
#include <optional>

struct Edit {
    int position = 0;
    QString removed;
    QString inserted;
    // The selection before the edit, which Undo gives back.
    int anchorBefore = 0;
    int caretBefore = 0;
};

class UndoHistory
{
public:
    enum class Policy { SingleLevel, Steps };
    // How an edit is recorded. The last two are not recorded under
    // SingleLevel (and empty its record); under Steps they are typing and
    // a step of their own.
    enum class Kind { Typing, OwnEdit, Unrecorded, UnrecordedTyping, UnrecordedCommand };

    static constexpr qsizetype keptCharacters = 16 * 1024 * 1024;
    static constexpr std::size_t keptSteps = 10000;

    void setPolicy(Policy policy);
    Policy policy() const { return m_policy; }

    void add(const Edit &edit, Kind kind);
    void clear();
    // No further typing joins the last edit (a click).
    void close() { m_open = false; }
    // The focus left the text: the single level's typing ends there; a
    // step goes on, as an on-screen key takes the focus and gives it back.
    void focusLeft()
    {
        if (m_policy == Policy::SingleLevel)
            m_open = false;
    }
    // The caret moved by itself: under Steps, the step ends.
    void caretMoved()
    {
        if (m_policy == Policy::Steps)
            m_open = false;
    }

    // The edit to take back and the edit to put back: the caller applies it
    // and then calls undone()/redone().
    bool canUndo() const;
    bool canRedo() const;
    // Under SingleLevel the undone edit comes back with the next Undo: the
    // edit to apply is then a redo.
    struct Step {
        const Edit *edit = nullptr;
        bool forward = false; // put back rather than taken back
    };
    Step nextUndo() const;
    Step nextRedo() const;
    void applied(Step step);

    std::size_t stepCount() const { return m_steps.size(); }
    qsizetype characterCount() const { return m_characters; }

private:
    bool joins(const Edit &edit) const;
    void join(const Edit &edit);
    void push(const Edit &edit, bool open);
    void dropRedo();
    void trim();

    Policy m_policy = Policy::SingleLevel;
    std::deque<Edit> m_steps;
    std::size_t m_done = 0; // steps applied; those after it can be redone
    qsizetype m_characters = 0;
    bool m_open = false;
};
