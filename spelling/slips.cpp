#include "slips.h"

#include "physicallayout.h"

#include <algorithm>

namespace spelling {

namespace {

constexpr std::pair<char16_t, char16_t> vowelSlips[] = {
    {u'о', u'а'}, {u'е', u'и'}, {u'я', u'е'}, {u'я', u'и'}, {u'о', u'ё'},
};

constexpr std::pair<char16_t, char16_t> lesserSlips[] = {
    {u'и', u'ы'}, {u'э', u'е'}, {u'б', u'п'}, {u'в', u'ф'}, {u'г', u'к'},
    {u'д', u'т'}, {u'ж', u'ш'}, {u'з', u'с'}, {u'ь', u'ъ'},
};

template <std::size_t N>
bool isPair(const std::pair<char16_t, char16_t> (&pairs)[N], char16_t a, char16_t b)
{
    return std::any_of(std::begin(pairs), std::end(pairs), [&](const auto &pair) {
        return (pair.first == a && pair.second == b) || (pair.first == b && pair.second == a);
    });
}

} // namespace

bool otherLayoutPair(char16_t a, char16_t b)
{
    if (isPair(lookAlikes, a, b))
        return true;
    const keyboard::PositionRow *row = keyboard::rowForUsCharacter(a);
    const char16_t other = row ? b : a;
    if (!row)
        row = keyboard::rowForUsCharacter(b);
    return row && other
        && (other == row->jcuken.plain || other == row->phoneticYawert.plain || other == row->phoneticWindows.plain);
}

bool isVowelSlip(char16_t a, char16_t b)
{
    return isPair(vowelSlips, a, b);
}

bool isLesserSlip(char16_t a, char16_t b)
{
    return isPair(lesserSlips, a, b);
}

QList<char16_t> slipsFor(QChar c)
{
    QList<char16_t> result;
    const char16_t l = lowered(c);
    if (l == u'е')
        result << u'ё';
    for (const auto &[a, b] : vowelSlips) {
        if (a == l)
            result << b;
        else if (b == l)
            result << a;
    }
    return result;
}

} // namespace spelling
