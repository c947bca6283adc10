#pragma once

#include <QStringView>

#include <algorithm>
#include <utility>

// Small pieces of text the features that read words and sentences share.

// A letter of the Russian alphabet, either case (not other Cyrillic ones).
inline bool isRussianLetter(QChar c)
{
    return (c >= u'а' && c <= u'я') || (c >= u'А' && c <= u'Я') || c == u'ё' || c == u'Ё';
}

// A mark that ends a sentence.
inline bool endsSentence(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == u'\u2026';
}

// The word at or just before `position`: letters with their combining
// marks, and a hyphen or an apostrophe between two letters ("по-русски",
// "don't"). [start, end), empty at `position` where there is none.
inline std::pair<qsizetype, qsizetype> wordAround(QStringView text, qsizetype position)
{
    const auto inWord = [text](qsizetype i) {
        const QChar c = text[i];
        if (c.isLetter() || c.isMark())
            return true;
        return (c == u'-' || c == u'\'' || c == u'\u2019') && i > 0 && i + 1 < text.size() && text[i - 1].isLetter()
            && text[i + 1].isLetter();
    };
    position = std::clamp<qsizetype>(position, 0, text.size());
    qsizetype start = position;
    if (start == text.size() || !inWord(start)) {
        if (start > 0 && inWord(start - 1))
            --start;
        else
            return {position, position};
    }
    qsizetype end = start;
    while (start > 0 && inWord(start - 1))
        --start;
    while (end < text.size() && inWord(end))
        ++end;
    return {start, end};
}
