#include "cachefile.h"
#include "regularfile.h"

std::optional<QByteArray> readCacheFile(const QString &path, qint64 most)
{
    QByteArray bytes;
    if (!readRegularFile(path, most, bytes))
        return std::nullopt;
    return bytes;
}
