#pragma once

// Another program's window, the one in front, that the on-screen keys type
// into while Window > Type into Other Windows is on. The features that
// type (the keys, the suggestions and symbols, the phrases) ask it first; it
// sends what they type there as keys, and knows the text before that
// window's caret only as far as it typed it since that window's focus came.

#include "featurecontext.h"
#include "keytable.h"

#include <QList>
#include <QObject>
#include <QString>

class OtherWindow : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isOn() const = 0;
    // Asked before each thing typed, before its place is read: whether
    // keys may go now (not while Pellavine's own window has the keyboard:
    // the bar says so). What is known is forgotten if the focus moved.
    virtual bool ready() = 0;
    // What was typed there since its focus came, CR LF breaks.
    virtual QString textBefore() const = 0;
    // The caret's place, counted on from one focus to the next.
    virtual int caret() const = 0;
    // The `replaceBefore` characters before its caret taken away (with
    // Backspace), then `text` typed (a line break as Return).
    virtual void type(const QString &text, int replaceBefore = 0) = 0;
    // Backspace, Tab, Enter or an arrow key, as the key itself.
    virtual void press(keyboard::EditingKey key) = 0;
    // `text` put `back` characters before the caret, which stays after it.
    virtual void typeBack(const QString &text, int back) = 0;

    // The scanning switches' keys (Qt::Key), none while scanning is off:
    // while this is on and another program's window has the keyboard, they
    // are taken from it (they would type there) and told by switchPressed.
    virtual void takeSwitches(const QList<int> &keys) = 0;

signals:
    // Typed into, or the focus moved: what is known before its caret changed.
    void textChanged();
    // A switch taken from the window in front was pressed (its Qt::Key).
    void switchPressed(int key);
};

// The window typing goes to instead of the text area: none while off.
inline OtherWindow *typingElsewhere(const FeatureContext &context)
{
    return context.otherWindow && context.otherWindow->isOn() ? context.otherWindow : nullptr;
}
