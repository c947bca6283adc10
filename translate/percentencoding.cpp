/*
 * Encodes text for use in a URL, going through UTF-8 and refusing text that UTF-8 cannot hold.
 * loneSurrogate() runs only after the encoder has failed, to name the offending unit.
 */
#include "percentencoding.h"

#include "error.h"

#include <QStringEncoder>

namespace translate {

namespace {

[[noreturn]] void loneSurrogate(QStringView text)
{
    char16_t unit = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // A proper pair is stepped over whole, so its second half is not taken for a lone one.
            ++i;
        } else if (c.isSurrogate()) {
            unit = c.unicode();
            break;
        }
    }
    throw Error(QStringLiteral("The selected text cannot be converted to UTF-8: it holds half of a "
                               "surrogate pair (U+%1) without the other half")
                    .arg(QString::number(uint(unit), 16).toUpper()));
}

} // namespace

QString percentEncode(QStringView text, const QByteArray &alsoKept)
{
    // Stateless makes a high surrogate at the very end an error; otherwise the encoder would hold
    // it back for a next call.
    QStringEncoder toUtf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QByteArray utf8 = toUtf8(text);
    if (toUtf8.hasError())
        loneSurrogate(text);
    return QString::fromLatin1(utf8.toPercentEncoding(alsoKept));
}

} // namespace translate
