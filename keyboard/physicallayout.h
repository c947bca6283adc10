#pragma once

#include <QString>

#include <optional>
#include <span>

namespace keyboard {

// What the physical keyboard types in the text area.
enum class PhysicalLayout {
    Latin,           // as printed on the keys: the system's own layout
    Jcuken,          // Russian ЙЦУКЕН (Windows), by key position
    PhoneticYawert,  // Russian phonetic (YaWerT), by key position
    PhoneticWindows, // Russian phonetic (Windows), by key position
    Transliteration, // Latin letters become Cyrillic as they are typed
};

// Names for remembering a layout ("latin", "jcuken", "phonetic-yawert",
// "phonetic-windows", "transliteration"); an unknown name gives nothing.
QString layoutName(PhysicalLayout layout);
std::optional<PhysicalLayout> layoutFromName(QStringView name);

// The two characters a key gives, unshifted and shifted (0: none).
struct KeyCharacters {
    char16_t plain = 0;
    char16_t shifted = 0;
};

// One key of the main block, by its XKB position name, with its X11 key
// code (the evdev code + 8, what Qt reports as the native scan code on X11
// and Wayland) and what each layout puts on it. The Russian columns are
// the sections "winkeys" (with "common"), "phonetic" and "phonetic_winkeys"
// of xkb-data's symbols/ru; the US column places the Latin letters.
struct PositionRow {
    const char *position;
    int x11Keycode;
    KeyCharacters us;
    KeyCharacters jcuken;
    KeyCharacters phoneticYawert;
    KeyCharacters phoneticWindows;

    KeyCharacters in(PhysicalLayout layout) const;
};

std::span<const PositionRow> positionTable();

// The row of a key by its X11 key code, or nullptr outside the main block.
const PositionRow *rowForKeycode(int x11Keycode);
// The row whose US key gives `latin` (either level), for platforms that
// report no key code: the key is then found by the US-layout character.
const PositionRow *rowForUsCharacter(char16_t latin);

// Text typed in the wrong layout, converted by key position between the US
// layout and ЙЦУКЕН. The direction follows the letters: more Cyrillic than
// Latin letters converts to Latin, otherwise to Cyrillic. Characters with
// no counterpart stay as they are.
QString fixKeyboardLayout(QStringView text);

// The word just before the caret, as layout switchers fix the last word
// typed: the spaces and tabs right before the caret are passed over, then
// the run of characters up to the previous space, tab or line break.
// `before` is the text before the caret; the result is [start, end) in it,
// empty when there is no such word.
std::pair<qsizetype, qsizetype> wordBeforeCaret(QStringView before);

} // namespace keyboard
