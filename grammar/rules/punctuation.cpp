#include "punctuation.h"

#include <QSet>

#include <algorithm>

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Parse;
using enum Grammeme;

namespace {

// A verb the annotated texts read as one at least as often as otherwise
// ("не знаешь, что", "это значит, что"), though it is a parenthesis too.
bool mostlyVerb(const Token &token)
{
    return shareWith(token, Verb) >= 0.45;
}

} // namespace

bool leadsIn(const Token &token)
{
    return isJoiningWord(token)
        || token.isOneOf({u"даже", u"только", u"лишь", u"именно", u"особенно", u"хотя", u"причём", u"притом",
                          u"ещё", u"еще", u"тем", u"либо", u"или", u"иль", u"зато", u"однако", u"поэтому", u"потому",
                          u"так", u"оттого", u"затем", u"того", u"для", u"ради", u"прежде", u"раньше", u"после",
                          u"перед", u"может", u"неизвестно", u"неважно", u"всё", u"все", u"равно", u"едва", u"чуть",
                          u"почти", u"как", u"что", u"кто", u"чем", u"более", u"менее"})
        || ((token.any(Preposition) || token.any(Conjunction) || token.any(Particle) || token.any(Interjection))
            && !mostlyVerb(token));
}

bool isPredicate(const Token &token)
{
    return token.any(Verb) || token.any(Infinitive) || token.any(ShortAdjective) || token.any(ShortParticiple)
        || token.any(Predicative);
}

bool clauseHasPredicate(const Tokens &tokens, std::size_t at)
{
    for (std::size_t t = at + 1; t < tokens.size() && !tokens[t].afterBreak; ++t) {
        if (isPredicate(tokens[t]))
            return true;
    }
    return false;
}

bool isFiniteVerb(const Token &token)
{
    return !readingsAs(token, Verb).empty();
}

bool isPersonalSubject(const Token &token)
{
    return morphology::personalPronoun(token.lower()).has_value();
}

bool takesClause(const Token &token)
{
    static const QSet<QString> lemmas = {
        u"знать"_qs,       u"понимать"_qs,     u"понять"_qs,      u"сказать"_qs,      u"говорить"_qs,
        u"рассказать"_qs,  u"рассказывать"_qs, u"показать"_qs,    u"показывать"_qs,   u"объяснить"_qs,
        u"объяснять"_qs,   u"спросить"_qs,     u"спрашивать"_qs,  u"думать"_qs,       u"подумать"_qs,
        u"решить"_qs,      u"решать"_qs,       u"узнать"_qs,      u"узнавать"_qs,     u"видеть"_qs,
        u"увидеть"_qs,     u"помнить"_qs,      u"вспомнить"_qs,   u"описать"_qs,      u"описывать"_qs,
        u"рассуждать"_qs,  u"задуматься"_qs,   u"задумываться"_qs, u"определить"_qs,  u"определять"_qs,
        u"представить"_qs, u"представлять"_qs, u"догадаться"_qs,  u"догадываться"_qs, u"заметить"_qs,
        u"замечать"_qs,    u"почувствовать"_qs, u"осознать"_qs,   u"осознавать"_qs,   u"услышать"_qs,
        u"слышать"_qs,     u"выяснить"_qs,     u"выяснять"_qs,    u"забыть"_qs,       u"забывать"_qs,
        u"разобраться"_qs, u"сомневаться"_qs,  u"удивляться"_qs,  u"интересоваться"_qs,
        u"неизвестно"_qs,  u"непонятно"_qs,    u"понятно"_qs,     u"интересно"_qs,    u"ясно"_qs,
        u"известно"_qs,    u"видно"_qs,        u"важно"_qs,       u"неважно"_qs,      u"выбирать"_qs,     u"выбрать"_qs,        u"показано"_qs,    u"рассказано"_qs,   u"описано"_qs};
    return std::any_of(token.parses.begin(), token.parses.end(), [](const Parse &p) {
        return lemmas.contains(p.lemma) && !p.tag.hasAny({Noun, FullAdjective, FullParticiple});
    });
}

bool isGerund(const Token &token)
{
    return !token.parses.empty()
        && std::all_of(token.parses.begin(), token.parses.end(), [](const Parse &p) { return p.tag.has(Gerund); });
}

namespace {

// A short form or verb that agrees with the subject's nominative readings.
bool agreesWithSubject(const Token &predicate, const Token &noun)
{
    // Its nominative readings ("девушки", not the genitive).
    Token nominative = noun;
    std::erase_if(nominative.parses, [](const Parse &p) { return !p.tag.has(Nominative); });
    const std::optional<morphology::Subject> subject = subjectOf(nominative, true);
    const std::vector<Parse> verbs = readingsAs(predicate, Verb);
    if (!verbs.empty()) {
        if (subject)
            return std::ranges::any_of(verbs, [&](const Parse &p) { return morphology::verbAgrees(p, *subject); });
        // A name the dictionary lacks: the third person or the past.
        return noun.parses.empty() && std::ranges::any_of(verbs, [](const Parse &p) {
                   return p.tag.person() == ThirdPerson || p.tag.tense() == Past;
               });
    }
    return std::ranges::any_of(predicate.parses, [&](const Parse &p) {
        if (!p.tag.hasAny({ShortAdjective, ShortParticiple}))
            return false;
        return std::ranges::any_of(noun.parses, [&](const Parse &n) {
            return n.tag.has(Nominative) && n.tag.number() == p.tag.number()
                && (p.tag.number() == Plural || !n.tag.gender() || n.tag.gender() == p.tag.gender());
        });
    });
}

} // namespace

std::optional<std::size_t> verbAfterSetIn(const Tokens &tokens, std::size_t noun, std::size_t from, bool ownVerb)
{
    // The noun opens its clause, as its subject.
    const std::size_t start = phraseStart(tokens, noun);
    const bool opens = opensClause(tokens, start)
        || (start == 1 && tokens[0].isOneOf({u"и", u"а", u"но", u"однако", u"ведь", u"поэтому"}));
    if (!opens || !(tokens[noun].any(Nominative) || (tokens[noun].parses.empty() && tokens[noun].text.front().isUpper())))
        return std::nullopt;
    bool own = ownVerb;
    for (std::size_t t = from; t < tokens.size() && t - from < 10; ++t) {
        if (t > from && tokens[t].afterBreak)
            return std::nullopt;
        // "и" between words of the phrase ("между Евгением и Анной"), not
        // between verbs.
        if (isJoiningWord(tokens[t]) && !tokens[t].is(u"не")) {
            const bool betweenWords = tokens[t].isOneOf({u"и", u"или"}) && t > from && t + 1 < tokens.size()
                && !isPredicate(tokens[t - 1]) && !isPredicate(tokens[t + 1]) && !tokens[t + 1].afterBreak;
            if (!betweenWords)
                return std::nullopt;
            continue;
        }
        const bool verb = isFiniteVerb(tokens[t]);
        const bool shortForm = tokens[t].any(ShortAdjective) || tokens[t].any(ShortParticiple);
        if (!verb && !shortForm)
            continue;
        if (own && verb) {
            own = false;
            continue;
        }
        if (!agreesWithSubject(tokens[t], tokens[noun])) {
            // A short form read so only in passing ("обязательно") is none.
            if (!verb)
                continue;
            return std::nullopt;
        }
        if (own)
            continue;
        std::size_t begin = t;
        while (begin > from && !tokens[begin].afterBreak
               && (isBetween(tokens[begin - 1]) || tokens[begin - 1].isOneOf({u"столько", u"настолько", u"так", u"всегда"})))
            --begin;
        return begin > from ? std::optional(begin) : std::nullopt;
    }
    return std::nullopt;
}

QString withCommaBefore(const Tokens &tokens, std::size_t at, std::size_t to)
{
    return tokens[at - 1].written + QStringLiteral(", ") + textOf(tokens, at, to);
}

QString withCommasAround(const Tokens &tokens, std::size_t from, std::size_t to)
{
    return tokens[from - 1].written + u',' + tokens[from].before + textOf(tokens, from, to) + u',' + tokens[to + 1].before
        + tokens[to + 1].written;
}

Finding commaBefore(const Rule &rule, const Tokens &tokens, std::size_t at, std::size_t to, const QString &message)
{
    const QString replacement = tokens[at - 1].written + u',' + tokens[at].before + textOf(tokens, at, to);
    return rule.finding(tokens, at - 1, to, replacement, message);
}

Finding commaAfter(const Rule &rule, const Tokens &tokens, std::size_t from, std::size_t at, const QString &message)
{
    const QString replacement = textOf(tokens, from, at) + u',' + tokens[at + 1].before + tokens[at + 1].written;
    return rule.finding(tokens, from, at + 1, replacement, message);
}

} // namespace grammar::rules
