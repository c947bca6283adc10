#pragma once

#include <QString>

#include <optional>

class QWidget;

// The Open and Save dialogs, as the File menu shows them. Each returns the
// chosen path, or nothing when the user cancels.
std::optional<QString> askFileToOpen(QWidget *owner);
std::optional<QString> askFileToSave(QWidget *owner);
