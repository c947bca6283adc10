#pragma once

#include "government.h"
#include "morphdictionary.h"

#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace grammar::rules {

// A word or figure of the text the rules read, with its readings.
struct Token {
    QString text;    // as the rules read it: without stress marks ("моло́ко" is "молоко")
    QString written; // as it stands in the paragraph
    int offset = 0;
    bool afterBreak = false; // a mark other than a space or hyphen stands before it
    QChar mark;              // the last such mark
    bool spaced = true;      // a space (or the paragraph's start) right before it
    QString before;          // what stands between the token before and this one
    QString after;           // what stands between this token and the next (or the paragraph's end)
    std::vector<morphology::Parse> parses;

    QString lower() const { return text.toLower(); }
    bool all(morphology::Grammeme grammeme) const;
    bool any(morphology::Grammeme grammeme) const;
    bool isNumber() const { return !text.isEmpty() && text.front().isDigit(); }
    bool is(QStringView word) const { return text.compare(word, Qt::CaseInsensitive) == 0; }
    bool isOneOf(std::initializer_list<const char16_t *> words) const;
    // After a comma (and nothing but spaces after it).
    bool afterComma() const { return afterBreak && mark == u','; }
};

using Tokens = std::vector<Token>;

// The Russian words and figures of a paragraph, each with the readings a
// writer can mean where it stands; a word in capitals (a heading, a shout)
// with none. A combining mark inside a word is part of it: a word Place
// Stress Marks has marked is one word, read without its marks.
Tokens tokensOf(QStringView text, const morphology::Dictionary &dictionary);

// What the rules ask of a word, shared by them.

// One of the word's readings is a form of `lemma`.
bool hasLemma(const Token &token, QStringView lemma);
// One of the word's readings is a form of one of `lemmas`.
bool hasLemmaIn(const Token &token, const QSet<QString> &lemmas);
// How often the annotated texts read the word with `grammeme`: the share
// of its uses its readings with it make up (0 where the texts do not say).
double shareWith(const Token &token, morphology::Grammeme grammeme);
// A noun in every reading.
bool isNoun(const Token &token);
// An adjective, participle or pronoun that goes with a noun (not one that
// as often stands for one: "который", "весь", "другой").
bool isAdjective(const Token &token);
// Whether two readings' lemmas are one adjective's, one of them the
// adjective used as a noun ("старое" beside "старый"): alike but for
// their last two letters.
bool sameAdjective(const morphology::Parse &a, const morphology::Parse &b);
// The readings of a part of speech, where the word's other readings are
// only of kinds that cannot stand there; none otherwise.
std::vector<morphology::Parse> readingsAs(const Token &token, morphology::Grammeme partOfSpeech);
// An adjective's reading agrees with a noun's: case, number, and gender in
// the singular (a noun of common gender takes either).
bool agrees(const morphology::Parse &adjective, const morphology::Parse &noun);
// Two words' readings share a case and number, and a gender in the singular.
bool agreeWithEachOther(const Token &a, const Token &b);
// The readings of the noun at `head` that every word from `first` before
// it agrees with as an adjective ("эти проблемы" is no genitive singular).
std::vector<morphology::Parse> agreedReadings(const Tokens &tokens, std::size_t first, std::size_t head);
// Whether a case is one of those.
bool among(const morphology::Cases &cases, std::optional<morphology::Grammeme> grammaticalCase);
// What a number word or figure asks of the noun after it.
std::optional<morphology::NounForm> askedByNumber(const Token &token);
// A word that may stand between a subject and its verb: "не", an adverb, a
// particle ("уже", "очень", "тоже").
bool isBetween(const Token &token);
// The token as a verb's subject: a personal pronoun, or a noun read only as
// a nominative in one number. `firstInClause`: a noun that may also be an
// inanimate accusative (or, with no preposition before it, a prepositional)
// counts when it opens its clause ("Окно было открыто").
std::optional<morphology::Subject> subjectOf(const Token &token, bool firstInClause = false);
// The phrase from `first` to `head` put in `wanted`: its head (read as
// `head`, one of its readings) in that case and its number, the words
// before it agreeing, each with the capital the writer gave it.
std::optional<QString> phraseIn(const Tokens &tokens, std::size_t first, std::size_t headAt, const morphology::Parse &head,
                                morphology::Grammeme wanted, const morphology::Dictionary &dictionary);
// Whether the preposition at `at` says where to rather than where: a verb
// of arriving, entering or putting before it in its clause ("пошёл в",
// "приехал на", "положи на", "сел в"), or "куда". Not an unprefixed verb
// of motion, which may say where it goes on ("иду в парке").
bool directionBefore(const Tokens &tokens, std::size_t at);
// The case a preposition asks of a phrase the writer put in none of its
// cases: its only one, the accusative where it says where to
// (directionBefore), else its usual one ("в" the prepositional, "с" the
// instrumental).
morphology::Grammeme caseAfter(const Tokens &tokens, std::size_t preposition);
// The replacement with the capital the writer gave the word.
QString casedLike(QString form, const QString &original);
// A case as a learner's grammar names it: "the genitive".
QString caseName(morphology::Grammeme grammaticalCase);
// The tokens `from` to `to` as written, with what stands between them.
QString textOf(const Tokens &tokens, std::size_t from, std::size_t to);
// Whether a token opens its clause: the paragraph's first, or after a mark.
bool opensClause(const Tokens &tokens, std::size_t at);
// A conjunction or particle that joins or leads in ("и", "а", "но", "не").
bool isJoiningWord(const Token &token);
// The mark that ends the sentence of the token at `at` ('.', '!', '?', '…'),
// or none where the paragraph ends without one.
QChar sentenceEnd(const Tokens &tokens, std::size_t at);
// Where the phrase of the noun at `noun` begins: past the adjectives,
// possessives, determiners and particles before it ("в свою очередь", "на
// этот свет", "и сам Раскольников").
std::size_t phraseStart(const Tokens &tokens, std::size_t noun);
// A noun of time, which stands as a duration or a date without a
// preposition ("всю жизнь", "каждый день").
bool isTimeNoun(const Token &token);
// A finite verb agreeing with the noun at `noun` as its subject right after
// it, or after a genitive that completes it ("человек не может", "уровень
// развития соответствует"): the noun is then no object of what is before it.
bool subjectOfNext(const Tokens &tokens, std::size_t noun);
// Whether "друг" at `word` is the first of "друг друга", "друг о друге":
// each other, no object or subject of its own.
bool eachOther(const Tokens &tokens, std::size_t word);
// Whether the verb at `verb` (its readings as one) has a subject before it
// in its clause that it agrees with: a personal pronoun, or a noun read
// only as a nominative, past "не", adverbs and a phrase of time ("Мой брат
// каждый день читает"); "который" before it ends the search, as the
// clause's object ("незнакомец которого встретил Гринев").
bool subjectBeforeVerb(const Tokens &tokens, std::size_t verb, const std::vector<morphology::Parse> &readings);

} // namespace grammar::rules
