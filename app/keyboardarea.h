#pragma once

#include "keytable.h"

#include <QPushButton>

#include <array>

class QWidget;

// A key of the on-screen keyboard. Enter and Return press it like Space,
// so the keyboard works without a mouse.
class KeyButton : public QPushButton
{
    Q_OBJECT

public:
    KeyButton(const keyboard::Key &key, QWidget *parent);
    const keyboard::Key &key() const { return m_key; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    const keyboard::Key &m_key;
};

// The key buttons by KeyId; the two panels have none.
using KeyButtons = std::array<KeyButton *, keyboard::keyCount>;

// Makes every key button and panel of the key table on `area`, at its place,
// and chains the tab order after `first` as the table's tab order says.
KeyButtons createKeyboard(QWidget *area, QWidget *first);
