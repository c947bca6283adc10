#include "commands.h"

#include "accesskeys.h"
#include "errorreport.h"
#include "statefile.h"
#include "textarea.h"
#include "windowup.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <stdexcept>

using shell::MenuItem;
namespace menus = shell::menus;

Commands::Commands(QWidget *window, TextArea *text, shell::StateFile &state)
    : QObject(window)
    , m_window(window)
    , m_windowUp(new WindowUp(window))
    , m_text(text)
    , m_state(state)
{
    m_menuBar = new QMenuBar(window);
    m_menuBar->setObjectName(QString::fromLatin1(menus::Bar.name));
    m_contextMenu = new QMenu(window);
    m_contextMenu->setObjectName(QString::fromLatin1(menus::Context.name));
    // Greyed items say which package they need.
    m_contextMenu->setToolTipsVisible(true);
}

Commands::~Commands() = default;

QAction *Commands::add(const MenuItem &item, Handler handler)
{
    Entry &entry = m_entries.emplace_back(Entry{item, item.captionText()});
    if (item.submenu) {
        entry.menu = new QMenu(m_window);
        entry.menu->setObjectName(item.objectName());
        entry.menu->setToolTipsVisible(true);
        entry.action = entry.menu->menuAction();
    } else {
        entry.action = new QAction(m_window);
        entry.action->setSeparator(item.isSeparator());
        entry.action->setCheckable(item.checkable);
        entry.action->setEnabled(!item.status);
    }
    entry.action->setObjectName(item.objectName());
    if (item.shortcut) {
        entry.action->setShortcuts(
            QKeySequence::listFromString(QString::fromLatin1(item.shortcut), QKeySequence::PortableText));
        if (item.scope == shell::ShortcutScope::TextArea) {
            entry.action->setShortcutContext(Qt::WidgetShortcut);
            m_text->addAction(entry.action);
        }
        // The text area leaves the window's keys to the window.
        m_text->setCommandShortcuts(m_text->commandShortcuts() + entry.action->shortcuts());
    }
    entry.runs = bool(handler);
    if (handler) {
        connect(entry.action, &QAction::triggered, this, [this, handler = std::move(handler)] {
            ErrorReport::run([&] {
                emit aboutToRun();
                handler();
            });
        });
    }
    return entry.action;
}

QAction *Commands::addMenu(shell::MenuId menu, MenuItem item)
{
    item.name = menu.name;
    item.submenu = true;
    return add(item);
}

QMenu *Commands::submenu(shell::MenuId menu) const
{
    for (const Entry &entry : m_entries) {
        if (entry.menu && qstrcmp(entry.item.name, menu.name) == 0)
            return entry.menu;
    }
    return nullptr;
}

Commands::Entry &Commands::entryOf(QAction *action)
{
    return *std::find_if(m_entries.begin(), m_entries.end(), [action](const Entry &e) { return e.action == action; });
}

void Commands::setCaption(QAction *action, const QString &caption)
{
    Entry &entry = entryOf(action);
    if (entry.caption == caption)
        return;
    entry.caption = caption;
    if (m_menuBar->actions().isEmpty() && m_contextMenu->actions().isEmpty())
        return; // shown once the menus are built
    arrange();
}

QAction *Commands::addSwitch(const MenuItem &item, Switch theSwitch)
{
    QAction *action = add(item);
    m_entries.back().runs = true;
    SwitchState *state = switchOf(*item.remembered);
    if (!state) {
        state = &m_switches.emplace_back(SwitchState{*item.remembered, std::move(theSwitch), {}});
    }
    state->items << action;
    connect(action, &QAction::triggered, this, [this, state, action] {
        ErrorReport::run([&] {
            emit aboutToRun();
            chosen(*state, action);
        });
    });
    return action;
}

Commands::SwitchState *Commands::switchOf(shell::StateKey key)
{
    for (SwitchState &state : m_switches) {
        if (state.key == key)
            return &state;
    }
    return nullptr;
}

bool Commands::isOn(shell::StateKey key) const
{
    return m_state.isOn(key);
}

void Commands::setOn(shell::StateKey key, bool on)
{
    if (SwitchState *state = switchOf(key)) {
        for (QAction *item : std::as_const(state->items))
            item->setChecked(on);
        m_state.setOn(key, on);
        apply(*state, on, true);
    }
}

void Commands::switchOff(shell::StateKey key)
{
    if (SwitchState *state = switchOf(key)) {
        for (QAction *item : std::as_const(state->items))
            item->setChecked(false);
    }
    m_state.setOn(key, false);
}

void Commands::chosen(SwitchState &state, QAction *item)
{
    // The item chosen toggled its own check mark; its twins follow.
    const bool on = item->isChecked();
    for (QAction *other : std::as_const(state.items))
        other->setChecked(on);
    m_state.setOn(state.key, on);
    apply(state, on, true);
}

void Commands::apply(SwitchState &state, bool on, bool chosen)
{
    if (state.theSwitch.apply && !state.theSwitch.apply(on, chosen) && on)
        switchOff(state.key);
}

void Commands::restoreSwitches()
{
    for (SwitchState &state : m_switches) {
        const auto restore = [this, &state] {
            const bool on = m_state.isOn(state.key);
            for (QAction *item : std::as_const(state.items))
                item->setChecked(on);
            apply(state, on, false);
        };
        if (state.theSwitch.whenShown) {
            if (m_state.isOn(state.key))
                whenWindowUp([restore] { ErrorReport::run(restore); });
        } else {
            ErrorReport::run(restore);
        }
    }
}

void Commands::whenWindowUp(std::function<void()> then)
{
    m_windowUp->then(std::move(then));
}

void Commands::define(Command command, Handler handler)
{
    m_keyCommands.insert(command, std::move(handler));
}

bool Commands::handles(Command command) const
{
    return m_keyCommands.contains(command);
}

void Commands::run(Command command)
{
    const auto handler = m_keyCommands.constFind(command);
    if (handler == m_keyCommands.constEnd())
        return;
    emit aboutToRun();
    (*handler)();
}

void Commands::addCorrections(shell::Place group, Section section, std::initializer_list<char> keys)
{
    if (!shell::sameName(group.menu(), menus::Context.name) || !*group.group())
        throw std::logic_error("corrections stand in a group of the context menu");
    const int rank = group.rank();
    const auto at = std::find_if(m_sections.begin(), m_sections.end(),
                                 [rank](const auto &other) { return other.first > rank; });
    m_sections.insert(at, {rank, std::move(section)});
    for (char key : keys)
        m_reserved.push_back({menus::Context, key});
}

QString Commands::withKey(const QString &caption, char key)
{
    return withAccessKey(caption, key);
}

QList<QAction *> Commands::corrections(int position)
{
    m_contextPosition = position;
    QList<QAction *> items;
    for (const auto &[rank, section] : m_sections)
        items += section(*m_contextMenu, position);
    return items;
}

std::vector<Commands::Declared> Commands::declared() const
{
    std::vector<Declared> items;
    for (const Entry &entry : m_entries)
        items.push_back({&entry.item, entry.action, entry.runs});
    return items;
}

void Commands::build()
{
    arrange();
    m_text->setContextMenu(m_contextMenu);
    m_text->setContextMenuExtension([this](int position) { return corrections(position); });
}

void Commands::arrange()
{
    // The captions as they are now, with the keys each level gives them.
    std::vector<MenuItem> current;
    for (const Entry &entry : m_entries) {
        MenuItem item = entry.item;
        item.caption = reinterpret_cast<const char16_t *>(entry.caption.utf16());
        current.push_back(item);
    }
    std::vector<const MenuItem *> pointers;
    for (const MenuItem &item : current)
        pointers.push_back(&item);
    const std::vector<shell::ArrangedMenu> menus = shell::arrangeMenus(pointers, m_reserved);

    QHash<QString, QWidget *> menuWidgets{{QString::fromLatin1(menus::Bar.name), m_menuBar},
                                          {QString::fromLatin1(menus::Context.name), m_contextMenu}};
    for (const Entry &entry : m_entries) {
        if (entry.menu)
            menuWidgets.insert(entry.item.objectName(), entry.menu);
    }
    for (const shell::ArrangedMenu &menu : menus) {
        QWidget *widget = menuWidgets.value(menu.name);
        Q_ASSERT(widget);
        // Submenus belong to the menu they stand in.
        for (const shell::ArrangedItem &arranged : menu.items) {
            if (QWidget *sub = arranged.item->submenu ? menuWidgets.value(arranged.item->objectName()) : nullptr;
                sub && sub->parentWidget() != widget)
                sub->setParent(widget, sub->windowFlags());
        }
        for (QAction *old : widget->actions())
            widget->removeAction(old);
        QActionGroup *choices = nullptr; // the radio items of this menu
        for (const shell::ArrangedItem &arranged : menu.items) {
            QAction *action = m_entries[std::size_t(arranged.item - current.data())].action;
            if (arranged.item->submenu)
                static_cast<QMenu *>(menuWidgets.value(arranged.item->objectName()))->setTitle(arranged.text);
            else
                action->setText(arranged.text);
            if (arranged.item->radio && !action->actionGroup()) {
                if (!choices)
                    choices = new QActionGroup(widget);
                choices->addAction(action);
            }
            widget->addAction(action);
        }
    }
}
