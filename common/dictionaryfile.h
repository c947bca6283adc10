#pragma once

#include "error.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

// No real dictionary comes near these: a file (or what it unpacks to)
// larger is refused rather than read, so a damaged or hostile file in a
// dictionary folder cannot take the memory or the time.
inline constexpr qint64 largestDictionaryFile = qint64(128) * 1024 * 1024;
inline constexpr qint64 largestUnpackedDictionary = qint64(256) * 1024 * 1024;

// A dictionary's file, all of it: a regular file (a pipe would keep the
// reader waiting) no larger than the bound. Throws Error naming the file.
inline QByteArray readDictionaryFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw Error(QStringLiteral("Could not read the dictionary \"%1\": it is not a file.").arg(path));
    if (info.size() > largestDictionaryFile)
        throw Error(QStringLiteral("The dictionary \"%1\" is larger than any real one (%2 MB); it is not read.")
                        .arg(path)
                        .arg(info.size() / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Could not read the dictionary \"%1\".").arg(path), file.errorString());
    return file.read(largestDictionaryFile);
}
