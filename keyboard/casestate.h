#pragma once

#include "keytable.h"

#include <QString>

namespace keyboard {

// The on-screen keyboard's one-shot Shift and Caps Lock, and the captions
// the three case keys show for them. Physical typing never touches it.
class CaseState
{
public:
    void reset();

    void shiftClicked();
    void capsLockClicked();
    // A character went in through writeToMemo: a pending Shift is used up.
    void characterWritten();

    // The character a letter, Ё or character key types in the current state.
    char16_t characterFor(const Key &key) const;

    QString shiftCaption() const;
    QString capsLockCaption() const { return m_capsLockCaption; }

    quint8 caseOffset = 0; // 0 types lower case, 32 upper case
    quint8 shiftOn = 0;
    quint8 capsLockOn = 0;

private:
    // The opening caption has a space before the parenthesis; every later one has none.
    QString m_capsLockCaption = QStringLiteral("Caps Lock (Off)");
};

} // namespace keyboard
