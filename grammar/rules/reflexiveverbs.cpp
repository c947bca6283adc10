// A verb written without its -ся where only the reflexive verb fits: its
// object in the instrumental that the -ся verb asks ("Мы занимаем спортом"
// → "занимаемся", "Я интересую историей" → "интересуюсь"), a person after
// "с" ("Я встретил с другом" → "встретился"), or no object at all after a
// thing that begins or ends ("Урок начинает в девять" → "начинается",
// "Фильм кончил поздно" → "кончился").
#include "rule.h"

#include "readings.h"

#include "text/characters.h"

#include <QSet>

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Parse;
using enum Grammeme;

namespace {

// The same form of the verb with -ся: "начинает" → "начинается",
// "интересую" → "интересуюсь"; none where the dictionary lacks it.
std::optional<QString> reflexiveOf(const Token &verb, const Parse &reading, const morphology::Dictionary &dictionary)
{
    const QString form = verb.lower();
    if (form.isEmpty())
        return std::nullopt;
    static const QString vowels = u"аеёиоуыэюя"_qs;
    const QString reflexive = form + (vowels.contains(form.back()) ? u"сь"_qs : u"ся"_qs);
    const QString lemma = reading.lemma + (vowels.contains(reading.lemma.back()) ? u"сь"_qs : u"ся"_qs);
    const bool known = std::ranges::any_of(dictionary.analyse(reflexive), [&](const Parse &p) {
        return p.lemma == lemma && p.tag.has(Verb);
    });
    return known ? std::optional(casedLike(reflexive, verb.text)) : std::nullopt;
}

// A noun or personal pronoun after the verb in its clause with no
// preposition just before its phrase: an object, or a subject after it.
bool bareNounAfter(const Tokens &tokens, std::size_t verb)
{
    for (std::size_t t = verb + 1; t < tokens.size() && !tokens[t].afterBreak; ++t) {
        if (!isNoun(tokens[t]) && !morphology::personalPronoun(tokens[t].lower()))
            continue;
        bool governed = false;
        for (std::size_t b = t; b > verb + 1 && t - b < 3 && !governed; --b)
            governed = tokens[b - 1].any(Preposition);
        if (!governed)
            return true;
    }
    return false;
}

// Verbs of beginning and ending whose -ся verb says a thing begins or ends.
bool beginsOrEnds(const Parse &verb)
{
    static const QSet<QString> verbs = {u"начинать"_qs,   u"начать"_qs,    u"заканчивать"_qs, u"закончить"_qs,
                                        u"кончать"_qs,    u"кончить"_qs,   u"открывать"_qs,   u"открыть"_qs,
                                        u"закрывать"_qs,  u"закрыть"_qs,   u"продолжать"_qs,  u"продолжить"_qs,
                                        u"прекращать"_qs, u"прекратить"_qs};
    return verbs.contains(verb.lemma);
}

// Verbs whose -ся verb meets or parts with someone "с" him.
bool withSomeone(const Parse &verb)
{
    static const QSet<QString> verbs = {u"встретить"_qs,  u"встречать"_qs, u"познакомить"_qs, u"знакомить"_qs,
                                        u"поссорить"_qs,  u"ссорить"_qs,   u"помирить"_qs,    u"мирить"_qs,
                                        u"подружить"_qs,  u"увидеть"_qs,   u"видеть"_qs,      u"попрощать"_qs};
    return verbs.contains(verb.lemma);
}

const Example examples[] = {
    {u"Мы занимаем спортом.", u"Мы занимаемся спортом."},
    {u"Я очень интересую историей.", u"Я очень интересуюсь историей."},
    {u"Я встретил с другом в кафе.", u"Я встретился с другом в кафе."},
    {u"Урок начинает в девять часов.", u"Урок начинается в девять часов."},
    {u"Фильм кончил поздно.", u"Фильм кончился поздно."},
    {u"Он занимает первое место."},
    {u"Урок начинает учитель."},
    {u"Он встретил гостей с радостью."},
    {u"Я встретил его с другом."},
    {u"Магазин открывает новые возможности."},
    {u"Мама начала готовить ужин."},
    {u"Своё мировоззрение Базаров называет нигилизмом."},
    {u"Не торопись на встречу с женщиной."},
};

void check(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    for (std::size_t v = 0; v + 1 < tokens.size(); ++v) {
        // Its readings as a verb ("занимаем" is a short participle too).
        std::vector<Parse> verbs;
        for (const Parse &p : tokens[v].parses) {
            if (p.tag.has(Verb))
                verbs.push_back(p);
        }
        // Not a noun too ("на встречу с ней"), nor after a preposition.
        if (verbs.empty() || !std::ranges::all_of(verbs, [](const Parse &p) { return p.tag.has(Indicative); })
            || tokens[v].any(Noun) || (v > 0 && !tokens[v].afterBreak && tokens[v - 1].any(Preposition))
            || tokens[v + 1].afterBreak)
            continue;
        const Parse &verb = morphology::likeliest(verbs);
        const QString reflexiveLemma = verb.lemma + u"ся"_qs;
        const Token &next = tokens[v + 1];
        bool wanted = false;
        QString why;
        // Its object in the instrumental the -ся verb asks (not "называть",
        // "считать", "сделать", whose object comes with an instrumental).
        static const QSet<QString> withInstrumental = {u"занимать"_qs,  u"занять"_qs, u"интересовать"_qs,
                                                       u"заинтересовать"_qs, u"увлекать"_qs, u"увлечь"_qs};
        if (withInstrumental.contains(verb.lemma) && isNoun(next) && next.all(Instrumental)) {
            wanted = true;
            why = QStringLiteral("\u201C%1\u201D takes its object in the instrumental").arg(reflexiveLemma);
        }
        // A person after "с".
        if (!wanted && withSomeone(verb) && next.isOneOf({u"с", u"со"}) && v + 2 < tokens.size() && !tokens[v + 2].afterBreak) {
            const Token &person = tokens[v + 2];
            // "с другом" (not другой's "о другом").
            const bool animate = std::ranges::any_of(person.parses, [](const Parse &p) {
                                     return p.tag.hasAll({Noun, Instrumental, Animate});
                                 })
                || person.isOneOf({u"мной", u"мною", u"тобой", u"тобою", u"ним", u"ней", u"нею", u"нами", u"вами", u"ними"});
            if (animate) {
                wanted = true;
                why = QStringLiteral("One meets someone with \u201C%1\u201D").arg(reflexiveLemma);
            }
        }
        // A thing that begins or ends, opening the sentence, with no object.
        if (!wanted && beginsOrEnds(verb) && v > 0 && !tokens[v].afterBreak && !bareNounAfter(tokens, v)
            && (next.any(Preposition) || next.all(Adverb))) {
            const std::size_t s = v - 1;
            const std::size_t start = phraseStart(tokens, s);
            const bool opens = start == 0 || (tokens[start].afterBreak && text::isSentenceMark(tokens[start].mark));
            Token subject = tokens[s];
            std::erase_if(subject.parses, [](const Parse &p) { return !p.tag.has(Nominative); });
            const bool thing = isNoun(tokens[s]) && subject.all(Inanimate);
            const std::optional<morphology::Subject> asSubject = subjectOf(subject, true);
            if (opens && thing && asSubject && std::ranges::any_of(verbs, [&](const Parse &p) { return morphology::verbAgrees(p, *asSubject); })) {
                wanted = true;
                why = QStringLiteral("A thing that begins or ends takes \u201C%1\u201D").arg(reflexiveLemma);
            }
        }
        if (!wanted || rule.excepted({tokens, v, v + 1}))
            continue;
        const std::optional<QString> replacement = reflexiveOf(tokens[v], verb, dictionary);
        if (!replacement)
            continue;
        found.push_back(rule.finding(tokens, v, v, *replacement, QStringLiteral("%1: %2").arg(why, *replacement)));
    }
}

} // namespace

const Rule reflexiveVerb{
    .id = "LOCAL_REFLEXIVE_VERB",
    .category = Category::VerbForm,
    .description = "A verb without its -ся where only the reflexive verb fits: \"занимаюсь спортом\", \"встретился с "
                   "другом\", \"урок начинается\".",
    .check = check,
    .exceptions = {},
    .examples = examples,
};

} // namespace grammar::rules
