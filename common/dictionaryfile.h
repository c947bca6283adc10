#pragma once

#include "error.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// A dictionary's file, all of it. Throws Error naming the file.
inline QByteArray readDictionaryFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Could not read the dictionary \"%1\".").arg(path), file.errorString());
    return file.readAll();
}
