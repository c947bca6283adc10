#include "physicallayout.h"

#include "scriptcount.h"

#include <array>

namespace keyboard {

namespace {

// In the order of the rows on a keyboard: the digit row, the three letter
// rows with the backslash key, and the extra key left of Z (LSGT).
constexpr std::array<PositionRow, 48> table{{
    {"TLDE", 49, {u'`', u'~'}, {u'ё', u'Ё'}, {u'ю', u'Ю'}, {u'ю', u'Ю'}},
    {"AE01", 10, {u'1', u'!'}, {u'1', u'!'}, {u'1', u'!'}, {u'1', u'!'}},
    {"AE02", 11, {u'2', u'@'}, {u'2', u'"'}, {u'2', u'@'}, {u'2', u'@'}},
    {"AE03", 12, {u'3', u'#'}, {u'3', u'№'}, {u'3', u'ё'}, {u'3', u'ё'}},
    {"AE04", 13, {u'4', u'$'}, {u'4', u';'}, {u'4', u'Ё'}, {u'4', u'Ё'}},
    {"AE05", 14, {u'5', u'%'}, {u'5', u'%'}, {u'5', u'ъ'}, {u'5', u'ъ'}},
    {"AE06", 15, {u'6', u'^'}, {u'6', u':'}, {u'6', u'Ъ'}, {u'6', u'Ъ'}},
    {"AE07", 16, {u'7', u'&'}, {u'7', u'?'}, {u'7', u'&'}, {u'7', u'&'}},
    {"AE08", 17, {u'8', u'*'}, {u'8', u'*'}, {u'8', u'*'}, {u'8', u'*'}},
    {"AE09", 18, {u'9', u'('}, {u'9', u'('}, {u'9', u'('}, {u'9', u'('}},
    {"AE10", 19, {u'0', u')'}, {u'0', u')'}, {u'0', u')'}, {u'0', u')'}},
    {"AE11", 20, {u'-', u'_'}, {u'-', u'_'}, {u'-', u'_'}, {u'-', u'_'}},
    {"AE12", 21, {u'=', u'+'}, {u'=', u'+'}, {u'ч', u'Ч'}, {u'ь', u'Ь'}},
    {"AD01", 24, {u'q', u'Q'}, {u'й', u'Й'}, {u'я', u'Я'}, {u'я', u'Я'}},
    {"AD02", 25, {u'w', u'W'}, {u'ц', u'Ц'}, {u'в', u'В'}, {u'в', u'В'}},
    {"AD03", 26, {u'e', u'E'}, {u'у', u'У'}, {u'е', u'Е'}, {u'е', u'Е'}},
    {"AD04", 27, {u'r', u'R'}, {u'к', u'К'}, {u'р', u'Р'}, {u'р', u'Р'}},
    {"AD05", 28, {u't', u'T'}, {u'е', u'Е'}, {u'т', u'Т'}, {u'т', u'Т'}},
    {"AD06", 29, {u'y', u'Y'}, {u'н', u'Н'}, {u'ы', u'Ы'}, {u'ы', u'Ы'}},
    {"AD07", 30, {u'u', u'U'}, {u'г', u'Г'}, {u'у', u'У'}, {u'у', u'У'}},
    {"AD08", 31, {u'i', u'I'}, {u'ш', u'Ш'}, {u'и', u'И'}, {u'и', u'И'}},
    {"AD09", 32, {u'o', u'O'}, {u'щ', u'Щ'}, {u'о', u'О'}, {u'о', u'О'}},
    {"AD10", 33, {u'p', u'P'}, {u'з', u'З'}, {u'п', u'П'}, {u'п', u'П'}},
    {"AD11", 34, {u'[', u'{'}, {u'х', u'Х'}, {u'ш', u'Ш'}, {u'ш', u'Ш'}},
    {"AD12", 35, {u']', u'}'}, {u'ъ', u'Ъ'}, {u'щ', u'Щ'}, {u'щ', u'Щ'}},
    {"AC01", 38, {u'a', u'A'}, {u'ф', u'Ф'}, {u'а', u'А'}, {u'а', u'А'}},
    {"AC02", 39, {u's', u'S'}, {u'ы', u'Ы'}, {u'с', u'С'}, {u'с', u'С'}},
    {"AC03", 40, {u'd', u'D'}, {u'в', u'В'}, {u'д', u'Д'}, {u'д', u'Д'}},
    {"AC04", 41, {u'f', u'F'}, {u'а', u'А'}, {u'ф', u'Ф'}, {u'ф', u'Ф'}},
    {"AC05", 42, {u'g', u'G'}, {u'п', u'П'}, {u'г', u'Г'}, {u'г', u'Г'}},
    {"AC06", 43, {u'h', u'H'}, {u'р', u'Р'}, {u'х', u'Х'}, {u'ч', u'Ч'}},
    {"AC07", 44, {u'j', u'J'}, {u'о', u'О'}, {u'й', u'Й'}, {u'й', u'Й'}},
    {"AC08", 45, {u'k', u'K'}, {u'л', u'Л'}, {u'к', u'К'}, {u'к', u'К'}},
    {"AC09", 46, {u'l', u'L'}, {u'д', u'Д'}, {u'л', u'Л'}, {u'л', u'Л'}},
    {"AC10", 47, {u';', u':'}, {u'ж', u'Ж'}, {u';', u':'}, {u';', u':'}},
    {"AC11", 48, {u'\'', u'"'}, {u'э', u'Э'}, {u'\'', u'"'}, {u'\'', u'"'}},
    {"BKSL", 51, {u'\\', u'|'}, {u'\\', u'/'}, {u'э', u'Э'}, {u'э', u'Э'}},
    {"AB01", 52, {u'z', u'Z'}, {u'я', u'Я'}, {u'з', u'З'}, {u'з', u'З'}},
    {"AB02", 53, {u'x', u'X'}, {u'ч', u'Ч'}, {u'ь', u'Ь'}, {u'х', u'Х'}},
    {"AB03", 54, {u'c', u'C'}, {u'с', u'С'}, {u'ц', u'Ц'}, {u'ц', u'Ц'}},
    {"AB04", 55, {u'v', u'V'}, {u'м', u'М'}, {u'ж', u'Ж'}, {u'ж', u'Ж'}},
    {"AB05", 56, {u'b', u'B'}, {u'и', u'И'}, {u'б', u'Б'}, {u'б', u'Б'}},
    {"AB06", 57, {u'n', u'N'}, {u'т', u'Т'}, {u'н', u'Н'}, {u'н', u'Н'}},
    {"AB07", 58, {u'm', u'M'}, {u'ь', u'Ь'}, {u'м', u'М'}, {u'м', u'М'}},
    {"AB08", 59, {u',', u'<'}, {u'б', u'Б'}, {u',', u'<'}, {u',', u'<'}},
    {"AB09", 60, {u'.', u'>'}, {u'ю', u'Ю'}, {u'.', u'>'}, {u'.', u'>'}},
    {"AB10", 61, {u'/', u'?'}, {u'.', u','}, {u'/', u'?'}, {u'/', u'?'}},
    {"LSGT", 94, {0, 0}, {u'/', u'|'}, {u'|', u'¦'}, {u'|', u'¦'}},
}};

} // namespace

namespace {

constexpr std::pair<PhysicalLayout, const char *> names[] = {
    {PhysicalLayout::Latin, "latin"},
    {PhysicalLayout::Jcuken, "jcuken"},
    {PhysicalLayout::PhoneticYawert, "phonetic-yawert"},
    {PhysicalLayout::PhoneticWindows, "phonetic-windows"},
    {PhysicalLayout::Transliteration, "transliteration"},
};

} // namespace

QString layoutName(PhysicalLayout layout)
{
    for (const auto &[l, name] : names) {
        if (l == layout)
            return QString::fromLatin1(name);
    }
    return {};
}

std::optional<PhysicalLayout> layoutFromName(QStringView name)
{
    for (const auto &[l, n] : names) {
        if (name == QLatin1StringView(n))
            return l;
    }
    return std::nullopt;
}

KeyCharacters PositionRow::in(PhysicalLayout layout) const
{
    switch (layout) {
    case PhysicalLayout::Jcuken:
        return jcuken;
    case PhysicalLayout::PhoneticYawert:
        return phoneticYawert;
    case PhysicalLayout::PhoneticWindows:
        return phoneticWindows;
    case PhysicalLayout::Latin:
    case PhysicalLayout::Transliteration:
        break;
    }
    return us;
}

std::span<const PositionRow> positionTable()
{
    return table;
}

const PositionRow *rowForKeycode(int x11Keycode)
{
    for (const PositionRow &row : table) {
        if (row.x11Keycode == x11Keycode)
            return &row;
    }
    return nullptr;
}

const PositionRow *rowForUsCharacter(char16_t latin)
{
    if (latin == 0)
        return nullptr;
    for (const PositionRow &row : table) {
        if (row.us.plain == latin || row.us.shifted == latin)
            return &row;
    }
    return nullptr;
}

std::pair<qsizetype, qsizetype> wordBeforeCaret(QStringView before)
{
    qsizetype end = before.size();
    while (end > 0 && (before.at(end - 1) == u' ' || before.at(end - 1) == u'\t'))
        --end;
    qsizetype start = end;
    while (start > 0 && !before.at(start - 1).isSpace())
        --start;
    return {start, end};
}

QString fixKeyboardLayout(QStringView text)
{
    const ScriptCount scripts = countScripts(text);
    const bool toLatin = scripts.cyrillic > scripts.latin;
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        char16_t mapped = u;
        for (const PositionRow &row : table) {
            const KeyCharacters from = toLatin ? row.jcuken : row.us;
            const KeyCharacters to = toLatin ? row.us : row.jcuken;
            if (from.plain == u && to.plain) {
                mapped = to.plain;
                break;
            }
            if (from.shifted == u && to.shifted) {
                mapped = to.shifted;
                break;
            }
        }
        result += QChar(mapped);
    }
    return result;
}

} // namespace keyboard
