#pragma once

#include <QString>
#include <QStringView>

// The stress mark: a combining acute accent after the stressed vowel
// ("моло́ко"). Place Stress Marks writes it, the keyboard's stress key
// types it, and every feature reads a word with it as the word without it.
namespace text {

inline constexpr char16_t stressMark = u'\u0301';
// Some texts mark a secondary stress with a combining grave accent; it is
// as little part of the word.
inline constexpr char16_t secondaryStressMark = u'\u0300';

inline bool isStressMark(QChar c)
{
    return c == stressMark || c == secondaryStressMark;
}

inline QString withoutStressMarks(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!isStressMark(c))
            out += c;
    }
    return out;
}

} // namespace text
