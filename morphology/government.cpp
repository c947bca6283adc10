#include "government.h"

#include <QHash>

#include <algorithm>

namespace morphology {

using enum Grammeme;

Cases casesAfterPreposition(QStringView word)
{
    static const QHash<QString, Cases> table = [] {
        QHash<QString, Cases> t;
        for (const char *p : {"без", "для", "до", "из", "от", "у", "около", "после", "вокруг", "кроме", "против",
                              "среди", "из-за", "из-под", "возле", "мимо", "вместо", "внутри", "нет", "ради"})
            t.insert(QString::fromUtf8(p), {Genitive});
        for (const char *p : {"к", "ко", "благодаря", "согласно"})
            t.insert(QString::fromUtf8(p), {Dative});
        t.insert(QStringLiteral("по"), {Dative, Prepositional, Accusative});
        for (const char *p : {"с", "со"})
            t.insert(QString::fromUtf8(p), {Instrumental, Genitive, Accusative});
        for (const char *p : {"о", "об", "обо"})
            t.insert(QString::fromUtf8(p), {Prepositional, Accusative});
        for (const char *p : {"в", "во", "на"})
            t.insert(QString::fromUtf8(p), {Prepositional, Accusative});
        t.insert(QStringLiteral("при"), {Prepositional});
        for (const char *p : {"над", "надо", "под", "подо", "перед", "передо", "между", "за"})
            t.insert(QString::fromUtf8(p), {Instrumental, Accusative});
        for (const char *p : {"через", "про", "сквозь"})
            t.insert(QString::fromUtf8(p), {Accusative});
        return t;
    }();
    return table.value(word.toString());
}

Cases casesAfterVerb(QStringView infinitive)
{
    // The verbs a writer uses with an object other than the accusative, or
    // with a second one; both aspects where both are common.
    static const QHash<QString, Cases> table = [] {
        QHash<QString, Cases> t;
        const auto add = [&t](std::initializer_list<const char *> verbs, Cases cases) {
            for (const char *verb : verbs)
                t.insert(QString::fromUtf8(verb), cases);
        };
        add({"дать", "давать", "отдать", "отдавать", "подарить", "дарить", "показать", "показывать", "отправить",
             "отправлять", "послать", "посылать", "прислать", "присылать", "передать", "передавать", "принести",
             "приносить", "купить", "покупать", "написать", "писать", "сказать", "говорить", "объяснить",
             "объяснять", "обещать", "пообещать", "предложить", "предлагать", "вернуть", "возвращать",
             "рассказать", "рассказывать", "сообщить", "сообщать", "оставить", "оставлять", "продать", "продавать"},
            {Accusative, Dative});
        add({"помочь", "помогать", "звонить", "позвонить", "ответить", "отвечать", "верить", "поверить", "мешать",
             "помешать", "нравиться", "понравиться", "советовать", "посоветовать", "радоваться", "обрадоваться",
             "завидовать", "улыбаться", "улыбнуться", "доверять", "довериться", "следовать", "принадлежать",
             "научиться", "учиться", "удивляться", "удивиться", "грозить", "угрожать", "сочувствовать",
             "соответствовать", "подходить", "подойти", "надоесть", "надоедать", "хотеться", "захотеться"},
            {Dative});
        add({"заниматься", "заняться", "интересоваться", "заинтересоваться", "пользоваться", "воспользоваться",
             "гордиться", "управлять", "руководить", "владеть", "овладеть", "стать", "становиться", "являться",
             "быть", "казаться", "оказаться", "оказываться", "считаться", "работать", "называть", "назвать",
             "считать", "увлекаться", "увлечься", "восхищаться", "восхититься", "любоваться", "полюбоваться",
             "рисковать", "дорожить", "обладать", "жертвовать", "пожертвовать", "командовать", "торговать"},
            {Instrumental});
        add({"ждать", "подождать", "ожидать", "хотеть", "захотеть", "просить", "попросить", "искать", "требовать",
             "потребовать"},
            {Accusative, Genitive});
        add({"бояться", "испугаться", "пугаться", "достичь", "достигать", "добиться", "добиваться", "избегать",
             "избежать", "касаться", "коснуться", "стесняться", "лишить", "лишиться", "желать", "пожелать",
             "хватать", "хватить", "стоить", "заслуживать", "придерживаться"},
            {Genitive});
        add({"благодарить", "поблагодарить", "поздравить", "поздравлять", "любить", "полюбить", "знать", "видеть",
             "увидеть", "слышать", "услышать", "читать", "прочитать", "прочесть", "получить", "получать", "взять",
             "брать", "сделать", "делать", "найти", "находить", "понять", "понимать", "помнить", "вспомнить",
             "забыть", "забывать", "ценить", "встретить", "встречать", "спросить", "спрашивать", "поставить",
             "ставить", "открыть", "открывать", "закрыть", "закрывать"},
            {Accusative});
        return t;
    }();
    return table.value(infinitive.toString());
}

std::optional<NounForm> nounFormAfterNumber(QStringView word)
{
    int last = -1;
    if (!word.isEmpty() && word.front().isDigit()) {
        // Any length: the last two digits decide ("3500 рублей", "1021 день").
        if (!std::all_of(word.begin(), word.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        const int tens = word.size() >= 2 ? word.right(2).toInt() : word.toInt();
        last = (tens >= 11 && tens <= 14) ? 5 : tens % 10;
    } else {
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
        return NounForm{Nominative, Singular};
    if (last >= 2 && last <= 4)
        return NounForm{Genitive, Singular};
    return NounForm{Genitive, Plural};
}

std::optional<Subject> personalPronoun(QStringView word)
{
    static const QHash<QString, Subject> pronouns = {
        {QStringLiteral("я"), {FirstPerson, Singular, {}}},        {QStringLiteral("ты"), {SecondPerson, Singular, {}}},
        {QStringLiteral("он"), {ThirdPerson, Singular, Masculine}}, {QStringLiteral("она"), {ThirdPerson, Singular, Feminine}},
        {QStringLiteral("оно"), {ThirdPerson, Singular, Neuter}},   {QStringLiteral("мы"), {FirstPerson, Plural, {}}},
        {QStringLiteral("вы"), {SecondPerson, Plural, {}}},         {QStringLiteral("они"), {ThirdPerson, Plural, {}}},
    };
    const auto found = pronouns.constFind(word.toString());
    if (found == pronouns.constEnd())
        return std::nullopt;
    return *found;
}

bool verbAgrees(const Parse &verb, const Subject &subject)
{
    const Tag &tag = verb.tag;
    if (!tag.has(Verb) || !tag.has(Indicative))
        return false;
    if (tag.has(Past)) {
        if (tag.number() != subject.number)
            return false;
        if (subject.number == Plural)
            return true;
        // я, ты: either gender, but never the neuter.
        return !subject.gender ? !tag.has(Neuter) : tag.gender() == subject.gender;
    }
    return tag.has(subject.person) && tag.number() == subject.number;
}

Grammemes verbFormFor(const Subject &subject, bool past, bool future)
{
    if (past) {
        Grammemes grammemes{Past, subject.number};
        if (subject.number == Singular)
            grammemes.add(subject.gender.value_or(Masculine));
        return grammemes;
    }
    return {subject.person, subject.number, future ? Future : Present};
}

} // namespace morphology
