#pragma once

#include "finding.h"
#include "token.h"

#include <span>
#include <vector>

namespace grammar::rules {

// What a rule is about, as LanguageTool groups its rules.
enum class Category {
    Agreement,  // words that agree: an adjective with its noun, a verb with its subject
    Government, // the case a word asks of the next: a preposition's, a number's
    VerbForm,   // the form of a verb: -тся and -ться
    Punctuation, // commas
};

// Where a rule looks: the tokens from `from` to `to` (the phrase it is
// about to mark, with what governs it).
struct Place {
    const Tokens &tokens;
    std::size_t from;
    std::size_t to;
};

// A shape a rule leaves alone, why (right Russian it would take for a slip,
// a slip it would set wrong, or one another rule sets right), and a
// sentence of that shape it leaves unmarked because of it.
struct Exception {
    const char *why;
    bool (*applies)(const Place &place);
    const char16_t *example;
};

// One of a rule's examples: a writer's slip and the sentence its first
// replacement makes, or a right sentence (no correction) it leaves alone.
struct Example {
    const char16_t *written;
    const char16_t *corrected = nullptr;
};

// A grammar rule of our own, as LanguageTool keeps one: an id, a category,
// what it checks, its exceptions as data and its examples, which the
// tests run.
struct Rule {
    const char *id;
    Category category;
    const char *description;
    void (*check)(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary,
                  std::vector<Finding> &found);
    std::span<const Exception> exceptions;
    std::span<const Example> examples;

    // Whether one of the rule's exceptions takes the place.
    bool excepted(const Place &place) const;
    // A mark over the tokens `from` to `to` with its replacement.
    Finding finding(const Tokens &tokens, std::size_t from, std::size_t to, const QString &replacement,
                    const QString &message) const;
};

// The rules, in the order they run (of two that mark the same stretch, the
// earlier is kept).
std::span<const Rule *const> russianRules();

extern const Rule adjectiveAgreement;
extern const Rule prepositionCase;
extern const Rule placeCase;
extern const Rule numeralNoun;
extern const Rule verbGovernment;
extern const Rule objectCase;
extern const Rule derivedPreposition;
extern const Rule infinitiveAfterVerb;
extern const Rule phaseAspect;
extern const Rule predicateInstrumental;
extern const Rule subjectVerb;
extern const Rule predicateAdjective;
extern const Rule shortPredicate;
extern const Rule relativeAgreement;
extern const Rule reflexiveInfinitive;
extern const Rule reflexiveVerb;
extern const Rule negation;
extern const Rule clauseComma;
extern const Rule contrastComma;
extern const Rule introductoryComma;
extern const Rule gerundComma;
extern const Rule participleComma;
extern const Rule needlessComma;
extern const Rule clauseJoinComma;
extern const Rule phraseEndComma;
extern const Rule repeatedComma;
extern const Rule predicateDash;

} // namespace grammar::rules
