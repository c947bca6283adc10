#pragma once

#include "casestate.h"
#include "physicallayout.h"
#include "transliteration.h"

#include <QString>

#include <optional>

namespace keyboard {

// A key press as the platform reports it.
struct PhysicalKeyPress {
    QString text;        // what the system's own layout gives
    int scanCode = 0;    // the native scan code (the X11 key code on Linux); 0 when unknown
    bool shift = false;
    bool otherModifiers = false; // Ctrl, Alt, Meta or the keypad
};

// Whether a physical key's letter comes out as a capital: the on-screen
// Shift makes the next letter a capital, the on-screen Caps Lock makes
// letters capitals and the physical Shift then gives small ones; otherwise
// the physical Shift and Caps Lock act as on a real keyboard.
bool typesCapital(bool physicalShift, bool physicalCapsLock, const CaseState &onScreen);

// What the physical keyboard types in the chosen layout: by key position
// (the X11 key code; elsewhere, or without one, the key is found by its
// US-layout character) or by transliteration. Keys with Ctrl, Alt, Meta or
// on the keypad, keys that give no printable ASCII character (editing
// keys, Cyrillic from a system layout, composed text) are not its business.
class PhysicalTyping
{
public:
    struct Typed {
        QString text;
        int replaceBefore = 0;  // characters before the caret the text replaces
        char16_t letter = 0;    // the lower-case letter typed, whose on-screen key lights up
    };

    void setLayout(PhysicalLayout layout);
    PhysicalLayout layout() const { return m_layout; }

    // What the key types, or nothing when it goes in as the platform gives
    // it. A letter uses up a pending on-screen Shift in `caseState`.
    std::optional<Typed> keyPressed(const PhysicalKeyPress &press, CaseState &caseState);

    // A caret move, a command or another edit: a transliteration
    // combination cannot span it.
    void endCombination() { m_typing.end(); }

private:
    std::optional<Typed> byPosition(const PhysicalKeyPress &press, bool capital) const;

    PhysicalLayout m_layout = PhysicalLayout::Latin;
    TransliterationTyping m_typing;
    bool m_capsLock = false; // the platform's Caps Lock, as its letters show it
};

} // namespace keyboard
