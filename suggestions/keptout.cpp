#include "keptout.h"

#include <QRegularExpression>
#include <QString>

namespace suggestions {

namespace {

// Each a whole folded word (ё read as е). Roots with the prefixes they take,
// so a word that merely contains the letters is left alone.
constexpr const char16_t *keptOut[] = {
    // хуй and its words; not "страхуем", "худой"
    u"(на|по|от|за|вы|до|ни|о|об|рас|раз)?ху[йяеи]\\w*",
    u"\\w*пизд\\w*",
    // ебать and its words; not "себе", "хлебал", "небо", "победа"
    u"(вы|за|на|по|от|у|про|раз|разъ|съ|въ|до|пере|при|подъ|объ|отъ|недо|из|изъ)?еб(а|у|л|н|и|е|ы|ок|ись|ут|ал)\\w*",
    u"\\w*бляд\\w*", u"\\w*блят\\w*", u"бля",
    u"муда(к|ч)\\w*", u"мудил\\w*", u"мудо\\w*",
    // not "сукно", "сукин сын" stays out too
    u"сук(а|и|е|у|ой|ою|ам|ами|ах|ин|ина|ины|ину)", u"суч(ка|ки|ке|ку|кой|ара|ары|ий|ья|ье|ьи)",
    // not "херес", "херувим"
    u"(на|по|ни)?хер(а|ня|ни|не|ню|нёй|ней|овый|ово|ова|овое|овые)?",
    u"пид(о|а)р\\w*", u"педик(а|и|у|ом|ов|ам|ами|ах)?", u"гандон\\w*", u"залуп\\w*", u"манд(а|ы|е|у|ой|авош\\w*)", u"шлюх\\w*",
    u"говн\\w*", u"дерьм\\w*", u"жоп(а|ы|е|у|ой|ою|ам|ами|ах|ка|ки|ке|ку|кой|ный|ная|ное|ные|ища)",
    u"сран\\w*", u"срать", u"насрать", u"обосра\\w*",
};

const QRegularExpression &pattern()
{
    static const QRegularExpression whole = [] {
        QString alternatives;
        for (const char16_t *one : keptOut) {
            if (!alternatives.isEmpty())
                alternatives += u'|';
            alternatives += QStringLiteral("(?:") + QString::fromUtf16(one) + u')';
        }
        return QRegularExpression(QStringLiteral("^(?:") + alternatives + QStringLiteral(")$"), QRegularExpression::UseUnicodePropertiesOption);
    }();
    return whole;
}

} // namespace

bool isKeptOut(QStringView folded)
{
    if (folded.isEmpty() || folded.front().script() != QChar::Script_Cyrillic)
        return false;
    return pattern().match(folded).hasMatch();
}

} // namespace suggestions
