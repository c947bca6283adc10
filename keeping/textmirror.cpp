#include "textmirror.h"

#include <QStringEncoder>

#include <algorithm>

namespace keeping {

namespace {

// Large enough that a 20 MB text is a few hundred pieces, small enough
// that copying one on an edit is nothing.
constexpr int largestPiece = 64 * 1024;

} // namespace

void TextMirror::reset(const QString &text)
{
    m_pieces.clear();
    for (qsizetype from = 0; from < text.size(); from += largestPiece / 2)
        m_pieces.append(text.mid(from, largestPiece / 2));
    m_length = int(text.size());
}

std::pair<qsizetype, int> TextMirror::find(int position) const
{
    int start = 0;
    for (qsizetype i = 0; i < m_pieces.size(); ++i) {
        const int size = int(m_pieces.at(i).size());
        if (position < start + size)
            return {i, position - start};
        start += size;
    }
    return {m_pieces.size(), 0};
}

void TextMirror::replace(int position, int removed, const QString &added)
{
    position = std::clamp(position, 0, m_length);
    removed = std::clamp(removed, 0, m_length - position);
    auto [index, offset] = find(position);
    // Removal, piece by piece from the one holding the position.
    int left = removed;
    qsizetype at = index;
    int from = offset;
    while (left > 0 && at < m_pieces.size()) {
        QString &piece = m_pieces[at];
        const int taken = std::min(left, int(piece.size()) - from);
        piece.remove(from, taken);
        left -= taken;
        if (piece.isEmpty())
            m_pieces.removeAt(at);
        else
            ++at;
        from = 0;
    }
    m_length -= removed;
    if (!added.isEmpty()) {
        // Into the piece at the position (or a new last one), split when too large.
        std::tie(index, offset) = find(position);
        if (index == m_pieces.size()) {
            if (!m_pieces.isEmpty() && m_pieces.last().size() + added.size() <= largestPiece) {
                --index;
                offset = int(m_pieces.last().size());
            } else {
                m_pieces.append(QString());
                offset = 0;
            }
        }
        m_pieces[index].insert(offset, added);
        m_length += int(added.size());
        if (m_pieces.at(index).size() > largestPiece)
            split(index);
    }
}

void TextMirror::split(qsizetype index)
{
    const QString whole = m_pieces.takeAt(index);
    qsizetype at = index;
    for (qsizetype from = 0; from < whole.size(); from += largestPiece / 2)
        m_pieces.insert(at++, whole.mid(from, largestPiece / 2));
}

QString TextMirror::toString() const
{
    QString text;
    text.reserve(m_length);
    for (const QString &piece : m_pieces)
        text += piece;
    return text;
}

QByteArray TextMirror::toUtf8() const
{
    // One encoder across the pieces: a pair split between two stays whole.
    QStringEncoder encoder(QStringConverter::Utf8);
    QByteArray bytes;
    bytes.reserve(m_length * 2);
    for (const QString &piece : m_pieces)
        bytes += encoder.encode(piece);
    return bytes;
}

} // namespace keeping
