#pragma once

// The keyboards at work on the text area: the on-screen typing keys (the
// case keys' state and captions, a key's character, the editing keys),
// physical keys typed in the chosen Russian mode and drawn pressed on
// screen, the mode panel and the letter keys' Latin hints, the modes
// remembered in the state file, and the rule that a closing mark typed
// right after a taken word goes before the space the word brought.

#include "keyboardarea.h"
#include "statefile.h"
#include "typingsession.h"

#include <QHash>
#include <QObject>

#include <vector>

struct FeatureContext;
class QAbstractButton;
class QAction;
class QKeyEvent;
class QLabel;
class TextArea;

class KeyboardController : public QObject
{
    Q_OBJECT

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    // Declares Window > Physical Keyboard and runs the on-screen keys: a
    // command key runs its command, the others type.
    KeyboardController(FeatureContext &context, const KeyboardWidgets &widgets);

    const keyboard::CaseState &caseState() const { return m_session.caseState(); }
    keyboard::PhysicalLayout physicalLayout() const { return m_session.physical().layout(); }
    keyboard::TypingSession &session() { return m_session; }

    // Shows, uses and remembers a layout; the switch goes between Latin
    // and the last Russian one.
    void chooseLayout(keyboard::PhysicalLayout layout);
    void switchLatinRussian();

    // Types one character as an on-screen key does.
    void typeCharacter(char16_t character);
    // Takes a suggested word for the `begunLength` letters before the caret.
    void takeWord(const QString &word, int begunLength);
    // Where typing goes now.
    keyboard::TypingPlace place() const;

signals:
    // The case keys changed: what is shown in their case follows.
    void caseChanged();
    // An on-screen key typed a character.
    void typed(const QString &character);

private:
    void clicked(const keyboard::Key &key);
    // An on-screen key that types or edits (not a command key).
    void keyClicked(const keyboard::Key &key);
    // Makes an edit of the session's.
    void apply(const keyboard::TypedEdit &edit);
    // The remembered layout, shown and used.
    void restoreLayout();
    bool physicalKeyPressed(const QKeyEvent &event);
    void physicalKeyReleased(const QKeyEvent &event);
    void setLayout(keyboard::PhysicalLayout layout);
    void showCaseCaptions();
    void showKeyHints();

    TextArea *m_text;
    KeyButtons m_keys;
    QLabel *m_layoutIndicator;
    shell::StateFile &m_state;
    keyboard::TypingSession m_session;
    keyboard::PhysicalLayout m_lastRussian = keyboard::PhysicalLayout::Jcuken;
    struct LayoutItem {
        keyboard::PhysicalLayout layout;
        const char16_t *caption;
        QAction *action;
    };
    std::vector<LayoutItem> m_layoutItems; // checked while their layout is used
    FeatureContext &m_context;
    QHash<int, QAbstractButton *> m_heldKeys; // scan code -> on-screen key drawn pressed
};
