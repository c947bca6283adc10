#pragma once

#include <QtGlobal>

#include <vector>

namespace typeinto {

// An X11 keysym: the name a keyboard layout gives what a key types.
using Keysym = quint32;
inline constexpr Keysym noSymbol = 0;

// What a key types without a modifier and with Shift.
struct KeyLevels {
    Keysym plain = noSymbol;
    Keysym shifted = noSymbol;
    bool operator==(const KeyLevels &) const = default;
};

// The keysyms that type `character`, the one layouts use first: the
// named one where X11 has one (Cyrillic_pe for п), then the Unicode one
// (U+043F), which every client since X11R6.9 reads too. None for a
// control character or a surrogate.
std::vector<Keysym> keysymsOf(char32_t character);

// What a spare key lent to `character` holds: its small letter plain and
// its capital with Shift (я and Я on one key, as a layout has them), or
// the character on both levels.
KeyLevels levelsToLend(char32_t character);
// Whether `character` needs Shift on the key levelsToLend() makes.
bool shiftedOnLentKey(char32_t character);

} // namespace typeinto

namespace typeinto::keysyms {
// The editing keys, as X11 names them.
inline constexpr Keysym backSpace = 0xff08;
inline constexpr Keysym tab = 0xff09;
inline constexpr Keysym returnKey = 0xff0d;
inline constexpr Keysym left = 0xff51;
inline constexpr Keysym up = 0xff52;
inline constexpr Keysym right = 0xff53;
inline constexpr Keysym down = 0xff54;
} // namespace typeinto::keysyms
