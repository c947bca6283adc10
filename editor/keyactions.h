#pragma once

// What a key pressed in the text area asks of it, found through the
// platform's key bindings (QKeySequence's standard keys) and the keys
// that type: the view only carries the action out.

#include "editoperations.h"

#include <QString>

class QKeyEvent;

struct KeyAction {
    enum class Kind { None, Move, Delete, Type, Undo, Redo, Copy, Cut, Paste, SelectAll };
    Kind kind = Kind::None;
    CaretMove move = CaretMove::NextCharacter;
    bool extend = false; // a Move that takes the selection along
    Deletion deletion = Deletion::PreviousCharacter;
    QString text; // Type, with LF for a break
};

KeyAction keyAction(const QKeyEvent &event);

// Keys the text area acts on itself rather than let the window's shortcuts
// have them.
bool isTextAreaKey(const QKeyEvent &event);
