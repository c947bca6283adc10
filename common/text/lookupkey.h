#pragma once

#include "stressmark.h"

#include <QString>
#include <QStringView>

namespace text {

// The key a word is found by in the dictionaries, the word counts and the
// user's words: lower case, "ё" as "е" (one letter to most writers), and
// without stress marks (not letters).
inline QString lookUpKey(QStringView word)
{
    QString key = withoutStressMarks(word).toLower();
    key.replace(u'ё', u'е');
    return key;
}

} // namespace text
