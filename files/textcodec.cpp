#include "textcodec.h"

#include "linebreaks.h"

#include "windows1251.h"

#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <optional>

namespace files {

namespace {

QString decodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    // Code units as they come, unpaired surrogates too; a last odd byte is
    // dropped rather than turned into a replacement character, and a second
    // mark is text.
    QStringDecoder decoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder(bytes.first(bytes.size() & ~qsizetype(1)));
}

// Strict UTF-8, or nothing at the first malformed sequence. Decoded in
// pieces that end between characters, so a file that is not UTF-8 is told
// apart early, without a second pass over one that is.
std::optional<QString> decodeUtf8Strictly(QByteArrayView bytes)
{
    constexpr qsizetype piece = 1024 * 1024;
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype from = 0; from < bytes.size();) {
        qsizetype to = std::min(bytes.size(), from + piece);
        // Back to the start of a character: never more than three continuation bytes.
        for (int back = 0; to < bytes.size() && back < 3 && (uchar(bytes.at(to)) & 0xC0) == 0x80; ++back)
            --to;
        // A second mark (or one inside the text) is text, U+FEFF; a sequence
        // cut off at the end is an error.
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        out = decoder.appendToBuffer(out, bytes.sliced(from, to - from));
        if (decoder.hasError())
            return std::nullopt;
        from = to;
    }
    text.truncate(out - text.constData());
    return text;
}

QString decodeLegacy(QByteArrayView bytes, LegacyEncoding encoding)
{
    const char *name = nullptr;
    switch (encoding) {
    case LegacyEncoding::Windows1251:
        return decodeWindows1251(bytes);
    case LegacyEncoding::Koi8R:
        name = "KOI8-R";
        break;
    case LegacyEncoding::Cp866:
        name = "IBM866";
        break;
    case LegacyEncoding::Iso8859_5:
        name = "ISO-8859-5";
        break;
    case LegacyEncoding::MacCyrillic:
        name = "x-mac-cyrillic";
        break;
    }
    QStringDecoder decoder(name, QStringConverter::Flag::ConvertInitialBom);
    return decoder.isValid() ? decoder(bytes) : decodeWindows1251(bytes);
}

} // namespace

Encoding detectEncoding(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Encoding::Utf8;
    if (bytes.startsWith("\xFF\xFE"))
        return Encoding::Utf16LittleEndian;
    if (bytes.startsWith("\xFE\xFF"))
        return Encoding::Utf16BigEndian;
    return Encoding::Ansi;
}

qsizetype markLength(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return 3;
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian:
        return 2;
    case Encoding::Ansi:
    case Encoding::Utf8WithoutMark:
    case Encoding::Legacy:
        break;
    }
    return 0;
}

DecodedText decodeTextFile(QByteArrayView bytes, LineBreak lineBreak)
{
    DecodedText result;
    result.encoding = detectEncoding(bytes);
    const QByteArrayView body = bytes.sliced(markLength(result.encoding));
    QString text;
    switch (result.encoding) {
    case Encoding::Utf8: {
        std::optional<QString> utf8 = decodeUtf8Strictly(body);
        if (!utf8) {
            result.malformed = true;
            return result;
        }
        text = std::move(*utf8);
        break;
    }
    case Encoding::Utf16LittleEndian:
        text = decodeUtf16(body, false);
        break;
    case Encoding::Utf16BigEndian:
        text = decodeUtf16(body, true);
        break;
    case Encoding::Ansi: {
#ifdef Q_OS_WIN
        QStringDecoder decoder(QStringConverter::System, QStringConverter::Flag::ConvertInitialBom);
        text = decoder(body);
#else
        // The system's own encoding is UTF-8.
        if (std::optional<QString> utf8 = decodeUtf8Strictly(body)) {
            result.encoding = Encoding::Utf8WithoutMark;
            text = std::move(*utf8);
        } else {
            result.encoding = Encoding::Legacy;
            result.legacy = detectLegacyCyrillic(body);
            text = decodeLegacy(body, result.legacy);
        }
#endif
        break;
    }
    case Encoding::Utf8WithoutMark:
    case Encoding::Legacy:
        break; // only ever found here, never by the mark
    }
    result.text = normaliseLineBreaks(text, lineBreak);
    return result;
}

QString normaliseLineBreaks(QStringView text, LineBreak lineBreak)
{
    return lineBreak == LineBreak::Lf ? linebreaks::toLf(text) : linebreaks::toCrLf(text);
}

QString encodingProblem(QStringView text, SaveFormat format)
{
    if (format == SaveFormat::Utf16)
        return {};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return QStringLiteral("Character %1 of the text is half of a UTF-16 pair (U+%2), which UTF-8 cannot hold; "
                                  "save it as \"%3\"")
                .arg(i + 1)
                .arg(QString::number(c.unicode(), 16).toUpper())
                .arg(saveFormatInfo(SaveFormat::Utf16).captionText());
    }
    return {};
}

QByteArray encodeForSave(QStringView text, SaveFormat format)
{
    if (format != SaveFormat::Utf16) {
        // The text's breaks are CR LF; a CR alone never stands in it.
        QByteArray bytes = format == SaveFormat::Utf8 ? linebreaks::toLf(text).toUtf8()
                                                      : text.toUtf8();
        // A text that starts with U+FEFF would read back as a mark and lose
        // it: a real mark before it keeps it.
        if (text.startsWith(QChar(0xFEFF)))
            bytes.prepend("\xEF\xBB\xBF");
        return bytes;
    }
    QByteArray bytes(2 + text.size() * 2, Qt::Uninitialized);
    uchar *out = reinterpret_cast<uchar *>(bytes.data());
    out[0] = 0xFF;
    out[1] = 0xFE;
    if (!text.isEmpty()) // an empty view may have no data pointer at all
        qToLittleEndian<quint16>(text.utf16(), text.size(), out + 2);
    return bytes;
}

} // namespace files
