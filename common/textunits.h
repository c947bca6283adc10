#pragma once

#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <utility>

// Small pieces of text the features that read words and sentences share.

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

// A Russian abbreviation rather than a word: two or more letters without a
// vowel ("км", "тж"), or two or more capitals ("АН", "СССР").
inline bool looksLikeRussianAbbreviation(QStringView word)
{
    if (word.size() < 2 || !std::all_of(word.begin(), word.end(), [](QChar c) { return isRussianLetter(c); }))
        return false;
    const bool noVowel = std::none_of(word.begin(), word.end(), isRussianVowelLetter);
    const bool capitals = std::all_of(word.begin(), word.end(), [](QChar c) { return c.isUpper(); });
    return noVowel || capitals;
}

// A mark that ends a sentence.
inline bool endsSentence(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == u'\u2026';
}

// A sentence's end or a line's: what a word before it does not lead on from.
inline bool endsSentenceOrLine(QChar c)
{
    return endsSentence(c) || c == u'\n' || c == u'\r';
}

// A line or paragraph break of any kind.
inline bool isBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// What a word to suggest, count or learn is made of: letters with their
// combining marks.
inline bool isLetterOrMark(QChar c)
{
    return c.isLetter() || c.isMark();
}

// What the caret steps over as one word and Undo groups as one: letters,
// digits and marks.
inline bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

// A run of the text spelling looks at as one: a word's characters, "_"
// and the soft hyphen (digits and "_" make it a token not to check).
inline bool isTokenCharacter(QChar c)
{
    return isWordCharacter(c) || c == u'_' || c == u'\u00AD';
}

// Where a sentence around `position` starts, looking back no further than
// `floor`: after a break, or after the space that follows a sentence's mark.
inline qsizetype sentenceStart(QStringView text, qsizetype position, qsizetype floor = 0)
{
    qsizetype start = position;
    while (start > floor) {
        const QChar before = text[start - 1];
        if (isBreak(before))
            break;
        if (before.isSpace() && start >= 2 && endsSentence(text[start - 2]))
            break;
        --start;
    }
    return start;
}

// Where the sentence going on at `position` ends, looking no further than
// `ceiling`: after its mark (when a space or the end follows), or at a break.
inline qsizetype sentenceEnd(QStringView text, qsizetype position, qsizetype ceiling)
{
    qsizetype end = position;
    while (end < ceiling && !isBreak(text[end])) {
        if (endsSentence(text[end]) && (end + 1 == text.size() || text[end + 1].isSpace()))
            return end + 1;
        ++end;
    }
    return end;
}

// The sentence at `position`, [start, end); a caret right after a
// sentence's mark (and any closing quote and spaces) is in that sentence.
inline std::pair<qsizetype, qsizetype> sentenceAround(QStringView text, qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, text.size());
    qsizetype at = position;
    while (at > 0 && (at == text.size() || text[at].isSpace()) && !isBreak(text[at - 1])
           && (text[at - 1].isSpace() || endsSentence(text[at - 1]) || text[at - 1] == u'"' || text[at - 1] == u'\u00BB'))
        --at;
    return {sentenceStart(text, at), sentenceEnd(text, at, text.size())};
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

// Grammar's neighbours of a word: up to `count` words or figures right
// before `end`, with only spaces between (lower case, nearest last); and
// the word or figure right after `start`, past spaces only. A mark between
// (a comma, a full stop, a bracket) parts the words.
inline bool isNeighbourCharacter(QChar c)
{
    return isLetterOrMark(c) || c.isDigit();
}

inline QStringList wordsBefore(QStringView text, qsizetype end, int count = 3)
{
    QStringList words;
    qsizetype at = end;
    while (words.size() < count) {
        qsizetype gap = at;
        while (gap > 0 && text[gap - 1] == u' ')
            --gap;
        if (gap == at)
            break;
        qsizetype start = gap;
        while (start > 0
               && (isNeighbourCharacter(text[start - 1])
                   || (text[start - 1] == u'-' && start > 1 && text[start - 2].isLetter())))
            --start;
        if (start == gap)
            break;
        words.prepend(text.sliced(start, gap - start).toString().toLower());
        at = start;
    }
    return words;
}

inline QString wordAfter(QStringView text, qsizetype start)
{
    qsizetype at = start;
    while (at < text.size() && text[at] == u' ')
        ++at;
    if (at == start)
        return {};
    qsizetype end = at;
    while (end < text.size()
           && (isNeighbourCharacter(text[end])
               || (text[end] == u'-' && end + 1 < text.size() && text[end + 1].isLetter())))
        ++end;
    return text.sliced(at, end - at).toString().toLower();
}
