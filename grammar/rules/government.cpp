// The case (and the preposition) a verb or a short adjective asks of its
// object: "помогать его" → "помогать ему", "бояться темноту" → "бояться
// темноты", "свидетельствует тому" → "свидетельствует о том", "рад ваше
// письмо" → "рад вашему письму".
#include "rule.h"

#include "readings.h"

#include <QHash>
#include <QSet>

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Grammemes;
using morphology::Parse;
using enum Grammeme;

namespace {

// A word's readings as an object: a personal pronoun's as the pronoun ("его"
// is no possessive where no noun follows it).
std::vector<Parse> objectReadings(const Token &token)
{
    std::vector<Parse> readings;
    if (std::ranges::any_of(token.parses, [](const Parse &p) { return p.tag.has(Pronoun); })
        && std::ranges::none_of(token.parses, [](const Parse &p) { return p.tag.has(Noun); })) {
        for (const Parse &p : token.parses) {
            if (p.tag.has(Pronoun))
                readings.push_back(p);
        }
        return readings;
    }
    return token.parses;
}

// The readings of the phrase's head at `to` that the words from `from`
// before it agree with ("латинской литературы" is no nominative plural).
std::vector<Parse> objectReadings(const Tokens &tokens, std::size_t from, std::size_t to)
{
    std::vector<Parse> readings = objectReadings(tokens[to]);
    std::erase_if(readings, [&](const Parse &q) {
        return !std::all_of(tokens.begin() + std::ptrdiff_t(from), tokens.begin() + std::ptrdiff_t(to), [&](const Token &m) {
            return std::ranges::any_of(readingsAs(m, FullAdjective), [&](const Parse &a) { return agrees(a, q); });
        });
    });
    return readings;
}

// The governor a token is a form of, what the government table says it
// asks, and its lemma: a verb in any form but a participle, or a short
// adjective, of those whose wrong object is sure to be a slip; not a
// preposition made of a gerund ("благодаря").
struct Governor {
    morphology::Government asks;
    QString lemma;
};

std::optional<Governor> governorOf(const Token &token)
{
    if (token.any(Preposition))
        return std::nullopt;
    for (const Parse &p : token.parses) {
        const bool thanking = p.tag.has(ShortParticiple) && p.lemma == u"благодарить";
        if (!p.tag.hasAny({Verb, Infinitive, Gerund, ShortAdjective}) && !thanking)
            continue;
        const QString lemma = thanking ? u"благодарный"_qs : p.lemma;
        std::optional<morphology::Government> asks = morphology::governmentOf(lemma);
        // A learned verb only where its tag says it takes no accusative object.
        if (asks && asks->sure && (!asks->learned || p.tag.has(Intransitive)))
            return Governor{*asks, lemma};
    }
    return std::nullopt;
}

// The object after a governor: where its phrase starts and its head.
struct Object {
    std::size_t first = 0;
    std::size_t head = 0;
    std::vector<Parse> readings; // the head's, as a noun or pronoun
};

std::optional<Object> objectAfter(const Tokens &tokens, std::size_t governor)
{
    std::size_t t = governor + 1;
    // Past "не" and an adverb ("помогать всегда его").
    while (t < tokens.size() && !tokens[t].afterBreak && t - governor <= 2 && (tokens[t].is(u"не") || tokens[t].all(Adverb)))
        ++t;
    if (t >= tokens.size() || tokens[t].afterBreak)
        return std::nullopt;
    Object object{t, t, {}};
    const Token &first = tokens[t];
    const bool nextIsNoun = t + 1 < tokens.size() && !tokens[t + 1].afterBreak
        && (tokens[t + 1].any(Noun) || tokens[t + 1].any(FullAdjective));
    // "что-нибудь", "кто-то": what it stands for is not known.
    if (first.text.contains(u'-'))
        return std::nullopt;
    // A personal pronoun ("его" too, where no noun follows it).
    const bool personal = std::ranges::any_of(first.parses, [](const Parse &p) { return p.tag.has(Pronoun); })
        && std::ranges::none_of(first.parses, [](const Parse &p) { return p.tag.has(Noun); });
    if (personal && !(first.isOneOf({u"его", u"её", u"ее", u"их"}) && nextIsNoun)) {
        for (const Parse &p : first.parses) {
            if (p.tag.has(Pronoun))
                object.readings.push_back(p);
        }
        return object;
    }
    // "тому, что": "то" standing for a clause.
    const bool clauseNext = t + 1 < tokens.size() && tokens[t + 1].afterComma() && tokens[t + 1].is(u"что");
    if (clauseNext && first.isOneOf({u"тому", u"того", u"тем", u"том"})) {
        for (const Parse &p : first.parses) {
            if (p.lemma == u"тот" && p.tag.has(Neuter))
                object.readings.push_back(p);
        }
        return object.readings.empty() ? std::nullopt : std::optional(object);
    }
    // Adjectives, possessives and determiners, then the noun.
    std::size_t head = t;
    while (head < tokens.size() && head - t < 3 && !tokens[head].afterBreak && !isNoun(tokens[head])
           && !readingsAs(tokens[head], FullAdjective).empty())
        ++head;
    if (head >= tokens.size() || (head > t && tokens[head].afterBreak) || !isNoun(tokens[head]))
        return std::nullopt;
    object.head = head;
    object.readings = agreedReadings(tokens, t, head);
    if (object.readings.empty())
        return std::nullopt;
    return object;
}

const Exception exceptions[] = {
    {"a word in the nominative that may be the subject after its verb (\"Ему помогают друзья\", \"должна гордиться "
     "эта птица\"): only a verb in the first or second person, or a short adjective of another gender, has none",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         const std::vector<Parse> object = objectReadings(t, at.from, at.to);
         const bool nominative = std::ranges::any_of(object, [](const Parse &p) { return p.tag.has(Nominative); });
         if (!nominative || at.from == 0)
             return false;
         // The governor: the word before the phrase, past "не" and adverbs.
         std::size_t g = at.from - 1;
         while (g > 0 && (t[g].is(u"не") || t[g].all(Adverb)))
             --g;
         // A subject the verb agrees with ("поверишь ты"); before an
         // infinitive, the verb before it ("может служить исповедь").
         Token subject = t[at.to];
         subject.parses = object;
         std::erase_if(subject.parses, [](const Parse &p) { return !p.tag.has(Nominative); });
         const std::optional<morphology::Subject> asSubject = subjectOf(subject);
         std::size_t finite = g;
         if (t[g].all(Infinitive) && g > 0 && !t[g].afterBreak)
             finite = g - 1;
         // A verb with its subject before it has no other ("Он всегда помогает
         // младший брат").
         if (finite == g && subjectBeforeVerb(t, g, readingsAs(t[g], Verb)))
             return false;
         if (asSubject && std::ranges::any_of(t[finite].parses, [&](const Parse &p) { return morphology::verbAgrees(p, *asSubject); }))
             return true;
         const bool ownSubject = std::ranges::all_of(t[g].parses, [](const Parse &p) {
             return p.tag.hasAll({Verb, Indicative}) && p.tag.hasAny({FirstPerson, SecondPerson});
         });
         // An infinitive's inanimate object reads as a nominative too
         // ("избежать эти проблемы").
         const bool infinitivesObject = t[g].all(Infinitive)
             && std::ranges::any_of(object, [](const Parse &p) { return p.tag.has(Accusative) && p.tag.has(Inanimate); });
         if (ownSubject || infinitivesObject)
             return false;
         if (t[g].any(ShortAdjective)) {
             return std::ranges::any_of(object, [&](const Parse &n) {
                 return n.tag.has(Nominative) && std::ranges::any_of(t[g].parses, [&](const Parse &a) {
                            return a.tag.has(ShortAdjective) && a.tag.number() == n.tag.number()
                                && (n.tag.number() == Plural || a.tag.gender() == n.tag.gender());
                        });
             });
         }
         return true;
     },
     u"Ему помогают друзья."},
    {"a dative after an infinitive may be its subject (\"не о ком заботиться тебе\"), an object after one the verb's "
     "before it (\"просит признаться Раскольникова\")",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         if (at.from == 0)
             return false;
         std::size_t g = at.from - 1;
         while (g > 0 && (t[g].is(u"не") || t[g].all(Adverb)))
             --g;
         if (!t[g].all(Infinitive))
             return false;
         // A verb of asking or making whose object the person is ("просит
         // признаться Раскольникова").
         static const QSet<QString> asking = {u"просить"_qs, u"попросить"_qs, u"заставлять"_qs, u"заставить"_qs,
                                              u"уговаривать"_qs, u"уговорить"_qs, u"умолять"_qs, u"приглашать"_qs,
                                              u"пригласить"_qs, u"звать"_qs, u"позвать"_qs, u"убеждать"_qs,
                                              u"убедить"_qs, u"вынуждать"_qs, u"вынудить"_qs, u"учить"_qs, u"научить"_qs};
         const bool askingBefore = g > 0 && !t[g].afterBreak && std::ranges::any_of(readingsAs(t[g - 1], Verb), [](const Parse &p) {
             return asking.contains(p.lemma);
         });
         const std::vector<Parse> object = objectReadings(t, at.from, at.to);
         return askingBefore || std::ranges::any_of(object, [](const Parse &p) { return p.tag.has(Dative); });
     },
     u"Ещё хуже, если не о ком заботиться тебе."},
    {"a duration or a date, a quantity: \"помогал весь день\", \"мечтал многие годы\", \"страдала большую часть жизни\"",
     [](const Place &at) {
         return std::any_of(at.tokens.begin() + std::ptrdiff_t(at.from), at.tokens.begin() + std::ptrdiff_t(at.to + 1),
                            [](const Token &t) {
                                return isTimeNoun(t) || t.isOneOf({u"часть", u"половину", u"большую", u"многие", u"многих", u"многим", u"многими", u"многое",
                                                                   u"несколько", u"все", u"всех", u"всем"});
                            });
     },
     u"Я помогаю весь день."},
    {"\"друг другу\", \"друг от друга\": each other",
     [](const Place &at) { return eachOther(at.tokens, at.to); },
     u"Мы помогаем друг другу."},
    {"an infinitive after the object: the noun may be its object (\"помогать маму встречать\" is rare, \"учиться "
     "водить машину\" is not)",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         return at.to + 1 < t.size() && !t[at.to + 1].afterBreak && t[at.to + 1].any(Infinitive);
     },
     u"Я учусь машину водить."},
};

const Example examples[] = {
    {u"Надо помогать его.", u"Надо помогать ему."},
    {u"Я помогаю моего брата.", u"Я помогаю моему брату."},
    {u"Дети боятся темноту.", u"Дети боятся темноты."},
    {u"Он интересуется историю.", u"Он интересуется историей."},
    {u"Я занимаюсь спорт каждый день.", u"Я занимаюсь спортом каждый день."},
    {u"Я рад ваше письмо.", u"Я рад вашему письму."},
    {u"Это свидетельствует тому, что он прав.", u"Это свидетельствует о том, что он прав."},
    {u"Я благодарю вам за помощь.", u"Я благодарю вас за помощь."},
    {u"Желаю вам удачу.", u"Желаю вам удачи."},
    {u"Это помогает избежать эти проблемы.", u"Это помогает избежать этих проблем."},
    {u"Я скучаю тебя.", u"Я скучаю по тебе."},
    {u"Они не чурались грабежами.", u"Они не чурались грабежей."},
    {u"Можно размахивать руки.", u"Можно размахивать руками."},
    {u"Он всегда помогает младший брат.", u"Он всегда помогает младшему брату."},
    {u"Дети боятся большая собака.", u"Дети боятся большой собаки."},
    {u"Брату помогает его друг."},
    {u"Я помогаю брату."},
    {u"Они помогают друг другу."},
    {u"Он боится темноты."},
    {u"Это свидетельствует о том, что он прав."},
    {u"Он не любит кашу."},
    {u"Я благодарю вас за помощь."},
    {u"Благодаря этому мы знаем правду."},
    {u"Нельзя описать словами."},
    {u"Он пытался помочь тем, кто был в беде."},
    {u"Циферблаты отличаются друг от друга."},
    {u"Родион признаётся Соне в убийстве."},
    {u"Он должен быть уважаем своим народом."},
    {u"Когда поверишь ты, что он влюблён."},
    {u"Примером может служить исповедь героя."},
};

void check(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    for (std::size_t g = 0; g + 1 < tokens.size(); ++g) {
        const std::optional<Governor> governor = governorOf(tokens[g]);
        if (!governor || !governor->asks.corrected)
            continue;
        const Grammeme wanted = *governor->asks.corrected;
        const QString &lemma = governor->lemma;
        std::optional<Object> object = objectAfter(tokens, g);
        // "не" before the governor lets an accusative's object stand in the
        // genitive; any verb takes an instrumental of means ("оплатить картой").
        Grammemes allowed;
        for (const Grammeme c : governor->asks.objects + governor->asks.tolerated)
            allowed.add(c);
        if (wanted != Instrumental && wanted != Genitive)
            allowed.add(Instrumental);
        if (allowed.has(Accusative) && g > 0 && tokens[g - 1].is(u"не"))
            allowed.add(Genitive);
        const auto caseIn = [](const Object &o, Grammemes cases) {
            return std::ranges::any_of(o.readings, [&](const Parse &p) {
                const std::optional<Grammeme> c = p.tag.grammaticalCase();
                return !c || cases.has(*c);
            });
        };
        // "желать" has two objects: whom, in the dative, and what, in the
        // genitive ("желаю вам удачи").
        if (object && !object->readings.empty() && wanted == Genitive && allowed.has(Dative)
            && caseIn(*object, {Dative})) {
            const std::optional<Object> second = objectAfter(tokens, object->head);
            if (!second || second->readings.empty() || caseIn(*second, allowed))
                continue;
            object = second;
        }
        if (!object || object->readings.empty() || rule.excepted({tokens, object->first, object->head}))
            continue;
        if (caseIn(*object, allowed))
            continue;
        // Every word of the phrase in one case it does not allow: a slip,
        // not a phrase of something else.
        const std::optional<QString> phrase =
            phraseIn(tokens, object->first, object->head, morphology::likeliest(object->readings), wanted, dictionary);
        if (!phrase)
            continue;
        QString replacement = *phrase;
        const QString &preposition = governor->asks.preposition;
        if (!preposition.isEmpty())
            replacement = casedLike(preposition, tokens[object->first].text) + u' '
                + (tokens[object->first].text.front().isUpper() ? phrase->toLower() : *phrase);
        const QString asks = !preposition.isEmpty()
            ? QStringLiteral("\u201C%1\u201D with %2").arg(preposition, caseName(wanted))
            : caseName(wanted);
        found.push_back(rule.finding(tokens, object->first, object->head, replacement,
                                     QStringLiteral("\u201C%1\u201D takes %2: %3 %4")
                                         .arg(lemma, asks, tokens[g].text, replacement)));
    }
}

} // namespace

const Rule verbGovernment{
    .id = "LOCAL_GOVERNMENT",
    .category = Category::Government,
    .description = "A verb or short adjective asks its object for a case, or a preposition: \"помогать кому\", "
                   "\"бояться чего\", \"интересоваться чем\", \"свидетельствовать о чём\".",
    .check = check,
    .exceptions = exceptions,
    .examples = examples,
};

} // namespace grammar::rules
