#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A file of the cache folder as it was made, read back: a regular file of
// at most `most` bytes. Nothing for anything else at the name (missing, a
// folder, a pipe or a device that would block the reader, a file larger
// than any the program makes): it is made again.
std::optional<QByteArray> readCacheFile(const QString &path, qint64 most);
