#pragma once

// Bytes of a file that are not UTF-8, kept in the text as code points of
// their own (U+DC80 to U+DCFF, a lone low surrogate per byte, as Python's
// "surrogateescape" does), so that saving as UTF-8 writes the same bytes
// back. No valid UTF-16 text holds a lone surrogate there by itself.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace keptbytes {

// The code unit a byte of 0x80 or more is kept as.
constexpr char16_t unitFor(unsigned char byte)
{
    return char16_t(0xDC00 + byte);
}

// True for a unit that stands for a kept byte: in U+DC80..U+DCFF and not
// the second half of a pair.
bool isKeptByteAt(QStringView text, qsizetype i);
qsizetype countKeptBytes(QStringView text);

struct Decoded {
    QString text;
    qsizetype keptBytes = 0;     // bytes that were not UTF-8
    qsizetype multiByteChars = 0; // characters of two to four bytes that were
};
// UTF-8 with every byte that does not begin a valid sequence kept as itself.
// A mark at the start is text (U+FEFF); the caller strips one it has read.
Decoded decodeUtf8KeepingBytes(QByteArrayView bytes);

// Appends UTF-8 of `text`, kept bytes as themselves; other lone surrogates
// as U+FFFD. `state` carries a high surrogate over to the next call, so a
// pair split between two pieces stays whole (0: none pending).
void appendUtf8(QByteArray &out, QStringView text, char16_t &state);
QByteArray toUtf8(QStringView text);

// The text with each kept byte as U+FFFD, for formats that cannot hold it.
QString withReplacements(QString text);

} // namespace keptbytes
