#include "token.h"

#include "readings.h"
#include "textunits.h"

#include <QSet>

#include <algorithm>

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Parse;
using enum Grammeme;

namespace {

// A Russian word's letters, or a figure's digits.
bool isWordLetter(QChar c)
{
    return isRussianLetter(c) || c.isDigit();
}

} // namespace

bool Token::all(Grammeme grammeme) const
{
    return !parses.empty() && std::all_of(parses.begin(), parses.end(), [&](const Parse &p) { return p.tag.has(grammeme); });
}

bool Token::any(Grammeme grammeme) const
{
    return std::any_of(parses.begin(), parses.end(), [&](const Parse &p) { return p.tag.has(grammeme); });
}

Tokens tokensOf(QStringView text, const morphology::Dictionary &dictionary)
{
    Tokens tokens;
    qsizetype i = 0;
    bool brk = true;
    QChar mark;
    while (i < text.size()) {
        if (!isWordLetter(text[i])) {
            // A mark, a dash, a Latin word: the phrase ends there.
            if (!text[i].isSpace()) {
                brk = true;
                mark = text[i];
            }
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size()
               && (isWordLetter(text[end])
                   || (text[end] == u'-' && end + 1 < text.size() && isWordLetter(text[end + 1]))))
            ++end;
        Token token;
        token.text = text.sliced(i, end - i).toString();
        token.offset = int(i);
        token.afterBreak = brk;
        token.mark = brk ? mark : QChar();
        // A word in capitals is a heading or a shout, often with Latin
        // look-alikes inside: left alone.
        const bool shouted = token.text.size() > 1 && token.text == token.text.toUpper() && !token.isNumber();
        if (!token.isNumber() && !shouted)
            token.parses = morphology::readingsAsWritten(dictionary.analyse(token.text),
                                                         {.capital = token.text.front().isUpper(), .afterMark = brk});
        tokens.push_back(std::move(token));
        brk = false;
        mark = QChar();
        i = end;
    }
    return tokens;
}

bool isNoun(const Token &token)
{
    return token.all(Noun);
}

std::vector<Parse> readingsAs(const Token &token, Grammeme partOfSpeech)
{
    std::vector<Parse> as;
    for (const Parse &parse : token.parses) {
        if (parse.tag.has(partOfSpeech))
            as.push_back(parse);
    }
    // A possessive that is also an imperative ("нашей", "мой"), a verb that
    // is also a parenthesis ("знаешь").
    for (const Parse &parse : token.parses) {
        if (parse.tag.hasAny({partOfSpeech, Imperative, Parenthesis}) || (partOfSpeech == Verb && parse.tag.has(Particle)))
            continue;
        // An adjective used as a noun ("старое" beside "старый") is still
        // the adjective.
        const bool sameAdjective = partOfSpeech == FullAdjective && parse.tag.has(Noun)
            && std::any_of(as.begin(), as.end(), [&](const Parse &a) {
                   return a.lemma.size() > 3 && parse.lemma.size() > 3 && a.lemma.chopped(2) == parse.lemma.chopped(2);
               });
        if (!sameAdjective)
            return {};
    }
    return as;
}

bool isAdjective(const Token &token)
{
    // Pronouns that stand for a noun as often as they go with one ("всем",
    // "другой", "сам"), or open a clause ("в которой муж").
    static const QSet<QString> standAlone = {u"который"_qs, u"какой"_qs, u"чей"_qs, u"весь"_qs, u"сам"_qs,
                                             u"самый"_qs, u"один"_qs, u"другой"_qs, u"иной"_qs, u"каждый"_qs,
                                             u"некоторый"_qs, u"любой"_qs,
                                             // adjectives that take a dative: "равным единице"
                                             u"равный"_qs, u"подобный"_qs};
    const std::vector<Parse> as = readingsAs(token, FullAdjective);
    return !as.empty() && std::none_of(as.begin(), as.end(), [](const Parse &p) {
        return p.tag.has(Ordinal) || standAlone.contains(p.lemma);
    });
}

bool agrees(const Parse &adjective, const Parse &noun)
{
    if (adjective.tag.grammaticalCase() != noun.tag.grammaticalCase() || adjective.tag.number() != noun.tag.number())
        return false;
    if (noun.tag.number() == Plural)
        return true;
    return noun.tag.has(CommonGender) || adjective.tag.gender() == noun.tag.gender() || !noun.tag.gender();
}

bool agreeWithEachOther(const Token &a, const Token &b)
{
    for (const Parse &x : a.parses) {
        for (const Parse &y : b.parses) {
            if (x.tag.grammaticalCase() && x.tag.grammaticalCase() == y.tag.grammaticalCase()
                && x.tag.number() == y.tag.number()
                && (x.tag.number() == Plural || !x.tag.gender() || !y.tag.gender() || x.tag.gender() == y.tag.gender()))
                return true;
        }
    }
    return false;
}

bool among(const morphology::Cases &cases, std::optional<Grammeme> grammaticalCase)
{
    return grammaticalCase && cases.contains(*grammaticalCase);
}

std::optional<morphology::NounForm> askedByNumber(const Token &token)
{
    return morphology::nounFormAfterNumber(token.lower());
}

bool isBetween(const Token &token)
{
    // A verb read also as a particle ("было") counts as the verb.
    return token.lower() == QStringView(u"не")
        || ((token.any(Adverb) || token.any(Particle)) && !token.any(Conjunction) && !token.any(Verb));
}

std::optional<morphology::Subject> subjectOf(const Token &token, bool firstInClause)
{
    if (const auto pronoun = morphology::personalPronoun(token.lower()))
        return pronoun;
    const bool nominative = token.all(Nominative)
        || (firstInClause && std::all_of(token.parses.begin(), token.parses.end(), [](const Parse &p) {
               return p.tag.has(Nominative) || (p.tag.has(Accusative) && p.tag.has(Inanimate));
           }));
    if (!isNoun(token) || !nominative || token.any(Indeclinable) || token.any(Abbreviation))
        return std::nullopt;
    const std::optional<Grammeme> number = token.parses.front().tag.number();
    if (!number
        || !std::all_of(token.parses.begin(), token.parses.end(), [&](const Parse &p) { return p.tag.number() == number; }))
        return std::nullopt;
    // A name's bearer may be a man or a woman whatever its ending ("Будда").
    const bool name = token.any(FirstName) || token.any(Surname) || token.any(Patronymic)
        || (!token.afterBreak && token.text.front().isUpper());
    const std::optional<Grammeme> gender = token.any(CommonGender) || name ? std::nullopt : token.parses.front().tag.gender();
    return morphology::Subject{ThirdPerson, *number, number == Plural ? std::nullopt : gender};
}

QString casedLike(QString form, const QString &original)
{
    if (!original.isEmpty() && original.front().isUpper() && !form.isEmpty())
        form[0] = form.front().toUpper();
    return form;
}

} // namespace grammar::rules
