#pragma once

// The Language menu's items (speech, stress marks, Look Up) come twice: in
// the menu, acting at the caret, and in the context menu's Language
// submenu, acting where the menu was opened. What an item needs is looked
// for when the window starts; an item whose package is missing is greyed,
// its tooltip naming the package.

#include "menuitem.h"
#include "textrange.h"

#include <QString>

#include <array>
#include <functional>
#include <span>

class Commands;
class QAction;
class TextArea;

namespace language {

// What an item acts on: the selection, else what is around the caret or,
// for the context menu's items, around the place it was opened at.
enum class From { Caret, MenuPosition };
enum class Around { Sentence, Word };
TextRange target(const TextArea &text, const Commands &commands, From from, Around around);

struct Item {
    const char *name;
    const char *popupName; // its twin in the context menu
    shell::Place place;    // a group of the Language menu
    shell::Place popupPlace; // a group of the context menu's Language submenu
    const char16_t *caption;
    const char *shortcut = nullptr; // the menu's item only
    char accessKey = 0;
};
// The item and its twin, each running `run` from where it acts.
std::array<QAction *, 2> addItems(Commands &commands, const Item &item, const std::function<void(From)> &run);

// The items enabled where what they need is installed; greyed where it
// is missing, their tooltip naming `package`, which brings `what`.
void showAvailability(std::span<QAction *const> items, bool installed, const char *package, const char *what);

} // namespace language
