#pragma once

#include <QByteArray>
#include <QString>

namespace files {

// Replaces what the file at `path` holds with `head` followed by `body`
// (written in two writes), keeping what is not the contents' business:
// - only a regular file (or a link to one) is replaced; a folder, a FIFO or
//   a device is refused;
// - the file's owner, group, mode and extended attributes stay, where the
//   system allows (root saving a user's file leaves it the user's);
// - a file with more than one name (a hard link) is written in place, so
//   every name sees the new text, after a copy of the old contents has been
//   written to disk beside it; should writing fail, the old contents are
//   put back;
// - otherwise a new file is written beside it and renamed over it once
//   complete.
// Either way the file is never left half-written. Throws Error: "Cannot
// create file" when the file cannot be opened for writing, "Cannot write
// file" when the data cannot be written.
void replaceFileContents(const QString &path, const QByteArray &head, const QByteArray &body);

} // namespace files
