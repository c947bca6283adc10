#include "keysyms.h"

#include <QChar>

#include <xkbcommon/xkbcommon.h>

namespace typeinto {

namespace {

constexpr Keysym unicodeKeysym(char32_t character)
{
    return 0x01000000u | Keysym(character);
}

bool typeable(char32_t character)
{
    return character >= 0x20 && character != 0x7f && !(character >= 0x80 && character < 0xa0)
        && !QChar::isSurrogate(character) && character <= 0x10ffff;
}

// The keysym X11 names the character by: xkbcommon's table, the one
// xkeyboard-config's layouts are written in.
Keysym keysymOf(char32_t character)
{
    const Keysym named = xkb_utf32_to_keysym(character);
    return named != XKB_KEY_NoSymbol ? named : unicodeKeysym(character);
}

} // namespace

std::vector<Keysym> keysymsOf(char32_t character)
{
    if (!typeable(character))
        return {};
    std::vector<Keysym> keysyms{keysymOf(character)};
    if (keysyms.front() != unicodeKeysym(character) && character > 0xff)
        keysyms.push_back(unicodeKeysym(character));
    return keysyms;
}

KeyLevels levelsToLend(char32_t character)
{
    const char32_t lower = QChar::toLower(character);
    const char32_t upper = QChar::toUpper(lower);
    if (lower != upper && (character == lower || character == upper) && QChar::toLower(upper) == lower)
        return {keysymOf(lower), keysymOf(upper)};
    const Keysym keysym = keysymOf(character);
    return {keysym, keysym};
}

bool shiftedOnLentKey(char32_t character)
{
    const KeyLevels levels = levelsToLend(character);
    return levels.plain != levels.shifted && keysymOf(character) == levels.shifted;
}

} // namespace typeinto
