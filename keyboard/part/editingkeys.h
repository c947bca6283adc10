#pragma once

#include "keytable.h"

#include <Qt>

class TextArea;

// What an on-screen editing key does in the text area, as its physical
// key does: Backspace, Tab and Enter as typing, the arrows move the caret.
void pressEditingKey(TextArea &text, keyboard::EditingKey key);
// The key an editing key is: what it sends to another program's window.
Qt::Key qtKeyOf(keyboard::EditingKey key);
