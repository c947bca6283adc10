#include "menuarrangement.h"

#include "accesskeys.h"

#include <QSet>

#include <algorithm>
#include <map>

namespace shell {


std::vector<ArrangedMenu> arrangeMenus(std::span<const MenuItem *const> items, std::span<const ReservedKey> reserved)
{
    // Menus in the order their first item was declared; items by group,
    // then as declared.
    std::vector<ArrangedMenu> menus;
    std::map<QString, std::vector<const MenuItem *>> byMenu;
    for (const MenuItem *item : items) {
        const QString menu = QString::fromLatin1(item->in.menu());
        auto &list = byMenu[menu];
        if (list.empty())
            menus.push_back({menu, {}});
        list.push_back(item);
    }
    for (ArrangedMenu &menu : menus) {
        std::vector<const MenuItem *> &list = byMenu[menu.name];
        std::stable_sort(list.begin(), list.end(),
                         [](const MenuItem *a, const MenuItem *b) { return a->in.rank() < b->in.rank(); });
        QSet<QChar> taken;
        for (const ReservedKey &key : reserved) {
            if (menu.name == QLatin1String(key.menu.name))
                taken.insert(QChar::fromLatin1(key.key).toUpper());
        }
        for (const MenuItem *item : list) {
            if (item->accessKey)
                taken.insert(QChar::fromLatin1(item->accessKey).toUpper());
        }
        for (const MenuItem *item : list) {
            QString text;
            if (item->isSeparator()) {
                // A separator shows no text; some styles would draw its "-".
            } else if (item->accessKey) {
                text = withAccessKey(item->captionText(), item->accessKey);
            } else {
                text = withAccessKeys({item->captionText()}, taken).constFirst();
                taken.unite(accessKeysIn({text}));
            }
            menu.items.push_back({item, text});
        }
    }
    return menus;
}

} // namespace shell
