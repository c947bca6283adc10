#pragma once

#include "stressmark.h"

#include <QString>
#include <QStringView>

namespace text {

// The key a word is found by in the dictionaries, the word counts and the
// user's words: lower case letter for letter, "ё" as "е" (one letter to
// most writers), and without stress marks (not letters), so "Ещё" and
// "еще" find each other.
inline QString lookUpKey(QStringView word)
{
    QString key;
    key.reserve(word.size());
    for (QChar c : word) {
        if (isStressMark(c))
            continue;
        c = c.toLower();
        key += c == u'ё' ? QChar(u'е') : c;
    }
    return key;
}

// The word as most texts write it: "ё" as "е", its case kept ("Всё" → "Все").
inline QString withoutYo(QString word)
{
    return word.replace(u'ё', u'е').replace(u'Ё', u'Е');
}

} // namespace text
