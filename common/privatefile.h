#pragma once

// Files the program keeps for its user alone (kept texts, learned words):
// written whole or not at all, mode 0600, and never through a symbolic
// link at the final name — a link there is replaced, its target left as it
// was. Folders are made 0700; a folder that already exists keeps its mode.

#include <QByteArray>
#include <QString>

namespace privatefile {

// Writes `bytes` to `path` through a temporary file beside it and a rename.
// Returns the reason it failed, from the system (a full disk says so), or
// an empty string.
QString write(const QString &path, const QByteArray &bytes);

// Makes the folder (and its parents) when it is missing, the folder itself
// 0700. Returns false when it could not.
bool makeFolder(const QString &folder);

} // namespace privatefile
