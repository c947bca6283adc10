#include "sentences.h"

#include "characters.h"

#include <algorithm>
#include <array>

namespace text {

namespace {

using Kind = AbbreviationKind;

// An abbreviation as written, a space where none or any number of spaces
// may stand, and what its full stop means; `afterFigure` where a figure
// before it changes that ("в 1990 г." is a year, "г. Москва" a town).
struct Abbreviation {
    const char16_t *written;
    Kind kind;
    Kind afterFigure;
};

// Longer ones first: "и т. д." before "т. д." before "д.".
constexpr std::array abbreviations{
    // They close what they end: a capital after them opens a sentence.
    Abbreviation{u"и т. д.", Kind::Closing, Kind::Closing},
    Abbreviation{u"и т. п.", Kind::Closing, Kind::Closing},
    Abbreviation{u"и др.", Kind::Closing, Kind::Closing},
    Abbreviation{u"и пр.", Kind::Closing, Kind::Closing},
    Abbreviation{u"н. э.", Kind::Closing, Kind::Closing},
    Abbreviation{u"т. д.", Kind::Closing, Kind::Closing},
    Abbreviation{u"т. п.", Kind::Closing, Kind::Closing},
    // They lead on to what follows.
    Abbreviation{u"т. е.", Kind::Leading, Kind::Leading},
    Abbreviation{u"т. к.", Kind::Leading, Kind::Leading},
    Abbreviation{u"т. н.", Kind::Leading, Kind::Leading},
    Abbreviation{u"т. ч.", Kind::Leading, Kind::Leading},
    Abbreviation{u"т. о.", Kind::Leading, Kind::Leading},
    Abbreviation{u"e. g.", Kind::Leading, Kind::Leading},
    Abbreviation{u"i. e.", Kind::Leading, Kind::Leading},
    // Words cut short.
    Abbreviation{u"др.", Kind::Closing, Kind::Closing},
    Abbreviation{u"тыс.", Kind::Closing, Kind::Closing},
    Abbreviation{u"млн.", Kind::Closing, Kind::Closing},
    Abbreviation{u"млрд.", Kind::Closing, Kind::Closing},
    Abbreviation{u"руб.", Kind::Closing, Kind::Closing},
    Abbreviation{u"коп.", Kind::Closing, Kind::Closing},
    Abbreviation{u"шт.", Kind::Closing, Kind::Closing},
    Abbreviation{u"экз.", Kind::Closing, Kind::Closing},
    Abbreviation{u"чел.", Kind::Closing, Kind::Closing},
    Abbreviation{u"мин.", Kind::Closing, Kind::Closing},
    Abbreviation{u"гг.", Kind::Closing, Kind::Closing},
    Abbreviation{u"вв.", Kind::None, Kind::Closing},
    Abbreviation{u"etc.", Kind::Closing, Kind::Closing},
    Abbreviation{u"г.", Kind::Leading, Kind::Closing},
    Abbreviation{u"в.", Kind::None, Kind::Closing},
    Abbreviation{u"р.", Kind::Leading, Kind::Closing},
    Abbreviation{u"ч.", Kind::None, Kind::Closing},
    Abbreviation{u"т.", Kind::Leading, Kind::Leading},
    Abbreviation{u"см.", Kind::Leading, Kind::Leading},
    Abbreviation{u"ср.", Kind::Leading, Kind::Leading},
    Abbreviation{u"напр.", Kind::Leading, Kind::Leading},
    Abbreviation{u"ул.", Kind::Leading, Kind::Leading},
    Abbreviation{u"пер.", Kind::Leading, Kind::Leading},
    Abbreviation{u"просп.", Kind::Leading, Kind::Leading},
    Abbreviation{u"пр.", Kind::Leading, Kind::Leading},
    Abbreviation{u"пл.", Kind::Leading, Kind::Leading},
    Abbreviation{u"наб.", Kind::Leading, Kind::Leading},
    Abbreviation{u"пос.", Kind::Leading, Kind::Leading},
    Abbreviation{u"дер.", Kind::Leading, Kind::Leading},
    Abbreviation{u"обл.", Kind::Leading, Kind::Leading},
    Abbreviation{u"д.", Kind::Leading, Kind::Leading},
    Abbreviation{u"кв.", Kind::Leading, Kind::Leading},
    Abbreviation{u"корп.", Kind::Leading, Kind::Leading},
    Abbreviation{u"стр.", Kind::Leading, Kind::Leading},
    Abbreviation{u"с.", Kind::Leading, Kind::Leading},
    Abbreviation{u"п.", Kind::Leading, Kind::Leading},
    Abbreviation{u"гл.", Kind::Leading, Kind::Leading},
    Abbreviation{u"рис.", Kind::Leading, Kind::Leading},
    Abbreviation{u"табл.", Kind::Leading, Kind::Leading},
    Abbreviation{u"им.", Kind::Leading, Kind::Leading},
    Abbreviation{u"проф.", Kind::Leading, Kind::Leading},
    Abbreviation{u"акад.", Kind::Leading, Kind::Leading},
    Abbreviation{u"доц.", Kind::Leading, Kind::Leading},
    Abbreviation{u"ген.", Kind::Leading, Kind::Leading},
    Abbreviation{u"св.", Kind::Leading, Kind::Leading},
    Abbreviation{u"тов.", Kind::Leading, Kind::Leading},
    Abbreviation{u"гр.", Kind::Leading, Kind::Leading},
    Abbreviation{u"ст.", Kind::Leading, Kind::Leading},
    Abbreviation{u"ок.", Kind::Leading, Kind::Leading},
    Abbreviation{u"о.", Kind::Leading, Kind::Leading},
    Abbreviation{u"оз.", Kind::Leading, Kind::Leading},
    Abbreviation{u"mr.", Kind::Leading, Kind::Leading},
    Abbreviation{u"mrs.", Kind::Leading, Kind::Leading},
    Abbreviation{u"ms.", Kind::Leading, Kind::Leading},
    Abbreviation{u"dr.", Kind::Leading, Kind::Leading},
    Abbreviation{u"vs.", Kind::Leading, Kind::Leading},
    Abbreviation{u"cf.", Kind::Leading, Kind::Leading},
};

// Spaces inside an abbreviation: ordinary, no-break and thin ones.
bool isInnerSpace(QChar c)
{
    return c == u' ' || c == u'\u00A0' || c == u'\u202F' || c == u'\u2009';
}

// Where `written` ends at `end` in `text` (backwards, letters in any case,
// a space of `written` as any number of spaces): its first character's
// place, or -1.
qsizetype matchEndingAt(QStringView text, qsizetype end, QStringView written)
{
    qsizetype t = end;
    for (qsizetype w = written.size(); w > 0; --w) {
        const QChar expected = written[w - 1];
        if (expected == u' ') {
            while (t > 0 && isInnerSpace(text[t - 1]))
                --t;
            continue;
        }
        if (t == 0 || text[t - 1].toLower() != expected)
            return -1;
        --t;
    }
    // A whole word: no letter goes on before it.
    if (t > 0 && text[t - 1].isLetter())
        return -1;
    return t;
}

// A figure, Arabic or Roman ("1990", "XIX"), ends right before `at`, past
// spaces.
bool figureBefore(QStringView text, qsizetype at)
{
    while (at > 0 && isInnerSpace(text[at - 1]))
        --at;
    if (at == 0)
        return false;
    if (text[at - 1].isDigit())
        return true;
    qsizetype start = at;
    while (start > 0 && QStringView(u"IVXLCDM").contains(text[start - 1]))
        --start;
    return start < at && (start == 0 || !text[start - 1].isLetter());
}

// What opens a word after a sentence's end: quotes, brackets, dashes.
bool opensWord(QChar c)
{
    return c == u'\u00AB' || c == u'\u201E' || c == u'\u201C' || c == u'"' || c == u'(' || c == u'['
        || c == u'\u2014' || c == u'\u2013' || c == u'-';
}

} // namespace

AbbreviationKind abbreviationBefore(QStringView text, qsizetype dot)
{
    if (dot <= 0 || dot >= text.size() || text[dot] != u'.')
        return Kind::None;
    for (const Abbreviation &abbreviation : abbreviations) {
        const qsizetype start = matchEndingAt(text, dot + 1, abbreviation.written);
        if (start >= 0)
            return figureBefore(text, start) ? abbreviation.afterFigure : abbreviation.kind;
    }
    // An initial: one capital letter alone ("А. С. Пушкин").
    if (text[dot - 1].isUpper() && (dot == 1 || !text[dot - 2].isLetter()))
        return Kind::Leading;
    return Kind::None;
}

bool endsSentenceAt(QStringView text, qsizetype at)
{
    if (at < 0 || at >= text.size() || !isSentenceMark(text[at]))
        return false;
    qsizetype next = at + 1;
    if (next < text.size() && isSentenceMark(text[next]))
        return false; // the last of "?!" or "..." ends it
    while (next < text.size() && isClosingMark(text[next]))
        ++next;
    if (next < text.size() && !text[next].isSpace())
        return false; // "3.14", "www.ru"
    switch (abbreviationBefore(text, at)) {
    case Kind::None:
        return true;
    case Kind::Leading:
        return false;
    case Kind::Closing:
        break;
    }
    while (next < text.size() && (text[next].isSpace() || opensWord(text[next])))
        ++next;
    return next < text.size() && text[next].isUpper();
}

qsizetype sentenceStart(QStringView text, qsizetype position, qsizetype floor)
{
    qsizetype start = position;
    while (start > floor) {
        const QChar before = text[start - 1];
        if (isBreak(before))
            break;
        if (before.isSpace()) {
            qsizetype mark = start - 2;
            while (mark >= 0 && isClosingMark(text[mark]))
                --mark;
            if (mark >= 0 && endsSentenceAt(text, mark))
                break;
        }
        --start;
    }
    return start;
}

qsizetype sentenceEnd(QStringView text, qsizetype position, qsizetype ceiling)
{
    qsizetype end = position;
    while (end < ceiling && !isBreak(text[end])) {
        if (endsSentenceAt(text, end)) {
            qsizetype after = end + 1;
            while (after < ceiling && isClosingMark(text[after]))
                ++after;
            return after;
        }
        ++end;
    }
    return end;
}

std::pair<qsizetype, qsizetype> sentenceAround(QStringView text, qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, text.size());
    qsizetype at = position;
    if (at == text.size() || text[at].isSpace()) {
        while (at > 0 && !isBreak(text[at - 1]) && (text[at - 1].isSpace() || isClosingMark(text[at - 1])))
            --at;
        while (at > 0 && isSentenceMark(text[at - 1]))
            --at;
    }
    return {sentenceStart(text, at), sentenceEnd(text, at, text.size())};
}

bool opensSentence(QStringView text, qsizetype at)
{
    bool lineBreak = false;
    while (at > 0) {
        const QChar c = text[at - 1];
        if (isSentenceMark(c))
            return endsSentenceAt(text, at - 1);
        if (isLetterOrMark(c) || c.isDigit())
            return false;
        if (isBreak(c))
            lineBreak = true;
        else if (lineBreak && !c.isSpace())
            return false;
        --at;
    }
    return true;
}

bool looksLikeRussianAbbreviation(QStringView word)
{
    if (word.size() < 2 || !std::all_of(word.begin(), word.end(), [](QChar c) { return isRussianLetter(c); }))
        return false;
    const bool noVowel = std::none_of(word.begin(), word.end(), isRussianVowelLetter);
    const bool capitals = std::all_of(word.begin(), word.end(), [](QChar c) { return c.isUpper(); });
    return noVowel || capitals;
}

} // namespace text
