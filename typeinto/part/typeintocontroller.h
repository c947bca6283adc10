#pragma once

// Window > Type into Other Windows: while on, the window never takes the
// keyboard, and what the on-screen keys, the suggestions, the symbols and
// the phrases type goes to the window in front as its keys, through the
// typer (loaded when first switched on). Nothing typed there is learned:
// no program tells whether its field is a password's. While scanning too,
// the switches' keys are taken from the window in front, so they scan
// rather than type there.

#include "keysyms.h"
#include "otherwindow.h"
#include "typedtext.h"

#include <QPointer>
#include <QWindow>

#include <memory>
#include <vector>

class QAction;
namespace typeinto {
class Typer;
}

class TypeIntoController : public OtherWindow
{
    Q_OBJECT

public:
    explicit TypeIntoController(FeatureContext &context);
    ~TypeIntoController() override;

    bool isOn() const override { return bool(m_typer); }
    bool ready() override;
    QString textBefore() const override { return m_text.before(); }
    int caret() const override { return m_text.caret(); }
    void type(const QString &text, int replaceBefore = 0) override;
    void press(keyboard::EditingKey key) override;
    void typeBack(const QString &text, int back) override;
    void takeSwitches(const QList<int> &keys) override;

    // The keys lent to characters and the switches taken given back now:
    // the program ends at once.
    void giveKeysBack();

private:
    bool setOn(bool on, bool chosen);
    void cannotWork(const QString &why);
    void focusMoved();
    void send(const std::vector<typeinto::Stroke> &strokes);
    // The switches taken while another program's window has the keyboard;
    // while one of this program's has it, they are its own keys as ever.
    void followSwitches();
    // A window of this program's that took the keyboard from the window
    // typed into (a question, Save) gives it back as it goes, where the
    // window manager gives it to none: a user of switches or hovering
    // could not click there again.
    void giveKeyboardBack();
    void keyboardMoved();

    FeatureContext &m_context;
    QAction *m_item = nullptr;
    std::unique_ptr<typeinto::Typer> m_typer;
    typeinto::TypedText m_text;
    quint64 m_focus = 0;
    quint64 m_typedInto = 0; // the window manager's active window, another program's
    QPointer<QWindow> m_ownWindow; // this program's that took the keyboard from it
    bool m_ownWindowTookIt = false;
    QList<int> m_switches;
    std::vector<std::vector<typeinto::Keysym>> m_taken; // what the typer holds now
    std::vector<std::vector<typeinto::Keysym>> m_refused; // told of
    bool m_ended = false;
};
