#include "editingkeys.h"

#include "textarea.h"

Qt::Key qtKeyOf(keyboard::EditingKey key)
{
    using keyboard::EditingKey;
    switch (key) {
    case EditingKey::Backspace:
        return Qt::Key_Backspace;
    case EditingKey::Tab:
        return Qt::Key_Tab;
    case EditingKey::Enter:
        return Qt::Key_Return;
    case EditingKey::Left:
        return Qt::Key_Left;
    case EditingKey::Right:
        return Qt::Key_Right;
    case EditingKey::Up:
        return Qt::Key_Up;
    case EditingKey::Down:
        return Qt::Key_Down;
    case EditingKey::None:
        break;
    }
    return Qt::Key_unknown;
}

void pressEditingKey(TextArea &text, keyboard::EditingKey key)
{
    using keyboard::EditingKey;
    switch (key) {
    case EditingKey::Backspace:
        return text.deleteText(Deletion::PreviousCharacter);
    case EditingKey::Tab:
        return text.typeText(QStringLiteral("\t"));
    case EditingKey::Enter:
        return text.typeText(QStringLiteral("\r\n"));
    case EditingKey::Left:
        return text.moveCaret(CaretMove::PreviousCharacter);
    case EditingKey::Right:
        return text.moveCaret(CaretMove::NextCharacter);
    case EditingKey::Up:
        return text.moveCaret(CaretMove::PreviousRow);
    case EditingKey::Down:
        return text.moveCaret(CaretMove::NextRow);
    case EditingKey::None:
        return;
    }
}
