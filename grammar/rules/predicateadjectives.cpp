// An adjective that says what the subject is agrees with it in gender and
// number: "Эта книга очень интересный" → "интересная", "Наши соседи
// добрый" → "добрые", in the instrumental after быть, стать, являться,
// считаться ("Вода считается загрязненным" → "загрязненной", "Она была
// счастливым" → "счастливой").
#include "rule.h"

#include "readings.h"

#include <QSet>

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Grammemes;
using morphology::Parse;
using morphology::Subject;
using enum Grammeme;

namespace {

// Verbs whose predicate stands in the instrumental (быть too, which also
// takes a nominative).
bool takesInstrumental(const Parse &verb)
{
    static const QSet<QString> verbs = {u"быть"_qs,       u"стать"_qs,       u"становиться"_qs, u"являться"_qs,
                                        u"явиться"_qs,    u"считаться"_qs,   u"казаться"_qs,    u"показаться"_qs,
                                        u"оказаться"_qs,  u"оказываться"_qs, u"остаться"_qs,    u"оставаться"_qs,
                                        u"делаться"_qs,   u"сделаться"_qs,   u"выглядеть"_qs,   u"называться"_qs};
    return verbs.contains(verb.lemma);
}

// The subject at `s`: a noun of one number and gender read as a nominative
// where it stands (the words before it agreeing), or "он", "она", "оно",
// "они", "мы", whose gender or number shows. Not "я", "ты", "вы", whose
// bearer's gender the text does not tell, nor a name.
std::optional<Subject> subjectAt(const Tokens &tokens, std::size_t s)
{
    const Token &word = tokens[s];
    if (const std::optional<Subject> pronoun = morphology::personalPronoun(word.lower()))
        return pronoun->number == Plural || pronoun->gender ? (word.is(u"вы") ? std::nullopt : pronoun) : std::nullopt;
    // The noun's readings its words before agree with, a participle's too
    // ("Покрывающий эти башни" is no subject).
    Token noun = word;
    const std::size_t phrase = phraseStart(tokens, s);
    std::erase_if(noun.parses, [&](const Parse &q) {
        return !std::all_of(tokens.begin() + std::ptrdiff_t(phrase), tokens.begin() + std::ptrdiff_t(s), [&](const Token &m) {
            return std::ranges::any_of(m.parses, [&](const Parse &a) {
                return a.tag.hasAny({FullAdjective, FullParticiple}) && agrees(a, q);
            }) || m.isOneOf({u"же", u"ведь"});
        });
    });
    if (noun.parses.empty() || !isNoun(word))
        return std::nullopt;
    const std::optional<Subject> subject = subjectOf(noun, true);
    if (!subject || (subject->number == Singular && !subject->gender))
        return std::nullopt;
    // Opening its clause, past adverbs and a preposition's phrase ("У меня
    // машина", "В европейских странах вода").
    bool inPhrase = false; // words that want their preposition before them
    for (std::size_t b = phrase; b > 0 && !tokens[b].afterBreak; --b) {
        const Token &before = tokens[b - 1];
        const bool oblique = (before.any(Noun) || before.any(FullAdjective) || before.any(Pronoun)) && !before.any(Nominative);
        if (before.any(Preposition))
            inPhrase = false;
        else if (oblique)
            inPhrase = true;
        else if (inPhrase || !isBetween(before))
            return std::nullopt;
    }
    return inPhrase ? std::nullopt : subject;
}

// Whether an adjective's reading goes with the subject: its number, and its
// gender in the singular.
bool fits(const Parse &adjective, const Subject &subject)
{
    if (adjective.tag.number() != subject.number)
        return false;
    return subject.number == Plural || !subject.gender || adjective.tag.gender() == subject.gender;
}

// At a place: `from` the subject, `to` the adjective.
const Exception exceptions[] = {
    {"the adjective goes with a noun after it, past other adjectives and commas: \"является главным героем\", "
     "\"дельные и порядочные люди\", \"белый, аккуратно выполненный орнамент\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         for (std::size_t n = at.to + 1; n < t.size() && n - at.to <= 6 && (!t[n].afterBreak || t[n].afterComma()); ++n) {
             if (t[n].any(Noun) && !t[n].any(Conjunction) && agreeWithEachOther(t[at.to], t[n]))
                 return true;
             if (!t[n].any(FullAdjective) && !t[n].any(FullParticiple) && !t[n].any(Adverb) && !t[n].isOneOf({u"и", u"или"}))
                 break;
         }
         return false;
     },
     u"Она была добрый, хороший человек."},
    {"the adjective goes with a noun before its pronoun subject: \"тварь ли он дрожащая\", \"скотина он упрямая\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         if (!morphology::personalPronoun(t[at.from].lower()))
             return false;
         for (std::size_t n = at.from; n > 0 && at.from - n < 4 && !t[n].afterBreak; --n) {
             if (t[n - 1].any(Noun) && agreeWithEachOther(t[at.to], t[n - 1]))
                 return true;
         }
         return false;
     },
     u"Скотина он упрямая."},
    {"an adjective that does not end its clause may go with what follows: \"Погода хорошая стоит\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         return at.to + 1 < t.size() && !t[at.to + 1].afterBreak && !t[at.to + 1].any(Preposition)
             && !t[at.to + 1].isOneOf({u"и", u"или", u"но", u"а"});
     },
     u"Погода сегодня хороший стоит."},
};

const Example examples[] = {
    {u"Эта книга очень интересный.", u"Эта книга очень интересная."},
    {u"Погода сегодня хороший.", u"Погода сегодня хорошая."},
    {u"Наши новые соседи очень добрый.", u"Наши новые соседи очень добрые."},
    {u"Его комната была светлый и уютный.", u"Его комната была светлая и уютная."},
    {u"Вода считается загрязненным.", u"Вода считается загрязнённой."},
    {u"В этих странах вода считается загрязненным.", u"В этих странах вода считается загрязнённой."},
    {u"Она была счастливым.", u"Она была счастливой."},
    {u"Мы были счастливый.", u"Мы были счастливые."},
    {u"Я был счастливый."},
    {u"Вы очень добрый."},
    {u"Москва — большой город."},
    {u"Он является главным героем."},
    {u"Книга интересная для детей."},
    {u"Саша очень добрая."},
};

void check(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    for (std::size_t s = 0; s + 1 < tokens.size(); ++s) {
        const std::optional<Subject> subject = subjectAt(tokens, s);
        if (!subject || tokens[s].any(CommonGender) || tokens[s].any(FirstName) || tokens[s].any(Surname)
            || (!opensClause(tokens, s) && tokens[s].text.front().isUpper()))
            continue;
        // Past adverbs, "не" and a copula the subject agrees with.
        std::size_t a = s + 1;
        bool instrumental = false;
        while (a < tokens.size() && a - s <= 4 && !tokens[a].afterBreak) {
            const std::vector<Parse> verb = readingsAs(tokens[a], Verb);
            if (!verb.empty()) {
                if (!std::ranges::all_of(verb, [&](const Parse &p) { return takesInstrumental(p) && morphology::verbAgrees(p, *subject); }))
                    break;
                instrumental = true;
            } else if (!isBetween(tokens[a])) {
                break;
            }
            ++a;
        }
        // The adjectives that say what it is: one, or several joined by "и".
        for (; a < tokens.size() && !tokens[a].afterBreak; a += 2) {
            // An adjective or a passive participle ("дверь закрыта"), not one
            // that stands for a noun as often ("сам", "весь").
            std::vector<Parse> adjective = isAdjective(tokens[a]) ? readingsAs(tokens[a], FullAdjective) : std::vector<Parse>();
            if (std::ranges::any_of(adjective, [](const Parse &p) { return p.lemma == u"этот" || p.lemma == u"тот"; }))
                break;
            if (adjective.empty() && readingsAs(tokens[a], FullAdjective).empty()) {
                adjective = readingsAs(tokens[a], FullParticiple);
                if (!std::ranges::all_of(adjective, [](const Parse &p) { return p.tag.has(Passive); }))
                    adjective.clear();
            }
            const bool inInstrumental = std::ranges::any_of(adjective, [](const Parse &p) { return p.tag.has(Instrumental); });
            const Grammeme wanted = instrumental && inInstrumental ? Instrumental : Nominative;
            // The instrumental's "-ым" is also a dative plural; no genitive
            // of quality ("были разной формы").
            const bool inCase = std::ranges::all_of(adjective, [&](const Parse &p) {
                return wanted == Instrumental ? p.tag.has(Instrumental) || p.tag.hasAll({Dative, Plural})
                                              : p.tag.has(Nominative) || p.tag.hasAll({Accusative, Inanimate});
            });
            if (adjective.empty() || !inCase || tokens[a].any(Pronoun) || tokens[a].text.front().isUpper()
                || rule.excepted({tokens, s, a}))
                break;
            const bool agreeing = std::ranges::any_of(adjective, [&](const Parse &p) { return p.tag.has(wanted) && fits(p, *subject); });
            if (!agreeing) {
                Grammemes asked{wanted, subject->number};
                if (subject->number == Singular)
                    asked.add(*subject->gender);
                const std::optional<Parse> form = dictionary.inflect(morphology::likeliest(adjective), asked);
                if (form && form->form != tokens[a].lower()) {
                    const QString replacement = casedLike(form->form, tokens[a].text);
                    found.push_back(rule.finding(tokens, a, a, replacement,
                                                 QStringLiteral("The adjective agrees with \u201C%1\u201D: %1 … %2")
                                                     .arg(tokens[s].text, replacement)));
                }
            }
            if (a + 2 >= tokens.size() || tokens[a + 1].afterBreak || !tokens[a + 1].isOneOf({u"и", u"или"}))
                break;
        }
    }
}

// ---- the short form of an adjective with its complement

// Adjectives that take a complement as a predicate only in the short form:
// "Я согласен с тобой", "Он похож на отца", "Мы готовы к экзамену".
bool takesShortForm(const Parse &adjective)
{
    static const QSet<QString> adjectives = {u"согласный"_qs, u"уверенный"_qs, u"похожий"_qs,  u"готовый"_qs,
                                             u"способный"_qs, u"довольный"_qs, u"обязанный"_qs,
                                             u"должный"_qs,   u"виноватый"_qs, u"благодарный"_qs};
    // "уверенная", "обязанный" read as participles too.
    static const QSet<QString> participles = {u"уверить"_qs, u"обязать"_qs};
    return adjective.tag.has(FullParticiple) ? participles.contains(adjective.lemma) : adjectives.contains(adjective.lemma);
}

// What follows the adjective as its complement: a preposition, an
// infinitive, or a clause of "что" or "чтобы" after its comma.
bool complementAfter(const Tokens &tokens, std::size_t a)
{
    if (a + 1 >= tokens.size())
        return false;
    const Token &next = tokens[a + 1];
    if (next.afterBreak)
        return next.afterComma() && next.isOneOf({u"что", u"чтобы"});
    return next.isOneOf({u"с", u"со", u"в", u"во", u"на", u"к", u"ко", u"от", u"за", u"перед", u"о", u"об", u"до"})
        || next.all(Infinitive);
}

const Exception shortExceptions[] = {
    {"a finite verb after the phrase: the adjective opens a phrase of the subject whose commas are missing "
     "(\"Он похожий на отца стоял у окна\")",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         for (std::size_t n = at.to + 1; n < t.size() && n - at.to <= 6 && !t[n].afterBreak; ++n) {
             if (std::ranges::any_of(t[n].parses, [](const Parse &p) { return p.tag.hasAll({Verb, Indicative}); }))
                 return true;
         }
         return false;
     },
     u"Он похожий на отца стоял у окна."},
};

const Example shortExamples[] = {
    {u"Я согласный с тобой.", u"Я согласен с тобой."},
    {u"Она уверенная, что он придёт.", u"Она уверена, что он придёт."},
    {u"Он очень похожий на отца.", u"Он очень похож на отца."},
    {u"Мы готовые к экзамену.", u"Мы готовы к экзамену."},
    {u"Я согласен с тобой."},
    {u"Это похожий на отца мальчик."},
    {u"Есть и люди готовые к переменам, такие, как Катерина."},
    {u"Он, готовый ко всему, ушёл."},
};

void checkShort(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    for (std::size_t s = 0; s + 1 < tokens.size(); ++s) {
        // A personal pronoun: after a noun the adjective as often opens a
        // phrase whose commas are missing ("люди готовые к переменам, такие, как").
        const std::optional<Subject> subject = morphology::personalPronoun(tokens[s].lower());
        if (!subject)
            continue;
        // Past "не" and adverbs ("очень", "совсем не").
        std::size_t a = s + 1;
        while (a < tokens.size() && a - s <= 3 && !tokens[a].afterBreak && isBetween(tokens[a]))
            ++a;
        if (a >= tokens.size() || tokens[a].afterBreak)
            continue;
        std::vector<Parse> adjective;
        for (const Parse &p : tokens[a].parses) {
            if (p.tag.hasAny({FullAdjective, FullParticiple}) && p.tag.has(Nominative))
                adjective.push_back(p);
        }

        if (adjective.empty() || !std::ranges::all_of(adjective, takesShortForm) || !complementAfter(tokens, a)
            || rule.excepted({tokens, s, a}))
            continue;
        // The subject's number and gender; the adjective's where the subject
        // does not show them ("я", "ты").
        // "уверена", the participle's ("sure"), not "уверенна" ("confident").
        const auto participle = std::ranges::find_if(adjective, [](const Parse &p) { return p.tag.has(FullParticiple); });
        const Parse &reading = participle != adjective.end() ? *participle : morphology::likeliest(adjective);
        const bool polite = tokens[s].is(u"вы");
        const Grammeme number = polite ? Plural : subject->number;
        Grammemes asked{reading.tag.has(FullParticiple) ? ShortParticiple : ShortAdjective, number};
        if (number == Singular) {
            const std::optional<Grammeme> gender = subject->gender ? subject->gender : reading.tag.gender();
            if (!gender)
                continue;
            asked.add(*gender);
        }
        const std::optional<Parse> form = dictionary.inflect(reading, asked);
        if (!form || form->form == tokens[a].lower())
            continue;
        const QString replacement = casedLike(form->form, tokens[a].text);
        found.push_back(rule.finding(tokens, a, a, replacement,
                                     QStringLiteral("With what it is about, \u201C%1\u201D is short: %2 %3")
                                         .arg(reading.lemma, tokens[s].text, replacement)));
    }
}

} // namespace

const Rule shortPredicate{
    .id = "LOCAL_SHORT_PREDICATE",
    .category = Category::Agreement,
    .description = "An adjective that says what the subject is, with what it is about, is short: \"Я согласен с "
                   "тобой\", \"Он похож на отца\".",
    .check = checkShort,
    .exceptions = shortExceptions,
    .examples = shortExamples,
};

const Rule predicateAdjective{
    .id = "LOCAL_PREDICATE_AGREEMENT",
    .category = Category::Agreement,
    .description = "An adjective that says what the subject is agrees with it in gender and number: \"Эта книга "
                   "интересная\", \"Она была счастливой\".",
    .check = check,
    .exceptions = exceptions,
    .examples = examples,
};

} // namespace grammar::rules
