#pragma once

// The window's commands, as the features declare them. Each feature adds its
// menu items, in the named groups and menus of shell/menus.h, with what
// they run, its remembered switches, what the
// on-screen command keys it serves run, and its section of the context
// menu's corrections; the window builds the menus once every feature is
// made. Every command runs inside ErrorReport::run, so an error that
// leaves one is shown in one place.

#include "command.h"
#include "menuarrangement.h"
#include "menuitem.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <deque>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class TextArea;
class WindowUp;
namespace shell {
class StateFile;
}

class Commands : public QObject
{
    Q_OBJECT

public:
    // Actions belong to `window`; items of the text area's scope work only
    // while `text` has the focus.
    Commands(QWidget *window, TextArea *text, shell::StateFile &state);
    ~Commands() override;

    using Handler = std::function<void()>;
    // An item that runs `handler` (none: a separator). Its action is made
    // at once and shows its text once the menus are built.
    QAction *add(const shell::MenuItem &item, Handler handler = {});
    // An item that opens `menu`; its action.
    QAction *addMenu(shell::MenuId menu, shell::MenuItem item);
    QMenu *submenu(shell::MenuId menu) const;
    // A later caption for an item (the access keys of its menu follow).
    void setCaption(QAction *action, const QString &caption);

    // A switch the state file remembers: checked as remembered, and
    // `apply` told on start and on every choice. A second item under the
    // same key (a twin in another menu) shares the first one's switch.
    struct Switch {
        // `chosen`: the user toggled it now, rather than the start restoring
        // it. False from `apply` when the switch could not go on: it goes off.
        std::function<bool(bool on, bool chosen)> apply;
        // Restored once the window is up, so what it reports has a parent.
        bool whenShown = false;
    };
    QAction *addSwitch(const shell::MenuItem &item, Switch theSwitch);
    bool isOn(shell::StateKey key) const;
    // Checked (or not), remembered and applied, as a choice would.
    void setOn(shell::StateKey key, bool on);
    // Unchecked and remembered off, without applying (it could not go on).
    void switchOff(shell::StateKey key);

    // What an on-screen command key runs.
    void define(Command command, Handler handler);
    bool handles(Command command) const;
    void run(Command command);

    // A section at the top of the context menu, in one of its groups of
    // corrections: the corrections of the word at `position` (-1: none),
    // for this showing only. Its items with a key of their own reserve it:
    // no other item of the menu takes it.
    using Section = std::function<QList<QAction *>(QMenu &menu, int position)>;
    void addCorrections(shell::Place group, Section section, std::initializer_list<char> keys = {});
    // Where the context menu was opened last, for its items; -1 when none.
    int contextPosition() const { return m_contextPosition; }
    // A correction's caption with its reserved access key marked.
    static QString withKey(const QString &caption, char key);

    // The menu bar and the context menu, made from what the features declared.
    void build();
    QMenuBar *menuBar() const { return m_menuBar; }
    QMenu *contextMenu() const { return m_contextMenu; }
    // The remembered switches, in the order declared.
    void restoreSwitches();
    // Runs `then` once the window is up (shown and on the screen); at
    // once when it is.
    void whenWindowUp(std::function<void()> then);

    // Every item declared, with its action and whether it runs something.
    struct Declared {
        const shell::MenuItem *item;
        QAction *action;
        bool runs;
    };
    std::vector<Declared> declared() const;

signals:
    // A command or a key's command is about to run.
    void aboutToRun();

private:
    struct Entry {
        shell::MenuItem item;
        QString caption; // the caption, where it changed after declaring
        QAction *action = nullptr;
        QMenu *menu = nullptr; // a submenu's own menu
        bool runs = false;
    };
    struct SwitchState {
        shell::StateKey key;
        Switch theSwitch;
        QList<QAction *> items;
    };
    Entry &entryOf(QAction *action);
    SwitchState *switchOf(shell::StateKey key);
    void chosen(SwitchState &state, QAction *item);
    void apply(SwitchState &state, bool on, bool chosen);
    void arrange();
    QList<QAction *> corrections(int position);

    QWidget *m_window;
    WindowUp *m_windowUp;
    TextArea *m_text;
    shell::StateFile &m_state;
    std::deque<Entry> m_entries;
    std::deque<SwitchState> m_switches;
    QHash<Command, Handler> m_keyCommands;
    std::vector<std::pair<int, Section>> m_sections; // by their group's rank
    std::vector<shell::ReservedKey> m_reserved;
    QMenuBar *m_menuBar = nullptr;
    QMenu *m_contextMenu = nullptr;
    int m_contextPosition = -1;
};
