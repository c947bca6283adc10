#include "formindex.h"

#include "error.h"

#include <QSaveFile>
#include <QtEndian>

#include <algorithm>

namespace wordforms {

namespace {

constexpr char magic[8] = {'P', 'L', 'V', 'F', 'O', 'R', 'M', '1'};
constexpr quint32 blockSize = 32;
constexpr qint64 headerSize = 8 + 4 + 4;

void putNumber(QByteArray &out, quint32 value)
{
    while (value >= 0x80) {
        out += char(0x80 | (value & 0x7f));
        value >>= 7;
    }
    out += char(value);
}

// A number written by putNumber, or false past the end.
bool takeNumber(const uchar *&at, const uchar *end, quint32 &value)
{
    value = 0;
    for (int shift = 0; at < end && shift < 35; shift += 7) {
        const uchar byte = *at++;
        value |= quint32(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

} // namespace

QByteArray foldedKey(QStringView form)
{
    return form.toString().toCaseFolded().toUtf8();
}

FormIndex::FormIndex() = default;
FormIndex::~FormIndex() = default;

void FormIndex::write(const QString &path, std::vector<QString> forms)
{
    std::vector<std::pair<QByteArray, QByteArray>> sorted; // key, form
    sorted.reserve(forms.size());
    for (const QString &form : forms) {
        if (!form.isEmpty())
            sorted.emplace_back(foldedKey(form), form.toUtf8());
    }
    forms.clear();
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

    QByteArray body;
    std::vector<quint32> offsets;
    QByteArray previous;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const QByteArray &form = sorted[i].second;
        quint32 shared = 0;
        if (i % blockSize == 0) {
            offsets.push_back(quint32(body.size()));
        } else {
            const qsizetype most = std::min(previous.size(), form.size());
            while (qsizetype(shared) < most && previous[shared] == form[shared])
                ++shared;
        }
        putNumber(body, shared);
        putNumber(body, quint32(form.size()) - shared);
        body += form.mid(shared);
        previous = form;
    }
    QByteArray file(magic, sizeof magic);
    const auto put32 = [&file](quint32 value) {
        const quint32 little = qToLittleEndian(value);
        file.append(reinterpret_cast<const char *>(&little), 4);
    };
    put32(quint32(sorted.size()));
    put32(quint32(offsets.size()));
    for (quint32 offset : offsets)
        put32(offset);
    file += body;

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size() || !out.commit())
        throw Error(QStringLiteral("Could not write the word forms to \"%1\".").arg(path), out.errorString());
}

bool FormIndex::open(const QString &path)
{
    m_data = nullptr;
    m_file = std::make_unique<QFile>(path);
    if (!m_file->open(QIODevice::ReadOnly) || m_file->size() < headerSize)
        return false;
    const uchar *data = m_file->map(0, m_file->size());
    if (!data || memcmp(data, magic, sizeof magic) != 0)
        return false;
    const quint32 count = qFromLittleEndian<quint32>(data + 8);
    const quint32 blocks = qFromLittleEndian<quint32>(data + 12);
    const qint64 bodyStart = headerSize + qint64(blocks) * 4;
    if (bodyStart > m_file->size() || blocks != (count + blockSize - 1) / blockSize)
        return false;
    m_length = m_file->size();
    m_count = count;
    m_blocks = blocks;
    m_offsets = data + headerSize;
    m_body = data + bodyStart;
    // Every block must begin inside the body.
    for (quint32 b = 0; b < blocks; ++b) {
        if (headerSize + qint64(blocks) * 4 + qFromLittleEndian<quint32>(m_offsets + 4 * b) > m_length)
            return false;
    }
    m_data = data;
    return true;
}

template <typename Visit>
void FormIndex::scanBlock(quint32 block, Visit &&visit) const
{
    const uchar *end = m_data + m_length;
    const uchar *at = m_body + qFromLittleEndian<quint32>(m_offsets + 4 * block);
    const quint32 inBlock = block + 1 == m_blocks ? m_count - block * blockSize : blockSize;
    QByteArray form;
    for (quint32 i = 0; i < inBlock; ++i) {
        quint32 shared = 0;
        quint32 rest = 0;
        if (!takeNumber(at, end, shared) || !takeNumber(at, end, rest) || shared > quint32(form.size())
            || rest > quint32(end - at))
            return; // a damaged file ends the scan
        form.truncate(shared);
        form.append(reinterpret_cast<const char *>(at), rest);
        at += rest;
        if (!visit(form))
            return;
    }
}

QByteArray FormIndex::blockFirst(quint32 block) const
{
    QByteArray first;
    scanBlock(block, [&first](const QByteArray &form) {
        first = form;
        return false;
    });
    return first;
}

QStringList FormIndex::startingWith(QStringView prefix, int limit) const
{
    QStringList found;
    if (!m_data || limit <= 0)
        return found;
    const QByteArray key = foldedKey(prefix);
    // The last block whose first form's key is below the prefix.
    quint32 low = 0;
    quint32 high = m_blocks;
    while (high - low > 1) {
        const quint32 middle = (low + high) / 2;
        if (foldedKey(QString::fromUtf8(blockFirst(middle))) < key)
            low = middle;
        else
            high = middle;
    }
    for (quint32 block = low; block < m_blocks && found.size() < limit; ++block) {
        bool past = false;
        scanBlock(block, [&](const QByteArray &form) {
            const QString text = QString::fromUtf8(form);
            const QByteArray folded = foldedKey(text);
            if (folded.startsWith(key)) {
                found << text;
                return found.size() < limit;
            }
            if (folded > key) {
                past = true;
                return false;
            }
            return true;
        });
        if (past)
            break;
    }
    return found;
}

bool FormIndex::contains(QStringView form) const
{
    const QString wanted = form.toString();
    const QStringList candidates = startingWith(form, 64);
    return candidates.contains(wanted);
}

} // namespace wordforms
