#pragma once

#include "government.h"
#include "morphdictionary.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace grammar::rules {

// A word or figure of the text the rules read, with its readings.
struct Token {
    QString text;
    int offset = 0;
    bool afterBreak = false; // a mark other than a space or hyphen stands before it
    QChar mark;              // the last such mark
    std::vector<morphology::Parse> parses;

    QString lower() const { return text.toLower(); }
    bool all(morphology::Grammeme grammeme) const;
    bool any(morphology::Grammeme grammeme) const;
    bool isNumber() const { return !text.isEmpty() && text.front().isDigit(); }
};

using Tokens = std::vector<Token>;

// The Russian words and figures of a paragraph, each with the readings a
// writer can mean where it stands; a word in capitals (a heading, a shout)
// with none.
Tokens tokensOf(QStringView text, const morphology::Dictionary &dictionary);

// What the rules ask of a word, shared by them.

// A noun in every reading.
bool isNoun(const Token &token);
// An adjective, participle or pronoun that goes with a noun (not one that
// as often stands for one: "который", "весь", "другой").
bool isAdjective(const Token &token);
// The readings of a part of speech, where the word's other readings are
// only of kinds that cannot stand there; none otherwise.
std::vector<morphology::Parse> readingsAs(const Token &token, morphology::Grammeme partOfSpeech);
// An adjective's reading agrees with a noun's: case, number, and gender in
// the singular (a noun of common gender takes either).
bool agrees(const morphology::Parse &adjective, const morphology::Parse &noun);
// Two words' readings share a case and number, and a gender in the singular.
bool agreeWithEachOther(const Token &a, const Token &b);
// Whether a case is one of those.
bool among(const morphology::Cases &cases, std::optional<morphology::Grammeme> grammaticalCase);
// What a number word or figure asks of the noun after it.
std::optional<morphology::NounForm> askedByNumber(const Token &token);
// A word that may stand between a subject and its verb: "не", an adverb, a
// particle ("уже", "очень", "тоже").
bool isBetween(const Token &token);
// The token as a verb's subject: a personal pronoun, or a noun read only as
// a nominative in one number. `firstInClause`: a noun that may also be an
// inanimate accusative counts when it opens its clause ("Окно было открыто").
std::optional<morphology::Subject> subjectOf(const Token &token, bool firstInClause = false);
// The replacement with the capital the writer gave the word.
QString casedLike(QString form, const QString &original);

} // namespace grammar::rules
