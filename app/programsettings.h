#pragma once

#include "field.h"

// Every setting of the program, as each feature declares its own, in the
// order the settings window shows them and new keys are written:
// translation's and the Help menu's addresses, keeping texts, grammar's,
// typing without clicking's.
settings::Fields programSettings();
