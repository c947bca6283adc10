// A dash between a subject and a predicate that is a noun or an
// infinitive, where no verb stands between them: "Песня — это источник
// силы", "Задача человека — повысить уровень счастья", "Мцыри — любимый
// герой Лермонтова". Not after a pronoun ("Он студент"), before "не" or a
// word of comparison ("Глаза как звёзды"), nor where the clause has a verb.
#include "punctuation.h"

#include "text/characters.h"

#include <QSet>

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Parse;
using enum Grammeme;

namespace {

// The clause from `start` to the next mark: its end (one past its last token).
std::size_t clauseEnd(const Tokens &tokens, std::size_t start)
{
    std::size_t end = start + 1;
    while (end < tokens.size() && !tokens[end].afterBreak)
        ++end;
    return end;
}

// The head noun of the subject phrase from `start` to `last`: the first
// noun or "главное".
std::size_t subjectHead(const Tokens &tokens, std::size_t start, std::size_t last)
{
    for (std::size_t t = start; t <= last; ++t) {
        if (isNoun(tokens[t]) || tokens[t].isOneOf({u"главное", u"важное"}))
            return t;
    }
    return start;
}

// A verb in a reading the texts give it at least as often as others, or
// "есть" ("Кокетство есть желание нравиться").
bool mayBeVerb(const Token &token)
{
    return isFiniteVerb(token) || token.is(u"есть") || token.is(u"суть") || shareWith(token, Verb) >= 0.5;
}

// A subject that opens the clause: a noun in the nominative (with the
// adjectives before it), or "главное", "самое важное"; its last word's
// place after the words that complete it in the genitive ("Задача
// человека", "Храм Христа Спасителя"), or none.
std::optional<std::size_t> subjectPhrase(const Tokens &tokens, std::size_t start, std::size_t end)
{
    std::size_t t = start;
    if (t < end && tokens[t].is(u"самое"))
        ++t;
    while (t < end && isAdjective(tokens[t]) && !isNoun(tokens[t]) && !tokens[t].isOneOf({u"главное", u"важное"}))
        ++t;
    if (t >= end)
        return std::nullopt;
    const Token &head = tokens[t];
    const bool substantive = head.isOneOf({u"главное", u"важное"});
    if (!substantive && !(isNoun(head) && head.any(Nominative) && !head.any(Pronoun)))
        return std::nullopt;
    if (!substantive && !head.all(Nominative) && !head.text.front().isUpper())
        return std::nullopt;
    for (std::size_t a = start; a < t; ++a) {
        if (!tokens[a].is(u"самое") && !agreeWithEachOther(tokens[a], head))
            return std::nullopt;
    }
    // Its genitive: nouns and their adjectives, names.
    std::size_t last = t;
    while (last + 1 < end && (tokens[last + 1].any(Genitive) || (tokens[last + 1].text.front().isUpper() && last + 1 > start))
           && (tokens[last + 1].any(Noun) || tokens[last + 1].any(FullAdjective)) && !tokens[last + 1].all(Nominative)
           && !tokens[last + 1].any(Conjunction) && !tokens[last + 1].any(Preposition) && !tokens[last + 1].any(PronominalAdjective)
           && last - t < 3)
        ++last;
    return last;
}

const Example dashExamples[] = {
    {u"Песня это источник энергии.", u"Песня — это источник энергии."},
    {u"Задача человека повысить уровень своего счастья.", u"Задача человека — повысить уровень своего счастья."},
    {u"Москва столица России.", u"Москва — столица России."},
    {u"Главное развивать созидательное начало.", u"Главное — развивать созидательное начало."},
    {u"Песня — это источник энергии."},
    {u"Он студент."},
    {u"Бедность не порок."},
    {u"Мцыри это понял."},
    {u"Иван Иванович пришёл."},
    {u"Желание учиться похвально."},
    {u"Возможность побывать на море."},
};

void checkDashes(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &, std::vector<Finding> &found)
{
    for (std::size_t opening = 0; opening < tokens.size(); ++opening) {
        // A clause that opens a sentence, or one of "и", "а", "но" after a
        // comma; a conjunction before the subject ("И задача человека —").
        const bool sentence = opening == 0 || (tokens[opening].afterBreak && text::isSentenceMark(tokens[opening].mark));
        const bool joined = tokens[opening].afterComma() && tokens[opening].isOneOf({u"и", u"а", u"но"});
        if (!sentence && !joined)
            continue;
        std::size_t start = opening;
        if (tokens[start].isOneOf({u"и", u"а", u"но", u"также", u"ведь", u"поэтому", u"однако"}) && start + 1 < tokens.size()
            && !tokens[start + 1].afterBreak)
            ++start;
        else if (joined)
            continue;
        const std::size_t end = clauseEnd(tokens, start);
        const std::optional<std::size_t> subject = subjectPhrase(tokens, start, end);
        if (!subject || *subject + 1 >= end)
            continue;
        const std::size_t next = *subject + 1;
        // No verb, short form or predicative anywhere in the sentence
        // ("Мотивация выиграть, пусть с риском, вынуждает").
        bool verbless = true;
        for (std::size_t t = start; t < tokens.size() && verbless; ++t) {
            // To the sentence's end, or a clause joined after a comma ("…,
            // но не каждый это понимает").
            if (t > start && tokens[t].afterBreak
                && (text::isSentenceMark(tokens[t].mark)
                    || (tokens[t].afterComma() && tokens[t].isOneOf({u"но", u"а", u"и", u"однако", u"ведь", u"поэтому", u"потому", u"так", u"что", u"если", u"когда"}))))
                break;
            verbless = !(mayBeVerb(tokens[t]) || tokens[t].any(ShortAdjective) || tokens[t].any(ShortParticiple)
                         || tokens[t].any(Predicative) || tokens[t].any(Gerund) || (t > *subject && t < end && tokens[t].any(Conjunction)));
        }
        if (!verbless)
            continue;
        const Token &first = tokens[next];
        bool predicate = false;
        if (first.is(u"это")) {
            predicate = next + 1 < end && !tokens[next + 1].any(Verb);
        } else if (first.any(Infinitive)) {
            // Nouns that an infinitive completes as a predicate, not as an
            // attribute ("Возможность побывать на море").
            static const QSet<QString> nouns = {u"задача"_qs, u"цель"_qs,     u"долг"_qs,     u"обязанность"_qs,
                                                u"мечта"_qs,  u"смысл"_qs,    u"главное"_qs,  u"важное"_qs,
                                                u"призвание"_qs, u"суть"_qs,  u"дело"_qs,     u"правило"_qs,
                                                u"назначение"_qs, u"миссия"_qs, u"жизнь"_qs,  u"счастье"_qs,
                                                u"главный"_qs, u"важный"_qs};
            predicate = hasLemmaIn(tokens[*subject == start ? start : subjectHead(tokens, start, *subject)], nouns);
        } else if (first.text.front().isLower() && !first.any(Preposition) && !first.any(Adverb)) {
            // A noun phrase in the nominative: its noun or "один из".
            std::size_t noun = next;
            while (noun < end && !isNoun(tokens[noun]) && isAdjective(tokens[noun]))
                ++noun;
            predicate = (noun < end && isNoun(tokens[noun]) && tokens[noun].all(Nominative)
                         && std::all_of(tokens.begin() + long(next), tokens.begin() + long(noun),
                                        [&](const Token &a) { return agreeWithEachOther(a, tokens[noun]); }))
                || (first.is(u"один") && next + 1 < end && tokens[next + 1].is(u"из"));
        }
        if (!predicate)
            continue;
        const QString replacement = tokens[*subject].written + QStringLiteral(" \u2014 ") + first.written;
        found.push_back(rule.finding(tokens, *subject, next, replacement,
                                     QStringLiteral("A dash between the subject and its predicate, with no verb between "
                                                    "them: %1")
                                         .arg(textOf(tokens, start, *subject) + QStringLiteral(" \u2014 ") + first.written)));
    }
}

} // namespace

const Rule predicateDash{
    .id = "LOCAL_DASH_PREDICATE",
    .category = Category::Punctuation,
    .description = "A dash between a subject and a predicate that is a noun or an infinitive, with no verb between "
                   "them: \"Песня — это источник силы\", \"Задача — повысить\".",
    .check = checkDashes,
    .exceptions = {},
    .examples = dashExamples,
};

} // namespace grammar::rules
