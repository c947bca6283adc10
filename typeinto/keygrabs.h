#pragma once

// The scanning switches taken from the window in front: which keys and
// modifier states to grab so that pressing a switch reaches this program
// and types nothing there, whatever lock is on.

#include "keychooser.h"
#include "keysyms.h"

#include <compare>
#include <vector>

namespace typeinto {

// X11's modifier bits, as a grab names them.
namespace modifiers {
inline constexpr unsigned shift = 1;    // ShiftMask
inline constexpr unsigned capsLock = 2; // LockMask
} // namespace modifiers

// One key grabbed in one modifier state: a press of `keycode` with exactly
// `modifiers` held is the program's.
struct KeyGrab {
    int keycode = 0;
    unsigned modifiers = 0;
    auto operator<=>(const KeyGrab &) const = default;
};

// The keysyms a key pressed as Qt names it (Qt::Key) may come as: Return
// and Enter are one key to the switches, so both Return and the keypad's
// Enter; a letter as its small one. None for a key a switch is never
// grabbed as (the modifiers and locks themselves).
std::vector<Keysym> keysymsOfKey(int qtKey);

// The grabs that take `keysyms` from every other window: each key of
// `map` that types one of them plain, or with Shift where only its Shift
// level does, bare and with Caps Lock, Num Lock (`numLock`, the modifier it
// is in this keymap; 0 where the keyboard has none) and both. Sorted,
// each once.
std::vector<KeyGrab> grabsFor(const std::vector<Keysym> &keysyms, const Keymap &map, unsigned numLock);

} // namespace typeinto
