#pragma once

#include "keytable.h"

#include <QPushButton>

#include <array>
#include <utility>
#include <vector>

class QLabel;
class QWidget;

// A key of the on-screen keyboard. Enter and Return press it like Space,
// so the keyboard works without a mouse.
class KeyButton : public QPushButton
{
    Q_OBJECT

public:
    KeyButton(const keyboard::Key &key, QWidget *parent);
    const keyboard::Key &key() const { return m_key; }

    // A case key's on/off state, as screen readers hear it (the checked
    // state of a toggle button); the caption keeps showing it as before.
    bool isToggledOn() const { return m_on; }
    void setToggledOn(bool on);

    // Small letters drawn in the top-left corner (the Latin key that types
    // this letter in the physical keyboard's mode); not part of the caption.
    void setHint(const QString &hint);
    QString hint() const { return m_hint; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    const keyboard::Key &m_key;
    bool m_on = false;
    QString m_hint;
};

// The key buttons by KeyId; the two panels have none.
using KeyButtons = std::array<KeyButton *, keyboard::keyCount>;

struct KeyboardWidgets {
    KeyButtons keys{};
    QLabel *layoutIndicator = nullptr; // the panel left of the up arrow
    // Every key and panel with the table entry that places it.
    std::vector<std::pair<const keyboard::Key *, QWidget *>> placed;
};

// Makes every key button and panel of the key table on `area`, at its place,
// and chains the tab order after `first` as the table's tab order says.
KeyboardWidgets createKeyboard(QWidget *area, QWidget *first);
