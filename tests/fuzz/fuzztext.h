#pragma once

// Shared by the fuzz targets: the input bytes as UTF-16 code units, and a
// check that stops the run with a message.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

inline QString utf16FromBytes(const uint8_t *data, size_t size)
{
    QString text;
    text.reserve(qsizetype(size / 2));
    for (size_t i = 0; i + 1 < size; i += 2)
        text += QChar(char16_t(data[i] | (data[i + 1] << 8)));
    return text;
}

inline bool hasLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate()) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
                return true;
            ++i;
        } else if (text[i].isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);                    \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

inline bool isHexUpper(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

// Only ASCII letters, digits, `kept` and %XX escapes (upper-case hex), and
// the escapes decode back to the text.
inline void checkEncoding(const QString &text, const QString &encoded, QLatin1StringView kept)
{
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const QChar c = encoded[i];
        if (c == u'%') {
            FUZZ_CHECK(i + 2 < encoded.size() && isHexUpper(encoded[i + 1]) && isHexUpper(encoded[i + 2]));
            i += 2;
            continue;
        }
        const bool alnum = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        FUZZ_CHECK(alnum || (c.unicode() < 128 && kept.contains(c.toLatin1())));
    }
    // fromUtf8 would drop a leading U+FEFF, which is text here.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString decoded = utf8(QByteArray::fromPercentEncoding(encoded.toLatin1()));
    FUZZ_CHECK(!utf8.hasError());
    FUZZ_CHECK(decoded == text);
}
