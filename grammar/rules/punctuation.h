#pragma once

// What the punctuation rules ask of the words around a mark's place.
#include "rule.h"

namespace grammar::rules {

// A word that leads into what follows it, so that a comma would go before
// it rather than after ("и когда", "даже если", "не потому").
bool leadsIn(const Token &token);
// A finite verb, an infinitive, a short form or a predicative: what makes
// a clause ("что он прав", "где жить").
bool isPredicate(const Token &token);
// Whether the clause after `at` (up to the next mark) holds a predicate.
bool clauseHasPredicate(const Tokens &tokens, std::size_t at);
// A finite verb in every reading the texts give it (not "стали" the noun).
bool isFiniteVerb(const Token &token);
// A personal pronoun in the nominative: "я", "он", "мы".
bool isPersonalSubject(const Token &token);
// A word after which a clause says what is known, said, seen or asked
// ("знать", "показать", "понять", "неизвестно"): "не знал, как туда попасть".
bool takesClause(const Token &token);
// A gerund in every reading.
bool isGerund(const Token &token);

// Where the verb of the noun at `noun` (the subject that opens its clause,
// with the words that go with it before it) comes after a phrase or clause
// set in after it, looking from `from` on: the first finite verb, or short
// form, that agrees with it, with nothing between but words (no mark, no
// conjunction), and the "не" or adverbs before it; none otherwise. With
// `ownVerb`, the first finite verb is the set-in clause's own ("ворота,
// которые стояли у заставы, разобрали").
std::optional<std::size_t> verbAfterSetIn(const Tokens &tokens, std::size_t noun, std::size_t from, bool ownVerb);

// The mark over the word before `at` and what follows up to `to`, with a
// comma put in before `at`.
Finding commaBefore(const Rule &rule, const Tokens &tokens, std::size_t at, std::size_t to, const QString &message);
// The mark over `from` to the word after `at`, with a comma put in after `at`.
Finding commaAfter(const Rule &rule, const Tokens &tokens, std::size_t from, std::size_t at, const QString &message);
// The written text before `at` with a comma, as a message shows it:
// "думаю, что".
QString withCommaBefore(const Tokens &tokens, std::size_t at, std::size_t to);
// The words `from` to `to` set off by commas, from the word before them to
// the word after: "Человек, который поддался обломовщине, не".
QString withCommasAround(const Tokens &tokens, std::size_t from, std::size_t to);

} // namespace grammar::rules
