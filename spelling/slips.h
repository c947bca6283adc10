#pragma once

#include <QChar>
#include <QList>

#include <utility>

namespace spelling {

// The letters learners of Russian mix up.
constexpr std::pair<char16_t, char16_t> lookAlikes[] = {
    {u'a', u'а'}, {u'e', u'е'}, {u'o', u'о'}, {u'p', u'р'}, {u'c', u'с'}, {u'y', u'у'},
    {u'x', u'х'}, {u'k', u'к'}, {u'm', u'м'}, {u't', u'т'}, {u'b', u'в'}, {u'h', u'н'},
};

inline char16_t lowered(QChar c)
{
    return c.toLower().unicode();
}

// Whether a Latin and a Cyrillic letter share a key in any layout we know,
// or a look.
bool otherLayoutPair(char16_t a, char16_t b);
// Unstressed vowels heard alike (о/а, е/и, я/е/и) and ё for о.
bool isVowelSlip(char16_t a, char16_t b);
// Voiced for voiceless, и/ы, э/е, ь/ъ.
bool isLesserSlip(char16_t a, char16_t b);
// The other letters a learner may have meant at this place (ё for е, the
// vowel slips).
QList<char16_t> slipsFor(QChar c);

} // namespace spelling
