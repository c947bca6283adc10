#include "punctuation.h"

#include <QSet>

#include <algorithm>

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Parse;
using enum Grammeme;

bool hasLemma(const Token &token, QStringView lemma)
{
    return std::any_of(token.parses.begin(), token.parses.end(), [&](const Parse &p) { return p.lemma == lemma; });
}

namespace {

// A verb the annotated texts read as one at least as often as otherwise
// ("не знаешь, что", "это значит, что"), though it is a parenthesis too.
bool mostlyVerb(const Token &token)
{
    double verb = 0;
    for (const Parse &p : token.parses)
        verb += p.tag.has(Verb) ? p.probability : 0;
    return verb >= 0.45;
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
    return token.isOneOf({u"я", u"ты", u"он", u"она", u"оно", u"мы", u"вы", u"они"});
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

QString withCommaBefore(const Tokens &tokens, std::size_t at, std::size_t to)
{
    return tokens[at - 1].written + QStringLiteral(", ") + textOf(tokens, at, to);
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
