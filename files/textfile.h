#pragma once

#include "error.h"
#include "textcodec.h"

#include <QString>

#include <optional>

namespace files {

// Larger files are refused rather than held in memory twice over.
inline constexpr qint64 largestFileBytes = qint64(256) * 1024 * 1024;

// Reads and decodes a whole file, as decodeTextFile() finds it or as the
// encoding chosen; line breaks come back as `lineBreak`. Failures throw
// Error with the message for the user.
DecodedText loadTextFile(const QString &path, LineBreak lineBreak = LineBreak::CrLf,
                         std::optional<ChosenEncoding> as = std::nullopt);

// Writes the text in the format (encodeForSave()), replacing the file as
// replaceFileContents() does: never half-written, its owner, mode, extended
// attributes and hard links kept, anything but a regular file refused.
// Throws Error, before anything is written, when the format cannot hold the
// text (a lone surrogate in UTF-8).
void saveTextFile(const QString &path, QStringView text, SaveFormat format = SaveFormat::Utf16);
// The same, written back as the file was read.
void saveTextFile(const QString &path, QStringView text, const FileFormat &format);

// What opening a file puts in the text area, given the file's text and the
// text there now (both with the same line breaks): nothing when they are
// equal, so the text area and its undo record stay as they are; otherwise
// the file's text, NULs included.
std::optional<QString> textToShow(const QString &fileText, QStringView current);

// The system's reason without trailing spaces or full stops.
QString trimmedReason(QString reason);

} // namespace files
