#include "words.h"

#include "characters.h"
#include "stressmark.h"

#include <algorithm>

namespace text {

namespace {

// What editing and spelling step over as one: letters, digits, marks, "_"
// and the soft hyphen.
bool isTokenCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == u'_' || c == u'\u00AD';
}

QChar at(QStringView text, qsizetype i)
{
    return i >= 0 && i < text.size() ? text[i] : QChar();
}

bool inWordAt(QStringView text, qsizetype i, WordPurpose purpose)
{
    return isInWord(purpose, at(text, i - 1), text[i], at(text, i + 1));
}

} // namespace

bool isInWord(WordPurpose purpose, QChar before, QChar c, QChar after)
{
    if (isWordCharacter(purpose, c))
        return true;
    switch (purpose) {
    case WordPurpose::Editing:
    case WordPurpose::Spelling:
        if (isHyphen(c))
            return isTokenCharacter(before) && isTokenCharacter(after) && !(before.isNumber() && after.isNumber());
        return isApostrophe(c) && isLetterOrMark(before) && after.isLetter();
    case WordPurpose::LookUp:
        return (isHyphen(c) || isApostrophe(c)) && isLetterOrMark(before) && after.isLetter();
    case WordPurpose::Stress:
        return false;
    }
    return false;
}

bool isWordCharacter(WordPurpose purpose, QChar c)
{
    switch (purpose) {
    case WordPurpose::Editing:
    case WordPurpose::Spelling:
        return isTokenCharacter(c);
    case WordPurpose::LookUp:
        return isLetterOrMark(c);
    case WordPurpose::Stress:
        return isRussianLetter(c) || isStressMark(c);
    }
    return false;
}

Span wordAt(QStringView text, qsizetype position, WordPurpose purpose)
{
    return wordAt([text](qsizetype i) { return text[i]; }, text.size(), position, purpose);
}

Span wordAtOrBefore(QStringView text, qsizetype position, WordPurpose purpose)
{
    position = std::clamp<qsizetype>(position, 0, text.size());
    const Span here = wordAt(text, position, purpose);
    if (!here.isEmpty() || position == 0)
        return here;
    const Span before = wordAt(text, position - 1, purpose);
    return before.isEmpty() ? Span{position, position} : before;
}

std::vector<Span> wordsIn(QStringView text, WordPurpose purpose)
{
    std::vector<Span> words;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!inWordAt(text, i, purpose)) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < text.size() && inWordAt(text, end, purpose))
            ++end;
        // The run's first letter holds the word (its leading marks are not its own).
        qsizetype first = i;
        while (first < end && !detail::startsWord(text[first]))
            ++first;
        if (first < end) {
            if (const Span word = wordAt(text, first, purpose); !word.isEmpty())
                words.push_back(word);
        }
        i = end;
    }
    return words;
}

bool meansWordBefore(QChar before, QChar at, QChar after)
{
    return at.isNull() || !isInWord(WordPurpose::Editing, before, at, after);
}

namespace {

bool isNeighbourCharacter(QChar c)
{
    return isLetterOrMark(c) || c.isDigit();
}

} // namespace

QStringList wordsBefore(QStringView text, qsizetype end, int count)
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

QString wordAfter(QStringView text, qsizetype start)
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

} // namespace text
