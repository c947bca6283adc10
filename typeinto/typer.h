#pragma once

#include "keysyms.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace typeinto {

// Sends keys to the window that has the keyboard focus, as if typed
// there: on X11 through XTEST (typeinto/x11/, a module of its own, so no
// QObject: its signals would not be the program's), in tests a recorder.
class Typer
{
public:
    virtual ~Typer() = default;

    // Each character as the key that types it; no line break or tab
    // (those are keys). How many found no key, not even a spare one.
    virtual int typeCharacters(const QString &characters) = 0;
    // A key by its keysym (BackSpace, Return, Tab, the arrows), `times`
    // over; false where the layout has no such key.
    virtual bool pressKey(Keysym keysym, int times = 1) = 0;
    // Spare keys lent to characters get their own (empty) mapping back.
    // The X11 typer does so by itself once typing pauses, and when it ends.
    virtual void giveKeysBack() = 0;
    // Names the window that has the keyboard focus now (0: none known).
    virtual quint64 focusedWindow() = 0;
    // The window the window manager names active, where it is another
    // program's (0: none, gone, or one of this program's own).
    virtual quint64 activeWindowElsewhere() = 0;
    // Asks the window manager to give `window` the keyboard, as a pager does.
    virtual void activate(quint64 window) = 0;

    // The keys that type any of an entry's keysyms become this program's,
    // whichever window has the keyboard (the scanning switches): a press
    // is told to onKeyTaken with the entry's place in `keys` and reaches
    // no window. What this typer types itself still arrives. An empty list
    // gives them back, as the typer's end does. False where another
    // program had taken one already: that one stays the other program's.
    virtual bool takeKeys(const std::vector<std::vector<Keysym>> &keys) = 0;

    // `told` runs whenever another window may have the keyboard focus.
    void onFocusMoved(std::function<void()> told) { m_focusMoved = std::move(told); }
    // `told` runs, on the event loop, when a taken key is pressed.
    void onKeyTaken(std::function<void(int)> told) { m_keyTaken = std::move(told); }

protected:
    void focusMoved()
    {
        if (m_focusMoved)
            m_focusMoved();
    }
    void keyTaken(int which)
    {
        if (m_keyTaken)
            m_keyTaken(which);
    }

private:
    std::function<void()> m_focusMoved;
    std::function<void(int)> m_keyTaken;
};

// The typer for this system, or nothing and why not: loaded when first
// asked for (the X11 one is a module of its own, so a program that never
// types elsewhere never loads it). Tests name one of their own.
struct TyperOrWhyNot {
    std::unique_ptr<Typer> typer;
    QString whyNot;
};
TyperOrWhyNot makeTyper(const QString &platform);
// Why typing into other windows cannot work on `platform` (Qt's name of
// the window system), known without loading anything; empty where it may.
QString whyNotOn(const QString &platform);

using TyperFactory = std::function<TyperOrWhyNot()>;
void setTyperFactory(TyperFactory factory);

// The module's entry point, and its name.
using MakeTyperFunction = Typer *(*)(QString *whyNot);
inline constexpr char makeTyperSymbol[] = "pellavine_make_typer";

} // namespace typeinto
