#include "linebreaks.h"

namespace linebreaks {

QString toLf(QStringView text)
{
    if (!text.contains(u'\r'))
        return text.toString();
    const char16_t *in = text.utf16();
    const qsizetype size = text.size();
    // The text can only shrink: one pass into a buffer of its size.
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

QString toLf(QString text)
{
    if (!text.contains(u'\r'))
        return text; // no copy of a text that is already so
    return toLf(QStringView(text));
}

QString toCrLf(QStringView text)
{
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
        if (c == u'\r' || c == u'\n') {
            *out++ = u'\r';
            *out++ = u'\n';
            if (c == u'\r' && i + 1 < size && in[i + 1] == u'\n')
                ++i;
        } else {
            *out++ = c;
        }
    }
    return result;
}

} // namespace linebreaks
