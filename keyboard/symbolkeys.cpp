#include "symbolkeys.h"

#include "text/stressmark.h"

namespace keyboard {

namespace {

constexpr SymbolKey table[] = {
    {"SymbolLeftGuillemet", u"«", u'«', "Left guillemet"},
    {"SymbolRightGuillemet", u"»", u'»', "Right guillemet"},
    {"SymbolLowQuote", u"„", u'„', "Low double quotation mark"},
    {"SymbolLeftQuote", u"“", u'“', "Left double quotation mark"},
    {"SymbolEmDash", u"—", u'—', "Em dash"},
    {"SymbolEnDash", u"–", u'–', "En dash"},
    {"SymbolNumero", u"№", u'№', "Numero sign"},
    {"SymbolColon", u":", u':', "Colon"},
    {"SymbolSemicolon", u";", u';', "Semicolon"},
    {"SymbolLeftParenthesis", u"(", u'(', "Left parenthesis"},
    {"SymbolRightParenthesis", u")", u')', "Right parenthesis"},
    {"SymbolQuotationMark", u"\"", u'"', "Quotation mark"},
    {"SymbolApostrophe", u"'", u'\'', "Apostrophe"},
    {"SymbolAt", u"@", u'@', "At sign"},
    {"SymbolPercent", u"%", u'%', "Percent sign"},
    {"SymbolStress", u"\u00B4", text::stressMark, "Stress mark"},
};

bool isVowel(QChar c)
{
    static const QString vowels = QStringLiteral("аеёиоуыэюяaeiouy");
    return vowels.contains(c.toLower());
}

} // namespace

std::span<const SymbolKey> symbolKeys()
{
    return table;
}

qsizetype stressMarkPosition(QStringView word)
{
    for (qsizetype i = word.size(); i > 0; --i) {
        if (!isVowel(word[i - 1]))
            continue;
        if (i < word.size() && text::isStressMark(word[i]))
            return -1;
        return i;
    }
    return -1;
}

bool closesAWord(char16_t c)
{
    return c == u',' || c == u'.' || c == u'!' || c == u'?' || c == u':' || c == u';' || c == u')' || c == u'»'
        || c == u'“';
}

} // namespace keyboard
