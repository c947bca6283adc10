#pragma once

#include <QChar>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <vector>

// What a word is, by what it is wanted for. One right click, one double
// click and one Ctrl+arrow on "по-русски" mean the same word to editing,
// spelling and Look Up; stress takes it by the pieces that carry a stress.
namespace text {

enum class WordPurpose {
    // Double click, Ctrl+arrows, Ctrl+Backspace: letters, digits, combining
    // marks, "_" and the soft hyphen, and a hyphen or an apostrophe inside
    // ("по-русски", "3-х", "don't"; not between two figures: "1990-2000"
    // is two).
    Editing,
    // What spelling takes as one: the same as editing, so a right click
    // corrects what a double click selects. (Spelling leaves a word with
    // digits or "_" unchecked.)
    Spelling,
    // A word as a dictionary lists it: what Look Up looks up and what
    // suggestions complete and count. Letters with their marks, and a
    // hyphen or an apostrophe between letters; no digits ("3-х" is "х").
    LookUp,
    // A stretch that carries one stress: Russian letters and stress marks.
    // A hyphen or an apostrophe parts it ("по-ру́сски" is "по" and
    // "ру́сски", as the stress dictionaries print them); Russian letters
    // glued to Latin ones or to digits are no word to stress.
    Stress,
};

// Whether `c`, between `before` and `after` (a null QChar past either end
// of the text), is part of a word for `purpose`.
bool isInWord(WordPurpose purpose, QChar before, QChar c, QChar after);
// Whether `c` is part of a word for `purpose` wherever it stands: a
// hyphen or an apostrophe only joins what is around it.
bool isWordCharacter(WordPurpose purpose, QChar c);

// A stretch [start, end) of a text.
struct Span {
    qsizetype start = 0;
    qsizetype end = 0;

    qsizetype length() const { return end - start; }
    bool isEmpty() const { return start == end; }
    QStringView in(QStringView text) const { return text.sliced(start, end - start); }
    friend bool operator==(const Span &, const Span &) = default;
};

// The word holding the character at `position`; empty, at `position`,
// where there is none. A word starts with a letter, a digit or "_" (a
// combining mark goes with what stands before it).
Span wordAt(QStringView text, qsizetype position, WordPurpose purpose);
// The same over any store of `size` characters, `charAt(i)` each.
template <typename CharAt>
Span wordAt(const CharAt &charAt, qsizetype size, qsizetype position, WordPurpose purpose);
// The word at `position`, else the one ending right before it: a command
// at the caret just after a word means that word.
Span wordAtOrBefore(QStringView text, qsizetype position, WordPurpose purpose);
// Every word of `text`, in order.
std::vector<Span> wordsIn(QStringView text, WordPurpose purpose);

// Whether a command from the keyboard at the caret means the word before
// it: the caret's character (`at`, between `before` and `after`; null past
// the text's ends) is in no word, as after a word just typed.
bool meansWordBefore(QChar before, QChar at, QChar after);

// Grammar's neighbours of a word: up to `count` words or figures right
// before `end`, with only spaces between (lower case, nearest last); and
// the word or figure right after `start`, past spaces only. A mark between
// (a comma, a full stop, a bracket) parts the words.
QStringList wordsBefore(QStringView text, qsizetype end, int count = 3);
QString wordAfter(QStringView text, qsizetype start);

namespace detail {

// A word starts with one of these; a mark or a soft hyphen before them
// belongs to whatever stood before.
inline bool startsWord(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace detail

template <typename CharAt>
Span wordAt(const CharAt &charAt, qsizetype size, qsizetype position, WordPurpose purpose)
{
    const auto character = [&](qsizetype i) { return i >= 0 && i < size ? QChar(charAt(i)) : QChar(); };
    const auto inWordAt = [&](qsizetype i) { return isInWord(purpose, character(i - 1), character(i), character(i + 1)); };
    if (position < 0 || position >= size || !inWordAt(position))
        return {std::clamp<qsizetype>(position, 0, size), std::clamp<qsizetype>(position, 0, size)};
    Span word{position, position + 1};
    while (word.start > 0 && inWordAt(word.start - 1))
        --word.start;
    while (word.end < size && inWordAt(word.end))
        ++word.end;
    while (word.start < word.end && !detail::startsWord(character(word.start)))
        ++word.start;
    // Russian letters next to other letters or digits: a word of another
    // kind ("сWindows", "в2"), not one to stress.
    const bool glued = purpose == WordPurpose::Stress
        && (character(word.start - 1).isLetterOrNumber() || character(word.end).isLetterOrNumber());
    // Only leading marks, or the position on one of them: no word there.
    if (glued || word.isEmpty() || position < word.start)
        return {position, position};
    return word;
}

} // namespace text
