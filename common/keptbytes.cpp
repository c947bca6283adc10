#include "keptbytes.h"

namespace keptbytes {

namespace {

bool isKeptUnit(char16_t unit)
{
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

void appendCodePoint(QByteArray &out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The length of the valid sequence at `p` (1 to 4), or 0 when none starts there.
int validSequenceLength(const unsigned char *p, qsizetype left)
{
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    auto cont = [&](int i) { return i < left && (p[i] & 0xC0) == 0x80; };
    if (b >= 0xC2 && b <= 0xDF)
        return cont(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (left < 3 || !cont(1) || !cont(2))
            return 0;
        if (b == 0xE0 && p[1] < 0xA0)
            return 0; // overlong
        if (b == 0xED && p[1] >= 0xA0)
            return 0; // a surrogate
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (left < 4 || !cont(1) || !cont(2) || !cont(3))
            return 0;
        if (b == 0xF0 && p[1] < 0x90)
            return 0; // overlong
        if (b == 0xF4 && p[1] >= 0x90)
            return 0; // beyond U+10FFFF
        return 4;
    }
    return 0;
}

} // namespace

bool isKeptByteAt(QStringView text, qsizetype i)
{
    return isKeptUnit(text[i].unicode()) && !(i > 0 && text[i - 1].isHighSurrogate());
}

qsizetype countKeptBytes(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isKeptByteAt(text, i))
            ++count;
    }
    return count;
}

Decoded decodeUtf8KeepingBytes(QByteArrayView bytes)
{
    Decoded result;
    result.text.resize(bytes.size()); // never more units than bytes
    char16_t *out = reinterpret_cast<char16_t *>(result.text.data());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const int length = validSequenceLength(p + i, size - i);
        if (length == 1) {
            *out++ = p[i];
        } else if (length == 0) {
            *out++ = unitFor(p[i]);
            ++result.keptBytes;
            i += 1;
            continue;
        } else {
            ++result.multiByteChars;
            char32_t cp = p[i] & (0x7F >> length);
            for (int k = 1; k < length; ++k)
                cp = (cp << 6) | (p[i + k] & 0x3F);
            if (cp >= 0x10000) {
                *out++ = char16_t(0xD800 + ((cp - 0x10000) >> 10));
                *out++ = char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                *out++ = char16_t(cp);
            }
        }
        i += length;
    }
    result.text.truncate(out - reinterpret_cast<const char16_t *>(result.text.constData()));
    return result;
}

void appendUtf8(QByteArray &out, QStringView text, char16_t &state)
{
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        if (state) {
            const char16_t high = state;
            state = 0;
            if (QChar::isLowSurrogate(unit)) {
                appendCodePoint(out, QChar::surrogateToUcs4(high, unit));
                continue;
            }
            appendCodePoint(out, 0xFFFD); // a high half alone
        }
        if (QChar::isHighSurrogate(unit))
            state = unit;
        else if (isKeptUnit(unit))
            out += char(unit - 0xDC00);
        else if (QChar::isLowSurrogate(unit))
            appendCodePoint(out, 0xFFFD);
        else
            appendCodePoint(out, unit);
    }
}

QByteArray toUtf8(QStringView text)
{
    // Most texts hold no kept byte: Qt's own encoder is faster.
    bool kept = false;
    for (qsizetype i = 0; i < text.size() && !kept; ++i)
        kept = isKeptByteAt(text, i);
    if (!kept)
        return text.toUtf8();
    QByteArray out;
    out.reserve(text.size() + text.size() / 2);
    char16_t state = 0;
    appendUtf8(out, text, state);
    if (state)
        appendCodePoint(out, 0xFFFD);
    return out;
}

QString withReplacements(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isKeptByteAt(text, i))
            text[i] = QChar(0xFFFD);
    }
    return text;
}

} // namespace keptbytes
