/*
 * Lays out the on-screen keyboard as one constant table in KeyId order, with each key's name,
 * caption, place, size, tab number and action. Small builders fill in what keys of one kind share;
 * kinds without a builder are written out in full. The order is checked when compiling, so an id
 * serves directly as an index, while the searches by letter or name walk the table. The
 * references, pointers and span handed out point into the table and stay valid for the whole run.
 */
#include "keytable.h"

#include "casecaptions.h"

#include <array>

namespace keyboard {

namespace {

// `lower` is stored as the key's character although the caption shows the capital: CaseState
// derives the capital from it, and letterKey() searches by it.
constexpr Key letter(KeyId id, const char *name, const char16_t *caption, int left, int top, int tab,
                     char16_t lower)
{
    return {id, name, caption, left, top, 41, 41, tab, KeyKind::Letter, lower};
}

// The width is a parameter because Space is 220 wide. CaseState::characterFor() returns this
// character unchanged, whatever the case state.
constexpr Key character(KeyId id, const char *name, const char16_t *caption, int left, int top, int width,
                        int tab, char16_t ch)
{
    return {id, name, caption, left, top, width, 41, tab, KeyKind::Character, ch};
}

// The character is 0 because the key acts through `key`; the height is a parameter because the
// arrow keys are 21 high, not 41.
constexpr Key editing(KeyId id, const char *name, const char16_t *caption, int left, int top, int width,
                      int height, int tab, EditingKey key)
{
    return {id, name, caption, left, top, width, height, tab, KeyKind::Editing, 0, key};
}

// Command keys share the row at 324, so only left and width are given. Clear All and Copy All pass
// FocusAfter::Stay; the others take the default.
constexpr Key command(KeyId id, const char *name, const char16_t *caption, int left, int width, int tab,
                      Command cmd, FocusAfter focus = FocusAfter::TextArea)
{
    return {id, name, caption, left, 324, width, 41, tab, KeyKind::Command, 0, EditingKey::None, cmd, focus};
}

// Rows are 47 apart, a 41 high key and a gap of 6 (136, 183, 230). Most keys in a row follow the
// same step, and the first four rows end at 740: Backspace at 627 + 113, Right Shift at 605 + 135.
// Tab numbers are independent of the table's order: Ё comes first but has 2, while the digit 1 has
// 1. A new key needs its KeyId at the same place in the enum and a larger array size.
constexpr std::array<Key, 67> table{{
    // Row 1
    letter(KeyId::Yo, "Button2", u"Ё", 16, 136, 2, u'ё'),
    character(KeyId::Digit1, "Key1", u"1", 63, 136, 41, 1, u'1'),
    character(KeyId::Digit2, "key2", u"2", 110, 136, 41, 4, u'2'),
    character(KeyId::Digit3, "key3", u"3", 157, 136, 41, 22, u'3'),
    character(KeyId::Digit4, "key4", u"4", 204, 136, 41, 5, u'4'),
    character(KeyId::Digit5, "key5", u"5", 251, 136, 41, 3, u'5'),
    character(KeyId::Digit6, "key6", u"6", 298, 136, 41, 6, u'6'),
    character(KeyId::Digit7, "key7", u"7", 345, 136, 41, 7, u'7'),
    character(KeyId::Digit8, "key8", u"8", 392, 136, 41, 26, u'8'),
    {KeyId::Digit9, "key9", u"9", 439, 136, 41, 41, 25, KeyKind::DirectCharacter, u'9'},
    character(KeyId::Digit0, "key0", u"0", 486, 136, 41, 24, u'0'),
    character(KeyId::Minus, "MinusButton", u"-", 533, 136, 41, 52, u'-'),
    character(KeyId::Comma, "EqualsButton", u",", 580, 136, 41, 53, u','),
    editing(KeyId::Backspace, "Backspace", u"Backspace", 627, 136, 113, 41, 23, EditingKey::Backspace),

    // Row 2
    editing(KeyId::Tab, "Button42", u"Tab", 16, 183, 66, 41, 42, EditingKey::Tab),
    letter(KeyId::ShortI, "Button9", u"Й", 88, 183, 9, u'й'),
    letter(KeyId::Tse, "Button8", u"Ц", 135, 183, 8, u'ц'),
    letter(KeyId::U, "Button11", u"У", 182, 183, 11, u'у'),
    letter(KeyId::Ka, "Button12", u"К", 229, 183, 12, u'к'),
    letter(KeyId::Ie, "Button10", u"Е", 276, 183, 10, u'е'),
    letter(KeyId::En, "Button13", u"Н", 323, 183, 13, u'н'),
    letter(KeyId::Ghe, "Button15", u"Г", 370, 183, 15, u'г'),
    letter(KeyId::Sha, "Button14", u"Ш", 417, 183, 14, u'ш'),
    letter(KeyId::Shcha, "Button21", u"Щ", 464, 183, 21, u'щ'),
    letter(KeyId::Ze, "Button20", u"З", 511, 183, 20, u'з'),
    letter(KeyId::Ha, "Button3", u"Х", 558, 183, 48, u'х'),
    letter(KeyId::HardSign, "Button1", u"Ъ", 605, 183, 47, u'ъ'),
    character(KeyId::QuestionMark, "Button24", u"?", 652, 183, 41, 55, u'?'),
    character(KeyId::ExclamationMark, "Button25", u"!", 699, 183, 41, 56, u'!'),

    // Row 3
    {KeyId::CapsLock, "CapsLock", caseCaptions::capsLockAtStart, 16, 230, 88, 41, 41, KeyKind::CapsLock},
    letter(KeyId::Ef, "Button19", u"Ф", 110, 230, 19, u'ф'),
    letter(KeyId::Yeru, "Button18", u"Ы", 157, 230, 18, u'ы'),
    letter(KeyId::Ve, "Button17", u"В", 204, 230, 17, u'в'),
    letter(KeyId::A, "Button16", u"А", 251, 230, 16, u'а'),
    letter(KeyId::Pe, "Button27", u"П", 298, 230, 27, u'п'),
    letter(KeyId::Er, "Button29", u"Р", 345, 230, 29, u'р'),
    letter(KeyId::O, "Button28", u"О", 392, 230, 28, u'о'),
    letter(KeyId::El, "Button30", u"Л", 439, 230, 30, u'л'),
    letter(KeyId::De, "Button31", u"Д", 486, 230, 31, u'д'),
    letter(KeyId::Zhe, "Button4", u"Ж", 533, 230, 49, u'ж'),
    letter(KeyId::E, "Button5", u"Э", 582, 230, 50, u'э'),
    editing(KeyId::Enter, "Button47", u"Enter", 627, 230, 113, 41, 46, EditingKey::Enter),

    // Row 4
    {KeyId::LeftShift, "ShiftLeft", caseCaptions::shiftOff, 16, 277, 113, 41, 44, KeyKind::Shift},
    letter(KeyId::Ya, "Button32", u"Я", 135, 277, 32, u'я'),
    letter(KeyId::Che, "Button34", u"Ч", 182, 277, 34, u'ч'),
    letter(KeyId::Es, "Button36", u"С", 229, 277, 36, u'с'),
    letter(KeyId::Em, "Button33", u"М", 276, 277, 33, u'м'),
    letter(KeyId::I, "Button35", u"И", 323, 277, 35, u'и'),
    letter(KeyId::Te, "Button40", u"Т", 370, 277, 40, u'т'),
    letter(KeyId::SoftSign, "Button39", u"Ь", 417, 277, 39, u'ь'),
    letter(KeyId::Be, "Button37", u"Б", 464, 277, 37, u'б'),
    letter(KeyId::Yu, "Button6", u"Ю", 511, 277, 51, u'ю'),
    character(KeyId::Period, "PeriodButton", u".", 558, 277, 41, 54, u'.'),
    {KeyId::RightShift, "ShiftRight", caseCaptions::shiftOff, 605, 277, 135, 41, 43, KeyKind::Shift},

    // Row 5
    command(KeyId::ClearAll, "ClearButton", u"Clear All", 16, 88, 45, Command::ClearAll, FocusAfter::Stay),
    command(KeyId::Copy, "CopyButton", u"Copy", 109, 55, 64, Command::Copy),
    command(KeyId::Cut, "Button7", u"Cut", 168, 55, 63, Command::Cut),
    character(KeyId::Space, "KeySpace", u"Space", 229, 324, 220, 38, u' '),
    command(KeyId::Paste, "Button22", u"Paste", 455, 50, 65, Command::Paste),
    command(KeyId::CopyAll, "Button23", u"Copy All", 510, 50, 66, Command::CopyAll, FocusAfter::Stay),
    command(KeyId::Undo, "Button26", u"Undo", 566, 50, 67, Command::Undo),

    // Arrow cluster
    {KeyId::PanelLeftOfUp, "Panel1", u"", 620, 323, 36, 21, 61, KeyKind::Panel},
    editing(KeyId::Up, "UpButton", u"^", 659, 323, 41, 21, 60, EditingKey::Up),
    {KeyId::PanelRightOfUp, "Panel2", u"", 704, 323, 35, 21, 62, KeyKind::Panel},
    editing(KeyId::Left, "LeftButton", u"<", 618, 344, 41, 21, 58, EditingKey::Left),
    editing(KeyId::Down, "DownButton", u"v", 659, 344, 41, 21, 59, EditingKey::Down),
    editing(KeyId::Right, "RightButton", u">", 700, 344, 41, 21, 57, EditingKey::Right),
}};

// Entry i must carry KeyId(i), counting from 0, so a key out of its place stops the build instead
// of making key() return another one.
static_assert([] {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].id != KeyId(i))
            return false;
    }
    return true;
}(), "the table lists the keys in KeyId order");

} // namespace

std::span<const Key> keyTable()
{
    return table;
}

// There is no range check: the id must be one the table holds. KeyId::Yo is 0 and gives the first
// entry.
const Key &key(KeyId id)
{
    return table[std::size_t(id)];
}

// Expects the lower-case letter: u'ж' finds its key, u'Ж' gives null. Digits and punctuation give
// null too, since their keys are not of the Letter kind.
const Key *letterKey(char16_t lower)
{
    for (const Key &key : table) {
        if (key.kind == KeyKind::Letter && key.character == lower)
            return &key;
    }
    return nullptr;
}

// The whole name must match, case included: "Key1" finds the digit 1, "key1" gives null, so
// callers must check the result.
const Key *findKey(QStringView name)
{
    for (const Key &key : table) {
        if (name == QLatin1StringView(key.name))
            return &key;
    }
    return nullptr;
}

} // namespace keyboard
