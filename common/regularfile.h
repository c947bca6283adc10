#pragma once

#include <QString>

class QFile;

// Opens a data file for reading only where it is a regular file. A pipe at
// the name would keep the reader waiting for a writer that never comes, a
// device or a folder holds no data of ours: each is refused at once. The
// name is looked at before it is opened (a device is not even opened), and
// the opened file itself is checked again, so nothing put at the name in
// between gets through; the open does not wait on a pipe either way.
// False with the reason in `why` ("it is not a regular file …").
bool openRegularFile(QFile &file, const QString &path, QString *why = nullptr);

// The same, the whole file up to `most` bytes; nothing for a larger one
// (`why` says so), nor where it cannot be opened.
bool readRegularFile(const QString &path, qint64 most, QByteArray &bytes, QString *why = nullptr);
