#pragma once

#include "keytable.h"

class TextArea;

// What an on-screen editing key does in the text area, as its physical
// key does: Backspace, Tab and Enter as typing, the arrows move the caret.
void pressEditingKey(TextArea &text, keyboard::EditingKey key);
