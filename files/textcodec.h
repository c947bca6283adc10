#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace files {

enum class Encoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Ansi };

// The text model's line break is CR LF; a text widget that keeps lines
// itself is spared a second pass by asking for LF.
enum class LineBreak { CrLf, Lf };

// Decided by the byte-order mark; only a whole mark counts.
Encoding detectEncoding(QByteArrayView bytes);
qsizetype markLength(Encoding encoding);

struct DecodedText {
    QString text;
    Encoding encoding = Encoding::Ansi;
    // Bytes after a UTF-8 mark that are not valid UTF-8; the text is then empty.
    bool malformed = false;
};

// Decodes a whole file: strict UTF-8, UTF-16 either order (a last odd byte
// dropped, surrogates as they come), or the ANSI code page when there is no
// mark. Every line break (CR LF, lone CR, lone LF) comes out as `lineBreak`.
DecodedText decodeTextFile(QByteArrayView bytes, LineBreak lineBreak = LineBreak::CrLf);

// CR LF stays one break; a lone CR and a lone LF are each one break.
QString normaliseLineBreaks(QStringView text, LineBreak lineBreak = LineBreak::CrLf);

// The one format the program saves: FF FE, then UTF-16 little-endian.
QByteArray encodeForSave(QStringView text);

} // namespace files
