#include "textcodec.h"

#include "keptbytes.h"
#include "linebreaks.h"

#include "windows1251.h"
#include "encodings.h"

#include <QStringDecoder>
#include <QStringEncoder>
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

QString decodeUtf32(QByteArrayView bytes, bool bigEndian)
{
    QStringDecoder decoder(bigEndian ? QStringConverter::Utf32BE : QStringConverter::Utf32LE,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder(bytes.first(bytes.size() & ~qsizetype(3)));
}

// Whole units of code points, none a surrogate.
bool isUtf32LittleEndian(QByteArrayView bytes)
{
    if (bytes.size() % 4 != 0)
        return false;
    for (qsizetype i = 0; i < bytes.size(); i += 4) {
        const quint32 unit = qFromLittleEndian<quint32>(bytes.data() + i);
        if (unit > 0x10FFFF || (unit >= 0xD800 && unit <= 0xDFFF))
            return false;
    }
    return true;
}

// UTF-16 without a mark: in most units one side is a zero byte (Latin
// letters, digits, spaces) or 0x04 (Cyrillic), and the other side almost
// never is. Text in one-byte encodings and UTF-8 holds neither byte.
std::optional<bool> utf16WithoutMarkIsBigEndian(QByteArrayView bytes)
{
    const qsizetype pairs = std::min<qsizetype>(bytes.size(), 64 * 1024) / 2;
    if (pairs == 0)
        return std::nullopt;
    qsizetype high[2] = {0, 0};
    for (qsizetype i = 0; i < pairs * 2; ++i) {
        const uchar b = uchar(bytes[i]);
        if (b == 0x00 || b == 0x04)
            ++high[i & 1];
    }
    for (int side : {1, 0}) {
        if (high[side] * 2 >= pairs && high[1 - side] * 10 <= high[side])
            return side == 0; // the high byte first: big-endian
    }
    return std::nullopt;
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
    // Windows-1251 has a decoder of its own (windows1251.h).
    if (encoding == LegacyEncoding::Windows1251)
        return decodeWindows1251(bytes);
    QStringDecoder decoder(encodingName(encoding).codec, QStringConverter::Flag::ConvertInitialBom);
    return decoder.isValid() ? decoder(bytes) : decodeWindows1251(bytes);
}

// A text without a mark that is UTF-8 but for a few stray bytes: fewer
// than one in a thousand, or far fewer than its characters of several
// bytes. A legacy Cyrillic text is almost all stray bytes to UTF-8, and
// one in ASCII with a few high bytes has no UTF-8 characters at all.
bool mostlyUtf8(const keptbytes::Decoded &decoded, qsizetype size)
{
    return decoded.multiByteChars > 0
        && (decoded.keptBytes * 1000 < size || decoded.keptBytes * 4 <= decoded.multiByteChars);
}

bool firstBreakIsCrLf(QStringView text)
{
    for (QChar c : text) {
        if (c == u'\r')
            return true;
        if (c == u'\n')
            return false;
    }
    return false;
}

void finish(DecodedText &result, QString text, LineBreak lineBreak)
{
    result.crLfBreaks = firstBreakIsCrLf(text);
    result.text = normaliseLineBreaks(text, lineBreak);
}

} // namespace

Encoding detectEncoding(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Encoding::Utf8;
    // FF FE 00 00 is also UTF-16 whose text starts with U+0000: UTF-32 only
    // when what follows is UTF-32.
    if (bytes.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)) && isUtf32LittleEndian(bytes.sliced(4)))
        return Encoding::Utf32LittleEndian;
    if (bytes.startsWith(QByteArrayView("\0\0\xFE\xFF", 4)))
        return Encoding::Utf32BigEndian;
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
    case Encoding::Utf32LittleEndian:
    case Encoding::Utf32BigEndian:
        return 4;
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
        // Marked as UTF-8: stray bytes, however many, are kept.
        if (std::optional<QString> utf8 = decodeUtf8Strictly(body)) {
            text = std::move(*utf8);
        } else {
            keptbytes::Decoded decoded = keptbytes::decodeUtf8KeepingBytes(body);
            result.keptBytes = decoded.keptBytes;
            text = std::move(decoded.text);
        }
        break;
    }
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian:
        text = decodeUtf16(body, result.encoding == Encoding::Utf16BigEndian);
        result.droppedBytes = body.size() % 2;
        break;
    case Encoding::Utf32LittleEndian:
    case Encoding::Utf32BigEndian:
        text = decodeUtf32(body, result.encoding == Encoding::Utf32BigEndian);
        result.droppedBytes = body.size() % 4;
        break;
    case Encoding::Ansi: {
#ifdef Q_OS_WIN
        QStringDecoder decoder(QStringConverter::System, QStringConverter::Flag::ConvertInitialBom);
        text = decoder(body);
#else
        // The system's own encoding is UTF-8.
        if (const std::optional<bool> bigEndian = utf16WithoutMarkIsBigEndian(body)) {
            result.encoding = *bigEndian ? Encoding::Utf16BigEndian : Encoding::Utf16LittleEndian;
            text = decodeUtf16(body, *bigEndian);
            result.droppedBytes = body.size() % 2;
        } else if (std::optional<QString> utf8 = decodeUtf8Strictly(body)) {
            result.encoding = Encoding::Utf8WithoutMark;
            text = std::move(*utf8);
        } else if (keptbytes::Decoded decoded = keptbytes::decodeUtf8KeepingBytes(body);
                   mostlyUtf8(decoded, body.size())) {
            result.encoding = Encoding::Utf8WithoutMark;
            result.keptBytes = decoded.keptBytes;
            text = std::move(decoded.text);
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
    finish(result, std::move(text), lineBreak);
    return result;
}

DecodedText decodeTextFileAs(QByteArrayView bytes, ChosenEncoding encoding, LineBreak lineBreak)
{
    DecodedText result;
    QString text;
    switch (encoding) {
    case ChosenEncoding::Utf8: {
        const bool marked = bytes.startsWith("\xEF\xBB\xBF");
        result.encoding = marked ? Encoding::Utf8 : Encoding::Utf8WithoutMark;
        keptbytes::Decoded decoded = keptbytes::decodeUtf8KeepingBytes(bytes.sliced(marked ? 3 : 0));
        result.keptBytes = decoded.keptBytes;
        text = std::move(decoded.text);
        break;
    }
    case ChosenEncoding::Windows1251:
    case ChosenEncoding::Koi8R:
    case ChosenEncoding::Cp866:
    case ChosenEncoding::Iso8859_5:
    case ChosenEncoding::MacCyrillic: {
        result.encoding = Encoding::Legacy;
        result.legacy = *encodingName(encoding).legacy;
        text = decodeLegacy(bytes, result.legacy);
        break;
    }
    case ChosenEncoding::Utf16LittleEndian:
    case ChosenEncoding::Utf16BigEndian: {
        const bool bigEndian = encoding == ChosenEncoding::Utf16BigEndian;
        result.encoding = bigEndian ? Encoding::Utf16BigEndian : Encoding::Utf16LittleEndian;
        const bool marked = bytes.startsWith(bigEndian ? "\xFE\xFF" : "\xFF\xFE");
        const QByteArrayView body = bytes.sliced(marked ? 2 : 0);
        text = decodeUtf16(body, bigEndian);
        result.droppedBytes = body.size() % 2;
        break;
    }
    }
    finish(result, std::move(text), lineBreak);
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
        if (c.isSurrogate() && !keptbytes::isKeptByteAt(text, i))
            return QStringLiteral("Character %1 of the text is half of a UTF-16 pair (U+%2), which UTF-8 cannot hold; "
                                  "save it as \"%3\"")
                .arg(i + 1)
                .arg(QString::number(c.unicode(), 16).toUpper())
                .arg(saveFormatInfo(SaveFormat::Utf16).captionText());
    }
    return {};
}

qsizetype keptBytesLost(QStringView text, SaveFormat format)
{
    return format == SaveFormat::Utf16 ? keptbytes::countKeptBytes(text) : 0;
}

QByteArray encodeForSave(QStringView text, SaveFormat format)
{
    if (isUtf8(format)) {
        // The text's breaks are CR LF; a CR alone never stands in it.
        QByteArray bytes = hasLfBreaks(format) ? keptbytes::toUtf8(linebreaks::toLf(text)) : keptbytes::toUtf8(text);
        // A text that starts with U+FEFF would read back as a mark and lose
        // it: a real mark before it keeps it.
        if (text.startsWith(QChar(0xFEFF)) || format == SaveFormat::Utf8WithMark
            || format == SaveFormat::Utf8WithMarkWindowsBreaks)
            bytes.prepend("\xEF\xBB\xBF");
        return bytes;
    }
    QString replaced;
    if (keptBytesLost(text, format) > 0) {
        replaced = keptbytes::withReplacements(text.toString());
        text = replaced;
    }
    QByteArray bytes(2 + text.size() * 2, Qt::Uninitialized);
    uchar *out = reinterpret_cast<uchar *>(bytes.data());
    out[0] = 0xFF;
    out[1] = 0xFE;
    if (!text.isEmpty()) // an empty view may have no data pointer at all
        qToLittleEndian<quint16>(text.utf16(), text.size(), out + 2);
    return bytes;
}


std::optional<FileFormat> formatAsRead(const DecodedText &decoded)
{
    switch (decoded.encoding) {
    case Encoding::Utf16LittleEndian:
        if (decoded.crLfBreaks)
            return std::nullopt; // "Text file"
        [[fallthrough]];
    case Encoding::Utf16BigEndian:
    case Encoding::Utf32LittleEndian:
    case Encoding::Utf32BigEndian:
    case Encoding::Legacy:
        return FileFormat{decoded.encoding, decoded.legacy, decoded.crLfBreaks};
    case Encoding::Utf8:
    case Encoding::Ansi:
    case Encoding::Utf8WithoutMark:
        break;
    }
    return std::nullopt;
}

QString describeFormat(const FileFormat &format)
{
    const EncodingName *name = encodingName(format.encoding, format.legacy);
    const QString encoding = (name ? *name : encodingName(ChosenEncoding::Utf8)).captionText();
    return encoding + (format.crLfBreaks ? QStringLiteral(", Windows line breaks") : QStringLiteral(", LF line breaks"));
}

QString encodingProblem(QStringView text, const FileFormat &format)
{
    if (format.encoding != Encoding::Legacy)
        return {};
    // A byte a character: what does not come back as itself was not held.
    QStringEncoder encoder(encodingName(format.legacy).codec);
    const QByteArray bytes = encoder.encode(text);
    const QString back = decodeLegacy(bytes, format.legacy);
    qsizetype i = 0;
    while (i < text.size() && i < back.size() && text.at(i) == back.at(i))
        ++i;
    if (i == text.size() && back.size() == text.size())
        return {};
    const qsizetype length = i + 1 < text.size() && text.at(i).isHighSurrogate() ? 2 : 1;
    return QStringLiteral("Character %1 of the text (%2) cannot be written in %3; save it as \"%4\"")
        .arg(i + 1)
        .arg(text.sliced(std::min(i, text.size() - 1), std::min(length, text.size() - i)).toString(),
             encodingName(format.legacy).captionText(), saveFormatInfo(SaveFormat::Utf8).captionText());
}

QByteArray encodeAs(QStringView text, const FileFormat &format)
{
    QString withBreaks = format.crLfBreaks ? text.toString() : linebreaks::toLf(text);
    if (format.encoding != Encoding::Legacy)
        withBreaks = keptbytes::withReplacements(withBreaks);
    switch (format.encoding) {
    case Encoding::Legacy: {
        QStringEncoder encoder(encodingName(format.legacy).codec);
        return encoder.encode(withBreaks);
    }
    case Encoding::Utf32LittleEndian:
    case Encoding::Utf32BigEndian: {
        QStringEncoder encoder(format.encoding == Encoding::Utf32LittleEndian ? QStringConverter::Utf32LE
                                                                               : QStringConverter::Utf32BE,
                               QStringConverter::Flag::WriteBom);
        return encoder.encode(withBreaks);
    }
    default: {
        const bool little = format.encoding == Encoding::Utf16LittleEndian;
        QByteArray bytes(2 + withBreaks.size() * 2, Qt::Uninitialized);
        uchar *out = reinterpret_cast<uchar *>(bytes.data());
        out[0] = little ? 0xFF : 0xFE;
        out[1] = little ? 0xFE : 0xFF;
        if (!withBreaks.isEmpty()) {
            if (little)
                qToLittleEndian<quint16>(withBreaks.utf16(), withBreaks.size(), out + 2);
            else
                qToBigEndian<quint16>(withBreaks.utf16(), withBreaks.size(), out + 2);
        }
        return bytes;
    }
    }
}

} // namespace files
