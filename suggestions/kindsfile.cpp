#include "kindsfile.h"

#include "cachefile.h"
#include "checksum.h"
#include "error.h"
#include "privatefile.h"

#include <QDataStream>
#include <QIODevice>
#include <QSet>

#include <cstring>

namespace suggestions {

namespace {

constexpr char fileMagic[8] = {'P', 'L', 'V', 'K', 'I', 'N', 'D', '1'};
constexpr qsizetype headerSize = sizeof fileMagic + sizeof(quint32);
// A few hundred kinds are read from the installed texts; a file with far
// more is not one of ours.
constexpr quint32 mostKinds = 1200;
constexpr qint64 largestFile = 16 * 1024 * 1024;

void writeNumbers(QDataStream &out, const std::vector<double> &numbers)
{
    for (double number : numbers)
        out << number;
}

bool readNumbers(QDataStream &in, std::vector<double> &numbers, quint32 count)
{
    numbers.resize(count);
    for (double &number : numbers)
        in >> number;
    return in.status() == QDataStream::Ok;
}

} // namespace

void saveWordKinds(const QString &path, const WordClasses::Counts &counts)
{
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << quint32(counts.kinds.size());
        for (const QString &kind : counts.kinds)
            out << kind;
        for (const std::vector<double> &row : counts.follows)
            writeNumbers(out, row);
        writeNumbers(out, counts.asFirst);
        writeNumbers(out, counts.asSecond);
        out << counts.total;
    }
    const quint32 sum = checksumOf(body.constData(), body.size());
    QByteArray bytes(fileMagic, sizeof fileMagic);
    bytes.append(reinterpret_cast<const char *>(&sum), sizeof sum);
    bytes.append(body);
    if (const QString problem = privatefile::write(path, bytes); !problem.isEmpty())
        throw Error(QStringLiteral("Could not keep the kinds of word in \"%1\".").arg(path), problem);
}

std::optional<WordClasses::Counts> loadWordKinds(const QString &path)
{
    const std::optional<QByteArray> read = readCacheFile(path, largestFile);
    if (!read || read->size() < headerSize || std::memcmp(read->constData(), fileMagic, sizeof fileMagic) != 0)
        return std::nullopt;
    quint32 sum = 0;
    std::memcpy(&sum, read->constData() + sizeof fileMagic, sizeof sum);
    const QByteArrayView body = QByteArrayView(*read).sliced(headerSize);
    if (checksumOf(body.data(), body.size()) != sum)
        return std::nullopt;
    QDataStream in(*read);
    in.setVersion(QDataStream::Qt_6_4);
    in.skipRawData(int(headerSize));
    quint32 count = 0;
    in >> count;
    // Every number must be there: no count larger than the file allows.
    if (in.status() != QDataStream::Ok || count > mostKinds
        || qint64(count) * (qint64(count) + 2) * qint64(sizeof(double)) > body.size())
        return std::nullopt;
    WordClasses::Counts counts;
    counts.kinds.reserve(count);
    QSet<QString> seen;
    for (quint32 i = 0; i < count; ++i) {
        QString kind;
        in >> kind;
        if (in.status() != QDataStream::Ok || seen.contains(kind))
            return std::nullopt;
        seen.insert(kind);
        counts.kinds << kind;
    }
    counts.follows.resize(count);
    for (std::vector<double> &row : counts.follows) {
        if (!readNumbers(in, row, count))
            return std::nullopt;
    }
    if (!readNumbers(in, counts.asFirst, count) || !readNumbers(in, counts.asSecond, count))
        return std::nullopt;
    in >> counts.total;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return counts;
}

} // namespace suggestions
