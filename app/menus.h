#pragma once

#include "commandtable.h"

#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The menu bar and the text area's context menu, made from the command
// table with access keys per menu level. Every item's QAction (and every
// submenu's QMenu) carries the row's object name.
struct Menus {
    struct Item {
        const shell::CommandRow *row;
        QAction *action;
    };

    QMenuBar *mainMenu = nullptr;
    QMenu *popupMenu = nullptr;
    std::vector<Item> items; // the items that run a command, in table order
};

Menus createMenus(QWidget *window);
