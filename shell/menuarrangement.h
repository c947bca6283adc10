#pragma once

#include "menuitem.h"

#include <QString>

#include <span>
#include <vector>

namespace shell {

// Access keys one menu keeps for items that come and go (the context
// menu's corrections): no other item of the menu takes them.
struct ReservedKey {
    MenuId menu;
    char key;
};

// The items of every menu in the order they stand (by group, then as
// declared), each with the text it shows: its caption with an access key ("&") distinct within its menu.
// Keys an item names are taken first, with the reserved ones; every other
// item takes the first free letter or digit of its caption, in menu order.
struct ArrangedItem {
    const MenuItem *item;
    QString text; // empty for a separator
};
struct ArrangedMenu {
    QString name;
    std::vector<ArrangedItem> items;
};
std::vector<ArrangedMenu> arrangeMenus(std::span<const MenuItem *const> items,
                                       std::span<const ReservedKey> reserved = {});

} // namespace shell
