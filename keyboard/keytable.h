#pragma once

#include "command.h"

#include <QString>

#include <span>

namespace keyboard {

// Which key it is. Cyrillic letters go by their Unicode names (Zhe is Ж,
// Yeru is Ы), except Ё, which everyone calls Yo.
enum class KeyId {
    Yo, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0, Minus, Comma, Backspace,
    Tab, ShortI, Tse, U, Ka, Ie, En, Ghe, Sha, Shcha, Ze, Ha, HardSign, QuestionMark, ExclamationMark,
    CapsLock, Ef, Yeru, Ve, A, Pe, Er, O, El, De, Zhe, E, Enter,
    LeftShift, Ya, Che, Es, Em, I, Te, SoftSign, Be, Yu, Period, RightShift,
    ClearAll, Copy, Cut, Space, Paste, CopyAll, Undo,
    PanelLeftOfUp, Up, PanelRightOfUp, Left, Down, Right,
};
inline constexpr int keyCount = int(KeyId::Right) + 1;

enum class KeyKind {
    Letter,          // a lower-case Cyrillic letter; the case state may make it a capital
    Character,       // a fixed character, whatever the case state
    DirectCharacter, // types without releasing a pending Shift
    Shift,
    CapsLock,
    Editing,
    Command,
    Panel,           // layout filler, no caption and no action
};

enum class EditingKey { None, Backspace, Tab, Enter, Left, Up, Right, Down };

struct Key {
    KeyId id;
    const char *name; // the widget's object name, as tests and screen readers know it
    const char16_t *caption;
    int left;
    int top;
    int width;
    int height;
    int tabOrder;
    KeyKind kind;
    char16_t character = 0; // Letter: lower case; Character/DirectCharacter: fixed
    EditingKey editing = EditingKey::None;
    ::Command command = ::Command::None;
    FocusAfter focus = FocusAfter::TextArea; // Command keys: where the focus goes afterwards

    QString objectName() const { return QString::fromLatin1(name); }
    QString captionText() const { return QString::fromUtf16(caption); }
};

// Every key button and the two panels, in the order the rows read on screen.
std::span<const Key> keyTable();

const Key &key(KeyId id);

// The letter key that types `lower` (a lower-case Cyrillic letter), or nullptr.
const Key *letterKey(char16_t lower);

// The key (or panel) with the given object name, or nullptr.
const Key *findKey(QStringView name);

} // namespace keyboard
