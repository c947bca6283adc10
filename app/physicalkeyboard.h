#pragma once

#include "casestate.h"
#include "physicallayout.h"
#include "transliteration.h"

#include <QHash>
#include <QObject>

#include <functional>

class QAbstractButton;
class QKeyEvent;
class TextArea;

// Turns what the physical keyboard types in the text area into Russian, by
// the chosen layout: by key position (the X11 key code; elsewhere the key
// is found by its US-layout character) or by transliteration. Keys with
// Ctrl, Alt or Meta, the editing keys and text from an input method pass
// untouched. The on-screen case keys count as they do for on-screen typing,
// and the on-screen key of the letter typed is drawn pressed while held.
class PhysicalKeyboard : public QObject
{
    Q_OBJECT

public:
    struct Hooks {
        keyboard::CaseState *caseState;
        std::function<void()> caseChanged;                  // relabel the case keys
        std::function<QAbstractButton *(char16_t lower)> keyFor; // the on-screen key of a letter
    };

    PhysicalKeyboard(TextArea *textArea, Hooks hooks, QObject *parent);

    void setLayout(keyboard::PhysicalLayout layout);
    keyboard::PhysicalLayout layout() const { return m_layout; }

    // A command or another edit: a transliteration combination cannot span it.
    void endCombination() { m_typing.end(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPressed(QKeyEvent *event);
    void keyReleased(QKeyEvent *event);
    // Whether a letter comes out as a capital, from the physical Shift and
    // Caps Lock and the on-screen Shift and Caps Lock.
    bool capital(bool shift) const;
    void insert(const QString &text, int replaceBefore, const QKeyEvent *original);
    void lightUp(int scanCode, char16_t typed);

    TextArea *m_textArea;
    Hooks m_hooks;
    keyboard::PhysicalLayout m_layout = keyboard::PhysicalLayout::Latin;
    keyboard::TransliterationTyping m_typing;
    QHash<int, QAbstractButton *> m_held; // scan code -> on-screen key drawn pressed
    bool m_inserting = false;
    bool m_capsLock = false; // the platform's Caps Lock, as its letters show it
};
