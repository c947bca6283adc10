#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

#include "cyrillicdetection.h"
#include "saveformat.h"

namespace files {

// Ansi: no mark. Where the system's text is UTF-8 (not Windows), such a
// file is read as UTF-16 when its zero bytes say so, as UTF-8 when it is
// UTF-8 but for a few stray bytes (Utf8WithoutMark), else in the legacy
// Cyrillic encoding recognised (Legacy).
enum class Encoding {
    Utf8,
    Utf16LittleEndian,
    Utf16BigEndian,
    Ansi,
    Utf8WithoutMark,
    Legacy,
    Utf32LittleEndian,
    Utf32BigEndian,
};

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
    // Bytes that are not UTF-8 in a UTF-8 text, kept as themselves (see
    // keptbytes.h).
    qsizetype keptBytes = 0;
    // Bytes at the end of a UTF-16 or UTF-32 file too few for a unit.
    qsizetype droppedBytes = 0;
    // The file's first line break was CR LF (or a lone CR).
    bool crLfBreaks = false;
};

// Decodes a whole file: UTF-8 (stray bytes kept), UTF-16 either order (a
// last odd byte dropped, surrogates as they come), UTF-32 either order;
// without a mark, on Windows the ANSI code page, elsewhere UTF-16 when most
// units have a zero (or Cyrillic 0x04) byte on the same side, UTF-8 when
// the bytes are UTF-8 but for a few, else the legacy Cyrillic encoding
// detectLegacyCyrillic() names. Every line break (CR LF, lone CR, lone LF)
// comes out as `lineBreak`; NULs are text.
DecodedText decodeTextFile(QByteArrayView bytes, LineBreak lineBreak = LineBreak::CrLf);

// The file read as the encoding the user chose, whatever its mark says
// (a mark of that encoding is skipped).
enum class ChosenEncoding { Utf8, Windows1251, Koi8R, Cp866, Iso8859_5, MacCyrillic, Utf16LittleEndian, Utf16BigEndian };
DecodedText decodeTextFileAs(QByteArrayView bytes, ChosenEncoding encoding, LineBreak lineBreak = LineBreak::CrLf);

// CR LF stays one break; a lone CR and a lone LF are each one break.
QString normaliseLineBreaks(QStringView text, LineBreak lineBreak = LineBreak::CrLf);

// The text (CR LF breaks) as a format saves it: "Text file" FF FE, then
// UTF-16 little-endian; UTF-8 without a mark, its breaks as LF or as they
// are, kept bytes as themselves. UTF-8 cannot hold another lone surrogate:
// encodingProblem() names the first, and encodeForSave() must not be asked
// to. UTF-16 writes kept bytes as U+FFFD (keptBytesLost() says how many).
QByteArray encodeForSave(QStringView text, SaveFormat format = SaveFormat::Utf16);
QString encodingProblem(QStringView text, SaveFormat format);
qsizetype keptBytesLost(QStringView text, SaveFormat format);

// How a file was read where none of the Save dialog's fixed formats writes
// it so (UTF-16 with LF breaks or big-endian, UTF-32, a legacy Cyrillic
// encoding): Save offers it as one more entry, and writes it back as it was.
struct FileFormat {
    Encoding encoding = Encoding::Utf16BigEndian; // with its mark; Legacy has none
    LegacyEncoding legacy = LegacyEncoding::Windows1251;
    bool crLfBreaks = true;
    friend bool operator==(const FileFormat &, const FileFormat &) = default;
};
// Nothing when a fixed format writes the file as it was read.
std::optional<FileFormat> formatAsRead(const DecodedText &decoded);
// "UTF-16 big-endian, LF line breaks".
QString describeFormat(const FileFormat &format);
QByteArray encodeAs(QStringView text, const FileFormat &format);
// The first character the format cannot hold, said for the user; empty
// when it holds them all.
QString encodingProblem(QStringView text, const FileFormat &format);

} // namespace files
