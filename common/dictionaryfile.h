#pragma once

#include "error.h"
#include "regularfile.h"

#include <QByteArray>
#include <QFile>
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
    QFile file;
    QString why;
    if (!openRegularFile(file, path, &why))
        throw Error(QStringLiteral("Could not read the dictionary \"%1\": %2.").arg(path, why));
    if (file.size() > largestDictionaryFile)
        throw Error(QStringLiteral("The dictionary \"%1\" is larger than any real one (%2 MB); it is not read.")
                        .arg(path)
                        .arg(file.size() / (1024 * 1024)));
    return file.read(largestDictionaryFile);
}
