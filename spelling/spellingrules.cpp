#include "spellingrules.h"

#include "text/characters.h"

#include <QString>

namespace spelling {

namespace {

bool isHushing(QChar c)
{
    return c == u'ж' || c == u'ш' || c == u'ч' || c == u'щ';
}

bool isSign(QChar c)
{
    return c == u'ь' || c == u'ъ';
}

} // namespace

bool breaksSpellingRules(QStringView word)
{
    const QString lower = word.toString().toLower();
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const QChar c = lower[i];
        const QChar before = i > 0 ? lower[i - 1] : QChar();
        const bool opens = i == 0 || text::isHyphen(before);
        if (isHushing(before) && (c == u'ы' || c == u'я' || c == u'ю'))
            return true;
        if (isSign(c) && (opens || text::isRussianVowelLetter(before) || isSign(before)))
            return true;
        if (c == u'ы' && opens)
            return true;
        if (c == u'ъ' && (i + 1 == lower.size() || !QStringView(u"еёюя").contains(lower[i + 1])))
            return true;
        if (i >= 2 && c.isLetter() && c == before && c == lower[i - 2])
            return true;
    }
    return false;
}

} // namespace spelling
