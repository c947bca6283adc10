#pragma once

#include <QHash>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// Builds the menu bar and the text area's context menu from the command
// table, with access keys per menu level. Every item's QAction (and every
// submenu's QMenu) carries the item's name as objectName.
struct Menus {
    QMenuBar *mainMenu = nullptr;
    QMenu *popupMenu = nullptr;
    QHash<QString, QAction *> actions;

    QAction *action(const QString &name) const { return actions.value(name); }
};

Menus createMenus(QWidget *window);
