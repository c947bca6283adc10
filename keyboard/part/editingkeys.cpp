#include "editingkeys.h"

#include "textarea.h"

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
