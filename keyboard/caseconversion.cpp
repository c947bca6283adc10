/*
 * Changes the case of a text one code point at a time: both public functions hand Qt's simple case
 * mapping to one shared loop, which returns exactly as many UTF-16 units as it was given.
 */
#include "caseconversion.h"

namespace keyboard {

namespace {

template <typename Map>
QString mapEachCodePoint(QStringView text, Map map)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t mapped = map(QChar::surrogateToUcs4(c, text.at(i + 1)));
            if (QChar::requiresSurrogates(mapped)) {
                result += QChar(QChar::highSurrogate(mapped));
                result += QChar(QChar::lowSurrogate(mapped));
            } else {
                result += text.mid(i, 2); // a different length would shift the text after it
            }
            i += 2;
            continue;
        }
        const char32_t mapped = map(c.unicode());
        // A mapping that would need two units is dropped and the character kept; a surrogate
        // without its partner also comes through here, as a unit of its own.
        result += QChar::requiresSurrogates(mapped) ? c : QChar(char16_t(mapped));
        ++i;
    }
    return result;
}

} // namespace

QString toUpperSimple(QStringView text)
{
    return mapEachCodePoint(text, [](char32_t c) { return QChar::toUpper(c); });
}

QString toLowerSimple(QStringView text)
{
    return mapEachCodePoint(text, [](char32_t c) { return QChar::toLower(c); });
}

} // namespace keyboard
