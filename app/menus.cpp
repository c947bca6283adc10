#include "menus.h"

#include "accesskeys.h"
#include "phrasetable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <array>

namespace {

struct MenuItem {
    const char *parent;
    const char *name;
    const char16_t *caption;
    const char *shortcut = nullptr;
};

// In menu order. The phrase submenus G1, M2 and I6 get their items from the phrase table.
constexpr std::array<MenuItem, 34> commandTable{{
    {"MainMenu1", "File1", u"File"},
    {"File1", "Open1", u"Open", "Ctrl+O"},
    {"File1", "Save1", u"Save", "Ctrl+S"},
    {"File1", "Exit1", u"Exit ", "Alt+F4"},
    {"MainMenu1", "Edit1", u"Edit"},
    {"Edit1", "Copy1", u"Copy"},
    {"Edit1", "Cut1", u"Cut"},
    {"Edit1", "Paste1", u"Paste"},
    {"Edit1", "SelectAll1", u"Select All"},
    {"Edit1", "U1", u"Undo", "Ctrl+Z"},
    {"MainMenu1", "Options1", u"Window"},
    {"Options1", "AlwaysOnTop1", u"Always On Top", "Ctrl+T"},
    {"MainMenu1", "C3", u"Common Phrases"},
    {"C3", "G1", u"Greetings and Conversation"},
    {"C3", "M2", u"Manners"},
    {"C3", "I6", u"Computer and Internet"},
    {"MainMenu1", "About1", u"Help"},
    {"About1", "L1", u"Professional Russian Translation"},
    {"About1", "N6", u"-"},
    {"About1", "H1", u"Visit Homepage"},
    {"About1", "D3", u"Donate"},
    {"About1", "N7", u"-"},
    {"About1", "A1", u"About"},
    {"PopupMenu1", "C1", u"Copy", "Ctrl+C"},
    {"PopupMenu1", "C2", u"Cut", "Ctrl+X"},
    {"PopupMenu1", "p1", u"Paste", "Ctrl+V"},
    {"PopupMenu1", "S1", u"Select All", "Ctrl+A"},
    {"PopupMenu1", "U2", u"Uppercase"},
    {"PopupMenu1", "L2", u"Lowercase"},
    {"PopupMenu1", "T1", u"Translate English to Russian(Yandex)"},
    {"PopupMenu1", "T2", u"Translate Russian to English(Yandex)"},
    {"PopupMenu1", "TER1", u"Translate English to Russian on Google(Web Browser)"},
    {"PopupMenu1", "TRE1", u"Translate Russian to English on Google(Web Browser)"},
}};

struct Entry {
    QString name;
    QString caption;
    QString shortcut;
};

QList<Entry> childrenOf(const QString &parent)
{
    QList<Entry> entries;
    for (const MenuItem &item : commandTable) {
        if (parent == QLatin1String(item.parent))
            entries.append({QString::fromLatin1(item.name), QString::fromUtf16(item.caption),
                            item.shortcut ? QString::fromLatin1(item.shortcut) : QString()});
    }
    for (const phrases::Phrase &phrase : phrases::phraseTable()) {
        if (parent == QLatin1String(phrase.group))
            entries.append({phrase.objectName(), phrase.captionText(), {}});
    }
    return entries;
}

QStringList captionsOf(const QList<Entry> &entries)
{
    QStringList captions;
    for (const Entry &entry : entries)
        captions << entry.caption;
    return captions;
}

// Fills `menu` with the items under `parent`, recursing into submenus.
void fill(QWidget *menu, const QString &parent, QWidget *window, Menus &menus)
{
    const QList<Entry> entries = childrenOf(parent);
    const QStringList texts = withAccessKeys(captionsOf(entries));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries.at(i);
        QAction *action = nullptr;
        if (!childrenOf(entry.name).isEmpty()) {
            auto *submenu = new QMenu(texts.at(i), menu);
            submenu->setObjectName(entry.name);
            fill(submenu, entry.name, window, menus);
            action = submenu->menuAction();
        } else {
            action = new QAction(texts.at(i), window);
            action->setSeparator(entry.caption == QLatin1String("-"));
            if (!entry.shortcut.isEmpty())
                action->setShortcut(QKeySequence(entry.shortcut, QKeySequence::PortableText));
        }
        action->setObjectName(entry.name);
        menu->addAction(action);
        menus.actions.insert(entry.name, action);
    }
}

} // namespace

Menus createMenus(QWidget *window)
{
    Menus menus;
    menus.mainMenu = new QMenuBar(window);
    menus.mainMenu->setObjectName(QStringLiteral("MainMenu1"));
    fill(menus.mainMenu, QStringLiteral("MainMenu1"), window, menus);

    menus.popupMenu = new QMenu(window);
    menus.popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    fill(menus.popupMenu, QStringLiteral("PopupMenu1"), window, menus);
    return menus;
}
