#pragma once

#include <QByteArray>
#include <QString>

#include <cstring>
#include <optional>
#include <vector>

// A file of the cache folder as it was made, read back: a regular file of
// at most `most` bytes. Nothing for anything else at the name (missing, a
// folder, a pipe or a device that would block the reader, a file larger
// than any the program makes): it is made again.
std::optional<QByteArray> readCacheFile(const QString &path, qint64 most);

// The next `count` items of a table of plain values at `at` in a file read
// back, `at` moved past them; false where the file holds fewer.
template <typename T>
bool takeItems(const QByteArray &in, qsizetype &at, std::vector<T> &items, quint32 count)
{
    const qsizetype bytes = qsizetype(count) * qsizetype(sizeof(T));
    if (at < 0 || bytes > in.size() - at)
        return false;
    items.resize(count);
    if (bytes > 0) // an empty vector's data() may be null, which memcpy must not get
        std::memcpy(static_cast<void *>(items.data()), in.constData() + at, std::size_t(bytes));
    at += bytes;
    return true;
}
