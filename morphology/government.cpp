/*
 * Answers what a preposition, number or pronoun asks of the next word by looking it up in small
 * built-in tables, and reads the same grammemes out of a parse for comparison. The word functions
 * match exact spellings, so a capital letter makes a lookup fail. A pronoun becomes a Subject,
 * which verbAgrees tests against a parse and verbFormFor turns into the grammemes for
 * Dictionary::inflect. The only state is constant tables, those inside functions built at the
 * first call.
 */
#include "government.h"

#include <QHash>

namespace morphology {

namespace {

// Searched in this order by caseOf, so the earlier name wins should a tag hold two.
const QStringList cases{"nomn", "gent", "datv", "accs", "ablt", "loct"};

} // namespace

QString caseOf(const Parse &parse)
{
    for (const QString &c : cases) {
        if (parse.has(c))
            return c;
    }
    // A second case is reported under the plain name, so callers compare against six names only: a
    // tag with loc2 gives "loct".
    if (parse.has(u"gen2"))
        return QStringLiteral("gent");
    if (parse.has(u"loc2"))
        return QStringLiteral("loct");
    if (parse.has(u"acc2"))
        return QStringLiteral("accs");
    return {};
}

QString numberOf(const Parse &parse)
{
    return parse.has(u"plur") ? QStringLiteral("plur") : parse.has(u"sing") ? QStringLiteral("sing") : QString();
}

QString genderOf(const Parse &parse)
{
    for (const char *g : {"masc", "femn", "neut"}) {
        if (parse.has(QString::fromLatin1(g)))
            return QString::fromLatin1(g);
    }
    return {};
}

QStringList casesAfterPreposition(QStringView word)
{
    // The order within each list matters: GrammarFit keeps just the first case for "о", "об",
    // "обо" and "по". A word not in the table gets an empty list, which callers take to mean that
    // it is no preposition.
    static const QHash<QString, QStringList> table = [] {
        QHash<QString, QStringList> t;
        for (const char *p : {"без", "для", "до", "из", "от", "у", "около", "после", "вокруг", "кроме", "против",
                              "среди", "из-за", "из-под", "возле", "мимо", "вместо", "внутри", "нет", "ради"})
            t.insert(QString::fromUtf8(p), {"gent"});
        for (const char *p : {"к", "ко", "благодаря", "согласно"})
            t.insert(QString::fromUtf8(p), {"datv"});
        t.insert(QStringLiteral("по"), {"datv", "loct", "accs"});
        for (const char *p : {"с", "со"})
            t.insert(QString::fromUtf8(p), {"ablt", "gent", "accs"});
        for (const char *p : {"о", "об", "обо"})
            t.insert(QString::fromUtf8(p), {"loct", "accs"});
        for (const char *p : {"в", "во", "на"})
            t.insert(QString::fromUtf8(p), {"loct", "accs"});
        t.insert(QStringLiteral("при"), {"loct"});
        for (const char *p : {"над", "надо", "под", "подо", "перед", "передо", "между", "за"})
            t.insert(QString::fromUtf8(p), {"ablt", "accs"});
        for (const char *p : {"через", "про", "сквозь"})
            t.insert(QString::fromUtf8(p), {"accs"});
        return t;
    }();
    return table.value(word.toString());
}

std::optional<NounForm> nounFormAfterNumber(QStringView word)
{
    // The digit that decides the form, not always the number's real last digit: 5 stands for every
    // number that takes the genitive plural, and -1 for no number.
    int last = -1;
    if (!word.isEmpty() && word.front().isDigit()) {
        bool ok = false;
        const int value = word.toInt(&ok);
        // Figures that do not fit an int, or have something other than digits after the first, end
        // here, as does 1000 or more.
        if (!ok || value >= 1000)
            return std::nullopt;
        const int tens = value % 100;
        // 112 leaves 12, which counts as 5 and gives the genitive plural; 122 leaves 22, so 2 and
        // the genitive singular.
        last = (tens >= 11 && tens <= 14) ? 5 : value % 10;
    } else {
        // Words are stored by the form they ask, so "четыре" is 2 and "сорок" is 5; a 1 can come
        // only from figures.
        static const QHash<QString, int> words = [] {
            QHash<QString, int> w;
            for (const char *two : {"два", "две", "три", "четыре"})
                w.insert(QString::fromUtf8(two), 2);
            for (const char *five : {"пять", "шесть", "семь", "восемь", "девять", "десять", "одиннадцать",
                                     "двенадцать", "тринадцать", "четырнадцать", "пятнадцать", "шестнадцать",
                                     "семнадцать", "восемнадцать", "девятнадцать", "двадцать", "тридцать",
                                     "сорок", "пятьдесят", "шестьдесят", "семьдесят", "восемьдесят", "девяносто",
                                     "сто", "двести", "триста", "четыреста", "пятьсот", "шестьсот", "семьсот",
                                     "восемьсот", "девятьсот", "несколько"})
                w.insert(QString::fromUtf8(five), 5);
            return w;
        }();
        last = words.value(word.toString(), -1);
    }
    if (last < 0)
        return std::nullopt;
    if (last == 1)
        return NounForm{QStringLiteral("nomn"), QStringLiteral("sing")};
    if (last >= 2 && last <= 4)
        return NounForm{QStringLiteral("gent"), QStringLiteral("sing")};
    // Reached by 5 to 9 and also by 0, as in 10, 20 or 100.
    return NounForm{QStringLiteral("gent"), QStringLiteral("plur")};
}

std::optional<Subject> personalPronoun(QStringView word)
{
    // Nominatives only, since just these can be subjects: "меня" or "ему" is not found. The gender
    // stays empty where the pronoun does not tell it.
    static const QHash<QString, Subject> pronouns = {
        {QStringLiteral("я"), {"1per", "sing", ""}},      {QStringLiteral("ты"), {"2per", "sing", ""}},
        {QStringLiteral("он"), {"3per", "sing", "masc"}}, {QStringLiteral("она"), {"3per", "sing", "femn"}},
        {QStringLiteral("оно"), {"3per", "sing", "neut"}}, {QStringLiteral("мы"), {"1per", "plur", ""}},
        {QStringLiteral("вы"), {"2per", "plur", ""}},     {QStringLiteral("они"), {"3per", "plur", ""}},
    };
    const auto found = pronouns.constFind(word.toString());
    if (found == pronouns.constEnd())
        return std::nullopt;
    return *found;
}

bool verbAgrees(const Parse &verb, const Subject &subject)
{
    if (!verb.has(u"VERB") || !verb.has(u"indc"))
        return false;
    if (verb.has(u"past")) {
        if (numberOf(verb) != subject.number)
            return false;
        // Past plurals are the same for all genders, so number alone settles it.
        if (subject.number == QLatin1String("plur"))
            return true;
        // я, ты: either gender, but never the neuter.
        return subject.gender.isEmpty() ? !verb.has(u"neut") : genderOf(verb) == subject.gender;
    }
    return verb.has(subject.person) && numberOf(verb) == subject.number;
}

QStringList verbFormFor(const Subject &subject, bool past, bool future)
{
    if (past) {
        // Past forms have no person, so it is left out: "она" gives past, sing, femn. With `past`
        // set, `future` is not looked at.
        QStringList grammemes{QStringLiteral("past"), subject.number};
        if (subject.number == QLatin1String("sing"))
            grammemes << (subject.gender.isEmpty() ? QStringLiteral("masc") : subject.gender);
        return grammemes;
    }
    return {subject.person, subject.number, future ? QStringLiteral("futr") : QStringLiteral("pres")};
}

} // namespace morphology
