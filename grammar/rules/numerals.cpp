// The form a number asks of the noun it counts: "две сестра" → "две
// сестры", "25 рубль" → "25 рублей", "5 рубля" → "5 рублей", "3500 рубля"
// → "3500 рублей", "двадцать один студентов" → "двадцать один студент".
#include "rule.h"

#include "readings.h"

#include <QSet>

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Parse;
using enum Grammeme;

namespace {

// Nouns a figure names the place of rather than counts ("5 класс" is the
// fifth class, "2020 год" the year).
bool isOrdinalNoun(const Token &token)
{
    static const QSet<QString> nouns = {u"год"_qs,  u"век"_qs,    u"класс"_qs,  u"этаж"_qs,   u"курс"_qs,
                                        u"место"_qs, u"глава"_qs,  u"том"_qs,    u"номер"_qs,  u"пункт"_qs,
                                        u"вариант"_qs, u"раздел"_qs, u"параграф"_qs, u"часть"_qs, u"урок"_qs,
                                        u"автобус"_qs, u"маршрут"_qs, u"трамвай"_qs, u"троллейбус"_qs,
                                        u"дом"_qs, u"квартира"_qs, u"корпус"_qs, u"кабинет"_qs, u"страница"_qs,
                                        u"упражнение"_qs, u"задание"_qs, u"задача"_qs, u"вопрос"_qs, u"билет"_qs,
                                        u"серия"_qs, u"сезон"_qs, u"выпуск"_qs, u"группа"_qs, u"линия"_qs,
                                        u"размер"_qs, u"уровень"_qs, u"степень"_qs, u"категория"_qs,
                                        // a date: "25 ноября"
                                        u"январь"_qs, u"февраль"_qs, u"март"_qs, u"апрель"_qs, u"май"_qs, u"июнь"_qs,
                                        u"июль"_qs, u"август"_qs, u"сентябрь"_qs, u"октябрь"_qs, u"ноябрь"_qs,
                                        u"декабрь"_qs};
    return hasLemmaIn(token, nouns);
}

bool isTens(const Token &token)
{
    return token.isOneOf({u"двадцать", u"тридцать", u"сорок", u"пятьдесят", u"шестьдесят", u"семьдесят",
                          u"восемьдесят", u"девяносто", u"сто", u"двести", u"триста", u"четыреста", u"пятьсот",
                          u"шестьсот", u"семьсот", u"восемьсот", u"девятьсот"});
}

// What the number at `at` asks of the noun after it: a figure, a number
// word, or "один" closing a compound number ("двадцать один").
std::optional<morphology::NounForm> askedAt(const Tokens &tokens, std::size_t at)
{
    if (const auto asked = askedByNumber(tokens[at]))
        return asked;
    if (at > 0 && !tokens[at].afterBreak && isTens(tokens[at - 1]) && tokens[at].isOneOf({u"один", u"одна", u"одно"}))
        return morphology::NounForm{Nominative, Singular};
    return std::nullopt;
}

// At a place: `from` the number, `to` the noun.
const Exception exceptions[] = {
    {"after a preposition of another case the noun takes that case, not the number's form (\"от двух рублей\"): "
     "left alone rather than set wrong",
     [](const Place &at) {
         if (!at.tokens[at.from].isNumber() || at.from == 0)
             return false;
         const morphology::Cases cases = morphology::casesAfterPreposition(at.tokens[at.from - 1].lower());
         return !cases.isEmpty() && !cases.contains(Accusative);
     },
     u"Цены от 2 рубль."},
    {"a figure before a heading: \"3 Упражнение\"",
     [](const Place &at) { return at.tokens[at.from].isNumber() && at.tokens[at.to].text.front().isUpper(); },
     u"3 Ступень обучения."},
    {"zero: \"два ноль\"",
     [](const Place &at) {
         const QString noun = at.tokens[at.to].lower();
         return noun == QStringView(u"ноль") || noun == QStringView(u"нуль");
     },
     u"Счёт два ноль."},
    {"a word made with the figure, written apart: \"60 метровку\" for \"60-метровку\"",
     [](const Place &at) {
         return at.tokens[at.from].isNumber() && std::ranges::any_of(at.tokens[at.to].parses, [](const Parse &p) {
                    return p.lemma.endsWith(u"метровка") || p.lemma.endsWith(u"летка");
                });
     },
     u"Он пробежал 60 метровку за 10 секунд."},
    {"a fraction's last figure: \"1,5 литра\"",
     [](const Place &at) {
         const Token &figure = at.tokens[at.from];
         return figure.isNumber() && !figure.spaced && at.from > 0 && at.tokens[at.from - 1].isNumber()
             && (figure.before == u"," || figure.before == u".");
     },
     u"Налей 2,5 стакан воды."},
    {"a list of counts in the genitive something before governs: \"в течение 2 часов, 43 минут\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         if (!t[at.from].afterComma() || at.from < 2)
             return false;
         const std::optional<morphology::NounForm> before = askedByNumber(t[at.from - 2]);
         return before && before->grammaticalCase == Genitive && before->number == Singular
             && std::ranges::all_of(t[at.from - 1].parses, [](const Parse &p) { return p.tag.hasAll({Genitive, Plural}); });
     },
     u"Он бежал в течение 2 часов, 43 минут."},
    {"a figure naming a place or a day, not counting: \"5 класс\", \"2020 год\", \"11 февраля\"",
     [](const Place &at) { return at.tokens[at.from].isNumber() && isOrdinalNoun(at.tokens[at.to]); },
     u"Он учится в школе, 5 класс."},
};

const Example examples[] = {
    {u"У меня две сестра.", u"У меня две сестры."},
    {u"Прошло пять минута.", u"Прошло пять минут."},
    {u"Это стоит 25 рубль.", u"Это стоит 25 рублей."},
    {u"Это стоит 5 рубля.", u"Это стоит 5 рублей."},
    {u"Я заплатила 3500 рубля.", u"Я заплатила 3500 рублей."},
    {u"Это стоит пять рубля.", u"Это стоит пять рублей."},
    {u"На столе лежат 2 книг.", u"На столе лежат 2 книги."},
    {u"У меня 2 книг.", u"У меня 2 книги."},
    {u"У меня две книг.", u"У меня две книги."},
    {u"В группе двадцать один студентов.", u"В группе двадцать один студент."},
    {u"На столе два новых стола."},
    {u"3 Упражнение на сложение."},
    {u"Это было в 2020 году."},
    {u"2020 год был трудным."},
    {u"Цены от 5 рублей."},
    {u"Купи 2 кг яблок."},
    {u"Не хватает 2 рублей."},
    {u"Стоимость 2 книг выросла."},
    {u"Налей 2,5 стакана воды."},
    {u"Девочка родилась 27 октября."},
    {u"Софи знала, что двое дети спали.", u"Софи знала, что двое детей спали."},
    {u"Мы имеем вещи двух мастодонта модернизма.", u"Мы имеем вещи двух мастодонтов модернизма."},
    {u"Он говорил о пяти книге.", u"Он говорил о пяти книгах."},
    {u"Оба брат пришли.", u"Оба брата пришли."},
    {u"В двух шагах от дома."},
    {u"Трое суток шёл дождь."},
    {u"У него две сына.", u"У него два сына."},
    {u"На столе лежали два книги.", u"На столе лежали две книги."},
    {u"Обе сестры пришли."},
};

// The noun counted in the genitive of the other number ("5 рубля", "2
// книг"), where nothing before the number asks the genitive of the whole
// (a noun: "стоимость 2 книг"; a verb: "не хватает 2 рублей"). A noun in
// the dative, instrumental or prepositional before it is no governor ("в
// классе").
bool freeToCount(const Tokens &tokens, std::size_t number)
{
    if (opensClause(tokens, number))
        return true;
    const Token &before = tokens[number - 1];
    // A personal pronoun governs nothing after it: "у меня 2 книг" counts.
    if (std::ranges::any_of(before.parses,
                            [](const Parse &p) { return p.tag.has(Pronoun) && morphology::personalPronoun(p.lemma); }))
        return true;
    if (before.any(Noun) || before.any(Pronoun))
        return !before.any(Nominative) && !before.any(Genitive) && !before.any(Accusative);
    const std::vector<Parse> verbs = readingsAs(before, Verb);
    const std::vector<Parse> infinitives = readingsAs(before, Infinitive);
    static const QSet<QString> withGenitive = {u"хватать"_qs, u"хватить"_qs, u"не хватать"_qs, u"достигать"_qs,
                                               u"достичь"_qs, u"достигнуть"_qs, u"избегать"_qs, u"избежать"_qs,
                                               u"ждать"_qs, u"ожидать"_qs, u"бояться"_qs, u"требовать"_qs,
                                               u"потребовать"_qs, u"желать"_qs, u"лишить"_qs, u"лишиться"_qs,
                                               u"касаться"_qs, u"коснуться"_qs, u"стоить"_qs};
    const auto takes = [&](const std::vector<Parse> &readings) {
        return !readings.empty() && !withGenitive.contains(readings.front().lemma);
    };
    // "стоит 5 рубля": стоить takes the accusative of a price.
    return takes(verbs) || takes(infinitives) || (!verbs.empty() && verbs.front().lemma == u"стоить");
}

// A number word in a case other than the nominative and accusative ("двух",
// "пяти", "трём") counts a noun in the plural of its case: "двух
// мастодонта" → "двух мастодонтов", "о пяти книге" → "о пяти книгах".
void checkOblique(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary,
                  std::vector<Finding> &found)
{
    for (std::size_t n = 1; n < tokens.size(); ++n) {
        const Token &number = tokens[n - 1];
        if (tokens[n].afterBreak || !isNoun(tokens[n]) || tokens[n].text.front().isUpper() || number.parses.empty()
            || !std::ranges::all_of(number.parses, [](const Parse &p) {
                   return p.tag.has(Numeral) && !p.tag.hasAny({Nominative, Collective}) && p.lemma != u"один"
                       && p.lemma != u"тысяча" && p.lemma != u"миллион";
               }))
            continue;
        morphology::Cases cases;
        for (const Parse &p : number.parses) {
            if (const std::optional<Grammeme> c = p.tag.grammaticalCase(); c && *c != Accusative && !cases.contains(*c))
                cases << *c;
        }
        if (cases.isEmpty())
            continue;
        const bool fits = std::ranges::any_of(tokens[n].parses, [&](const Parse &q) {
            return q.tag.has(Plural) && among(cases, q.tag.grammaticalCase());
        });
        if (fits || rule.excepted({tokens, n - 1, n}))
            continue;
        // The case the preposition before asks, else the number's first.
        Grammeme wanted = cases.front();
        if (n >= 2 && !number.afterBreak) {
            for (const Grammeme c : morphology::casesAfterPreposition(tokens[n - 2].lower())) {
                if (cases.contains(c)) {
                    wanted = c;
                    break;
                }
            }
        }
        const std::optional<Parse> form = dictionary.inflect(morphology::likeliest(tokens[n].parses), {wanted, Plural});
        if (!form)
            continue;
        const QString replacement = casedLike(form->form, tokens[n].text);
        found.push_back(rule.finding(tokens, n, n, replacement,
                                     QStringLiteral("After \u201C%1\u201D the noun takes the plural of %2: %1 %3")
                                         .arg(number.text, caseName(wanted), replacement)));
    }
}

// "два" and "оба" count masculine and neuter nouns, "две" and "обе"
// feminine ones: "две сына" → "два сына".
void checkGender(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary,
                 std::vector<Finding> &found)
{
    for (std::size_t n = 1; n < tokens.size(); ++n) {
        const Token &number = tokens[n - 1];
        const bool feminineWord = number.isOneOf({u"две", u"обе"});
        if ((!feminineWord && !number.isOneOf({u"два", u"оба"})) || tokens[n].afterBreak || !isNoun(tokens[n])
            || tokens[n].any(CommonGender))
            continue;
        // The noun in the genitive singular, of one gender.
        const std::optional<Grammeme> gender = tokens[n].parses.front().tag.gender();
        const bool counted = gender
            && std::ranges::all_of(tokens[n].parses, [&](const Parse &p) { return p.tag.gender() == gender; })
            && std::ranges::any_of(tokens[n].parses, [&](const Parse &p) { return p.tag.hasAll({Genitive, Singular}); });
        if (!counted || (*gender == Feminine) == feminineWord || rule.excepted({tokens, n - 1, n}))
            continue;
        const Parse *word = nullptr;
        for (const Parse &p : number.parses) {
            if (p.tag.has(Numeral) && p.tag.has(Nominative))
                word = &p;
        }
        if (!word)
            continue;
        const std::optional<Parse> form =
            dictionary.inflect(*word, {Nominative, *gender == Feminine ? Feminine : Masculine});
        if (!form || form->form == number.lower())
            continue;
        const QString replacement = casedLike(form->form, number.text);
        found.push_back(rule.finding(tokens, n - 1, n - 1, replacement,
                                     QStringLiteral("\u201C%1\u201D counts %2 nouns: %1 %3")
                                         .arg(replacement, *gender == Feminine ? u"feminine"_qs : u"masculine and neuter"_qs,
                                              tokens[n].text)));
    }
}

void check(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    checkOblique(rule, tokens, dictionary, found);
    checkGender(rule, tokens, dictionary, found);
    for (std::size_t n = 1; n < tokens.size(); ++n) {
        const auto asked = askedAt(tokens, n - 1);
        if (!asked || tokens[n].afterBreak || !isNoun(tokens[n]) || rule.excepted({tokens, n - 1, n}))
            continue;
        if (tokens[n].any(PluraliaTantum) || tokens[n].any(SingulariaTantum))
            continue;
        const bool fits = std::any_of(tokens[n].parses.begin(), tokens[n].parses.end(), [&](const Parse &p) {
            return p.tag.grammaticalCase() == asked->grammaticalCase && p.tag.number() == asked->number;
        });
        if (fits)
            continue;
        // A noun the writer put in the nominative, one reading of it; or in
        // the genitive of the other number where the number counts freely.
        const bool nominative = std::all_of(tokens[n].parses.begin(), tokens[n].parses.end(),
                                            [](const Parse &p) { return p.tag.hasAny({Nominative, Accusative}); });
        const bool otherGenitive = asked->grammaticalCase == Genitive
            && std::all_of(tokens[n].parses.begin(), tokens[n].parses.end(),
                           [&](const Parse &p) { return p.tag.has(Genitive) && p.tag.number() != asked->number; })
            && freeToCount(tokens, n - 1);
        const bool countedOne = asked->grammaticalCase == Nominative && !tokens[n - 1].isNumber()
            && std::all_of(tokens[n].parses.begin(), tokens[n].parses.end(),
                           [](const Parse &p) { return p.tag.has(Plural) && p.tag.hasAny({Genitive, Accusative}); })
            && freeToCount(tokens, n - 2);
        if (!nominative && !otherGenitive && !countedOne)
            continue;
        const std::optional<Parse> form =
            dictionary.inflect(morphology::likeliest(tokens[n].parses), {asked->grammaticalCase, asked->number});
        if (!form)
            continue;
        const QString replacement = casedLike(form->form, tokens[n].text);
        const QString wanted = asked->grammaticalCase == Nominative ? QStringLiteral("the nominative singular")
            : asked->number == Singular                            ? QStringLiteral("the genitive singular")
                                                                    : QStringLiteral("the genitive plural");
        found.push_back(rule.finding(tokens, n, n, replacement,
                                     QStringLiteral("After \u201C%1\u201D the noun takes %2: %1 %3")
                                         .arg(tokens[n - 1].text, wanted, replacement)));
    }
}

} // namespace

const Rule numeralNoun{
    .id = "LOCAL_NUMERAL_NOUN",
    .category = Category::Government,
    .description = "A number asks a form of the noun it counts: \"два дня\", \"пять дней\", \"двадцать один день\", in "
                   "figures of any length too.",
    .check = check,
    .exceptions = exceptions,
    .examples = examples,
};

} // namespace grammar::rules
