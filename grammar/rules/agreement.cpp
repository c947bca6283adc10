// An adjective, participle or pronoun that does not agree with its noun:
// "красивый машина" → "красивая машина".
#include "rule.h"

#include "government.h"
#include "readings.h"

#include "text/characters.h"

#include <QSet>

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Grammemes;
using morphology::Parse;
using enum Grammeme;

namespace {

// Tokens joining words of one kind: "и", "или", a comma.
bool joins(const Token &token)
{
    return token.afterComma() || token.isOneOf({u"и", u"или"});
}

const Exception exceptions[] = {
    {"\"друг другу\": the same word twice is no phrase",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         return at.to + 1 < t.size() && !t[at.to + 1].parses.empty()
             && t[at.to + 1].parses.front().lemma == t[at.to].parses.front().lemma;
     },
     u"Это верные друг другу люди."},
    {"\"что такое\" asks what a thing is",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         if (at.from == 0 || !t[at.from].lower().startsWith(u"так"))
             return false;
         const std::size_t before = at.from >= 2 && t[at.from - 1].isOneOf({u"же", u"ж"}) ? at.from - 2 : at.from - 1;
         return t[before].is(u"что");
     },
     u"Что такое дружба?"},
    {"a noun that may be a genitive beside adjectives that cannot completes them, where their own noun follows: "
     "\"недостойное воспевания дело\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         const bool complement = t[at.to].any(Genitive)
             && std::none_of(t.begin() + std::ptrdiff_t(at.from), t.begin() + std::ptrdiff_t(at.to),
                             [](const Token &m) { return m.any(Genitive); });
         if (!complement)
             return false;
         // An adjective that takes a genitive ("полный зависти").
         if (std::ranges::any_of(readingsAs(t[at.to - 1], FullAdjective), [](const Parse &a) {
                 const std::optional<morphology::Government> g = morphology::governmentOf(a.lemma);
                 return g && g->objects.contains(Genitive);
             }))
             return true;
         // After a preposition whose case the adjective shows ("в мягком
         // прочности начало").
         if (at.from > 0 && !t[at.from].afterBreak) {
             const morphology::Cases cases = morphology::casesAfterPreposition(t[at.from - 1].lower());
             if (std::ranges::any_of(readingsAs(t[at.from], FullAdjective),
                                     [&](const Parse &a) { return among(cases, a.tag.grammaticalCase()); }))
                 return true;
         }
         for (std::size_t n = at.to + 1; n < t.size() && n - at.to <= 3 && !t[n].afterBreak; ++n) {
             if (t[n].any(Noun) && agreeWithEachOther(t[at.to - 1], t[n]))
                 return true;
         }
         return false;
     },
     u"Это недостойное воспевания дело."},
    {"after two to four the adjective is plural beside a singular noun",
     [](const Place &at) {
         if (at.from == 0 || at.tokens[at.from].afterBreak)
             return false;
         const Token &before = at.tokens[at.from - 1];
         return askedByNumber(before) || before.isNumber() || before.isOneOf({u"оба", u"обе"});
     },
     u"На столе два новых стола."},
    {"after a preposition whose case the noun lacks, the phrase is the preposition's to set right: \"на мой карта\"",
     [](const Place &at) {
         const std::size_t start = phraseStart(at.tokens, at.from);
         if (start == 0 || at.tokens[start].afterBreak)
             return false;
         const morphology::Cases cases = morphology::casesAfterPreposition(at.tokens[start - 1].lower());
         return !cases.isEmpty()
             && std::ranges::none_of(at.tokens[at.to].parses, [&](const Parse &p) { return among(cases, p.tag.grammaticalCase()); });
     },
     u"Деньги на мой карта."},
    {"a pronoun standing alone before a noun that is the next verb's subject: \"после этого власти поняли\"",
     [](const Place &at) { return at.tokens[at.from].any(Pronoun) && subjectOfNext(at.tokens, at.to); },
     u"Но после этого власти поняли свою ошибку."},
    {"\"этого\", \"в этом\" standing for a thing before a plural or a nominative: \"не найдёт для этого сил\", \"в "
     "этом их схожесть\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         const bool demonstrative = std::ranges::all_of(readingsAs(t[at.from], FullAdjective), [](const Parse &a) {
             return (a.lemma == u"этот" || a.lemma == u"тот") && a.tag.number() == Singular
                 && !a.tag.has(Nominative) && !(a.tag.has(Accusative) && a.tag.has(Inanimate)) && a.tag.gender() != Feminine;
         });
         const bool possessiveNext = at.from + 1 < at.to && t[at.from + 1].isOneOf({u"его", u"её", u"ее", u"их"});
         return demonstrative && !readingsAs(t[at.from], FullAdjective).empty()
             && (t[at.to].all(Plural) || t[at.to].all(Nominative) || possessiveNext);
     },
     u"Он не найдёт для этого сил."},
    {"a name's gender is its bearer's",
     [](const Place &at) { return !at.tokens[at.to].afterBreak && at.tokens[at.to].text.front().isUpper(); },
     u"Я отдал письмо Геометрической Машине."},
    {"singular adjectives joined by \"и\" share a plural noun: \"восточной и западной частях\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         const bool joinedBefore = at.from > 0 && (joins(t[at.from]) || joins(t[at.from - 1]));
         return joinedBefore && t[at.to].any(Plural) && t[at.to - 1].any(Singular);
     },
     u"В восточной и западной частях страны."},
    {"adjectives standing for nouns, joined by \"и\" with others: \"от родных и близких песню\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         return at.from > 1 && t[at.from - 1].isOneOf({u"и", u"или"}) && t[at.from - 2].any(FullAdjective)
             && t[at.to - 1].any(Plural) && !t[at.to].any(Plural);
     },
     u"Кто не слышал от родных и близких песню?"},
    {"a plural adjective goes with singular nouns joined by \"и\" or commas: \"своими особыми объектом и методом\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         // The word joined is a noun (past its adjectives) in the noun's case.
         std::size_t next = at.to + 1;
         if (next >= t.size() || !joins(t[next]) || !t[at.to].any(Singular) || !t[at.to - 1].any(Plural))
             return false;
         if (!t[next].afterComma())
             ++next;
         while (next < t.size() && next - at.to <= 4 && t[next].any(FullAdjective) && !isNoun(t[next]))
             ++next;
         return next < t.size() && t[next].any(Noun) && !t[next].any(Preposition) && std::ranges::any_of(t[next].parses, [&](const Parse &q) {
                    return std::ranges::any_of(t[at.to].parses, [&](const Parse &p) {
                        return p.tag.grammaticalCase() == q.tag.grammaticalCase();
                    });
                });
     },
     u"Со своими особыми объектом и методом."},
};

const Example examples[] = {
    {u"Это красивый машина.", u"Это красивая машина."},
    {u"Я видела этот интересная выставка.", u"Я видела эта интересная выставка."},
    {u"Мы жили в этом старых домах.", u"Мы жили в этих старых домах."},
    {u"Для этого большие деньги нужны."},
    {u"Какой книгу ты читаешь?", u"Какую книгу ты читаешь?"},
    {u"Чей это сумка?", u"Чья это сумка?"},
    {u"Какой у тебя машина?", u"Какая у тебя машина?"},
    {u"Какую книгу ты читаешь?"},
    {u"Какой это был день!"},
    {u"Кроме того, новые правила вышли."},
    {u"Они помогают друг другу."},
    {u"Что же такое обломовщина?"},
    {u"Я купила новый сумку. Мне нравится.", u"Я купила новую сумку. Мне нравится."},
    {u"Мой новый квартира большая.", u"Моя новая квартира большая."},
    {u"Мы были в старом школе.", u"Мы были в старой школе."},
    {u"Новый книга лежит на столе.", u"Новая книга лежит на столе."},
    {u"У нас большая дом.", u"У нас большой дом."},
    {u"Моя старая подруга живёт в большом городе."},
    {u"Номер нашего заказа у вас."},
    {u"Муж твой свободен."},
    {u"У меня маленький дочь, она болеет.", u"У меня маленькая дочь, она болеет."},
    {u"Не ударили бы в твои дубиной."},
    {u"Обломов рассказывает о ленивым дворянине.", u"Обломов рассказывает о ленивом дворянине."},
    {u"Сам автор отвечает в последний главе романа.", u"Сам автор отвечает в последней главе романа."},
    {u"Удобнее всего путешествовать в спортивным костюме.", u"Удобнее всего путешествовать в спортивном костюме."},
    {u"Он гармонирует с окружающем миром.", u"Он гармонирует с окружающим миром."},
    {u"В каждом храмах стояли статуи.", u"В каждом храме стояли статуи."},
    {u"Гончарные изделии часто украшали сцены.", u"Гончарные изделия часто украшали сцены."},
    {u"Он запечатлен на знаменитого диске.", u"Он запечатлен на знаменитом диске."},
    {u"И что-то морской есть в этой фамилии.", u"И что-то морское есть в этой фамилии."},
    {u"В грозе есть нечто освежающие и ободряющие.", u"В грозе есть нечто освежающее и ободряющее."},
    {u"В нём есть что-то хорошее."},
    {u"Она удивляет своими красивыми явления.", u"Она удивляет своими красивыми явлениями."},
    {u"Но в целом собор сильно не изменился."},
    {u"Мы гуляли в тёмном лесу и на лугу."},
};

// A word's readings as a modifier: an adjective's, possessive's or
// determiner's; right after a preposition, whose case is then the phrase's,
// a participle's, an ordinal's and a determiner's that may stand alone too
// ("в дышащем одежде", "при первой встречи", "в каждом храмах").
std::vector<Parse> modifierReadings(const Tokens &tokens, std::size_t at, std::size_t noun)
{
    const Token &word = tokens[at];
    if (isAdjective(word))
        return readingsAs(word, FullAdjective);
    const bool afterPreposition = at + 1 == noun && at > 0 && !word.afterBreak
        && !morphology::casesAfterPreposition(tokens[at - 1].lower()).isEmpty() && !tokens[at - 1].is(u"нет");
    if (!afterPreposition)
        return {};
    // Not "весь", which as often stands for everything ("со всем").
    static const QSet<QString> determiners = {u"каждый"_qs, u"любой"_qs, u"другой"_qs, u"иной"_qs, u"самый"_qs,
                                              u"некоторый"_qs};
    // A participle also read as an adjective ("окружающем") is either.
    std::vector<Parse> as;
    for (const Parse &p : word.parses) {
        if (p.tag.hasAny({FullAdjective, FullParticiple}))
            as.push_back(p);
    }
    // ... and one used as a noun ("окружающее") still the adjective.
    const bool onlyAdjectives = std::ranges::all_of(word.parses, [&](const Parse &p) {
        return p.tag.hasAny({FullAdjective, FullParticiple})
            || (p.tag.has(Noun) && std::ranges::any_of(as, [&](const Parse &a) { return sameAdjective(a, p); }));
    });
    if (!onlyAdjectives)
        return {};
    const bool modifier = !as.empty()
        && (std::ranges::any_of(as, [](const Parse &a) { return a.tag.has(FullParticiple); })
            || std::ranges::all_of(as, [](const Parse &a) { return a.tag.has(Ordinal) || determiners.contains(a.lemma); }));
    return modifier ? as : std::vector<Parse>();
}

// The case, number and gender the modifiers `first` to `last` share (the
// one next to the noun's reading that all the others have), if one.
std::optional<Parse> sharedReading(const std::vector<std::vector<Parse>> &modifiers)
{
    for (const Parse &a : modifiers.back()) {
        const bool all = std::ranges::all_of(modifiers, [&](const std::vector<Parse> &m) {
            return std::ranges::any_of(m, [&](const Parse &b) {
                return b.tag.grammaticalCase() == a.tag.grammaticalCase() && b.tag.number() == a.tag.number()
                    && (a.tag.number() == Plural || !a.tag.gender() || !b.tag.gender() || a.tag.gender() == b.tag.gender());
            });
        });
        if (all && a.tag.grammaticalCase())
            return a;
    }
    return std::nullopt;
}

// Whether a preposition stands before the phrase in its clause, up to five
// words back: a noun read only as a prepositional after none is a slip.
bool prepositionBefore(const Tokens &tokens, std::size_t first)
{
    for (std::size_t b = first; b > 0 && first - b < 5; --b) {
        // Past a quote or a dash, not a comma or a sentence's end.
        if (tokens[b].afterBreak && !QStringView(u"-\u2013\u2014\u00AB\u00BB\"\u201C\u201E").contains(tokens[b].mark))
            return false;
        if (tokens[b - 1].any(Preposition) || tokens[b - 1].isOneOf({u"и", u"или", u"а"}))
            return true;
    }
    return false;
}

// An adjective after "что-то", "нечто", "что-нибудь" is neuter singular in
// its case: "что-то морской" → "что-то морское", "нечто освежающие и
// ободряющие" → "нечто освежающее и ободряющее".
void checkSomething(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary,
                    std::vector<Finding> &found)
{
    for (std::size_t s = 0; s + 1 < tokens.size(); ++s) {
        if (!tokens[s].isOneOf({u"что-то", u"нечто", u"что-нибудь", u"что-либо"}))
            continue;
        for (std::size_t a = s + 1; a < tokens.size() && !tokens[a].afterBreak; a += 2) {
            std::vector<Parse> adjective = readingsAs(tokens[a], FullAdjective);
            if (adjective.empty())
                adjective = readingsAs(tokens[a], FullParticiple);
            // Its own noun after it ("что-то большие люди"): no such adjective.
            const bool nounNext = a + 1 < tokens.size() && !tokens[a + 1].afterBreak && tokens[a + 1].any(Noun)
                && !tokens[a + 1].any(Conjunction) && !tokens[a + 1].any(Preposition)
                && agreeWithEachOther(tokens[a], tokens[a + 1]);
            if (adjective.empty() || nounNext || tokens[a].any(Pronoun))
                break;
            const bool neuter = std::ranges::any_of(adjective, [](const Parse &p) {
                return p.tag.hasAll({Neuter, Singular}) && p.tag.hasAny({Nominative, Accusative});
            });
            if (!neuter) {
                const std::optional<Parse> form = dictionary.inflect(morphology::likeliest(adjective), {Nominative, Singular, Neuter});
                if (form && form->form != tokens[a].lower())
                    found.push_back(rule.finding(tokens, a, a, casedLike(form->form, tokens[a].text),
                                                 QStringLiteral("After \u201C%1\u201D the adjective is neuter: %1 %2")
                                                     .arg(tokens[s].text, casedLike(form->form, tokens[a].text))));
            }
            // "и" and the next.
            if (a + 2 >= tokens.size() || !tokens[a + 1].is(u"и") || tokens[a + 1].afterBreak)
                break;
        }
    }
}

// The grammemes of an adjective agreeing with the noun's reading: its
// case and number, its gender in the singular, its animacy in an
// accusative that shows it.
Grammemes agreeingWith(const Parse &noun)
{
    Grammemes wanted;
    wanted.add(noun.tag.grammaticalCase());
    wanted.add(noun.tag.number());
    if (noun.tag.number() == Singular)
        wanted.add(noun.tag.gender());
    if (noun.tag.grammaticalCase() == Accusative && wanted.hasAny({Masculine, Plural}))
        wanted.add(noun.tag.has(Animate) ? Animate : Inanimate);
    return wanted;
}

// A demonstrative or possessive before adjectives that agree with their
// noun, in the phrase's case but another gender or number: "этот интересная
// выставка" → "эта", "в этом старых домах" → "этих". Not one that may stand
// for a thing ("для этого большие деньги"): a neuter singular only after a
// preposition that takes the phrase's case.
void checkDeterminer(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary,
                     std::vector<Finding> &found)
{
    static const QSet<QString> determiners = {u"этот"_qs, u"тот"_qs, u"мой"_qs, u"твой"_qs,
                                              u"наш"_qs,  u"ваш"_qs, u"свой"_qs, u"такой"_qs};
    for (std::size_t d = 0; d + 2 < tokens.size(); ++d) {
        const std::vector<Parse> own = readingsAs(tokens[d], FullAdjective);
        if (own.empty() || !std::ranges::all_of(own, [](const Parse &p) { return determiners.contains(p.lemma); })
            || tokens[d + 1].afterBreak)
            continue;
        std::size_t n = d + 1;
        while (n < tokens.size() && n - d <= 3 && !tokens[n].afterBreak && !isNoun(tokens[n]) && isAdjective(tokens[n]))
            ++n;
        if (n == d + 1 || n >= tokens.size() || tokens[n].afterBreak || !isNoun(tokens[n]) || tokens[n].text.front().isUpper())
            continue;
        std::vector<Parse> phrase = agreedReadings(tokens, d + 1, n);
        if (phrase.empty() || std::ranges::any_of(phrase, [&](const Parse &q) {
                return std::ranges::any_of(own, [&](const Parse &a) { return agrees(a, q); });
            }))
            continue;
        // One that goes with the noun before it ("муж твой").
        if (d > 0 && !tokens[d].afterBreak && isNoun(tokens[d - 1]) && agreeWithEachOther(tokens[d - 1], tokens[d]))
            continue;
        const morphology::Cases prepositionCases =
            d > 0 && !tokens[d].afterBreak ? morphology::casesAfterPreposition(tokens[d - 1].lower()) : morphology::Cases();
        std::erase_if(phrase, [&](const Parse &q) {
            const bool shared = std::ranges::any_of(own, [&](const Parse &a) { return a.tag.grammaticalCase() == q.tag.grammaticalCase(); });
            return !shared || (!prepositionCases.isEmpty() && !among(prepositionCases, q.tag.grammaticalCase()));
        });
        const bool standsAlone = std::ranges::any_of(own, [](const Parse &a) { return a.tag.hasAll({Neuter, Singular}); });
        // (Not the phrase's exceptions: "в этом их схожесть" has no words of
        // the preposition's case after "этом".)
        if (phrase.empty() || (standsAlone && prepositionCases.isEmpty()))
            continue;
        const std::optional<Parse> form = dictionary.inflect(morphology::likeliest(own), agreeingWith(morphology::likeliest(phrase)));
        if (!form || form->form == tokens[d].lower())
            continue;
        const QString replacement = casedLike(form->form, tokens[d].text);
        found.push_back(rule.finding(tokens, d, d, replacement,
                                     QStringLiteral("\u201C%1\u201D agrees with \u201C%2\u201D: %3 %4")
                                         .arg(tokens[d].text, textOf(tokens, d + 1, n), replacement, textOf(tokens, d + 1, n))));
    }
}

// "Какой", "чей" opening a question agree with the noun they ask about,
// right after them or after "это" or "у" and a pronoun: "Какой книгу ты
// читаешь?" → "Какую", "Чей это сумка?" → "Чья", "Какой у тебя машина?" →
// "Какая".
void checkQuestion(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary,
                   std::vector<Finding> &found)
{
    for (std::size_t q = 0; q + 1 < tokens.size(); ++q) {
        const bool opens = q == 0 || (tokens[q].afterBreak && text::isSentenceMark(tokens[q].mark));
        if (!opens || !tokens[q].isOneOf({u"какой", u"какая", u"какое", u"какие", u"какую", u"каким", u"какого", u"чей",
                                          u"чья", u"чьё", u"чье", u"чьи", u"чью"})
            || sentenceEnd(tokens, q) != u'?')
            continue;
        std::size_t n = q + 1;
        bool nominative = false; // after "это" or "у тебя" the noun is the subject
        if (n < tokens.size() && !tokens[n].afterBreak && tokens[n].is(u"это")) {
            ++n;
            nominative = true;
        } else if (n + 1 < tokens.size() && !tokens[n].afterBreak && tokens[n].is(u"у") && tokens[n + 1].any(Pronoun)) {
            n += 2;
            nominative = true;
        }
        if (n >= tokens.size() || tokens[n].afterBreak || !isNoun(tokens[n]) || tokens[n].text.front().isUpper())
            continue;
        std::vector<Parse> noun = tokens[n].parses;
        std::erase_if(noun, [&](const Parse &p) { return !p.tag.has(Noun) || (nominative && !p.tag.has(Nominative)); });
        const std::vector<Parse> own = readingsAs(tokens[q], FullAdjective);
        if (noun.empty() || own.empty()
            || std::ranges::any_of(noun, [&](const Parse &p) { return std::ranges::any_of(own, [&](const Parse &a) { return agrees(a, p); }); })
            || rule.excepted({tokens, q, n}))
            continue;
        // One reading of the noun only, so the case is sure.
        if (!std::ranges::all_of(noun, [&](const Parse &p) {
                return p.tag.grammaticalCase() == noun.front().tag.grammaticalCase() && p.tag.number() == noun.front().tag.number();
            }))
            continue;
        const std::optional<Parse> form = dictionary.inflect(morphology::likeliest(own), agreeingWith(noun.front()));
        if (!form || form->form == tokens[q].lower())
            continue;
        const QString replacement = casedLike(form->form, tokens[q].text);
        found.push_back(rule.finding(tokens, q, q, replacement,
                                     QStringLiteral("\u201C%1\u201D agrees with \u201C%2\u201D: %3")
                                         .arg(tokens[q].text, tokens[n].text, replacement)));
    }
}

void check(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    checkSomething(rule, tokens, dictionary, found);
    checkDeterminer(rule, tokens, dictionary, found);
    checkQuestion(rule, tokens, dictionary, found);
    for (std::size_t n = 1; n < tokens.size(); ++n) {
        if (!isNoun(tokens[n]) || tokens[n].afterBreak)
            continue;
        // The adjectives of one phrase: each shares a case and number with
        // the next ("мой старый"), not "усердный | свою работу".
        std::size_t first = n;
        while (first > 0 && !tokens[first].afterBreak && !modifierReadings(tokens, first - 1, n).empty()
               && (first == n || agreeWithEachOther(tokens[first - 1], tokens[first])))
            --first;
        if (first == n)
            continue;
        // One that goes with the noun before it ("в большинстве своём",
        // "муж твой"): its own phrase.
        if (first > 0 && !tokens[first].afterBreak && isNoun(tokens[first - 1])
            && agreeWithEachOther(tokens[first - 1], tokens[first]))
            ++first;
        if (first == n || rule.excepted({tokens, first, n}))
            continue;
        std::vector<std::vector<Parse>> modifiers;
        for (std::size_t a = first; a < n; ++a)
            modifiers.push_back(modifierReadings(tokens, a, n));
        const morphology::Cases prepositionCases = first > 0 && !tokens[first].afterBreak
            ? morphology::casesAfterPreposition(tokens[first - 1].lower())
            : morphology::Cases();
        // No case in common: the adjective stands for a noun ("счастливые
        // часов", "твои дубиной"), not a slip of gender or case, unless the
        // phrase's case shows: a preposition's that the noun is in ("о
        // ленивым дворянине"), or that of two words before the noun that
        // agree with each other ("своими красивыми явления"), or a noun in
        // the prepositional with no preposition ("Гончарные изделии").
        bool sharesCase = false;
        for (const std::vector<Parse> &m : modifiers) {
            for (const Parse &adjective : m) {
                for (const Parse &noun : tokens[n].parses)
                    sharesCase = sharesCase || adjective.tag.grammaticalCase() == noun.tag.grammaticalCase();
            }
        }
        const Parse *noun = &tokens[n].parses.front();
        if (!sharesCase) {
            // The noun in a case the preposition takes, and the words before
            // it in none ("о ленивым дворянине"), or in a rarer one and
            // another gender or number ("в последний главе"; "в трудную
            // минуте" is the noun's slip, "в целом собор" no phrase).
            // (An animate accusative is none for an inanimate noun: "на
            // знаменитого диске".)
            const std::optional<Grammeme> animacy = tokens[n].parses.front().tag.animacy();
            const auto inCases = [&](const std::vector<Parse> &m) {
                return std::ranges::any_of(m, [&](const Parse &a) {
                    const bool otherAnimacy = a.tag.has(Accusative) && a.tag.animacy() && animacy && a.tag.animacy() != animacy;
                    return among(prepositionCases, a.tag.grammaticalCase()) && !otherAnimacy;
                });
            };
            const bool modifiersInCase = std::ranges::any_of(modifiers, inCases);
            const Parse *inPreposition = nullptr;
            for (const morphology::Grammeme c : prepositionCases) {
                for (const Parse &q : tokens[n].parses) {
                    const bool rare = c == Accusative && tokens[first - 1].isOneOf({u"о", u"об", u"обо", u"по"});
                    const bool otherKind = std::ranges::none_of(modifiers.back(), [&](const Parse &a) {
                        return a.tag.number() == q.tag.number()
                            && (q.tag.number() == Plural || !q.tag.gender() || a.tag.gender() == q.tag.gender());
                    });
                    const bool usual = c == prepositionCases.front();
                    if (!inPreposition && q.tag.grammaticalCase() == c && !rare
                        && (!modifiersInCase || (usual && otherKind)))
                        inPreposition = &q;
                }
            }
            if (inPreposition) {
                noun = inPreposition;
            } else {
                const std::optional<Parse> shared = sharedReading(modifiers);
                const bool prepositionalAlone = tokens[n].all(Prepositional) && !prepositionBefore(tokens, first);
                if (!shared || !prepositionCases.isEmpty() || (modifiers.size() < 2 && !prepositionalAlone))
                    continue;
                // The noun is the slip: in the words' case and number.
                const Parse &word = morphology::likeliest(tokens[n].parses);
                const std::optional<Parse> form =
                    dictionary.inflect(word, {*shared->tag.grammaticalCase(), *shared->tag.number()});
                const bool agreeing = form && std::ranges::all_of(modifiers, [&](const std::vector<Parse> &m) {
                    return std::ranges::any_of(m, [&](const Parse &a) { return agrees(a, *form); });
                });
                if (!agreeing || form->form == tokens[n].lower())
                    continue;
                const QString replacement = textOf(tokens, first, n - 1) + tokens[n].before + casedLike(form->form, tokens[n].text);
                found.push_back(rule.finding(tokens, first, n, replacement,
                                             QStringLiteral("The noun takes the case and number of the words before "
                                                            "it: %1")
                                                 .arg(replacement)));
                continue;
            }
        } else {
            bool allAgree = true;
            for (const std::vector<Parse> &m : modifiers) {
                bool any = false;
                for (const Parse &adjective : m) {
                    for (const Parse &q : tokens[n].parses)
                        any = any || agrees(adjective, q);
                }
                allAgree = allAgree && any;
            }
            if (allAgree)
                continue;
            // "каждый" is singular: the noun is the slip ("в каждом храмах").
            const bool each = std::ranges::any_of(modifiers, [](const std::vector<Parse> &m) {
                return std::ranges::any_of(m, [](const Parse &a) { return a.lemma == u"каждый"; });
            });
            const std::optional<Parse> shared = sharedReading(modifiers);
            if (each && shared && shared->tag.number() == Singular) {
                const std::optional<Parse> form =
                    dictionary.inflect(morphology::likeliest(tokens[n].parses), {*shared->tag.grammaticalCase(), Singular});
                if (form && std::ranges::all_of(modifiers, [&](const std::vector<Parse> &m) {
                        return std::ranges::any_of(m, [&](const Parse &a) { return agrees(a, *form); });
                    })) {
                    const QString replacement = textOf(tokens, first, n - 1) + tokens[n].before + casedLike(form->form, tokens[n].text);
                    found.push_back(rule.finding(tokens, first, n, replacement,
                                                 QStringLiteral("\u201C%1\u201D goes with a singular noun: %2")
                                                     .arg(tokens[first].text, replacement)));
                }
                continue;
            }
            // The noun's reading: the case the adjectives show, else the one
            // the preposition asks, else its first.
            int best = -1;
            for (const Parse &parse : tokens[n].parses) {
                int score = 0;
                for (const std::vector<Parse> &m : modifiers) {
                    for (const Parse &adjective : m) {
                        if (adjective.tag.grammaticalCase() == parse.tag.grammaticalCase()
                            && adjective.tag.number() == parse.tag.number())
                            score = std::max(score, 2);
                    }
                }
                if (among(prepositionCases, parse.tag.grammaticalCase()))
                    score += prepositionCases.indexOf(*parse.tag.grammaticalCase()) == 0 ? 4 : 3;
                if (score > best) {
                    best = score;
                    noun = &parse;
                }
            }
        }
        const Grammemes wanted = agreeingWith(*noun);
        QString replacement;
        bool changed = false;
        bool made = true;
        for (std::size_t a = first; a < n && made; ++a) {
            const std::optional<Parse> form = dictionary.inflect(morphology::likeliest(modifiers[a - first]), wanted);
            if (!form) {
                made = false;
                break;
            }
            if (a > first)
                replacement += u' ';
            const QString cased = casedLike(form->form, tokens[a].text);
            changed = changed || cased.toLower() != tokens[a].lower();
            replacement += cased;
        }
        // The phrase is marked, the noun as written: the words disagree.
        if (made && changed)
            found.push_back(rule.finding(tokens, first, n, replacement + tokens[n].before + tokens[n].written,
                                         QStringLiteral("The adjective agrees with \u201C%1\u201D: %2 %1")
                                             .arg(tokens[n].text, replacement)));
    }
}

} // namespace

const Rule adjectiveAgreement{
    .id = "LOCAL_AGREEMENT",
    .category = Category::Agreement,
    .description = "An adjective, participle or pronoun agrees with its noun in gender, number and case.",
    .check = check,
    .exceptions = exceptions,
    .examples = examples,
};

} // namespace grammar::rules
