#pragma once

#include "menus.h"
#include "statefile.h"

#include <QString>

#include <optional>

namespace shell {

// Where a shortcut works: anywhere in the main window, or only while the
// text area has the focus (the context menu's clipboard keys).
enum class ShortcutScope { Window, TextArea };

// One item of the menu bar or the text area's context menu as the feature that
// owns it declares it: in a named group of a menu the features share
// (menus.h), or in a submenu of its own.
struct MenuItem {
    const char *name = "";    // the object name tests and screen readers know it by
    Place in;                 // groups::FileOpenSave, menus::RecentTexts
    const char16_t *caption = u""; // "-": a separator
    const char *shortcut = nullptr; // portable text, such as "Ctrl+O"; several separated by "; "
    ShortcutScope scope = ShortcutScope::Window;
    bool submenu = false; // opens the menu of this item's name (Commands::addMenu)
    bool checkable = false;
    bool radio = false;   // one of a group of exclusive choices in its menu
    char accessKey = 0;   // the item's own access key, where the first free letter is not it
    // Shows a state (its caption changes with it) and never runs: always greyed.
    bool status = false;
    // A switch the state file remembers as "on" or "off" under this key.
    std::optional<StateKey> remembered = std::nullopt;

    QString objectName() const { return QString::fromLatin1(name); }
    QString captionText() const { return QString::fromUtf16(caption); }
    bool isSeparator() const { return caption[0] == u'-' && caption[1] == 0; }
};

} // namespace shell
