#include "cachefile.h"

#include <QFile>
#include <QFileInfo>

bool isCacheFileToRead(const QString &path, qint64 most)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() <= most;
}

std::optional<QByteArray> readCacheFile(const QString &path, qint64 most)
{
    if (!isCacheFileToRead(path, most))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // It may have grown since it was looked at.
    QByteArray bytes = file.read(most + 1);
    if (bytes.size() > most)
        return std::nullopt;
    return bytes;
}
