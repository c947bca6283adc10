#include "government.h"

#include <QHash>
#include <QStringList>

#include <vector>

#include <algorithm>

namespace morphology {

// The learned part of the table, as scripts/learn-government.sh wrote it
// (governmentlearned.cpp, made from government-learned.tsv at configure time).
extern const char governmentLearnedText[];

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

namespace {

// One row of the hand table: the words, what their object takes, and
// whether an object in none of those cases is sure to be a slip.
struct HandGovernment {
    const char *lemmas; // apart by spaces
    Cases objects;
    Cases tolerated = {};
    const char *preposition = nullptr;
    std::optional<Grammeme> corrected = std::nullopt;
    bool sure = true;
};

// The verbs, short adjectives and predicatives a writer uses with an
// object other than the accusative, or with a second one: those whose
// object learners get wrong marked (sure), the others weighed by completion
// only; both aspects where both are common. A verb of two objects is
// listed with both cases, so that only a third is marked.
const HandGovernment handTable[] = {
    // the accusative and the dative: whom to, and what
    {"дать давать отдать отдавать подарить дарить показать показывать отправить отправлять послать "
     "посылать прислать присылать передать передавать принести приносить купить покупать написать "
     "писать сказать говорить объяснить объяснять обещать пообещать предложить предлагать вернуть "
     "возвращать рассказать рассказывать сообщить сообщать оставить оставлять продать продавать",
     {Accusative, Dative},
     {},
     nullptr,
     std::nullopt,
     false},
    // the dative
    {"помогать помочь звонить позвонить завидовать позавидовать радоваться обрадоваться подражать "
     "сочувствовать соответствовать аплодировать противоречить способствовать препятствовать "
     "удивляться удивиться улыбаться улыбнуться кланяться поклониться учиться научиться "
     "сопротивляться грубить нагрубить льстить мстить отомстить сниться присниться верить поверить "
     "рад благодарный",
     {Dative},
     {},
     nullptr,
     Dative},
    // "мне нравиться этот город": the subject after its verb, which the -ться
    // rule sets right
    {"ответить отвечать мешать помешать нравиться понравиться довериться следовать грозить подходить "
     "подойти надоесть надоедать хотеться захотеться",
     {Dative},
     {},
     nullptr,
     std::nullopt,
     false},
    {"доверять доверить советовать посоветовать принадлежать", {Dative, Accusative}, {}, nullptr, Dative},
    {"угрожать служить", {Dative, Instrumental}, {}, nullptr, Dative},
    {"казаться показаться", {Instrumental, Dative}, {}, nullptr, Dative},
    // the instrumental
    {"заниматься заняться интересоваться заинтересоваться пользоваться воспользоваться гордиться "
     "управлять руководить владеть овладеть увлекаться увлечься восхищаться восхититься любоваться "
     "полюбоваться дорожить обладать командовать наслаждаться насладиться хвастаться похвастаться "
     "злоупотреблять довольный пренебрегать пренебречь болеть заболеть размахивать махать помахать "
     "взмахнуть",
     {Instrumental},
     {},
     nullptr,
     Instrumental},
    {"стать становиться являться быть оказаться оказываться считаться работать называть назвать "
     "считать рисковать жертвовать пожертвовать торговать",
     {Instrumental},
     {},
     nullptr,
     std::nullopt,
     false},
    // the accusative and the genitive (a part, an object after "не")
    {"ждать подождать ожидать хотеть захотеть просить попросить искать требовать потребовать",
     {Accusative, Genitive},
     {},
     nullptr,
     std::nullopt,
     false},
    // the genitive
    {"бояться побояться испугаться пугаться опасаться стесняться постесняться избегать избежать "
     "достигать достичь достигнуть добиваться добиться касаться коснуться придерживаться остерегаться "
     "сторониться лишиться лишаться заслуживать чураться гнушаться побаиваться",
     {Genitive},
     {},
     nullptr,
     Genitive},
    {"желать пожелать", {Genitive, Dative}, {}, nullptr, Genitive},
    {"лишить хватать хватить стоить", {Genitive}, {}, nullptr, std::nullopt, false},
    // the accusative (the genitive too, for a part and after "не")
    {"благодарить поблагодарить поздравлять поздравить обсуждать обсудить оплачивать оплатить уважать "
     "ненавидеть навещать навестить посещать посетить любить изучать изучить",
     {Accusative, Genitive},
     {},
     nullptr,
     Accusative},
    {"знать видеть увидеть слышать услышать читать прочитать прочесть получить получать взять брать "
     "сделать делать найти находить понять понимать помнить вспомнить забыть забывать ценить "
     "встретить встречать спросить спрашивать поставить ставить открыть открывать закрыть закрывать",
     {Accusative},
     {},
     nullptr,
     std::nullopt,
     false},
    // with a preposition
    {"свидетельствовать заботиться позаботиться мечтать беспокоиться сожалеть тосковать",
     Cases(),
     Cases(),
     "о",
     Prepositional},
    {"скучать соскучиться", Cases(), Cases(), "по", Dative},
    {"зависеть отказываться отказаться избавиться избавляться отличаться страдать",
     {},
     {Instrumental},
     "от",
     Genitive},
    {"состоять", {}, {Instrumental}, "из", Genitive},
    {"участвовать нуждаться сомневаться убеждаться убедиться", {}, {Instrumental}, "в", Prepositional},
    {"признаваться признаться", {Dative}, {Instrumental}, "в", Prepositional},
    {"надеяться рассчитывать жаловаться пожаловаться обижаться обидеться влиять повлиять полагаться "
     "положиться сердиться рассердиться злиться разозлиться",
     {},
     {Instrumental},
     "на",
     Accusative},
    {"знакомиться познакомиться соглашаться согласиться расставаться расстаться дружить здороваться "
     "поздороваться советоваться посоветоваться",
     Cases(),
     Cases(),
     "с",
     Instrumental},
};

const QHash<QString, const HandGovernment *> &handGovernment()
{
    static const QHash<QString, const HandGovernment *> table = [] {
        QHash<QString, const HandGovernment *> t;
        for (const HandGovernment &row : handTable) {
            for (const QString &lemma : QString::fromUtf8(row.lemmas).split(u' '))
                t.insert(lemma, &row);
        }
        return t;
    }();
    return table;
}

// What the texts show after a governor: its objects by case, and by
// preposition and case.
struct Learned {
    QHash<Grammeme, int> bare;
    QHash<QString, int> withPreposition; // "о+loct"
    int seen = 0;
    bool verb = false;
};

const QHash<QString, Learned> &learnedGovernment()
{
    static const QHash<QString, Learned> table = [] {
        QHash<QString, Learned> t;
        for (const QString &line : QString::fromUtf8(governmentLearnedText).split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(u'#'))
                continue;
            const QStringList fields = line.split(u'\t');
            if (fields.size() < 5)
                continue;
            Learned learned;
            learned.verb = fields[1] == u"verb";
            for (const QString &pair : fields[3].split(u' ', Qt::SkipEmptyParts)) {
                const std::optional<Grammeme> c = grammemeNamed(pair.section(u':', 0, 0));
                if (c) {
                    learned.bare[*c] += pair.section(u':', 1).toInt();
                    learned.seen += pair.section(u':', 1).toInt();
                }
            }
            for (const QString &pair : fields[4].split(u' ', Qt::SkipEmptyParts)) {
                learned.withPreposition[pair.section(u':', 0, 0)] += pair.section(u':', 1).toInt();
                learned.seen += pair.section(u':', 1).toInt();
            }
            t.insert(fields[0], learned);
        }
        return t;
    }();
    return table;
}

// The six cases in the order a learner's grammar gives them.
constexpr Grammeme sixCases[] = {Nominative, Genitive, Dative, Accusative, Instrumental, Prepositional};

} // namespace

Cases casesAfterVerb(QStringView infinitive)
{
    const HandGovernment *row = handGovernment().value(infinitive.toString());
    return row ? row->objects : Cases();
}

std::optional<Government> governmentOf(QStringView lemma)
{
    const QString key = lemma.toString();
    const HandGovernment *row = handGovernment().value(key);
    const auto learnedAt = learnedGovernment().constFind(key);
    const Learned *learned = learnedAt == learnedGovernment().constEnd() ? nullptr : &*learnedAt;
    if (!row && !learned)
        return std::nullopt;
    Government government;
    if (row) {
        government.objects = row->objects;
        government.tolerated = row->tolerated;
        if (row->preposition)
            government.preposition = QString::fromUtf8(row->preposition);
        government.corrected = row->corrected;
        government.sure = row->sure;
    }
    if (!learned)
        return government;
    government.seen = learned->seen;
    // A case the texts show after it twice, and in a tenth of its objects,
    // is not marked (the subject after its verb aside).
    for (const Grammeme c : sixCases) {
        const int n = learned->bare.value(c);
        if (c != Nominative && n >= 2 && n * 10 >= learned->seen && !government.objects.contains(c)
            && !government.tolerated.contains(c))
            government.tolerated << c;
    }
    if (row)
        return government;
    government.learned = true;
    // Its objects: the cases of a fifth of them or more, the commonest first.
    int bare = 0;
    for (const Grammeme c : sixCases)
        bare += c == Nominative ? 0 : learned->bare.value(c);
    std::vector<std::pair<int, Grammeme>> byCount;
    for (const Grammeme c : sixCases) {
        const int n = learned->bare.value(c);
        if (c != Nominative && n >= 2 && n * 5 >= bare)
            byCount.emplace_back(n, c);
    }
    std::stable_sort(byCount.begin(), byCount.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[n, c] : byCount) {
        government.objects << c;
        government.tolerated.removeAll(c);
    }
    // The preposition of seven in ten of its objects or more.
    QString topPreposition;
    int top = 0;
    for (auto it = learned->withPreposition.constBegin(); it != learned->withPreposition.constEnd(); ++it) {
        if (it.value() > top) {
            top = it.value();
            topPreposition = it.key();
        }
    }
    if (top >= 5 && top * 10 >= learned->seen * 7) {
        government.preposition = topPreposition.section(u'+', 0, 0);
        government.corrected = grammemeNamed(topPreposition.section(u'+', 1));
    }
    // Sure: a verb whose objects the texts show, ten or more, in one case
    // other than the accusative nine times in ten, never in the accusative.
    if (learned->verb && bare >= 10 && !byCount.empty() && byCount.front().second != Accusative
        && byCount.front().first * 10 >= bare * 9 && learned->bare.value(Accusative) == 0) {
        government.sure = true;
        government.corrected = byCount.front().second;
        government.preposition.clear();
    }
    return government;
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
                                     "восемьсот", "девятьсот", "несколько",
                                     // collective numbers: "двое детей", "трое суток"
                                     "двое", "трое", "четверо", "пятеро", "шестеро", "семеро"})
                w.insert(QString::fromUtf8(five), 5);
            // "оба брата", "обе сестры"
            for (const char *both : {"оба", "обе"})
                w.insert(QString::fromUtf8(both), 2);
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
