#include "russianrules.h"

#include "government.h"
#include "morphdictionary.h"
#include "readings.h"
#include "textunits.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace grammar {

using morphology::Cases;
using morphology::Grammeme;
using morphology::Grammemes;
using morphology::Parse;
using morphology::casesAfterPreposition;
using morphology::likeliest;

namespace {

using enum Grammeme;

constexpr char agreementRule[] = "LOCAL_AGREEMENT";
constexpr char prepositionRule[] = "LOCAL_PREPOSITION_CASE";
constexpr char numeralRule[] = "LOCAL_NUMERAL_NOUN";
constexpr char subjectRule[] = "LOCAL_SUBJECT_VERB";
constexpr char reflexiveRule[] = "LOCAL_TSYA_TSYA";

struct Token {
    QString text;
    int offset = 0;
    bool afterBreak = false; // a mark other than a space or hyphen stands before it
    QChar mark;              // the last such mark
    std::vector<Parse> parses;
    QString lower() const { return text.toLower(); }
    bool all(Grammeme grammeme) const
    {
        return !parses.empty()
            && std::all_of(parses.begin(), parses.end(), [&](const Parse &p) { return p.tag.has(grammeme); });
    }
    bool any(Grammeme grammeme) const
    {
        return std::any_of(parses.begin(), parses.end(), [&](const Parse &p) { return p.tag.has(grammeme); });
    }
    bool isNumber() const { return !text.isEmpty() && text.front().isDigit(); }
};

// A Russian word's letters, or a figure's digits.
bool isWordLetter(QChar c)
{
    return isRussianLetter(c) || c.isDigit();
}

std::vector<Token> tokensOf(QStringView text, const morphology::Dictionary &dictionary)
{
    std::vector<Token> tokens;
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

// What a number word or figure asks of the noun after it in the
// nominative or accusative.
std::optional<morphology::NounForm> askedByNumber(const Token &token)
{
    return morphology::nounFormAfterNumber(token.lower());
}

// The replacement keeps the capital the writer gave the word.
QString casedLike(QString form, const QString &original)
{
    if (!original.isEmpty() && original.front().isUpper() && !form.isEmpty())
        form[0] = form.front().toUpper();
    return form;
}

Finding findingFor(const std::vector<Token> &tokens, std::size_t from, std::size_t to, const QString &replacement,
                   const char *rule, const QString &message)
{
    Finding finding;
    finding.offset = tokens[from].offset;
    finding.length = tokens[to].offset + int(tokens[to].text.size()) - finding.offset;
    finding.replacements = {replacement};
    finding.ruleId = QString::fromLatin1(rule);
    finding.message = message;
    finding.local = true;
    return finding;
}

// Whether a case is one of those.
bool among(const Cases &cases, std::optional<Grammeme> grammaticalCase)
{
    return grammaticalCase && cases.contains(*grammaticalCase);
}

// An adjective's reading agrees with a noun's: case, number, and gender in
// the singular (a noun of common gender takes either).
bool agrees(const Parse &adjective, const Parse &noun)
{
    if (adjective.tag.grammaticalCase() != noun.tag.grammaticalCase() || adjective.tag.number() != noun.tag.number())
        return false;
    if (noun.tag.number() == Plural)
        return true;
    return noun.tag.has(CommonGender) || adjective.tag.gender() == noun.tag.gender() || !noun.tag.gender();
}

// The readings of a given part of speech, where the word's other readings
// are only of kinds that cannot stand there: a possessive that is also an
// imperative ("нашей", "мой"), a verb that is also a parenthesis ("знаешь").
std::vector<Parse> readingsAs(const Token &token, Grammeme partOfSpeech)
{
    std::vector<Parse> as;
    for (const Parse &parse : token.parses) {
        if (parse.tag.has(partOfSpeech))
            as.push_back(parse);
    }
    for (const Parse &parse : token.parses) {
        if (parse.tag.hasAny({partOfSpeech, Imperative, Parenthesis})
            || (partOfSpeech == Verb && parse.tag.has(Particle)))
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

// Pronouns that stand for a noun as often as they go with one ("всем",
// "другой", "сам"), or open a clause ("в которой муж"), are left alone.
bool isAdjective(const Token &token)
{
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

// Two words' readings share a case and number, and a gender in the
// singular (two adjectives of one phrase, or an adjective and the noun
// before it).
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

bool isNoun(const Token &token)
{
    return token.all(Noun);
}

// Agreement: the adjectives and pronouns right before a noun.
void checkAgreement(const std::vector<Token> &tokens, const morphology::Dictionary &dictionary,
                    std::vector<Finding> &found)
{
    for (std::size_t n = 1; n < tokens.size(); ++n) {
        if (!isNoun(tokens[n]) || tokens[n].afterBreak)
            continue;
        // "друг другу": no phrase.
        if (n + 1 < tokens.size() && !tokens[n + 1].parses.empty()
            && tokens[n + 1].parses.front().lemma == tokens[n].parses.front().lemma)
            continue;
        // The adjectives of one phrase: each shares a case and number with
        // the next ("мой старый"), not "усердный | свою работу".
        std::size_t first = n;
        while (first > 0 && isAdjective(tokens[first - 1]) && !tokens[first].afterBreak
               && (first == n || agreeWithEachOther(tokens[first - 1], tokens[first])))
            --first;
        if (first == n)
            continue;
        // "что такое дружба": no phrase either.
        if (first > 0 && tokens[first].lower().startsWith(u"так") && tokens[first - 1].lower() == QStringView(u"что"))
            continue;
        // One that goes with the noun before it ("в большинстве своём",
        // "муж твой"): its own phrase.
        if (first > 0 && !tokens[first].afterBreak && isNoun(tokens[first - 1])
            && agreeWithEachOther(tokens[first - 1], tokens[first]))
            ++first;
        if (first == n)
            continue;
        // No case in common: the adjective stands for a noun ("счастливые
        // часов", "твои дубиной"), not a slip of gender or case.
        bool sharesCase = false;
        for (std::size_t a = first; a < n; ++a) {
            for (const Parse &adjective : readingsAs(tokens[a], FullAdjective)) {
                for (const Parse &noun : tokens[n].parses)
                    sharesCase = sharesCase || adjective.tag.grammaticalCase() == noun.tag.grammaticalCase();
            }
        }
        if (!sharesCase)
            continue;
        // A noun that may be a genitive beside adjectives that cannot: it
        // completes them ("недостойное воспевания").
        const bool genitiveComplement = tokens[n].any(Genitive)
            && std::none_of(tokens.begin() + std::ptrdiff_t(first), tokens.begin() + std::ptrdiff_t(n),
                            [](const Token &t) { return t.any(Genitive); });
        if (genitiveComplement)
            continue;
        // After two to four the adjective is plural beside a singular noun.
        if (first > 0 && !tokens[first].afterBreak) {
            const auto asked = askedByNumber(tokens[first - 1]);
            if (asked || tokens[first - 1].isNumber() || tokens[first - 1].lower() == QStringView(u"оба")
                || tokens[first - 1].lower() == QStringView(u"обе"))
                continue;
        }
        // A name's gender is its bearer's ("Геометрической Машине").
        if (!tokens[n].afterBreak && tokens[n].text.front().isUpper())
            continue;
        // Adjectives joined by "и" share a plural noun ("восточной и
        // западной частях"); a plural adjective goes with nouns joined by
        // "и" or commas ("своими особыми объектом и методом").
        const auto joins = [](const Token &token) {
            return (token.afterBreak && token.mark == u',') || token.lower() == QStringView(u"и")
                || token.lower() == QStringView(u"или");
        };
        const bool joinedBefore = first > 0 && (joins(tokens[first]) || joins(tokens[first - 1]));
        const bool joinedAfter = n + 1 < tokens.size() && joins(tokens[n + 1]);
        if ((joinedBefore && tokens[n].any(Plural)) || (joinedAfter && tokens[n].any(Singular)))
            continue;
        const Cases prepositionCases = first > 0 && !tokens[first].afterBreak ? casesAfterPreposition(tokens[first - 1].lower()) : Cases();
        bool allAgree = true;
        for (std::size_t a = first; a < n; ++a) {
            bool any = false;
            for (const Parse &adjective : readingsAs(tokens[a], FullAdjective)) {
                for (const Parse &noun : tokens[n].parses)
                    any = any || agrees(adjective, noun);
            }
            allAgree = allAgree && any;
        }
        if (allAgree)
            continue;
        // The noun's reading: the case the adjectives show, else the one the
        // preposition asks, else its first.
        const Parse *noun = &tokens[n].parses.front();
        int best = -1;
        for (const Parse &parse : tokens[n].parses) {
            int score = 0;
            for (std::size_t a = first; a < n; ++a) {
                for (const Parse &adjective : readingsAs(tokens[a], FullAdjective)) {
                    if (adjective.tag.grammaticalCase() == parse.tag.grammaticalCase()
                        && adjective.tag.number() == parse.tag.number())
                        score = std::max(score, 2);
                }
            }
            if (among(prepositionCases, parse.tag.grammaticalCase()))
                score += prepositionCases.indexOf(*parse.tag.grammaticalCase()) == 0 ? 4 : 3;
            if (score > best) {
                best = score;
                noun = &parse;
            }
        }
        Grammemes wanted;
        wanted.add(noun->tag.grammaticalCase());
        wanted.add(noun->tag.number());
        if (noun->tag.number() == Singular)
            wanted.add(noun->tag.gender());
        if (noun->tag.grammaticalCase() == Accusative && wanted.hasAny({Masculine, Plural}))
            wanted.add(noun->tag.has(Animate) ? Animate : Inanimate);
        QString replacement;
        bool changed = false;
        for (std::size_t a = first; a < n; ++a) {
            const std::optional<Parse> form = dictionary.inflect(likeliest(readingsAs(tokens[a], FullAdjective)), wanted);
            if (!form)
                return;
            if (a > first)
                replacement += u' ';
            const QString cased = casedLike(form->form, tokens[a].text);
            changed = changed || cased.toLower() != tokens[a].lower();
            replacement += cased;
        }
        if (changed)
            found.push_back(findingFor(tokens, first, n - 1, replacement, agreementRule,
                                       QStringLiteral("The adjective does not agree with its noun.")));
    }
}

// The case after a preposition (and after нет), where a noun follows it.
void checkPrepositions(const std::vector<Token> &tokens, const morphology::Dictionary &dictionary,
                       std::vector<Finding> &found)
{
    for (std::size_t n = 1; n < tokens.size(); ++n) {
        const Cases asked = casesAfterPreposition(tokens[n - 1].lower());
        if (asked.isEmpty() || tokens[n].afterBreak || !isNoun(tokens[n]) || tokens[n].any(Indeclinable))
            continue;
        const QString preposition = tokens[n - 1].lower();
        // "в гости", "в люди", "пошёл в музыканты": the old accusative.
        if ((preposition == QStringView(u"в") || preposition == QStringView(u"во") || preposition == QStringView(u"на")
             || preposition == QStringView(u"за"))
            && tokens[n].any(Plural) && tokens[n].any(Nominative))
            continue;
        // "О люди!", "О Златой Лориэн": an address, no preposition.
        if (tokens[n - 1].text == QStringView(u"О") && (tokens[n].any(Nominative) || tokens[n].text.front().isUpper()))
            continue;
        // "что за птица": a question, no preposition.
        if (preposition == QStringView(u"за") && n >= 2 && !tokens[n - 1].afterBreak
            && (tokens[n - 2].lower() == QStringView(u"что") || tokens[n - 2].lower() == QStringView(u"че")))
            continue;
        // "на мосту", "в лесу": a locative the dictionary may lack.
        if ((preposition == QStringView(u"в") || preposition == QStringView(u"во") || preposition == QStringView(u"на"))
            && (tokens[n].lower().endsWith(u'у') || tokens[n].lower().endsWith(u'ю')))
            continue;
        // "нет износу", "без грому": the old partitive.
        if (asked == Cases{Genitive} && (tokens[n].lower().endsWith(u'у') || tokens[n].lower().endsWith(u'ю')))
            continue;
        const bool fits = std::any_of(tokens[n].parses.begin(), tokens[n].parses.end(),
                                      [&](const Parse &p) { return among(asked, p.tag.grammaticalCase()); });
        if (fits)
            continue;
        const Parse &noun = likeliest(tokens[n].parses);
        if (!noun.tag.number())
            continue;
        const std::optional<Parse> form = dictionary.inflect(noun, {asked.front(), *noun.tag.number()});
        if (!form)
            continue;
        found.push_back(findingFor(tokens, n, n, casedLike(form->form, tokens[n].text), prepositionRule,
                                   QStringLiteral("The preposition \u201C%1\u201D takes another case here.")
                                       .arg(tokens[n - 1].text)));
    }
}

// The same with one or two adjectives between ("о новом фильма"): they show
// the case the preposition asks, the noun has none of its cases and agrees
// with none of their readings; the noun takes their case and number.
// Adjectives only, no pronouns.
void checkPrepositionPhrases(const std::vector<Token> &tokens, const morphology::Dictionary &dictionary,
                             std::vector<Finding> &found)
{
    for (std::size_t p = 0; p + 2 < tokens.size(); ++p) {
        const Cases asked = casesAfterPreposition(tokens[p].lower());
        if (asked.isEmpty() || tokens[p].lower() == QStringView(u"нет"))
            continue;
        std::size_t n = p + 1;
        // Not a pronoun: one may stand for a noun ("в твои дубиной").
        while (n < tokens.size() && n - p <= 2 && !tokens[n].afterBreak && isAdjective(tokens[n])
               && !tokens[n].any(PronominalAdjective)
               && std::ranges::any_of(readingsAs(tokens[n], FullAdjective),
                                      [&](const Parse &a) { return among(asked, a.tag.grammaticalCase()); }))
            ++n;
        if (n == p + 1 || n >= tokens.size() || tokens[n].afterBreak || !isNoun(tokens[n]) || tokens[n].any(Indeclinable)
            || tokens[n].text.front().isUpper())
            continue;
        const Token &noun = tokens[n];
        // A locative or partitive in -у the dictionary may lack ("в лесу").
        if (noun.lower().endsWith(u'у') || noun.lower().endsWith(u'ю'))
            continue;
        if (std::ranges::any_of(noun.parses, [&](const Parse &q) { return among(asked, q.tag.grammaticalCase()); }))
            continue;
        const std::vector<Parse> adjectives = readingsAs(tokens[n - 1], FullAdjective);
        const bool phraseAgrees = std::ranges::any_of(adjectives, [&](const Parse &a) {
            return std::ranges::any_of(noun.parses, [&](const Parse &q) { return agrees(a, q); });
        });
        if (phraseAgrees)
            continue;
        // The case and number the adjective next to the noun shows, of those asked.
        const auto shown = std::ranges::find_if(adjectives, [&](const Parse &a) { return among(asked, a.tag.grammaticalCase()); });
        const Parse &word = likeliest(noun.parses);
        if (!shown->tag.number())
            continue;
        const std::optional<Parse> form = dictionary.inflect(word, {*shown->tag.grammaticalCase(), *shown->tag.number()});
        if (!form || !agrees(*shown, *form))
            continue;
        found.push_back(findingFor(tokens, n, n, casedLike(form->form, noun.text), prepositionRule,
                                   QStringLiteral("The preposition \u201C%1\u201D takes another case here.")
                                       .arg(tokens[p].text)));
    }
}

// The noun after a number in the nominative or accusative.
void checkNumerals(const std::vector<Token> &tokens, const morphology::Dictionary &dictionary,
                   std::vector<Finding> &found)
{
    for (std::size_t n = 1; n < tokens.size(); ++n) {
        const auto asked = askedByNumber(tokens[n - 1]);
        if (!asked || tokens[n].afterBreak || !isNoun(tokens[n]))
            continue;
        // A figure after a preposition of another case ("от 5 рублей").
        if (tokens[n - 1].isNumber() && n >= 2) {
            const Cases cases = casesAfterPreposition(tokens[n - 2].lower());
            if (!cases.isEmpty() && !cases.contains(Accusative))
                continue;
        }
        // A figure before a heading ("3 Упражнение"), units and zero.
        if ((tokens[n - 1].isNumber() && tokens[n].text.front().isUpper()) || tokens[n].any(Abbreviation)
            || tokens[n].lower() == QStringView(u"ноль") || tokens[n].lower() == QStringView(u"нуль"))
            continue;
        // Only a noun the writer put in the nominative, one reading of it.
        const bool nominative = std::all_of(tokens[n].parses.begin(), tokens[n].parses.end(),
                                            [](const Parse &p) { return p.tag.has(Nominative) || p.tag.has(Accusative); })
            && !tokens[n].any(PluraliaTantum) && !tokens[n].any(SingulariaTantum);
        if (!nominative)
            continue;
        const bool fits = std::any_of(tokens[n].parses.begin(), tokens[n].parses.end(), [&](const Parse &p) {
            return p.tag.grammaticalCase() == asked->grammaticalCase && p.tag.number() == asked->number;
        });
        if (fits)
            continue;
        const std::optional<Parse> form = dictionary.inflect(likeliest(tokens[n].parses), {asked->grammaticalCase, asked->number});
        if (!form)
            continue;
        found.push_back(findingFor(tokens, n, n, casedLike(form->form, tokens[n].text), numeralRule,
                                   QStringLiteral("After \u201C%1\u201D the noun takes another form.").arg(tokens[n - 1].text)));
    }
}

// Words that may stand between a subject and its verb: "не", adverbs and
// particles ("уже", "очень", "тоже"); a verb read also as a particle
// ("было") counts as the verb.
bool isBetween(const Token &token)
{
    return token.lower() == QStringView(u"не")
        || ((token.any(Adverb) || token.any(Particle)) && !token.any(Conjunction) && !token.any(Verb));
}

using morphology::Subject;
void checkShortForm(const std::vector<Token> &tokens, std::size_t at, const Subject &subject,
                    const morphology::Dictionary &dictionary, std::vector<Finding> &found);

// `firstInClause`: a noun that may also be an accusative counts when it
// opens its clause (before быть: "Окно было открыто").
std::optional<Subject> subjectOf(const Token &token, bool firstInClause = false)
{
    if (const auto pronoun = morphology::personalPronoun(token.lower()))
        return pronoun;
    // A noun read only as a nominative, in one number.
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
    return Subject{ThirdPerson, *number, number == Plural ? std::nullopt : gender};
}

// A verb's person and number (present, future) or gender and number (past)
// against its subject: a personal pronoun or a noun in the nominative right
// before it, "не" and adverbs between.
void checkSubjects(const std::vector<Token> &tokens, const morphology::Dictionary &dictionary,
                   std::vector<Finding> &found)
{
    for (std::size_t s = 0; s + 1 < tokens.size(); ++s) {
        std::optional<Subject> subject = subjectOf(tokens[s]);
        const bool opens = s == 0 || tokens[s].afterBreak;
        static const QSet<QString> pastOfBe = {QStringLiteral("был"), QStringLiteral("была"), QStringLiteral("было"),
                                               QStringLiteral("были")};
        const bool copula = s + 1 < tokens.size() && !tokens[s + 1].afterBreak && pastOfBe.contains(tokens[s + 1].lower());
        if (!subject && opens && copula)
            subject = subjectOf(tokens[s], true);
        if (!subject)
            continue;
        // What stands before the subject may make it no subject ("у нас",
        // "с мамой" are not nominatives anyway; "и мама": a list).
        // "пилот и розовая девушка": a list, whatever adjectives stand between.
        std::size_t before = s;
        while (before > 0 && !tokens[before].afterBreak && isAdjective(tokens[before - 1]))
            --before;
        if (before > 0 && before < s && !tokens[before].afterBreak
            && (tokens[before - 1].lower() == QStringView(u"и") || tokens[before - 1].lower() == QStringView(u"или")))
            continue;
        if (s > 0 && !tokens[s].afterBreak && (!casesAfterPreposition(tokens[s - 1].lower()).isEmpty()
                                              || tokens[s - 1].lower() == QStringView(u"и") || askedByNumber(tokens[s - 1])
                                              || tokens[s - 1].all(Noun)))
            continue;
        std::size_t v = s + 1;
        while (v < tokens.size() && !tokens[v].afterBreak && v - s <= 3 && isBetween(tokens[v]))
            ++v;
        if (v >= tokens.size() || tokens[v].afterBreak)
            continue;
        Token verb = tokens[v];
        verb.parses = readingsAs(tokens[v], Verb);
        if (verb.parses.empty())
            continue;
        const bool past = verb.all(Past);
        if (!past && !verb.all(Indicative))
            continue;
        // "было открыт": the short form after быть agrees with the subject too.
        if (past && verb.parses.front().lemma == QStringView(u"быть") && v + 1 < tokens.size()
            && !tokens[v + 1].afterBreak)
            checkShortForm(tokens, v + 1, *subject, dictionary, found);
        const auto fits = [&](const Parse &p) { return morphology::verbAgrees(p, *subject); };
        if (std::any_of(verb.parses.begin(), verb.parses.end(), fits))
            continue;
        const std::optional<Parse> form =
            dictionary.inflect(likeliest(verb.parses), morphology::verbFormFor(*subject, past, verb.all(Future)));
        if (!form)
            continue;
        found.push_back(findingFor(tokens, v, v, casedLike(form->form, verb.text), subjectRule,
                                   QStringLiteral("The verb does not agree with \u201C%1\u201D.").arg(tokens[s].text)));
    }
}

// A short adjective or participle after быть: its gender and number are
// the subject's ("окно было открыто").
void checkShortForm(const std::vector<Token> &tokens, std::size_t at, const Subject &subject,
                    const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    const Token &word = tokens[at];
    const bool shortForm = !word.parses.empty() && std::all_of(word.parses.begin(), word.parses.end(), [](const Parse &p) {
        return p.tag.has(ShortAdjective) || p.tag.has(ShortParticiple);
    });
    if (!shortForm || (!subject.gender && subject.number == Singular))
        return;
    const auto fits = [&](const Parse &p) {
        return subject.number == Plural ? p.tag.has(Plural) : p.tag.has(Singular) && p.tag.has(*subject.gender);
    };
    if (std::any_of(word.parses.begin(), word.parses.end(), fits))
        return;
    Grammemes wanted{subject.number};
    if (subject.number == Singular)
        wanted.add(*subject.gender);
    const std::optional<Parse> form = dictionary.inflect(likeliest(word.parses), wanted);
    if (!form)
        return;
    found.push_back(findingFor(tokens, at, at, casedLike(form->form, word.text), subjectRule,
                               QStringLiteral("The short form does not agree with its subject.")));
}

// -тся (he does) and -ться (to do): the infinitive after a verb or word that
// asks for one, the third person after a subject.
void checkReflexives(const std::vector<Token> &tokens, const morphology::Dictionary &dictionary,
                     std::vector<Finding> &found)
{
    static const QSet<QString> askInfinitive = [] {
        QSet<QString> s;
        for (const char *w : {"хотеть", "любить", "мочь", "начать", "начинать", "стать", "уметь", "пытаться",
                              "попытаться", "решить", "собираться", "перестать", "продолжать", "мечтать",
                              "стараться", "постараться", "бояться", "учиться", "научиться", "забыть"})
            s.insert(QString::fromUtf8(w));
        return s;
    }();
    static const QSet<QString> predicatives = [] {
        QSet<QString> s;
        for (const char *w : {"надо", "нужно", "можно", "нельзя", "пора", "должен", "должна", "должно", "должны",
                              "необходимо", "хочется"})
            s.insert(QString::fromUtf8(w));
        return s;
    }();
    static const QSet<QString> withDative = [] {
        QSet<QString> s;
        for (const char *w : {"нравиться", "понравиться", "хотеться", "захотеться", "казаться", "показаться",
                              "удаваться", "удаться", "приходиться"})
            s.insert(QString::fromUtf8(w));
        return s;
    }();
    static const QSet<QString> datives = {QStringLiteral("мне"), QStringLiteral("тебе"), QStringLiteral("ему"),
                                          QStringLiteral("ей"), QStringLiteral("нам"), QStringLiteral("вам"),
                                          QStringLiteral("им")};
    for (std::size_t v = 1; v < tokens.size(); ++v) {
        const Token &verb = tokens[v];
        const QString lower = verb.lower();
        if (verb.afterBreak || verb.parses.empty())
            continue;
        // What stands before it, adverbs and "не" passed over.
        std::size_t p = v - 1;
        while (p > 0 && !tokens[p + 1].afterBreak && isBetween(tokens[p]) && !predicatives.contains(tokens[p].lower()))
            --p;
        if (tokens[p + 1].afterBreak)
            continue;
        const Token &before = tokens[p];
        if (lower.endsWith(u"ться") && verb.all(Infinitive)) {
            const bool subjectBefore = [&] {
                if (datives.contains(before.lower()))
                    return withDative.contains(verb.parses.front().lemma);
                const std::optional<Subject> subject = subjectOf(before);
                if (!subject || subject->person != ThirdPerson || subject->number != Singular
                    || !(p == 0 || tokens[p].afterBreak || casesAfterPreposition(tokens[p - 1].lower()).isEmpty()))
                    return false;
                // "Станет ли он учиться": the infinitive belongs to a verb
                // before the subject.
                for (std::size_t q = p; q > 0 && p - q < 3 && !tokens[q].afterBreak; --q) {
                    const Token &earlier = tokens[q - 1];
                    const std::vector<Parse> verbs = readingsAs(earlier, Verb);
                    if (predicatives.contains(earlier.lower())
                        || (!verbs.empty() && askInfinitive.contains(verbs.front().lemma)))
                        return false;
                }
                return true;
            }();
            if (!subjectBefore)
                continue;
            const std::optional<Parse> form =
                dictionary.inflect(verb.parses.front(), {ThirdPerson, Singular, Indicative});
            if (!form || !form->form.endsWith(u"тся"))
                continue;
            found.push_back(findingFor(tokens, v, v, casedLike(form->form, verb.text), reflexiveRule,
                                       QStringLiteral("\u201C%1\u201D is the infinitive; here the verb is in the third person (-тся).")
                                           .arg(verb.text)));
        } else if (lower.endsWith(u"тся") && verb.all(Verb) && verb.all(ThirdPerson)) {
            const bool asksInfinitive = predicatives.contains(before.lower())
                || (before.all(Verb) && askInfinitive.contains(before.parses.front().lemma))
                || (before.all(Verb) && before.parses.front().lemma == QStringView(u"быть") && before.all(Future));
            if (!asksInfinitive)
                continue;
            const std::optional<Parse> form = dictionary.inflect(verb.parses.front(), {Infinitive});
            if (!form || !form->form.endsWith(u"ться"))
                continue;
            found.push_back(findingFor(tokens, v, v, casedLike(form->form, verb.text), reflexiveRule,
                                       QStringLiteral("After \u201C%1\u201D the infinitive (-ться).").arg(before.text)));
        }
    }
}

} // namespace

std::vector<Finding> checkRussianGrammar(QStringView paragraph, const morphology::Dictionary &dictionary)
{
    std::vector<Finding> found;
    if (!dictionary.isOpen())
        return found;
    const std::vector<Token> tokens = tokensOf(paragraph, dictionary);
    checkAgreement(tokens, dictionary, found);
    checkPrepositions(tokens, dictionary, found);
    checkPrepositionPhrases(tokens, dictionary, found);
    checkNumerals(tokens, dictionary, found);
    checkSubjects(tokens, dictionary, found);
    checkReflexives(tokens, dictionary, found);
    // One finding per stretch: the first rule that found it.
    std::stable_sort(found.begin(), found.end(), [](const Finding &a, const Finding &b) { return a.offset < b.offset; });
    std::vector<Finding> kept;
    for (const Finding &finding : found) {
        if (kept.empty() || kept.back().end() <= finding.offset)
            kept.push_back(finding);
    }
    return kept;
}

} // namespace grammar
