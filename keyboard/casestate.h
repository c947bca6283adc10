#pragma once

#include "casecaptions.h"
#include "keytable.h"

#include <QString>

namespace keyboard {

// The on-screen keyboard's one-shot Shift and Caps Lock, and the captions
// the three case keys show for them. In a Russian mode of the physical
// keyboard they count for physical keys too: a physical letter uses up a
// pending Shift (PhysicalTyping); in Latin mode physical typing leaves them.
class CaseState
{
public:
    void reset();

    void shiftClicked();
    void capsLockClicked();
    // An on-screen key typed a character: a pending Shift is used up.
    void characterWritten();

    // The character a letter or character key types in the current state.
    char16_t characterFor(const Key &key) const;

    QString shiftCaption() const;
    QString capsLockCaption() const { return QString::fromUtf16(m_capsLockCaption); }

    quint8 caseOffset = 0; // 0 types lower case, 32 upper case
    quint8 shiftOn = 0;
    quint8 capsLockOn = 0;

private:
    const char16_t *m_capsLockCaption = caseCaptions::capsLockAtStart;
};

} // namespace keyboard
