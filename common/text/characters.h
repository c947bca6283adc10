#pragma once

#include <QChar>

// Kinds of character the text rules are made of.
namespace text {

// A letter of the Russian alphabet, either case (not other Cyrillic ones).
inline bool isRussianLetter(QChar c)
{
    return (c >= u'а' && c <= u'я') || (c >= u'А' && c <= u'Я') || c == u'ё' || c == u'Ё';
}

// A Russian vowel letter, either case.
inline bool isRussianVowelLetter(QChar c)
{
    switch (c.toLower().unicode()) {
    case u'а': case u'е': case u'ё': case u'и': case u'о':
    case u'у': case u'ы': case u'э': case u'ю': case u'я':
        return true;
    default:
        return false;
    }
}

// A letter or a combining mark (which belongs to the letter before it).
inline bool isLetterOrMark(QChar c)
{
    return c.isLetter() || c.isMark();
}

// A hyphen as words hold it: the keyboard's, the typographic one and the
// one that does not break a line (a dash is not one).
inline bool isHyphen(QChar c)
{
    return c == u'-' || c == u'\u2010' || c == u'\u2011';
}

// An apostrophe inside a word ("don't", "д’Артаньян"): the keyboard's and
// the typographic one. (U+02BC is a letter already.)
inline bool isApostrophe(QChar c)
{
    return c == u'\'' || c == u'\u2019';
}

// A line or paragraph break of any kind.
inline bool isBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// A mark that may end a sentence.
inline bool isSentenceMark(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == u'\u2026';
}

// What may stand between a sentence's mark and the space after it and
// still belong to that sentence: closing quotes and brackets («Да.» Потом).
inline bool isClosingMark(QChar c)
{
    return c == u'\u00BB' || c == u'"' || c == u'\u201D' || c == u'\u201C' || c == u'\'' || c == u'\u2019'
        || c == u')' || c == u']';
}

} // namespace text
