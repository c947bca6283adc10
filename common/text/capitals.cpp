#include "capitals.h"

#include "characters.h"

#include <QList>

namespace text {

namespace {

// Each code point changed by `change`, one for one.
QString eachLetter(QStringView word, char32_t (*change)(char32_t))
{
    QString out;
    out.reserve(word.size());
    for (qsizetype i = 0; i < word.size(); ++i) {
        char32_t c = word[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < word.size() && word[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(word[i], word[i + 1]);
            ++i;
        }
        const char32_t changed = change(c);
        // A case with another number of units would change the length.
        if (QChar::requiresSurrogates(changed) != QChar::requiresSurrogates(c)) {
            out += QString::fromUcs4(&c, 1);
        } else {
            out += QString::fromUcs4(&changed, 1);
        }
    }
    return out;
}

char32_t upper(char32_t c)
{
    return QChar::toUpper(c);
}

QString shapedLike(QStringView form, QStringView written)
{
    if (isAllCapitals(written))
        return toCapitals(form);
    for (QChar c : written) {
        if (c.isLetter())
            return c.isUpper() ? capitalized(form) : form.toString();
    }
    return form.toString();
}

QList<QStringView> hyphenParts(QStringView word)
{
    QList<QStringView> parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (isHyphen(word[i])) {
            parts << word.sliced(start, i - start);
            start = i + 1;
        }
    }
    parts << word.sliced(start);
    return parts;
}

} // namespace

bool isAllCapitals(QStringView word)
{
    int letters = 0;
    for (QChar c : word) {
        if (!c.isLetter())
            continue;
        if (c.isLower())
            return false;
        ++letters;
    }
    return letters >= 2;
}

QString toCapitals(QStringView word)
{
    return eachLetter(word, upper);
}

QString capitalized(QStringView word)
{
    for (qsizetype i = 0; i < word.size(); ++i) {
        const bool pair = word[i].isHighSurrogate() && i + 1 < word.size() && word[i + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(word[i], word[i + 1]) : char32_t(word[i].unicode());
        const qsizetype units = pair ? 2 : 1;
        if (QChar::isLetter(c))
            return word.first(i).toString() + toCapitals(word.sliced(i, units)) + word.sliced(i + units).toString();
        i += units - 1;
    }
    return word.toString();
}

QString restoreCapitals(QStringView form, QStringView written)
{
    const QList<QStringView> formParts = hyphenParts(form);
    const QList<QStringView> writtenParts = hyphenParts(written);
    if (formParts.size() < 2 || formParts.size() != writtenParts.size() || isAllCapitals(written))
        return shapedLike(form, written);
    QString out;
    out.reserve(form.size());
    qsizetype at = 0;
    for (qsizetype i = 0; i < formParts.size(); ++i) {
        if (i > 0)
            out += form[at - 1]; // the hyphen as the form has it
        out += shapedLike(formParts[i], writtenParts[i]);
        at += formParts[i].size() + 1;
    }
    return out;
}

} // namespace text
