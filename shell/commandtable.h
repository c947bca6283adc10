#pragma once

#include "command.h"
#include "physicallayout.h"
#include "statefile.h"
#include "weblink.h"

#include <QString>

#include <optional>
#include <span>

namespace shell {

// Where a shortcut works: anywhere in the main window, or only while the
// text area has the focus (the context menu's clipboard keys).
enum class ShortcutScope { Window, TextArea };

// One item of the menu bar or the text area's context menu, with everything
// about it. Its parent is the object name of the menu it stands in
// ("MainMenu1" for the menu bar, "PopupMenu1" for the context menu).
struct CommandRow {
    const char *parent = "";
    const char *name = ""; // the object name tests and screen readers know it by
    const char16_t *caption = u""; // "-" for a separator
    ::Command command = ::Command::None; // None: a submenu or a separator
    const char *shortcut = nullptr; // portable text, such as "Ctrl+O"; several separated by "; "
    ShortcutScope scope = ShortcutScope::Window;
    bool checkable = false;
    translate::Direction direction = translate::Direction::EnglishToRussian;
    int phraseRow = -1; // InsertPhrase: the row of the phrase table
    keyboard::PhysicalLayout layout = keyboard::PhysicalLayout::Latin; // SetPhysicalKeyboard
    bool radio = false; // one of a group of exclusive choices in its menu
    char accessKey = 0; // the item's own access key, where the first free letter is not it
    // A switch the state file remembers: checkable, "on" or "off" under this key.
    std::optional<StateKey> remembered = std::nullopt;
    int encoding = -1; // ReopenWithEncoding: a files::ChosenEncoding

    QString objectName() const { return QString::fromLatin1(name); }
    QString captionText() const { return QString::fromUtf16(caption); }
    bool isSeparator() const { return caption[0] == u'-' && caption[1] == 0; }
};

// Every item in menu order, the phrase items included.
std::span<const CommandRow> commandTable();

} // namespace shell
