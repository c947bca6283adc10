#pragma once

#include "textcodec.h"

#include <QString>

#include <stdexcept>

namespace files {

// A failure to read or write a text file, with the message for the user.
class FileError : public std::runtime_error
{
public:
    explicit FileError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromUtf8(what()); }
};

// Larger files are refused rather than held in memory twice over.
inline constexpr qint64 largestFileBytes = qint64(256) * 1024 * 1024;

// Reads and decodes a whole file; line breaks come back as `lineBreak`.
QString loadTextFile(const QString &path, LineBreak lineBreak = LineBreak::CrLf);

// Writes FF FE and the text as UTF-16 little-endian. The file is replaced
// only once everything is written, so a failure leaves the old one whole.
void saveTextFile(const QString &path, QStringView text);

// The system's reason without trailing spaces or full stops.
QString trimmedReason(QString reason);

} // namespace files
