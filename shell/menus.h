#pragma once

// Every menu of the window and every group of items in them, named once.
// A feature puts an item in a named group of a menu the features share,
// or in a submenu of its own; a misspelt name does not compile, nor does a
// group missing from `groupOrder`, which says, here and nowhere else, in
// which order each menu's groups stand. The menus keep the object names
// tests and screen readers know them by.

#include <string_view>

namespace shell {

// A menu, by its object name.
struct MenuId {
    const char *name;
};

// Items a menu shows together: those of one group stand in the order they
// were declared, and a menu's groups in the order of groupOrder.
struct GroupId {
    const char *name;
};

namespace menus {
inline constexpr MenuId Bar{"MainMenu1"};      // the menu bar
inline constexpr MenuId Context{"PopupMenu1"}; // the text area's context menu
inline constexpr MenuId File{"File1"};
inline constexpr MenuId Edit{"Edit1"};
inline constexpr MenuId Window{"Options1"};
inline constexpr MenuId Phrases{"C3"}; // Common Phrases: its groups' submenus come from the phrase table
inline constexpr MenuId Language{"Language1"};
inline constexpr MenuId Help{"About1"};
// The Language menu's twin in the context menu.
inline constexpr MenuId ContextLanguage{"PopupLanguage"};
// Submenus one part fills alone, its items in the order it declares them.
inline constexpr MenuId ReopenWithEncoding{"ReopenWithEncoding"};
inline constexpr MenuId RecentTexts{"RecentTexts"};
inline constexpr MenuId PhysicalKeyboard{"PhysicalKeyboard"};
inline constexpr MenuId TextSize{"TextSize"};
} // namespace menus

namespace groups {
// The menu bar: a group per menu.
inline constexpr GroupId BarFile{"BarFile"};
inline constexpr GroupId BarEdit{"BarEdit"};
inline constexpr GroupId BarWindow{"BarWindow"};
inline constexpr GroupId BarPhrases{"BarPhrases"};
inline constexpr GroupId BarLanguage{"BarLanguage"};
inline constexpr GroupId BarHelp{"BarHelp"};
// File
inline constexpr GroupId FileOpenSave{"FileOpenSave"};
inline constexpr GroupId FileRecent{"FileRecent"};
inline constexpr GroupId FileExit{"FileExit"};
// Edit
inline constexpr GroupId EditClipboard{"EditClipboard"};
inline constexpr GroupId EditUndo{"EditUndo"};
// Window
inline constexpr GroupId WindowOnTop{"WindowOnTop"};
inline constexpr GroupId WindowKeyboard{"WindowKeyboard"};
inline constexpr GroupId WindowSpelling{"WindowSpelling"};
inline constexpr GroupId WindowSuggestions{"WindowSuggestions"};
inline constexpr GroupId WindowSize{"WindowSize"};
inline constexpr GroupId WindowSettings{"WindowSettings"};
inline constexpr GroupId WindowHover{"WindowHover"};
inline constexpr GroupId WindowScanning{"WindowScanning"};
inline constexpr GroupId WindowTypeInto{"WindowTypeInto"};
// Language, and its twin in the context menu
inline constexpr GroupId LanguageSpeech{"LanguageSpeech"};
inline constexpr GroupId LanguageStress{"LanguageStress"};
inline constexpr GroupId LanguageLookUp{"LanguageLookUp"};
inline constexpr GroupId LanguageGrammar{"LanguageGrammar"};
inline constexpr GroupId ContextLanguageSpeech{"ContextLanguageSpeech"};
inline constexpr GroupId ContextLanguageStress{"ContextLanguageStress"};
inline constexpr GroupId ContextLanguageLookUp{"ContextLanguageLookUp"};
// Help
inline constexpr GroupId HelpLinks{"HelpLinks"};
inline constexpr GroupId HelpAbout{"HelpAbout"};
// The context menu: first the corrections of the word clicked, made each
// time it opens, then its items.
inline constexpr GroupId CorrectionsSpelling{"CorrectionsSpelling"};
inline constexpr GroupId CorrectionsGrammar{"CorrectionsGrammar"};
inline constexpr GroupId CorrectionsStress{"CorrectionsStress"};
inline constexpr GroupId ContextClipboard{"ContextClipboard"};
inline constexpr GroupId ContextCase{"ContextCase"};
inline constexpr GroupId ContextTranslation{"ContextTranslation"};
inline constexpr GroupId ContextConversion{"ContextConversion"};
inline constexpr GroupId ContextLanguageMenu{"ContextLanguageMenu"};
} // namespace groups

// Each shared menu's groups, in the order they stand.
struct GroupInMenu {
    MenuId menu;
    GroupId group;
};
inline constexpr GroupInMenu groupOrder[] = {
    {menus::Bar, groups::BarFile},
    {menus::Bar, groups::BarEdit},
    {menus::Bar, groups::BarWindow},
    {menus::Bar, groups::BarPhrases},
    {menus::Bar, groups::BarLanguage},
    {menus::Bar, groups::BarHelp},

    {menus::File, groups::FileOpenSave},
    {menus::File, groups::FileRecent},
    {menus::File, groups::FileExit},

    {menus::Edit, groups::EditClipboard},
    {menus::Edit, groups::EditUndo},

    {menus::Window, groups::WindowOnTop},
    {menus::Window, groups::WindowKeyboard},
    {menus::Window, groups::WindowSpelling},
    {menus::Window, groups::WindowSuggestions},
    {menus::Window, groups::WindowSize},
    {menus::Window, groups::WindowSettings},
    {menus::Window, groups::WindowHover},
    {menus::Window, groups::WindowScanning},
    {menus::Window, groups::WindowTypeInto},

    {menus::Language, groups::LanguageSpeech},
    {menus::Language, groups::LanguageStress},
    {menus::Language, groups::LanguageLookUp},
    {menus::Language, groups::LanguageGrammar},

    {menus::Help, groups::HelpLinks},
    {menus::Help, groups::HelpAbout},

    {menus::Context, groups::CorrectionsSpelling},
    {menus::Context, groups::CorrectionsGrammar},
    {menus::Context, groups::CorrectionsStress},
    {menus::Context, groups::ContextClipboard},
    {menus::Context, groups::ContextCase},
    {menus::Context, groups::ContextTranslation},
    {menus::Context, groups::ContextConversion},
    {menus::Context, groups::ContextLanguageMenu},

    {menus::ContextLanguage, groups::ContextLanguageSpeech},
    {menus::ContextLanguage, groups::ContextLanguageStress},
    {menus::ContextLanguage, groups::ContextLanguageLookUp},
};

constexpr bool sameName(const char *a, const char *b)
{
    return std::string_view(a) == std::string_view(b);
}

// Whether items go in `menu` by group (a menu the features share).
constexpr bool hasGroups(MenuId menu)
{
    for (const GroupInMenu &entry : groupOrder) {
        if (sameName(entry.menu.name, menu.name))
            return true;
    }
    return false;
}

// Where an item stands: in a group of a shared menu, or in a submenu one
// feature fills alone (in the order declared). From a group it is worked out
// when compiled, so a group missing from groupOrder does not compile.
class Place
{
public:
    constexpr Place() = default;
    consteval Place(GroupId group)
    {
        for (const GroupInMenu &entry : groupOrder) {
            ++m_rank;
            if (sameName(entry.group.name, group.name)) {
                m_menu = entry.menu.name;
                m_group = group.name;
                return;
            }
        }
        throw "the group is missing from shell::groupOrder";
    }
    // A feature's own menu; one the features share takes its items by group.
    consteval Place(MenuId ownMenu)
        : m_menu(ownMenu.name)
    {
        if (hasGroups(ownMenu))
            throw "the menu is shared: name one of its groups";
    }
    // A feature's own submenu named by data (the phrase table's groups).
    static Place ownMenu(const char *name)
    {
        Place place;
        place.m_menu = name;
        return place;
    }

    const char *menu() const { return m_menu; }
    // Lower first; 0 in a feature's own submenu.
    int rank() const { return m_rank; }
    // Empty in a feature's own submenu.
    const char *group() const { return m_group; }

private:
    const char *m_menu = "";
    const char *m_group = "";
    int m_rank = 0;
};

// Every group stands once in groupOrder.
constexpr bool groupsStandOnce()
{
    for (const GroupInMenu &a : groupOrder) {
        int seen = 0;
        for (const GroupInMenu &b : groupOrder)
            seen += sameName(a.group.name, b.group.name);
        if (seen != 1)
            return false;
    }
    return true;
}
static_assert(groupsStandOnce(), "a group stands twice in shell::groupOrder");

} // namespace shell
