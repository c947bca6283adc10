/*
 * Turns a key event into a KeyAction without touching the view, and tells which keys the text area
 * claims. keyAction goes from the particular to the general: platform bindings for commands, moves
 * and word deletions, then the plain editing keys, then whatever text the key produces. The first
 * match wins, so a bound key never reaches the typing step; a key nothing matches gives
 * Kind::None.
 */
#include "keyactions.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <algorithm>

namespace {

using SK = QKeySequence::StandardKey;

// One caret move with its two bindings: the plain one moves the caret, the other takes the
// selection along.
struct KeyMove {
    SK plain;
    SK select;
    CaretMove move;
};

// A move left out of this table can't be reached through keyAction, as the switch on single keys
// handles no caret keys.
constexpr KeyMove keyMoves[] = {
    {SK::MoveToNextChar, SK::SelectNextChar, CaretMove::NextCharacter},
    {SK::MoveToPreviousChar, SK::SelectPreviousChar, CaretMove::PreviousCharacter},
    {SK::MoveToNextWord, SK::SelectNextWord, CaretMove::NextWord},
    {SK::MoveToPreviousWord, SK::SelectPreviousWord, CaretMove::PreviousWord},
    {SK::MoveToNextLine, SK::SelectNextLine, CaretMove::NextRow},
    {SK::MoveToPreviousLine, SK::SelectPreviousLine, CaretMove::PreviousRow},
    {SK::MoveToStartOfLine, SK::SelectStartOfLine, CaretMove::RowStart},
    {SK::MoveToEndOfLine, SK::SelectEndOfLine, CaretMove::RowEnd},
    {SK::MoveToStartOfDocument, SK::SelectStartOfDocument, CaretMove::TextStart},
    {SK::MoveToEndOfDocument, SK::SelectEndOfDocument, CaretMove::TextEnd},
    {SK::MoveToNextPage, SK::SelectNextPage, CaretMove::NextPage},
    {SK::MoveToPreviousPage, SK::SelectPreviousPage, CaretMove::PreviousPage},
};

struct KeyCommand {
    SK key;
    KeyAction::Kind kind;
};

constexpr KeyCommand keyCommands[] = {
    {SK::Redo, KeyAction::Kind::Redo},   {SK::Undo, KeyAction::Kind::Undo},   {SK::Copy, KeyAction::Kind::Copy},
    {SK::Cut, KeyAction::Kind::Cut},     {SK::Paste, KeyAction::Kind::Paste}, {SK::SelectAll, KeyAction::Kind::SelectAll},
};

// The other fields keep their defaults, which mean something only for the kinds that use them.
KeyAction action(KeyAction::Kind kind)
{
    KeyAction result;
    result.kind = kind;
    return result;
}

KeyAction deletion(Deletion what)
{
    KeyAction result = action(KeyAction::Kind::Delete);
    result.deletion = what;
    return result;
}

KeyAction typing(const QString &text)
{
    KeyAction result = action(KeyAction::Kind::Type);
    result.text = text;
    return result;
}

} // namespace

KeyAction keyAction(const QKeyEvent &event)
{
    // Redo also as Ctrl+Y, which not every platform binds to it.
    if (event.key() == Qt::Key_Y && event.modifiers() == Qt::ControlModifier)
        return action(KeyAction::Kind::Redo);
    // Commands are tried before the switch below, so where the platform binds Shift+Delete to Cut,
    // it cuts rather than deletes a character.
    for (const KeyCommand &command : keyCommands) {
        if (event.matches(command.key))
            return action(command.kind);
    }
    for (const KeyMove &keyMove : keyMoves) {
        if (event.matches(keyMove.plain) || event.matches(keyMove.select)) {
            KeyAction result = action(KeyAction::Kind::Move);
            result.move = keyMove.move;
            // Both bindings lead to the same move; only the selecting one sets extend.
            result.extend = event.matches(keyMove.select);
            return result;
        }
    }
    if (event.matches(SK::DeleteStartOfWord))
        return deletion(Deletion::PreviousWord);
    if (event.matches(SK::DeleteEndOfWord))
        return deletion(Deletion::NextWord);
    // Shift and the keypad make no difference to Backspace, Delete and Tab here: Shift+Backspace
    // deletes like Backspace. With Ctrl, Alt or Meta these cases break out and go on to the text
    // check below.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    switch (event.key()) {
    case Qt::Key_Backspace:
        // One character back, a letter's accent on its own, as Qt's text widgets do.
        if (modifiers == Qt::NoModifier)
            return deletion(Deletion::PreviousCharacter);
        break;
    case Qt::Key_Delete:
        if (modifiers == Qt::NoModifier)
            return deletion(Deletion::NextCharacter);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Every kind of Enter (with Shift, Ctrl, on the keypad) is one line break.
        if (!(event.modifiers() & (Qt::AltModifier | Qt::MetaModifier)))
            return typing(QStringLiteral("\n"));
        break;
    case Qt::Key_Tab:
        if (modifiers == Qt::NoModifier)
            return typing(QStringLiteral("\t"));
        break;
    default:
        break;
    }
    // Some keys carry control characters as their text, as Escape does; one such character is
    // enough to refuse the whole string. A tab is let through though it is not printable.
    const QString text = event.text();
    const bool commandModifier = event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (!text.isEmpty() && !commandModifier
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c == u'\t'; }))
        return typing(text);
    return {};
}

// Answers for the key alone, whatever the state of the text: Undo is claimed even when there may
// be nothing to undo.
bool isTextAreaKey(const QKeyEvent &key)
{
    for (SK standard : {SK::Copy, SK::Cut, SK::Paste, SK::Undo, SK::Redo, SK::SelectAll, SK::MoveToNextWord,
                        SK::MoveToPreviousWord, SK::SelectNextWord, SK::SelectPreviousWord, SK::MoveToStartOfDocument,
                        SK::MoveToEndOfDocument, SK::SelectStartOfDocument, SK::SelectEndOfDocument,
                        SK::DeleteStartOfWord, SK::DeleteEndOfWord}) {
        if (key.matches(standard))
            return true;
    }
    // Ctrl, Alt or Meta leaves a letter to the window's shortcuts, unless a standard key above has
    // claimed it.
    const bool printable = !key.text().isEmpty() && key.text().at(0).isPrint()
        && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // These keys are claimed with any modifiers, so Alt+Left stays with the text area too.
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return printable;
    }
}
