#include "transliteration.h"

#include <array>
#include <utility>

namespace keyboard {

namespace {

// Latin letter (lower case) and the Cyrillic letter it writes alone.
constexpr std::array<std::pair<char16_t, char16_t>, 28> singles{{
    {u'a', u'а'}, {u'b', u'б'}, {u'c', u'ц'}, {u'd', u'д'}, {u'e', u'е'}, {u'f', u'ф'}, {u'g', u'г'},
    {u'h', u'х'}, {u'i', u'и'}, {u'j', u'й'}, {u'k', u'к'}, {u'l', u'л'}, {u'm', u'м'}, {u'n', u'н'},
    {u'o', u'о'}, {u'p', u'п'}, {u'q', u'я'}, {u'r', u'р'}, {u's', u'с'}, {u't', u'т'}, {u'u', u'у'},
    {u'v', u'в'}, {u'w', u'щ'}, {u'x', u'х'}, {u'y', u'ы'}, {u'z', u'з'}, {u'\'', u'ь'}, {u'#', u'ъ'},
}};

// The Cyrillic letter just written, the next Latin key, and the letter
// that replaces the first.
struct Combination {
    char16_t written;
    char16_t key;
    char16_t result;
};
constexpr std::array<Combination, 13> combinations{{
    {u'з', u'h', u'ж'}, {u'к', u'h', u'х'}, {u'ц', u'h', u'ч'}, {u'с', u'h', u'ш'}, {u'ш', u'h', u'щ'},
    {u'ы', u'o', u'ё'}, {u'й', u'o', u'ё'}, {u'ы', u'u', u'ю'}, {u'й', u'u', u'ю'}, {u'ы', u'a', u'я'},
    {u'й', u'a', u'я'}, {u'й', u'e', u'э'}, {u'ь', u'\'', u'ъ'},
}};

char16_t single(char16_t latinLower)
{
    for (const auto &[latin, cyrillic] : singles) {
        if (latin == latinLower)
            return cyrillic;
    }
    return 0;
}

char16_t combined(char16_t written, char16_t key)
{
    for (const Combination &c : combinations) {
        if (c.written == written && c.key == key)
            return c.result;
    }
    return 0;
}

char16_t withCase(char16_t lower, bool upper)
{
    return upper ? char16_t(QChar::toUpper(char32_t(lower))) : lower;
}

} // namespace

TransliterationTyping::Edit TransliterationTyping::type(QChar typed)
{
    const char16_t key = typed.toLower().unicode();
    const bool upper = typed.isUpper();
    if (key == u'`' && m_last) {
        // Keeps the letters apart and is not written itself.
        end();
        return {0, QString(), true};
    }
    if (m_last) {
        if (const char16_t result = combined(m_last, key)) {
            // The case of the first letter decides: Zh and ZH are both Ж.
            m_last = result;
            return {1, QString(QChar(withCase(result, m_lastUpper))), true};
        }
    }
    const char16_t letter = single(key);
    if (!letter) {
        end();
        return {};
    }
    m_last = letter;
    m_lastUpper = upper;
    return {0, QString(QChar(withCase(letter, upper))), true};
}

QString transliterateToCyrillic(QStringView latin)
{
    TransliterationTyping typing;
    QString out;
    out.reserve(latin.size());
    for (QChar c : latin) {
        const TransliterationTyping::Edit edit = typing.type(c);
        if (!edit.handled) {
            out += c;
            continue;
        }
        out.chop(edit.replace);
        out += edit.text;
    }
    return out;
}

namespace {

const char *passportLatin(char16_t lower)
{
    switch (lower) {
    case u'а': return "a";
    case u'б': return "b";
    case u'в': return "v";
    case u'г': return "g";
    case u'д': return "d";
    case u'е': return "e";
    case u'ё': return "e";
    case u'ж': return "zh";
    case u'з': return "z";
    case u'и': return "i";
    case u'й': return "i";
    case u'к': return "k";
    case u'л': return "l";
    case u'м': return "m";
    case u'н': return "n";
    case u'о': return "o";
    case u'п': return "p";
    case u'р': return "r";
    case u'с': return "s";
    case u'т': return "t";
    case u'у': return "u";
    case u'ф': return "f";
    case u'х': return "kh";
    case u'ц': return "ts";
    case u'ч': return "ch";
    case u'ш': return "sh";
    case u'щ': return "shch";
    case u'ъ': return "ie";
    case u'ы': return "y";
    case u'ь': return "";
    case u'э': return "e";
    case u'ю': return "iu";
    case u'я': return "ia";
    default: return nullptr;
    }
}

bool isCyrillicLetter(QChar c)
{
    return c.isLetter() && c.script() == QChar::Script_Cyrillic;
}

// A word written all in capitals (two letters or more, all upper case).
bool wordIsAllCapitals(QStringView text, qsizetype at)
{
    qsizetype start = at, end = at;
    while (start > 0 && isCyrillicLetter(text[start - 1]))
        --start;
    while (end < text.size() && isCyrillicLetter(text[end]))
        ++end;
    if (end - start < 2)
        return false;
    for (qsizetype i = start; i < end; ++i) {
        if (!text[i].isUpper())
            return false;
    }
    return true;
}

} // namespace

QString transliterateToLatin(QStringView cyrillic)
{
    QString out;
    out.reserve(cyrillic.size() * 2);
    for (qsizetype i = 0; i < cyrillic.size(); ++i) {
        const QChar c = cyrillic[i];
        const char *latin = passportLatin(c.toLower().unicode());
        if (!latin) {
            out += c;
            continue;
        }
        QString piece = QString::fromLatin1(latin);
        if (c.isUpper() && !piece.isEmpty()) {
            if (wordIsAllCapitals(cyrillic, i))
                piece = piece.toUpper();
            else
                piece[0] = piece[0].toUpper();
        }
        out += piece;
    }
    return out;
}

} // namespace keyboard
