#pragma once

#include <QList>

class QAction;
class QMenu;
class TextArea;
namespace spelling {
class SpellChecker;
}

// The spelling items for the top of the context menu when it opens on an
// unknown word: up to five suggestions, "Add to Dictionary", "Ignore" and a
// separator. Nothing for a known word, a place with no word, or with
// checking off. The new items' access keys avoid the menu's own.
QList<QAction *> spellingItems(spelling::SpellChecker &checker, TextArea &textArea, QMenu &menu, int position);
