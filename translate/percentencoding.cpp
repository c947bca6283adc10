#include "percentencoding.h"

namespace translate {

namespace {

void appendEscaped(QString &out, uchar byte)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    out += QLatin1Char('%');
    out += QLatin1Char(digits[byte >> 4]);
    out += QLatin1Char(digits[byte & 0xF]);
}

void appendUtf8Escaped(QString &out, char32_t cp)
{
    if (cp < 0x80) {
        appendEscaped(out, uchar(cp));
    } else if (cp < 0x800) {
        appendEscaped(out, uchar(0xC0 | (cp >> 6)));
        appendEscaped(out, uchar(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        appendEscaped(out, uchar(0xE0 | (cp >> 12)));
        appendEscaped(out, uchar(0x80 | ((cp >> 6) & 0x3F)));
        appendEscaped(out, uchar(0x80 | (cp & 0x3F)));
    } else {
        appendEscaped(out, uchar(0xF0 | (cp >> 18)));
        appendEscaped(out, uchar(0x80 | ((cp >> 12) & 0x3F)));
        appendEscaped(out, uchar(0x80 | ((cp >> 6) & 0x3F)));
        appendEscaped(out, uchar(0x80 | (cp & 0x3F)));
    }
}

[[noreturn]] void loneSurrogate(char16_t unit)
{
    const QString code = QString::number(uint(unit), 16).toUpper();
    throw EncodingError(QStringLiteral("The selected text cannot be converted to UTF-8: it holds half of a "
                                       "surrogate pair (U+%1) without the other half")
                            .arg(code));
}

} // namespace

QString percentEncode(QStringView text, QLatin1StringView keep)
{
    QString out;
    out.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
                || keep.contains(QLatin1Char(char(c)));
            if (plain)
                out += QChar(c);
            else
                appendEscaped(out, uchar(c));
            continue;
        }
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode()))
                loneSurrogate(c);
            appendUtf8Escaped(out, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
            continue;
        }
        if (QChar::isLowSurrogate(c))
            loneSurrogate(c);
        appendUtf8Escaped(out, c);
    }
    return out;
}

} // namespace translate
