#include "textfile.h"

#include "filereplacement.h"
#include "textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace files {

namespace {

QString fullPath(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

[[noreturn]] void failOpen(const QString &path, const QString &reason)
{
    throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(fullPath(path), trimmedReason(reason)));
}

// Reads to the end, but never more than `limit` + 1 bytes, even if the file
// grows while it is read. A file whose size is known is read in one go into
// a buffer of that size; one that reports none (as /proc files do) grows it.
QByteArray readBounded(QFile &file, qint64 limit)
{
    QByteArray bytes(qBound<qint64>(4096, file.size() + 1, limit + 1), Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        if (total == bytes.size()) {
            if (total > limit)
                break;
            bytes.resize(qMin<qint64>(bytes.size() * 2, limit + 1));
        }
        const qint64 n = file.read(bytes.data() + total, bytes.size() - total);
        if (n <= 0)
            break;
        total += n;
    }
    bytes.truncate(total);
    return bytes;
}

} // namespace

QString trimmedReason(QString reason)
{
    while (!reason.isEmpty() && (reason.back() == u' ' || reason.back() == u'.'))
        reason.chop(1);
    return reason;
}

std::optional<QString> textToShow(const QString &fileText, QStringView current)
{
    if (fileText == current)
        return std::nullopt;
    return fileText;
}

DecodedText loadTextFile(const QString &path, LineBreak lineBreak, std::optional<ChosenEncoding> as)
{
    // A FIFO, a device or a folder could block the open or never end; only
    // regular files (or links to them) are text files here.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        failOpen(path, QStringLiteral("It is not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        failOpen(path, file.errorString());
    if (file.size() > largestFileBytes)
        throw Error(QStringLiteral("Text exceeds memo capacity"));
    const QByteArray bytes = readBounded(file, largestFileBytes);
    if (file.error() != QFileDevice::NoError)
        failOpen(path, file.errorString());
    if (bytes.size() > largestFileBytes)
        throw Error(QStringLiteral("Text exceeds memo capacity"));
    file.close();

    return as ? decodeTextFileAs(bytes, *as, lineBreak) : decodeTextFile(bytes, lineBreak);
}

void saveTextFile(const QString &path, QStringView text, SaveFormat format)
{
    if (const QString problem = encodingProblem(text, format); !problem.isEmpty())
        throw Error(QStringLiteral("Cannot save \"%1\" as %2. %3")
                        .arg(fullPath(path), saveFormatInfo(format).captionText(), problem));
    const QByteArray bytes = encodeForSave(text, format);
    // UTF-16: the mark, then the text, in a second write.
    const qsizetype head = format == SaveFormat::Utf16 ? 2 : 0;
    replaceFileContents(path, bytes.first(head),
                        QByteArray::fromRawData(bytes.constData() + head, bytes.size() - head));
}

void saveTextFile(const QString &path, QStringView text, const FileFormat &format)
{
    if (const QString problem = encodingProblem(text, format); !problem.isEmpty())
        throw Error(QStringLiteral("Cannot save \"%1\" as %2. %3").arg(fullPath(path), describeFormat(format), problem));
    replaceFileContents(path, {}, encodeAs(text, format));
}

} // namespace files
