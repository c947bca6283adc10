#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "cyrillicdetection.h"
#include "saveformat.h"

namespace files {

// Ansi: no mark. Where the system's text is UTF-8 (not Windows), such a
// file is read as UTF-8 when it is valid UTF-8 (Utf8WithoutMark), else in
// the legacy Cyrillic encoding recognised (Legacy).
enum class Encoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Ansi, Utf8WithoutMark, Legacy };

// The text model's line break is CR LF; a text widget that keeps lines
// itself is spared a second pass by asking for LF.
enum class LineBreak { CrLf, Lf };

// Decided by the byte-order mark; only a whole mark counts.
Encoding detectEncoding(QByteArrayView bytes);
qsizetype markLength(Encoding encoding);

struct DecodedText {
    QString text;
    Encoding encoding = Encoding::Ansi;
    LegacyEncoding legacy = LegacyEncoding::Windows1251; // for Encoding::Legacy
    // Bytes after a UTF-8 mark that are not valid UTF-8; the text is then empty.
    bool malformed = false;
};

// Decodes a whole file: strict UTF-8, UTF-16 either order (a last odd byte
// dropped, surrogates as they come); without a mark, on Windows the ANSI
// code page, elsewhere UTF-8 when the bytes are valid UTF-8, else the
// legacy Cyrillic encoding detectLegacyCyrillic() names. Every line break
// (CR LF, lone CR, lone LF) comes out as `lineBreak`.
DecodedText decodeTextFile(QByteArrayView bytes, LineBreak lineBreak = LineBreak::CrLf);

// CR LF stays one break; a lone CR and a lone LF are each one break.
QString normaliseLineBreaks(QStringView text, LineBreak lineBreak = LineBreak::CrLf);

// The text (CR LF breaks) as a format saves it: "Text file" FF FE, then
// UTF-16 little-endian; UTF-8 without a mark, its breaks as LF or as they
// are. UTF-8 cannot hold a lone surrogate: encodingProblem() names the
// first, and encodeForSave() must not be asked to.
QByteArray encodeForSave(QStringView text, SaveFormat format = SaveFormat::Utf16);
QString encodingProblem(QStringView text, SaveFormat format);

} // namespace files
