#include "transliteration.h"

#include "text/capitals.h"
#include "text/words.h"

#include <algorithm>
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

// "shch" types щ: ш and ц just written, then h. (шч is "sh`ch".)
struct LongCombination {
    char16_t before;
    char16_t written;
    char16_t key;
    char16_t result;
};
constexpr std::array<LongCombination, 1> longCombinations{{
    {u'ш', u'ц', u'h', u'щ'},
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

char16_t combinedLong(char16_t before, char16_t written, char16_t key)
{
    for (const LongCombination &c : longCombinations) {
        if (c.before == before && c.written == written && c.key == key)
            return c.result;
    }
    return 0;
}

char16_t withCase(char16_t lower, bool upper)
{
    return upper ? char16_t(QChar::toUpper(char32_t(lower))) : lower;
}

bool isSign(char16_t letter)
{
    return letter == u'ь' || letter == u'ъ';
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
    // What is written now, in place of `replaced` letters just written.
    const auto write = [this](char16_t letter, bool capital, int replaced) -> Edit {
        const int capitalsBefore = std::max(0, m_capitals - replaced);
        if (replaced == 0) {
            m_previous = m_last;
            m_previousUpper = m_lastUpper;
            m_smallSignAfterCapital = isSign(letter) && !capital && capitalsBefore > 0;
        } else if (replaced == 2) {
            m_previous = 0;
            m_previousUpper = false;
            m_smallSignAfterCapital = false;
        } else {
            m_smallSignAfterCapital = m_smallSignAfterCapital && isSign(letter) && !capital;
        }
        m_capitals = capital ? capitalsBefore + 1 : 0;
        m_last = letter;
        m_lastUpper = capital;
        return {replaced, QString(QChar(withCase(letter, capital))), true};
    };
    if (m_last) {
        // The case of the first letter decides: Zh and ZH are both Ж.
        if (const char16_t result = combinedLong(m_previous, m_last, key))
            return write(result, m_previousUpper, 2);
        if (const char16_t result = combined(m_last, key))
            return write(result, m_lastUpper, 1);
    }
    const char16_t letter = single(key);
    if (!letter) {
        end();
        return {};
    }
    if (!typed.isLetter()) {
        // The signs' keys have no case: a sign in a word in capitals is one.
        return write(letter, m_capitals >= 2, 0);
    }
    if (upper && m_smallSignAfterCapital) {
        // A capital after a capital and a sign: the sign was a capital too
        // ("D'YAVOL": ДЬЯВОЛ).
        const char16_t sign = m_last;
        m_lastUpper = true;
        Edit edit = write(letter, true, 0);
        edit.replace = 1;
        edit.text.prepend(QChar(withCase(sign, true)));
        m_capitals = 3;
        return edit;
    }
    return write(letter, upper, 0);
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

// Each small Russian letter and its Latin spelling.
using Spellings = std::array<std::pair<char16_t, const char *>, 33>;

// How Transliterate to Latin spells each letter: what typing reads back as
// that letter, as near the passport's spelling as typing allows.
constexpr Spellings spellings{{
    {u'а', "a"},  {u'б', "b"},  {u'в', "v"},  {u'г', "g"},  {u'д', "d"},    {u'е', "e"},  {u'ё', "yo"},
    {u'ж', "zh"}, {u'з', "z"},  {u'и', "i"},  {u'й', "j"},  {u'к', "k"},    {u'л', "l"},  {u'м', "m"},
    {u'н', "n"},  {u'о', "o"},  {u'п', "p"},  {u'р', "r"},  {u'с', "s"},    {u'т', "t"},  {u'у', "u"},
    {u'ф', "f"},  {u'х', "kh"}, {u'ц', "c"},  {u'ч', "ch"}, {u'ш', "sh"},   {u'щ', "shch"}, {u'ъ', "''"},
    {u'ы', "y"},  {u'ь', "'"},  {u'э', "je"}, {u'ю', "yu"}, {u'я', "ya"},
}};

// The letter's spelling in `table`; nullptr for a character not in it.
const char *spellingOf(const Spellings &table, char16_t lower)
{
    for (const auto &[cyrillic, latin] : table) {
        if (cyrillic == lower)
            return latin;
    }
    return nullptr;
}

// What typing writes back, as far as a combination can reach.
struct TypedBack {
    TransliterationTyping typing;
    QString tail; // the last letters typing wrote

    void type(QChar c)
    {
        const TransliterationTyping::Edit edit = typing.type(c);
        if (!edit.handled) {
            tail.clear();
            return;
        }
        tail.chop(edit.replace);
        tail += edit.text;
        if (tail.size() > 4)
            tail.remove(0, tail.size() - 4);
    }
    void type(QStringView latin)
    {
        for (QChar c : latin)
            type(c);
    }
};

// The passport's spelling of each letter (ICAO Doc 9303).
constexpr Spellings passportSpellings{{
    {u'а', "a"},  {u'б', "b"},  {u'в', "v"},  {u'г', "g"},  {u'д', "d"},    {u'е', "e"},  {u'ё', "e"},
    {u'ж', "zh"}, {u'з', "z"},  {u'и', "i"},  {u'й', "i"},  {u'к', "k"},    {u'л', "l"},  {u'м', "m"},
    {u'н', "n"},  {u'о', "o"},  {u'п', "p"},  {u'р', "r"},  {u'с', "s"},    {u'т', "t"},  {u'у', "u"},
    {u'ф', "f"},  {u'х', "kh"}, {u'ц', "ts"}, {u'ч', "ch"}, {u'ш', "sh"},   {u'щ', "shch"}, {u'ъ', "ie"},
    {u'ы', "y"},  {u'ь', ""},   {u'э', "e"},  {u'ю', "iu"}, {u'я', "ia"},
}};

// A letter's spelling in the case of the letter and its word.
QString shapedLike(QStringView cyrillic, qsizetype at, const char *latin)
{
    const QString piece = QString::fromLatin1(latin);
    if (!cyrillic[at].isUpper())
        return piece;
    const text::Span word = text::wordAt(cyrillic, at, text::WordPurpose::LookUp);
    return text::isAllCapitals(word.in(cyrillic)) ? text::toCapitals(piece) : text::capitalized(piece);
}

} // namespace

QString transliterateToPassportLatin(QStringView cyrillic)
{
    QString out;
    out.reserve(cyrillic.size() * 2);
    for (qsizetype i = 0; i < cyrillic.size(); ++i) {
        const char *latin = spellingOf(passportSpellings, cyrillic[i].toLower().unicode());
        if (latin)
            out += shapedLike(cyrillic, i, latin);
        else
            out += cyrillic[i];
    }
    return out;
}

QString transliterateToLatin(QStringView cyrillic)
{
    QString out;
    out.reserve(cyrillic.size() * 2);
    TypedBack back;
    for (qsizetype i = 0; i < cyrillic.size(); ++i) {
        const QChar c = cyrillic[i];
        const char *latin = spellingOf(spellings, c.toLower().unicode());
        if (!latin) {
            out += c;
            back.typing.end();
            back.tail.clear();
            continue;
        }
        const QString piece = shapedLike(cyrillic, i, latin);
        // Typed after what stands before, the piece must write this letter
        // alone; where it would combine with the letter before ("й" then
        // "о" would be ё), a grave accent keeps them apart. The case of a
        // sign comes right with the letter after it.
        TypedBack trial = back;
        trial.type(piece);
        const QString got = trial.tail.toLower();
        if (got != (back.tail + c).toLower().right(got.size())) {
            out += u'`';
            back.type(u'`');
            back.tail.clear();
            trial = back;
            trial.type(piece);
        }
        out += piece;
        back = trial;
    }
    return out;
}

} // namespace keyboard
