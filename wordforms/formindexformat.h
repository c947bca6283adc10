#pragma once

// The layout of a word forms' index file, for the writer and the reader:
// a header ("PLVFORM3", the numbers of letters, states, edges and forms,
// and a CRC-32 of all that follows it), the alphabet (UTF-16 LE), each
// state's first edge and the forms below it (its top bit: final), the
// edges' targets and letters, and a byte per form (weight, case).

#include "checksum.h"

#include <QString>
#include <QStringView>

namespace wordforms::format {

inline constexpr char magic[8] = {'P', 'L', 'V', 'F', 'O', 'R', 'M', '3'};
inline constexpr qint64 headerSize = 8 + 5 * 4;
inline constexpr quint32 finalBit = 0x80000000u;
// No form is longer; walks stop there whatever a file says.
inline constexpr int maxLength = 64;

enum Case : quint8 { Lower = 0, Capital = 1, Upper = 2 };
inline constexpr int caseShift = 6;

inline QString lowered(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = text[i].toLower();
    return result;
}

inline Case caseOf(const QString &form, const QString &lower)
{
    if (form == lower)
        return Lower;
    if (form == form.toUpper() && form.size() > 1)
        return Upper;
    return form.front().isUpper() ? Capital : Lower;
}

inline QString written(const QString &lower, quint8 data)
{
    if (lower.isEmpty()) // only in a damaged file
        return lower;
    switch (data >> caseShift) {
    case Capital:
        return lower.front().toUpper() + lower.mid(1);
    case Upper:
        return lower.toUpper();
    default:
        return lower;
    }
}

// The checksum the header carries.
inline quint32 checksum(const uchar *data, qint64 length)
{
    return checksumOf(data, length);
}

} // namespace wordforms::format
