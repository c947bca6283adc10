#pragma once

#include "saveformat.h"

#include <QString>

#include <optional>

class QWidget;

// The Open and Save dialogs, as the File menu shows them. Each returns the
// user's choice, or nothing when the user cancels.

// Starts in `folder`, showing text files first and all files on request.
std::optional<QString> askFileToOpen(QWidget *owner, const QString &folder);

// Offers every save format, `format` selected, and after them, where the
// file was read in a format none of them writes, that one (`asRead`, its
// description), selected instead; asks before replacing a file. Starts at
// `file` (its folder, its name filled in) or, when empty, in the working
// folder.
struct SaveChoice {
    QString path;
    files::SaveFormat format = files::SaveFormat::Utf16;
    bool asRead = false; // the file's own format was chosen
};
std::optional<SaveChoice> askFileToSave(QWidget *owner, files::SaveFormat format, const QString &file,
                                        const QString &asRead = QString());
