/*
 * Keeps Shift and Caps Lock exclusive: the methods change both flags and the offset together, so
 * the offset is 32 just while one of the two is on.
 */
#include "casestate.h"

namespace keyboard {

void CaseState::reset()
{
    caseOffset = 0;
    shiftOn = 0;
    capsLockOn = 0;
}

void CaseState::shiftClicked()
{
    if (shiftOn) {
        caseOffset = 0;
        shiftOn = 0;
    } else if (!capsLockOn) {
        // Reached only with both off: while Caps Lock is on, a Shift click changes nothing.
        caseOffset = 32;
        shiftOn = 1;
    }
}

void CaseState::capsLockClicked()
{
    if (capsLockOn) {
        capsLockOn = 0;
        caseOffset = 0;
        m_capsLockCaption = caseCaptions::capsLockOff;
        return;
    }
    // A pending Shift is dropped, or the next characterWritten() would set the offset back to 0
    // under Caps Lock.
    shiftOn = 0;
    capsLockOn = 1;
    caseOffset = 32;
    m_capsLockCaption = caseCaptions::capsLockOn;
}

void CaseState::characterWritten()
{
    if (shiftOn) {
        shiftOn = 0;
        caseOffset = 0;
    }
}

char16_t CaseState::characterFor(const Key &key) const
{
    switch (key.kind) {
    case KeyKind::Letter:
        // Equal to "32 below, and Ё for ё" on every Cyrillic letter of the keyboard.
        return caseOffset == 32 ? char16_t(QChar::toUpper(char32_t(key.character))) : key.character;
    default:
        return key.character;
    }
}

QString CaseState::shiftCaption() const
{
    return QString::fromUtf16(shiftOn ? caseCaptions::shiftOn : caseCaptions::shiftOff);
}

} // namespace keyboard
