/*
 * Reads a dictionary's index and articles into memory once and answers from there. The constructor
 * unpacks the articles first, since each index line is checked against their size, then turns the
 * lines into entries. Beside the entries it keeps two parallel arrays: the case-folded headwords
 * in sorted order and the entry number of each. find() searches the first and goes through the
 * second to the entries, and article() cuts an entry's text out of the unpacked bytes.
 */
#include "dictdfile.h"

#include "dictionaryfile.h"
#include "error.h"

#include <QFile>
#include <QStandardPaths>

#include <zlib.h>

#include <algorithm>
#include <numeric>

namespace lookup {

namespace {

// gzip (dictzip is gzip with a table of chunks in its header) or plain.
QByteArray unpack(const QByteArray &packed, const QString &path)
{
    if (packed.size() < 2 || uchar(packed[0]) != 0x1f || uchar(packed[1]) != 0x8b)
        return packed;
    z_stream stream{};
    // 15 asks for the largest window, and the added 16 makes zlib expect a gzip header and
    // trailer.
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        throw Error(QStringLiteral("Could not unpack the dictionary \"%1\".").arg(path));
    QByteArray out;
    out.resize(std::max<qsizetype>(packed.size() * 4, 1 << 16));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data()));
    stream.avail_in = uInt(packed.size());
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        // The buffer grows before inflate() is called, so there is room for output each time.
        // Input that ends too soon then comes back as Z_BUF_ERROR, reported below as damage, and
        // cannot keep the loop running.
        if (qsizetype(stream.total_out) == out.size()) {
            // A bomb (a few megabytes that unpack to gigabytes) stops here.
            if (out.size() >= largestUnpackedDictionary) {
                inflateEnd(&stream);
                throw Error(QStringLiteral("The dictionary \"%1\" unpacks to more than %2 MB, more than any real one; "
                                           "it is not read.")
                                .arg(path)
                                .arg(largestUnpackedDictionary / (1024 * 1024)));
            }
            out.resize(std::min<qsizetype>(out.size() * 2, largestUnpackedDictionary));
        }
        // Set anew each round, as resize() may have moved the buffer.
        stream.next_out = reinterpret_cast<Bytef *>(out.data() + stream.total_out);
        stream.avail_out = uInt(out.size() - qsizetype(stream.total_out));
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            inflateEnd(&stream);
            throw Error(QStringLiteral("The dictionary \"%1\" is damaged.").arg(path));
        }
    }
    out.resize(qsizetype(stream.total_out));
    inflateEnd(&stream);
    return out;
}

// The index's numbers: base 64 with the digits A-Z a-z 0-9 + /.
bool decode64(QByteArrayView digits, qint64 &value)
{
    value = 0;
    // Ten digits carry 60 bits, so the value fits a qint64 and the constructor can add two of them
    // without overflow. "BA" gives 1 * 64 + 0 = 64.
    if (digits.isEmpty() || digits.size() > 10)
        return false;
    for (char c : digits) {
        int d = -1;
        if (c >= 'A' && c <= 'Z')
            d = c - 'A';
        else if (c >= 'a' && c <= 'z')
            d = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            d = c - '0' + 52;
        else if (c == '+')
            d = 62;
        else if (c == '/')
            d = 63;
        else
            return false;
        value = value * 64 + d;
    }
    return true;
}

QString folded(QStringView word)
{
    return word.toString().toCaseFolded();
}

} // namespace

QByteArray DictdFile::readArticles(const QString &dataPath)
{
    return unpack(readDictionaryFile(dataPath), dataPath);
}

DictdFile::DictdFile(const QString &indexPath, const QString &dataPath)
    : m_data(readArticles(dataPath))
{
    const QByteArray index = readDictionaryFile(indexPath);
    for (qsizetype at = 0; at < index.size();) {
        qsizetype lineEnd = index.indexOf('\n', at);
        if (lineEnd < 0)
            lineEnd = index.size();
        const QByteArrayView line = QByteArrayView(index).sliced(at, lineEnd - at);
        at = lineEnd + 1;
        if (line.isEmpty())
            continue;
        const qsizetype tab1 = line.indexOf('\t');
        const qsizetype tab2 = tab1 < 0 ? -1 : line.indexOf('\t', tab1 + 1);
        Entry entry;
        // A missing first tab leaves tab2 at -1 too, so this one test stops before sliced() gets a
        // negative position. trimmed() lets lines ending in a carriage return through.
        if (tab2 < 0 || !decode64(line.sliced(tab1 + 1, tab2 - tab1 - 1), entry.offset)
            || !decode64(line.sliced(tab2 + 1).trimmed(), entry.length))
            throw Error(QStringLiteral("The dictionary index \"%1\" is not in the dict server's format.").arg(indexPath));
        if (entry.offset + entry.length > m_data.size())
            throw Error(QStringLiteral("The dictionary index \"%1\" does not match its articles.").arg(indexPath));
        entry.headword = QString::fromUtf8(line.first(tab1));
        if (entry.headword.startsWith(QLatin1String("00-database")) || entry.headword.startsWith(QLatin1String("00database")))
            continue;
        m_entries.push_back(std::move(entry));
    }
    m_byFoldedHeadword.resize(m_entries.size());
    std::iota(m_byFoldedHeadword.begin(), m_byFoldedHeadword.end(), 0);
    std::vector<QString> keys;
    keys.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        keys.push_back(folded(entry.headword));
    // The entry numbers are sorted, not the entries, which stay in the index's order. Headwords b,
    // A, a give the numbers 1, 2, 0 and the folded row a, a, b. Stable, so equal headwords keep
    // the index's order.
    std::stable_sort(m_byFoldedHeadword.begin(), m_byFoldedHeadword.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    m_folded.reserve(keys.size());
    for (std::size_t i : m_byFoldedHeadword)
        m_folded.push_back(keys[i]);
}

std::vector<const DictdFile::Entry *> DictdFile::find(QStringView word) const
{
    const QString key = folded(word);
    std::vector<const Entry *> found;
    auto it = std::lower_bound(m_folded.begin(), m_folded.end(), key);
    // Equal keys stand side by side, so the walk ends at the first other one. The pointers lead
    // into m_entries and last no longer than this object.
    for (; it != m_folded.end() && *it == key; ++it)
        found.push_back(&m_entries[m_byFoldedHeadword[std::size_t(it - m_folded.begin())]]);
    return found;
}

QString DictdFile::article(const Entry &entry) const
{
    // No bounds check here: the constructor made it for its own entries, so the entry must come
    // from this dictionary.
    return QString::fromUtf8(m_data.constData() + entry.offset, entry.length);
}

QString findDictdFile(const QString &name)
{
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("dictd/") + name);
}

} // namespace lookup
