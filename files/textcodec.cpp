#include "textcodec.h"

#include "windows1251.h"

#include <QStringDecoder>
#include <QtEndian>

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

QString decodeAnsi(QByteArrayView bytes)
{
#ifdef Q_OS_WIN
    QStringDecoder decoder(QStringConverter::System, QStringConverter::Flag::ConvertInitialBom);
    return decoder(bytes);
#else
    return decodeWindows1251(bytes);
#endif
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
        // A second mark after the first is text (U+FEFF), not another mark.
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        text = decoder(body);
        if (decoder.hasError()) {
            result.malformed = true;
            return result;
        }
        break;
    }
    case Encoding::Utf16LittleEndian:
        text = decodeUtf16(body, false);
        break;
    case Encoding::Utf16BigEndian:
        text = decodeUtf16(body, true);
        break;
    case Encoding::Ansi:
        text = decodeAnsi(body);
        break;
    }
    result.text = normaliseLineBreaks(text, lineBreak);
    return result;
}

namespace {

// Every break becomes one LF; the text can only shrink, so one pass.
QString normaliseToLf(QStringView text)
{
    const char16_t *in = text.utf16();
    const qsizetype size = text.size();
    if (!text.contains(u'\r'))
        return text.toString();
    QString result(size, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    for (qsizetype i = 0; i < size; ++i) {
        if (in[i] == u'\r') {
            *out++ = u'\n';
            if (i + 1 < size && in[i + 1] == u'\n')
                ++i;
        } else {
            *out++ = in[i];
        }
    }
    result.truncate(out - reinterpret_cast<const char16_t *>(result.constData()));
    return result;
}

} // namespace

QString normaliseLineBreaks(QStringView text, LineBreak lineBreak)
{
    if (lineBreak == LineBreak::Lf)
        return normaliseToLf(text);
    const char16_t *in = text.utf16();
    const qsizetype size = text.size();
    qsizetype extra = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (in[i] == u'\r') {
            if (i + 1 < size && in[i + 1] == u'\n')
                ++i;
            else
                ++extra;
        } else if (in[i] == u'\n') {
            ++extra;
        }
    }
    if (extra == 0)
        return text.toString();

    QString result(size + extra, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = in[i];
        if (c == u'\r') {
            *out++ = u'\r';
            *out++ = u'\n';
            if (i + 1 < size && in[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            *out++ = u'\r';
            *out++ = u'\n';
        } else {
            *out++ = c;
        }
    }
    return result;
}

QByteArray encodeForSave(QStringView text)
{
    QByteArray bytes(2 + text.size() * 2, Qt::Uninitialized);
    uchar *out = reinterpret_cast<uchar *>(bytes.data());
    out[0] = 0xFF;
    out[1] = 0xFE;
    if (!text.isEmpty()) // an empty view may have no data pointer at all
        qToLittleEndian<quint16>(text.utf16(), text.size(), out + 2);
    return bytes;
}

} // namespace files
