#include "russianrules.h"

#include "government.h"
#include "morphdictionary.h"
#include "textunits.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace grammar {

using morphology::Parse;
using morphology::caseOf;
using morphology::casesAfterPreposition;
using morphology::genderOf;
using morphology::numberOf;

namespace {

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
    bool all(QStringView grammeme) const
    {
        return !parses.empty()
            && std::all_of(parses.begin(), parses.end(), [&](const Parse &p) { return p.has(grammeme); });
    }
    bool any(QStringView grammeme) const
    {
        return std::any_of(parses.begin(), parses.end(), [&](const Parse &p) { return p.has(grammeme); });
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
        if (!token.isNumber() && !shouted) {
            token.parses = dictionary.analyse(token.text);
            // A rare imperative beside a noun or adjective ("день" of деть,
            // "мой" of мыть) is not what a writer means there.
            const bool named = std::any_of(token.parses.begin(), token.parses.end(),
                                           [](const Parse &p) { return p.has(u"NOUN") || p.has(u"ADJF"); });
            if (named)
                std::erase_if(token.parses, [](const Parse &p) { return p.has(u"impr"); });
            // A word in lower case is no surname or first name ("машина" is
            // not Машин's).
            if (token.text.front().isLower())
                std::erase_if(token.parses, [](const Parse &p) {
                    return p.has(u"Surn") || p.has(u"Name") || p.has(u"Patr");
                });
            // A capital inside a sentence: a name, where the word can be one
            // ("Франция", not the element франций).
            if (!brk && token.text.front().isUpper()) {
                std::vector<Parse> names;
                for (const Parse &parse : token.parses) {
                    if (parse.has(u"Geox") || parse.has(u"Name") || parse.has(u"Surn") || parse.has(u"Orgn"))
                        names.push_back(parse);
                }
                if (!names.empty())
                    token.parses = names;
            }
        }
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

// The reading the annotated texts find likeliest (the dictionary's first
// where they do not say): the word a replacement is a form of ("большая"
// is "большой" far more often than "больший").
const Parse &likeliest(const std::vector<Parse> &parses)
{
    return *std::max_element(parses.begin(), parses.end(),
                             [](const Parse &a, const Parse &b) { return a.probability < b.probability; });
}

// An adjective's reading agrees with a noun's: case, number, and gender in
// the singular (a noun of common gender takes either).
bool agrees(const Parse &adjective, const Parse &noun)
{
    if (caseOf(adjective) != caseOf(noun) || numberOf(adjective) != numberOf(noun))
        return false;
    if (numberOf(noun) == QLatin1String("plur"))
        return true;
    return noun.has(u"Ms-f") || genderOf(adjective) == genderOf(noun) || genderOf(noun).isEmpty();
}

// The readings of a given part of speech, where the word's other readings
// are only of kinds that cannot stand there: a possessive that is also an
// imperative ("нашей", "мой"), a verb that is also a parenthesis ("знаешь").
std::vector<Parse> readingsAs(const Token &token, QStringView partOfSpeech)
{
    std::vector<Parse> as;
    for (const Parse &parse : token.parses) {
        if (parse.has(partOfSpeech))
            as.push_back(parse);
    }
    for (const Parse &parse : token.parses) {
        if (parse.has(partOfSpeech) || parse.has(u"impr") || parse.has(u"Prnt")
            || (partOfSpeech == u"VERB" && parse.has(u"PRCL")))
            continue;
        // An adjective used as a noun ("старое" beside "старый") is still
        // the adjective.
        const bool sameAdjective = partOfSpeech == u"ADJF" && parse.has(u"NOUN")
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
    const std::vector<Parse> as = readingsAs(token, u"ADJF");
    return !as.empty() && std::none_of(as.begin(), as.end(), [](const Parse &p) {
        return p.has(u"Anum") || standAlone.contains(p.lemma);
    });
}

// Two words' readings share a case and number, and a gender in the
// singular (two adjectives of one phrase, or an adjective and the noun
// before it).
bool agreeWithEachOther(const Token &a, const Token &b)
{
    for (const Parse &x : a.parses) {
        for (const Parse &y : b.parses) {
            if (!caseOf(x).isEmpty() && caseOf(x) == caseOf(y) && numberOf(x) == numberOf(y)
                && (numberOf(x) == QLatin1String("plur") || genderOf(x).isEmpty() || genderOf(y).isEmpty()
                    || genderOf(x) == genderOf(y)))
                return true;
        }
    }
    return false;
}

bool isNoun(const Token &token)
{
    return token.all(u"NOUN");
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
            for (const Parse &adjective : readingsAs(tokens[a], u"ADJF")) {
                for (const Parse &noun : tokens[n].parses)
                    sharesCase = sharesCase || caseOf(adjective) == caseOf(noun);
            }
        }
        if (!sharesCase)
            continue;
        // A noun that may be a genitive beside adjectives that cannot: it
        // completes them ("недостойное воспевания").
        const bool genitiveComplement = tokens[n].any(u"gent")
            && std::none_of(tokens.begin() + std::ptrdiff_t(first), tokens.begin() + std::ptrdiff_t(n),
                            [](const Token &t) { return t.any(u"gent"); });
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
        if ((joinedBefore && tokens[n].any(u"plur")) || (joinedAfter && tokens[n].any(u"sing")))
            continue;
        const QStringList prepositionCases = first > 0 && !tokens[first].afterBreak ? casesAfterPreposition(tokens[first - 1].lower()) : QStringList();
        bool allAgree = true;
        for (std::size_t a = first; a < n; ++a) {
            bool any = false;
            for (const Parse &adjective : readingsAs(tokens[a], u"ADJF")) {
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
                for (const Parse &adjective : readingsAs(tokens[a], u"ADJF")) {
                    if (caseOf(adjective) == caseOf(parse) && numberOf(adjective) == numberOf(parse))
                        score = std::max(score, 2);
                }
            }
            if (prepositionCases.contains(caseOf(parse)))
                score += prepositionCases.indexOf(caseOf(parse)) == 0 ? 4 : 3;
            if (score > best) {
                best = score;
                noun = &parse;
            }
        }
        QStringList wanted{caseOf(*noun), numberOf(*noun)};
        if (numberOf(*noun) == QLatin1String("sing") && !genderOf(*noun).isEmpty())
            wanted << genderOf(*noun);
        if (caseOf(*noun) == QLatin1String("accs") && (wanted.contains(u"masc"_qs) || wanted.contains(u"plur"_qs)))
            wanted << (noun->has(u"anim") ? QStringLiteral("anim") : QStringLiteral("inan"));
        wanted.removeAll(QString());
        QString replacement;
        bool changed = false;
        for (std::size_t a = first; a < n; ++a) {
            const std::optional<Parse> form = dictionary.inflect(likeliest(readingsAs(tokens[a], u"ADJF")), wanted);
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
        const QStringList asked = casesAfterPreposition(tokens[n - 1].lower());
        if (asked.isEmpty() || tokens[n].afterBreak || !isNoun(tokens[n]) || tokens[n].any(u"Fixd"))
            continue;
        const QString preposition = tokens[n - 1].lower();
        // "в гости", "в люди", "пошёл в музыканты": the old accusative.
        if ((preposition == QStringView(u"в") || preposition == QStringView(u"во") || preposition == QStringView(u"на")
             || preposition == QStringView(u"за"))
            && tokens[n].any(u"plur") && tokens[n].any(u"nomn"))
            continue;
        // "О люди!", "О Златой Лориэн": an address, no preposition.
        if (tokens[n - 1].text == QStringView(u"О") && (tokens[n].any(u"nomn") || tokens[n].text.front().isUpper()))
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
        if (asked == QStringList{u"gent"_qs} && (tokens[n].lower().endsWith(u'у') || tokens[n].lower().endsWith(u'ю')))
            continue;
        const bool fits = std::any_of(tokens[n].parses.begin(), tokens[n].parses.end(),
                                      [&](const Parse &p) { return asked.contains(caseOf(p)); });
        if (fits)
            continue;
        const Parse &noun = likeliest(tokens[n].parses);
        const std::optional<Parse> form = dictionary.inflect(noun, {asked.front(), numberOf(noun)});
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
        const QStringList asked = casesAfterPreposition(tokens[p].lower());
        if (asked.isEmpty() || tokens[p].lower() == QStringView(u"нет"))
            continue;
        std::size_t n = p + 1;
        // Not a pronoun: one may stand for a noun ("в твои дубиной").
        while (n < tokens.size() && n - p <= 2 && !tokens[n].afterBreak && isAdjective(tokens[n])
               && !tokens[n].any(u"Apro")
               && std::ranges::any_of(readingsAs(tokens[n], u"ADJF"),
                                      [&](const Parse &a) { return asked.contains(caseOf(a)); }))
            ++n;
        if (n == p + 1 || n >= tokens.size() || tokens[n].afterBreak || !isNoun(tokens[n]) || tokens[n].any(u"Fixd")
            || tokens[n].text.front().isUpper())
            continue;
        const Token &noun = tokens[n];
        // A locative or partitive in -у the dictionary may lack ("в лесу").
        if (noun.lower().endsWith(u'у') || noun.lower().endsWith(u'ю'))
            continue;
        if (std::ranges::any_of(noun.parses, [&](const Parse &q) { return asked.contains(caseOf(q)); }))
            continue;
        const std::vector<Parse> adjectives = readingsAs(tokens[n - 1], u"ADJF");
        const bool phraseAgrees = std::ranges::any_of(adjectives, [&](const Parse &a) {
            return std::ranges::any_of(noun.parses, [&](const Parse &q) { return agrees(a, q); });
        });
        if (phraseAgrees)
            continue;
        // The case and number the adjective next to the noun shows, of those asked.
        const auto shown = std::ranges::find_if(adjectives, [&](const Parse &a) { return asked.contains(caseOf(a)); });
        const Parse &word = likeliest(noun.parses);
        const std::optional<Parse> form = dictionary.inflect(word, {caseOf(*shown), numberOf(*shown)});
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
            const QStringList cases = casesAfterPreposition(tokens[n - 2].lower());
            if (!cases.isEmpty() && !cases.contains(u"accs"_qs))
                continue;
        }
        // A figure before a heading ("3 Упражнение"), units and zero.
        if ((tokens[n - 1].isNumber() && tokens[n].text.front().isUpper()) || tokens[n].any(u"Abbr")
            || tokens[n].lower() == QStringView(u"ноль") || tokens[n].lower() == QStringView(u"нуль"))
            continue;
        // Only a noun the writer put in the nominative, one reading of it.
        const bool nominative = std::all_of(tokens[n].parses.begin(), tokens[n].parses.end(),
                                            [](const Parse &p) { return p.has(u"nomn") || p.has(u"accs"); })
            && !tokens[n].any(u"Pltm") && !tokens[n].any(u"Sgtm");
        if (!nominative)
            continue;
        const bool fits = std::any_of(tokens[n].parses.begin(), tokens[n].parses.end(), [&](const Parse &p) {
            return caseOf(p) == asked->grammaticalCase && numberOf(p) == asked->number;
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
        || ((token.any(u"ADVB") || token.any(u"PRCL")) && !token.any(u"CONJ") && !token.any(u"VERB"));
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
    const bool nominative = token.all(u"nomn")
        || (firstInClause && std::all_of(token.parses.begin(), token.parses.end(), [](const Parse &p) {
               return p.has(u"nomn") || (p.has(u"accs") && p.has(u"inan"));
           }));
    if (!isNoun(token) || !nominative || token.any(u"Fixd") || token.any(u"Abbr"))
        return std::nullopt;
    const QString number = numberOf(token.parses.front());
    if (!std::all_of(token.parses.begin(), token.parses.end(), [&](const Parse &p) { return numberOf(p) == number; }))
        return std::nullopt;
    // A name's bearer may be a man or a woman whatever its ending ("Будда").
    const bool name = token.any(u"Name") || token.any(u"Surn") || token.any(u"Patr")
        || (!token.afterBreak && token.text.front().isUpper());
    const QString gender = token.any(u"Ms-f") || name ? QString() : genderOf(token.parses.front());
    return Subject{QStringLiteral("3per"), number, number == QLatin1String("plur") ? QString() : gender};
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
                                              || tokens[s - 1].all(u"NOUN")))
            continue;
        std::size_t v = s + 1;
        while (v < tokens.size() && !tokens[v].afterBreak && v - s <= 3 && isBetween(tokens[v]))
            ++v;
        if (v >= tokens.size() || tokens[v].afterBreak)
            continue;
        Token verb = tokens[v];
        verb.parses = readingsAs(tokens[v], u"VERB");
        if (verb.parses.empty())
            continue;
        const bool past = verb.all(u"past");
        if (!past && !verb.all(u"indc"))
            continue;
        // "было открыт": the short form after быть agrees with the subject too.
        if (past && verb.parses.front().lemma == QStringView(u"быть") && v + 1 < tokens.size()
            && !tokens[v + 1].afterBreak)
            checkShortForm(tokens, v + 1, *subject, dictionary, found);
        const auto fits = [&](const Parse &p) { return morphology::verbAgrees(p, *subject); };
        if (std::any_of(verb.parses.begin(), verb.parses.end(), fits))
            continue;
        const std::optional<Parse> form =
            dictionary.inflect(likeliest(verb.parses), morphology::verbFormFor(*subject, past, verb.all(u"futr")));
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
        return p.has(u"ADJS") || p.has(u"PRTS");
    });
    if (!shortForm || (subject.gender.isEmpty() && subject.number == QLatin1String("sing")))
        return;
    const auto fits = [&](const Parse &p) {
        return subject.number == QLatin1String("plur") ? p.has(u"plur") : p.has(u"sing") && p.has(subject.gender);
    };
    if (std::any_of(word.parses.begin(), word.parses.end(), fits))
        return;
    QStringList wanted{subject.number};
    if (subject.number == QLatin1String("sing"))
        wanted << subject.gender;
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
        if (lower.endsWith(u"ться") && verb.all(u"INFN")) {
            const bool subjectBefore = [&] {
                if (datives.contains(before.lower()))
                    return withDative.contains(verb.parses.front().lemma);
                const std::optional<Subject> subject = subjectOf(before);
                if (!subject || subject->person != QLatin1String("3per") || subject->number != QLatin1String("sing")
                    || !(p == 0 || tokens[p].afterBreak || casesAfterPreposition(tokens[p - 1].lower()).isEmpty()))
                    return false;
                // "Станет ли он учиться": the infinitive belongs to a verb
                // before the subject.
                for (std::size_t q = p; q > 0 && p - q < 3 && !tokens[q].afterBreak; --q) {
                    const Token &earlier = tokens[q - 1];
                    const std::vector<Parse> verbs = readingsAs(earlier, u"VERB");
                    if (predicatives.contains(earlier.lower())
                        || (!verbs.empty() && askInfinitive.contains(verbs.front().lemma)))
                        return false;
                }
                return true;
            }();
            if (!subjectBefore)
                continue;
            const std::optional<Parse> form =
                dictionary.inflect(verb.parses.front(), {QStringLiteral("3per"), QStringLiteral("sing"), QStringLiteral("indc")});
            if (!form || !form->form.endsWith(u"тся"))
                continue;
            found.push_back(findingFor(tokens, v, v, casedLike(form->form, verb.text), reflexiveRule,
                                       QStringLiteral("\u201C%1\u201D is the infinitive; here the verb is in the third person (-тся).")
                                           .arg(verb.text)));
        } else if (lower.endsWith(u"тся") && verb.all(u"VERB") && verb.all(u"3per")) {
            const bool asksInfinitive = predicatives.contains(before.lower())
                || (before.all(u"VERB") && askInfinitive.contains(before.parses.front().lemma))
                || (before.all(u"VERB") && before.parses.front().lemma == QStringView(u"быть") && before.all(u"futr"));
            if (!asksInfinitive)
                continue;
            const std::optional<Parse> form = dictionary.inflect(verb.parses.front(), {QStringLiteral("INFN")});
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
