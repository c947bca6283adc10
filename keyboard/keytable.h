#pragma once

#include <QString>

#include <span>

namespace keyboard {

enum class KeyKind {
    Letter,          // a lower-case Cyrillic letter; its capital is 32 below
    Yo,              // ё / Ё, which are not 32 apart
    Character,       // a fixed character, whatever the case state
    DirectCharacter, // types without releasing a pending Shift
    Shift,
    CapsLock,
    Editing,
    Command,
    Panel,           // layout filler, no caption and no action
};

enum class EditingKey { None, Backspace, Tab, Enter, Left, Up, Right, Down };

enum class CommandKey { None, ClearAll, Copy, Cut, Paste, CopyAll, Undo };

struct Key {
    const char *name;
    const char16_t *caption;
    int left;
    int top;
    int width;
    int height;
    int tabOrder;
    KeyKind kind;
    char16_t character = 0; // Letter: lower case; Character/DirectCharacter: fixed
    EditingKey editing = EditingKey::None;
    CommandKey command = CommandKey::None;

    QString objectName() const { return QString::fromLatin1(name); }
    QString captionText() const { return QString::fromUtf16(caption); }
};

// Every key button and the two panels, in the order the rows read on screen.
std::span<const Key> keyTable();

// The key (or panel) with the given component name, or nullptr.
const Key *findKey(QStringView name);

// What a physical key press of an editing key looks like: the Qt key code
// and the text it carries.
struct KeyStroke {
    int qtKey;
    QString text;
};
KeyStroke strokeFor(EditingKey key);

} // namespace keyboard
