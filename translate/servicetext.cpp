#include "servicetext.h"

namespace translate {

namespace {

// The shortest piece of a key that is taken for the key.
constexpr qsizetype shortestKeyPiece = 6;
constexpr qsizetype longestShown = 200;

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool isBidiControl(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString cleanTranslation(QString text)
{
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (isControl(u) && u != u'\t' && u != u'\r' && u != u'\n') || isBidiControl(u);
    });
    return text;
}

QString withoutKey(const QString &text, QStringView key)
{
    if (key.size() < shortestKeyPiece)
        return key.isEmpty() ? text : QString(text).replace(key.toString(), QLatin1String("(key)"));
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        // The longest run of the key's characters that starts here.
        qsizetype longest = 0;
        for (qsizetype k = 0; k < key.size(); ++k) {
            qsizetype n = 0;
            while (i + n < text.size() && k + n < key.size() && text.at(i + n) == key.at(k + n))
                ++n;
            longest = std::max(longest, n);
        }
        if (longest >= shortestKeyPiece) {
            out += QLatin1String("(key)");
            i += longest;
        } else {
            out += text.at(i++);
        }
    }
    return out;
}

QString shownServiceText(const QString &text, QStringView key)
{
    QString shown = withoutKey(text, key);
    shown.removeIf([](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || isBidiControl(c.unicode());
    });
    shown = shown.trimmed();
    if (shown.size() > longestShown) {
        shown.truncate(longestShown);
        if (shown.back().isHighSurrogate())
            shown.chop(1);
    }
    return shown.trimmed();
}

} // namespace translate
