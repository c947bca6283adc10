// A verb that does not agree with its subject, a personal pronoun or a noun
// in the nominative right before it ("не" and adverbs between): "мы живёт"
// → "мы живём", "бабушка позвонил" → "бабушка позвонила"; and a short form
// after быть ("окно было открыт" → "открыто").
#include "rule.h"

#include "readings.h"

#include "text/characters.h"

#include <QSet>

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Grammemes;
using morphology::Parse;
using morphology::Subject;
using enum Grammeme;

namespace {

// Words for the old and the respected a writer may give a plural verb
// ("папа просят").
bool isRespected(const Token &token)
{
    static const QSet<QString> words = {u"папа"_qs, u"мама"_qs, u"батюшка"_qs, u"матушка"_qs, u"бабушка"_qs,
                                        u"дедушка"_qs, u"барин"_qs, u"барыня"_qs, u"тятя"_qs, u"маменька"_qs,
                                        u"папенька"_qs, u"хозяин"_qs, u"хозяйка"_qs, u"господин"_qs, u"госпожа"_qs,
                                        u"отец"_qs, u"мать"_qs, u"старик"_qs, u"старуха"_qs, u"доктор"_qs,
                                        u"учитель"_qs, u"профессор"_qs, u"генерал"_qs, u"князь"_qs, u"княгиня"_qs,
                                        u"граф"_qs, u"графиня"_qs, u"матушка-барыня"_qs};
    return hasLemmaIn(token, words);
}

// At a place: `from` the subject, `to` the verb.
const Exception exceptions[] = {
    {"a share or a group with what it is of takes either number: \"Большинство жизненных задач решаются\"",
     [](const Place &at) {
         static const QSet<QString> shares = {u"большинство"_qs, u"меньшинство"_qs, u"ряд"_qs,     u"часть"_qs,
                                              u"половина"_qs,    u"множество"_qs,  u"масса"_qs,   u"группа"_qs,
                                              u"сотня"_qs,       u"тысяча"_qs,     u"десяток"_qs, u"пара"_qs,
                                              u"треть"_qs,       u"четверть"_qs,   u"толпа"_qs,   u"количество"_qs,
                                              u"число"_qs};
         return at.to > at.from + 1 && at.tokens[at.to].any(Plural)
             && hasLemmaIn(at.tokens[at.from], shares);
     },
     u"Большинство жизненных задач решаются просто."},
    {"the plural of respect: \"папа просят\"",
     [](const Place &at) {
         return isRespected(at.tokens[at.from]) && at.tokens[at.to].any(Plural) && !morphology::personalPronoun(at.tokens[at.from].lower());
     },
     u"Папа просят тебя зайти."},
    {"no subject after a preposition, \"и\", \"ни\", a number or a noun in the nominative, whatever stands between: "
     "\"и розовая девушка\", \"на этот свет\", \"ни Андрей\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         const std::size_t s = phraseStart(t, at.from);
         return s > 0 && !t[s].afterBreak
             && (!morphology::casesAfterPreposition(t[s - 1].lower()).isEmpty() || t[s - 1].isOneOf({u"и", u"ни"})
                 || askedByNumber(t[s - 1]) || (t[s - 1].all(Noun) && t[s - 1].any(Nominative)));
     },
     u"Голубой пилот и розовая девушка затянули песню."},
    {"the last of a list after commas takes a plural verb: \"выражение, походка, платье говорили\"",
     [](const Place &at) {
         return at.tokens[phraseStart(at.tokens, at.from)].afterComma() && at.tokens[at.to].any(Plural);
     },
     u"Её походка, платье, причёска говорили о вкусе."},
    {"a subject after the verb: \"родимся мы\", \"прочитал я\", \"ожидаются кратковременные дожди\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         std::size_t after = at.to + 1;
         while (after < t.size() && !t[after].afterBreak && after - at.to <= 3 && t[after].any(FullAdjective) && !isNoun(t[after]))
             ++after;
         if (after >= t.size() || t[after].afterBreak || !t[after].any(Nominative))
             return false;
         // A transitive verb's word that may be its object is that, after a
         // subject read only so ("Студенты сдал экзамен").
         const bool object = !t[after].all(Nominative) && t[at.to].all(Transitive)
             && (morphology::personalPronoun(t[at.from].lower()) || t[at.from].all(Nominative));
         if (object)
             return false;
         Token subject = t[after];
         std::erase_if(subject.parses, [](const Parse &p) { return !p.tag.has(Nominative); });
         const std::optional<Subject> asSubject = subjectOf(subject);
         return asSubject && std::ranges::any_of(t[at.to].parses, [&](const Parse &p) { return morphology::verbAgrees(p, *asSubject); });
     },
     u"Много книг прочитал я за лето."},
    {"\"не было\" with its subject in the genitive: \"осознания не было\"",
     [](const Place &at) {
         return at.to > 0 && at.tokens[at.to - 1].is(u"не") && hasLemma(at.tokens[at.to], u"быть");
     },
     u"Но полного понимания, что такое дружба не было."},
    {"\"было\" as a particle before the verb: \"я было начал\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         if (!t[at.to].is(u"было") || !t[at.to].any(Particle))
             return false;
         if (morphology::personalPronoun(t[at.from].lower()))
             return true;
         std::size_t next = at.to + 1;
         while (next < t.size() && !t[next].afterBreak && (t[next].is(u"и") || isBetween(t[next])))
             ++next;
         return next < t.size() && !t[next].afterBreak
             && std::ranges::any_of(t[next].parses, [](const Parse &p) { return p.tag.hasAll({Verb, Past}); });
     },
     u"Я было и начал, да бросил."},
};

const Example examples[] = {
    {u"Мы живёт в Москве.", u"Мы живём в Москве."},
    {u"Они не понимает.", u"Они не понимают."},
    {u"Она уже пришёл домой.", u"Она уже пришла домой."},
    {u"Бабушка позвонил вечером.", u"Бабушка позвонила вечером."},
    {u"Окно было открыт.", u"Окно было открыто."},
    {u"Мой сосед тоже говорят по-английски.", u"Мой сосед тоже говорит по-английски."},
    {u"Посылка пришли вчера.", u"Посылка пришла вчера."},
    {u"Солнце светил ярко.", u"Солнце светило ярко."},
    {u"Письмо пришёл утром.", u"Письмо пришло утром."},
    {u"Эта любовь пробудило в нём мечтателя.", u"Эта любовь пробудила в нём мечтателя."},
    {u"Без таких качеств русские солдаты был бы побиты.", u"Без таких качеств русские солдаты были бы побиты."},
    {u"Много людей участвовал в конкурсе.", u"Много людей участвовало в конкурсе."},
    {u"Пять человек пришёл вовремя.", u"Пять человек пришли вовремя."},
    {u"Мальчик, сидящий у окна, читают книгу.", u"Мальчик, сидящий у окна, читает книгу."},
    {u"Студенты нашей группы сдал экзамен.", u"Студенты нашей группы сдали экзамен."},
    {u"Мальчик из нашего класса выиграли конкурс.", u"Мальчик из нашего класса выиграл конкурс."},
    {u"Мой брат каждый день играют в футбол.", u"Мой брат каждый день играет в футбол."},
    {u"Мама с папой пришли."},
    {u"Никто не знают ответ.", u"Никто не знает ответ."},
    {u"Маша и Петя пришёл вовремя.", u"Маша и Петя пришли вовремя."},
    {u"Никто не знает ответа."},
    {u"Мама и папа пришли."},
    {u"Знаменитый русский философ, писатель и публицист заставляет задуматься."},
    {u"Один из студентов пришёл."},
    {u"Письмо получил брат."},
    {u"Он всю жизнь копался в себе."},
    {u"Исторический документ могут понять не все."},
    {u"Каждый день туда ходят тысячи людей."},
    {u"Если бы море поженилось, оно бы не было таким бурным."},
    {u"Все видящие этот сон являются единым существом."},
    {u"Я было и тово, да жена не тово."},
    {u"Много людей участвовало в конкурсе."},
    {u"Вчера Никита пришёл поздно."},
    {u"Мама и папа ушли на работу."},
    {u"Ольга и Лена долго ходили."},
    {u"На этот свет родимся мы."},
};

// A short adjective or participle after быть: its gender and number are
// the subject's ("окно было открыто").
void checkShortForm(const Rule &rule, const Tokens &tokens, std::size_t at, const Subject &subject,
                    const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    const Token &word = tokens[at];
    const bool shortForm = !word.parses.empty() && std::all_of(word.parses.begin(), word.parses.end(), [](const Parse &p) {
        return p.tag.hasAny({ShortAdjective, ShortParticiple});
    });
    if (!shortForm || (!subject.gender && subject.number == Singular))
        return;
    const auto fits = [&](const Parse &p) {
        return subject.number == Plural ? p.tag.has(Plural) : p.tag.has(Singular) && p.tag.has(*subject.gender);
    };
    if (std::any_of(word.parses.begin(), word.parses.end(), fits))
        return;
    Grammemes wanted{subject.number};
    if (subject.number == Singular)
        wanted.add(*subject.gender);
    const std::optional<Parse> form = dictionary.inflect(morphology::likeliest(word.parses), wanted);
    if (!form)
        return;
    found.push_back(rule.finding(tokens, at, at, casedLike(form->form, word.text),
                                 QStringLiteral("The short form does not agree with its subject.")));
}

// A verb's readings as a verb, the imperative left out where it can be
// indicative too ("пришли" after "посылка" is not прислать's imperative).
std::vector<Parse> verbReadings(const Token &token)
{
    std::vector<Parse> readings = readingsAs(token, Verb);
    // A verb the annotated texts read as one most of the time ("светил",
    // not the plural of светило).
    if (readings.empty() && shareWith(token, Verb) > 0.5)
        std::copy_if(token.parses.begin(), token.parses.end(), std::back_inserter(readings),
                     [](const Parse &p) { return p.tag.has(Verb); });
    if (std::any_of(readings.begin(), readings.end(), [](const Parse &p) { return p.tag.has(Indicative); }))
        std::erase_if(readings, [](const Parse &p) { return p.tag.has(Imperative); });
    return readings;
}

// Past what completes a noun subject before its verb, up to three phrases:
// a genitive ("Студенты нашей группы"), a preposition's phrase ("Мальчик из
// нашего класса"; not "с", whose "Мама с папой" take a plural), a phrase of
// time ("Мой брат каждый день").
std::size_t pastComplements(const Tokens &tokens, std::size_t v)
{
    for (int phrases = 0; phrases < 3 && v < tokens.size() && !tokens[v].afterBreak; ++phrases) {
        std::size_t w = v;
        const bool preposition = !morphology::casesAfterPreposition(tokens[w].lower()).isEmpty()
            && !tokens[w].isOneOf({u"нет", u"с", u"со", u"между"});
        if (preposition)
            ++w;
        std::size_t head = w;
        while (head < tokens.size() && head - w < 3 && !tokens[head].afterBreak && !isNoun(tokens[head])
               && !readingsAs(tokens[head], FullAdjective).empty())
            ++head;
        // A pronoun's phrase after its preposition ("Один из нас").
        const bool pronoun = preposition && head == w && head < tokens.size() && tokens[head].all(Pronoun);
        if (head >= tokens.size() || tokens[head].afterBreak || (!isNoun(tokens[head]) && !pronoun))
            break;
        const bool genitive = std::all_of(tokens.begin() + std::ptrdiff_t(w), tokens.begin() + std::ptrdiff_t(head + 1),
                                          [](const Token &t) { return t.any(Genitive); });
        const bool time = isTimeNoun(tokens[head]) && tokens[head].any(Accusative) && head > w;
        if (!preposition && !genitive && !time)
            break;
        v = head + 1;
    }
    return v;
}


// Where the verb of the subject at `s` stands: past "не" and adverbs, or a
// participial phrase between commas ("Мальчик, сидящий у окна, читает"),
// or, for a noun, what completes it (pastComplements); the end where there
// is none.
std::size_t verbAfter(const Tokens &tokens, std::size_t s, bool complements = false)
{
    std::size_t v = s + 1;
    const std::size_t start = phraseStart(tokens, s);
    const bool opensSentence = start == 0 || (tokens[start].afterBreak && text::isSentenceMark(tokens[start].mark));
    if (v < tokens.size() && opensSentence && tokens[v].afterComma() && !readingsAs(tokens[v], FullParticiple).empty()
        && std::ranges::any_of(readingsAs(tokens[v], FullParticiple), [&](const Parse &p) {
               return p.tag.has(Nominative) && std::ranges::any_of(tokens[s].parses, [&](const Parse &n) { return agrees(p, n); });
           })) {
        std::size_t end = v + 1;
        while (end < tokens.size() && end - v < 10 && !tokens[end].afterBreak)
            ++end;
        if (end >= tokens.size() || !tokens[end].afterComma())
            return tokens.size();
        v = end;
    } else if (v < tokens.size() && tokens[v].afterBreak) {
        return tokens.size();
    } else if (complements && isNoun(tokens[s]) && !tokens[s].is(u"друг")) {
        // Past them only to a word that can be nothing but a verb.
        const std::size_t after = pastComplements(tokens, v);
        const auto thirdOrPast = [](const Parse &p) { return p.tag.hasAny({ThirdPerson, Past}); };
        if (after > v
            && (after >= tokens.size() || tokens[after].afterBreak || readingsAs(tokens[after], Verb).empty()
                || !std::ranges::all_of(verbReadings(tokens[after]), thirdOrPast)))
            return tokens.size();
        v = after;
    }
    const std::size_t first = v;
    while (v < tokens.size() && (v == first || !tokens[v].afterBreak) && v - first < 3 && isBetween(tokens[v]))
        ++v;
    if (v >= tokens.size() || (v > first && tokens[v].afterBreak))
        return tokens.size();
    return v;
}

// A count as a subject: "много людей", "пять человек" take a neuter or
// plural verb, never a masculine or feminine one.
bool isCount(const Token &token)
{
    return token.isNumber() || morphology::nounFormAfterNumber(token.lower())
        || token.isOneOf({u"много", u"мало", u"немало", u"немного", u"сколько", u"столько", u"несколько"});
}

void checkCounted(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    for (std::size_t c = 0; c + 2 < tokens.size(); ++c) {
        if (!isCount(tokens[c]) || !opensClause(tokens, c) || tokens[c].isOneOf({u"один", u"одна", u"одно"}))
            continue;
        const Token &noun = tokens[c + 1];
        const bool genitivePlural = std::ranges::any_of(noun.parses, [](const Parse &p) { return p.tag.hasAll({Genitive, Plural}); });
        if (noun.afterBreak || !isNoun(noun) || !genitivePlural || isTimeNoun(noun))
            continue;
        const std::size_t v = verbAfter(tokens, c + 1);
        if (v >= tokens.size() || rule.excepted({tokens, c, v}))
            continue;
        const std::vector<Parse> verbs = verbReadings(tokens[v]);
        const bool wrong = !verbs.empty() && std::all_of(verbs.begin(), verbs.end(), [](const Parse &p) {
            return p.tag.hasAll({Past, Singular}) && p.tag.hasAny({Masculine, Feminine});
        });
        if (!wrong)
            continue;
        const bool words = !tokens[c].isNumber() && !morphology::nounFormAfterNumber(tokens[c].lower());
        const morphology::Grammemes wanted = words ? morphology::Grammemes{Past, Singular, Neuter} : morphology::Grammemes{Past, Plural};
        const std::optional<Parse> form = dictionary.inflect(morphology::likeliest(verbs), wanted);
        if (!form)
            continue;
        const QString replacement = casedLike(form->form, tokens[v].text);
        found.push_back(rule.finding(tokens, v, v, replacement,
                                     QStringLiteral("A count as the subject (\u201C%1 %2\u201D) takes a %3 verb: %1 %2 %4")
                                         .arg(tokens[c].text, noun.text, words ? u"neuter"_qs : u"plural"_qs, replacement)));
    }
}

// The verb in the number its subject asks: "никто", "ничто" a singular
// ("Никто не знают" → "знает"), two people joined by "и" opening the clause
// a plural ("Маша и Петя пришёл" → "пришли").
void checkNumber(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    const auto person = [](const Token &t) {
        return isNoun(t) && t.all(Nominative) && t.all(Singular) && t.any(Animate) && !t.any(Indeclinable);
    };
    // The sentence's start or a conjunction's, not a comma's: "философ,
    // писатель и публицист заставляет" names one man.
    const auto opensJoined = [&](std::size_t start) {
        if (start == 0 || (tokens[start].afterBreak && text::isSentenceMark(tokens[start].mark)))
            return true;
        return !tokens[start].afterBreak && tokens[start - 1].isOneOf({u"что", u"когда", u"если", u"пока", u"а", u"но"});
    };
    for (std::size_t s = 0; s + 1 < tokens.size(); ++s) {
        std::optional<Subject> subject;
        std::size_t last = s;
        if (tokens[s].isOneOf({u"никто", u"ничто"}) && tokens[s].all(Nominative)) {
            subject = Subject{ThirdPerson, Singular, tokens[s].is(u"никто") ? Masculine : Neuter};
        } else if (person(tokens[s]) && opensJoined(phraseStart(tokens, s)) && s + 2 < tokens.size()
                   && tokens[s + 1].is(u"и") && !tokens[s + 1].afterBreak) {
            std::size_t n = s + 2;
            while (n < tokens.size() && n - s <= 4 && !tokens[n].afterBreak && !isNoun(tokens[n]) && isAdjective(tokens[n]))
                ++n;
            if (n >= tokens.size() || tokens[n].afterBreak || !person(tokens[n]))
                continue;
            subject = Subject{ThirdPerson, Plural, std::nullopt};
            last = n;
        }
        if (!subject)
            continue;
        const std::size_t v = verbAfter(tokens, last);
        if (v >= tokens.size() || rule.excepted({tokens, s, v}))
            continue;
        Token verb = tokens[v];
        verb.parses = verbReadings(tokens[v]);
        const bool other = !verb.parses.empty() && std::ranges::all_of(verb.parses, [&](const Parse &p) {
            return p.tag.has(Indicative) && p.tag.number() && p.tag.number() != subject->number;
        });
        if (!other)
            continue;
        const bool past = verb.all(Past);
        const std::optional<Parse> form =
            dictionary.inflect(morphology::likeliest(verb.parses), morphology::verbFormFor(*subject, past, verb.all(Future)));
        if (!form || form->form == tokens[v].lower())
            continue;
        const QString replacement = casedLike(form->form, tokens[v].text);
        found.push_back(rule.finding(tokens, v, v, replacement,
                                     QStringLiteral("The verb agrees with \u201C%1\u201D: %1 %2")
                                         .arg(textOf(tokens, s, last), replacement)));
    }
}

void check(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    static const QSet<QString> pastOfBe = {QStringLiteral("был"), QStringLiteral("была"), QStringLiteral("было"),
                                           QStringLiteral("были")};
    for (std::size_t s = 0; s + 1 < tokens.size(); ++s) {
        // The noun's readings its words before agree with ("Эта любовь" is
        // no accusative).
        Token noun = tokens[s];
        const std::size_t phrase = phraseStart(tokens, s);
        if (phrase < s && isNoun(noun)) {
            std::erase_if(noun.parses, [&](const Parse &q) {
                return !std::all_of(tokens.begin() + std::ptrdiff_t(phrase), tokens.begin() + std::ptrdiff_t(s), [&](const Token &m) {
                    return !m.any(FullAdjective) || std::ranges::any_of(m.parses, [&](const Parse &a) {
                        return a.tag.hasAny({FullAdjective, FullParticiple}) && agrees(a, q);
                    });
                });
            });
            if (noun.parses.empty())
                noun = tokens[s];
        }
        std::optional<Subject> subject = subjectOf(noun);
        const bool opens = opensClause(tokens, s);
        const bool copula = s + 1 < tokens.size() && !tokens[s + 1].afterBreak && pastOfBe.contains(tokens[s + 1].lower());
        if (!subject && opens && copula)
            subject = subjectOf(noun, true);
        // A noun that may be an accusative too is the subject of an
        // intransitive verb ("письмо пришёл"), which takes no object.
        bool intransitiveOnly = false;
        if (!subject) {
            subject = subjectOf(noun, true);
            intransitiveOnly = subject.has_value();
        }
        if (!subject)
            continue;
        const std::size_t v = verbAfter(tokens, s, true);
        if (v >= tokens.size() || rule.excepted({tokens, s, v}))
            continue;
        Token verb = tokens[v];
        verb.parses = verbReadings(tokens[v]);
        // Not a duration ("весь день сражались"), the object of an infinitive
        // after the verb ("документ могут понять") or of a participle before
        // it ("видящие этот сон являются"): at its clause's start.
        const std::size_t start = phraseStart(tokens, s);
        const bool participleBefore = std::any_of(tokens.begin() + std::ptrdiff_t(start), tokens.begin() + std::ptrdiff_t(s),
                                                  [](const Token &t) { return t.any(FullParticiple); });
        if (verb.parses.empty()
            || (intransitiveOnly
                && (!verb.all(Intransitive) || isTimeNoun(tokens[s]) || !opensClause(tokens, start) || participleBefore
                    || (v + 1 < tokens.size() && !tokens[v + 1].afterBreak && tokens[v + 1].any(Infinitive)))))
            continue;
        const bool past = verb.all(Past);
        if (!past && !verb.all(Indicative))
            continue;
        // "было открыт": the short form after быть agrees with the subject too.
        if (past && verb.parses.front().lemma == QStringView(u"быть") && v + 1 < tokens.size()
            && !tokens[v + 1].afterBreak)
            checkShortForm(rule, tokens, v + 1, *subject, dictionary, found);
        const auto fits = [&](const Parse &p) { return morphology::verbAgrees(p, *subject); };
        if (std::any_of(verb.parses.begin(), verb.parses.end(), fits))
            continue;
        const std::optional<Parse> form =
            dictionary.inflect(morphology::likeliest(verb.parses), morphology::verbFormFor(*subject, past, verb.all(Future)));
        if (!form)
            continue;
        const QString replacement = casedLike(form->form, verb.text);
        found.push_back(rule.finding(tokens, v, v, replacement,
                                     QStringLiteral("The verb agrees with \u201C%1\u201D: %1 %2").arg(tokens[s].text, replacement)));
    }
    checkCounted(rule, tokens, dictionary, found);
    checkNumber(rule, tokens, dictionary, found);
}

} // namespace

const Rule subjectVerb{
    .id = "LOCAL_SUBJECT_VERB",
    .category = Category::Agreement,
    .description = "A verb agrees with its subject: in person and number, in the past in gender and number.",
    .check = check,
    .exceptions = exceptions,
    .examples = examples,
};

} // namespace grammar::rules
