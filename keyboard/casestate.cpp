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
        caseOffset = 32;
        shiftOn = 1;
    }
}

void CaseState::capsLockClicked()
{
    if (capsLockOn) {
        capsLockOn = 0;
        caseOffset = 0;
        m_capsLockCaption = QStringLiteral("Caps Lock(Off)");
        return;
    }
    shiftOn = 0;
    capsLockOn = 1;
    caseOffset = 32;
    m_capsLockCaption = QStringLiteral("Caps Lock(On)");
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
        return char16_t(key.character - caseOffset);
    case KeyKind::Yo:
        return caseOffset == 32 ? u'Ё' : u'ё';
    default:
        return key.character;
    }
}

QString CaseState::shiftCaption() const
{
    return shiftOn ? QStringLiteral("Shift(On)") : QStringLiteral("Shift(Off)");
}

} // namespace keyboard
