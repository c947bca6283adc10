#pragma once

#include "keysyms.h"

#include <optional>
#include <vector>

namespace typeinto {

// The keyboard as the X server maps it now, as far as typing needs it:
// what each keycode types in the group in use, plain and with Shift, and
// the keycodes that type nothing in any group (spare, to be lent).
struct Keymap {
    int minKeycode = 8;
    std::vector<KeyLevels> keys; // keys[0] is minKeycode's
    std::vector<int> spare;

    KeyLevels at(int keycode) const;
};

// How to type one keysym: press `keycode`, with Shift where `shift`,
// after mapping it to `lend` where the layout lacks the keysym.
struct KeyChoice {
    int keycode = 0; // 0: no key can type it
    bool shift = false;
    std::optional<KeyLevels> lend;

    bool found() const { return keycode != 0; }
    bool operator==(const KeyChoice &) const = default;
};

// Chooses the key each character is typed with, as X11's on-screen
// keyboards do: a key of the layout that types it (plain before Shift),
// else a spare keycode lent to it for a while (a small letter and its
// capital share one, the layouts' way); when every spare is lent, the one
// used longest ago is lent anew. What is lent is remembered until given
// back, across a new keymap.
class KeyChooser
{
public:
    void setKeymap(Keymap map);
    const Keymap &keymap() const { return m_map; }

    KeyChoice choose(char32_t character);
    // A key by its keysym (BackSpace, Return, the arrows): the layout's only.
    KeyChoice chooseKeysym(Keysym keysym) const;
    // Whether choose() would find a key for `character`, choosing nothing.
    bool canType(char32_t character) const;

    // The keycodes lent now, to be mapped back to nothing.
    std::vector<int> lent() const;
    bool hasLent() const { return !m_lent.empty(); }
    // Every lent key was given back: they are spare again.
    void givenBack() { m_lent.clear(); }

private:
    struct Lent {
        int keycode;
        KeyLevels levels;
        unsigned long long lastUse;
    };
    bool isLent(int keycode) const;
    KeyChoice onLayout(const std::vector<Keysym> &keysyms) const;

    Keymap m_map;
    std::vector<Lent> m_lent;
    unsigned long long m_uses = 0;
};

} // namespace typeinto
