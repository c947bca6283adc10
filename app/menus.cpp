#include "menus.h"

#include "accesskeys.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace {

std::vector<const shell::CommandRow *> childrenOf(const char *parent)
{
    std::vector<const shell::CommandRow *> rows;
    for (const shell::CommandRow &row : shell::commandTable()) {
        if (qstrcmp(row.parent, parent) == 0)
            rows.push_back(&row);
    }
    return rows;
}

// Fills `menu` with the items under `parent`, recursing into submenus.
void fill(QWidget *menu, const char *parent, QWidget *window, Menus &menus)
{
    const std::vector<const shell::CommandRow *> rows = childrenOf(parent);
    // Items with an access key of their own keep it; the others get the
    // first free letter.
    QSet<QChar> own;
    QStringList free;
    for (const shell::CommandRow *row : rows) {
        if (row->accessKey)
            own.insert(QChar::fromLatin1(row->accessKey).toUpper());
        else
            free << row->captionText();
    }
    const QStringList given = withAccessKeys(free, own);
    QStringList texts;
    qsizetype next = 0;
    for (const shell::CommandRow *row : rows) {
        if (!row->accessKey) {
            texts << given.at(next++);
            continue;
        }
        QString text = row->captionText();
        text.replace(u'&', QLatin1String("&&"));
        // The letter as given first ("Speak &Keys"), else in either case.
        qsizetype at = text.indexOf(QChar::fromLatin1(row->accessKey));
        if (at < 0)
            at = text.indexOf(QChar::fromLatin1(row->accessKey), 0, Qt::CaseInsensitive);
        text.insert(at, u'&');
        texts << text;
    }
    QActionGroup *choices = nullptr; // the radio items of this menu
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const shell::CommandRow &row = *rows[i];
        QAction *action = nullptr;
        if (row.command == Command::None && !row.isSeparator()) {
            auto *submenu = new QMenu(texts.at(qsizetype(i)), menu);
            submenu->setObjectName(row.objectName());
            fill(submenu, row.name, window, menus);
            action = submenu->menuAction();
        } else {
            // A separator shows no text; some styles would draw its "-".
            action = new QAction(row.isSeparator() ? QString() : texts.at(qsizetype(i)), window);
            action->setSeparator(row.isSeparator());
            action->setCheckable(row.checkable);
            if (row.radio) {
                if (!choices)
                    choices = new QActionGroup(menu);
                choices->addAction(action);
            }
            if (row.shortcut)
                action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(row.shortcut),
                                                                  QKeySequence::PortableText));
            if (row.command != Command::None)
                menus.items.push_back({&row, action});
        }
        action->setObjectName(row.objectName());
        menu->addAction(action);
    }
}

} // namespace

Menus createMenus(QWidget *window)
{
    Menus menus;
    menus.mainMenu = new QMenuBar(window);
    menus.mainMenu->setObjectName(QStringLiteral("MainMenu1"));
    fill(menus.mainMenu, "MainMenu1", window, menus);

    menus.popupMenu = new QMenu(window);
    menus.popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    fill(menus.popupMenu, "PopupMenu1", window, menus);
    return menus;
}
