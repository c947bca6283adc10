#include "token.h"

#include "readings.h"
#include "text/characters.h"
#include "text/stressmark.h"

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
    return text::isRussianLetter(c) || c.isDigit();
}

// A word the annotated texts all but never mean by the form is not what a
// writer means either ("моя" as мыть's gerund, "лет" as the noun лёт): its
// readings are left out where the other words' make up nearly all of the
// form's uses. A rare case of a word read otherwise too stays ("к мысли").
std::vector<Parse> withoutRareReadings(std::vector<Parse> parses)
{
    constexpr double rare = 0.03;
    const auto sameWord = [](const Parse &a, const Parse &b) {
        return a.lemma == b.lemma && a.tag.partOfSpeech() == b.tag.partOfSpeech();
    };
    const auto shareOfWord = [&](const Parse &p) {
        double share = 0;
        for (const Parse &q : parses)
            share += sameWord(p, q) ? q.probability : 0;
        return share;
    };
    std::vector<bool> drop;
    double kept = 0;
    for (const Parse &p : parses) {
        drop.push_back(shareOfWord(p) < rare);
        kept += drop.back() ? 0 : p.probability;
    }
    if (kept < 0.9)
        return parses;
    std::vector<Parse> readings;
    for (std::size_t i = 0; i < parses.size(); ++i) {
        if (!drop[i])
            readings.push_back(parses[i]);
    }
    return readings;
}

} // namespace

bool Token::all(Grammeme grammeme) const
{
    return !parses.empty() && std::all_of(parses.begin(), parses.end(), [&](const Parse &p) { return p.tag.has(grammeme); });
}

bool Token::isOneOf(std::initializer_list<const char16_t *> words) const
{
    return std::any_of(words.begin(), words.end(), [&](const char16_t *w) { return is(QStringView(w)); });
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
               && (isWordLetter(text[end]) || (text[end].isMark() && end > i)
                   || (text[end] == u'-' && end + 1 < text.size() && isWordLetter(text[end + 1]))))
            ++end;
        Token token;
        token.written = text.sliced(i, end - i).toString();
        token.text = text::withoutStressMarks(token.written).normalized(QString::NormalizationForm_C);
        token.offset = int(i);
        token.afterBreak = brk;
        token.mark = brk ? mark : QChar();
        token.spaced = i == 0 || text[i - 1].isSpace();
        const int previousEnd = tokens.empty() ? 0 : tokens.back().offset + int(tokens.back().written.size());
        token.before = text.sliced(previousEnd, i - previousEnd).toString();
        // A word in capitals is a heading or a shout, often with Latin
        // look-alikes inside: left alone.
        const bool shouted = token.text.size() > 1 && token.text == token.text.toUpper() && !token.isNumber();
        if (!token.isNumber() && !shouted)
            token.parses = withoutRareReadings(morphology::readingsAsWritten(
                dictionary.analyse(token.text), {.capital = token.text.front().isUpper(), .afterMark = brk}));
        if (!tokens.empty())
            tokens.back().after = token.before;
        tokens.push_back(std::move(token));
        brk = false;
        mark = QChar();
        i = end;
    }
    if (!tokens.empty())
        tokens.back().after = text.sliced(tokens.back().offset + tokens.back().written.size()).toString();
    return tokens;
}

bool hasLemma(const Token &token, QStringView lemma)
{
    return std::any_of(token.parses.begin(), token.parses.end(), [&](const Parse &p) { return p.lemma == lemma; });
}

bool hasLemmaIn(const Token &token, const QSet<QString> &lemmas)
{
    return std::any_of(token.parses.begin(), token.parses.end(), [&](const Parse &p) { return lemmas.contains(p.lemma); });
}

double shareWith(const Token &token, Grammeme grammeme)
{
    double share = 0;
    for (const Parse &p : token.parses)
        share += p.tag.has(grammeme) ? p.probability : 0;
    return share;
}

bool isNoun(const Token &token)
{
    return token.all(Noun);
}

bool sameAdjective(const Parse &a, const Parse &b)
{
    return a.lemma.size() > 3 && b.lemma.size() > 3 && a.lemma.chopped(2) == b.lemma.chopped(2);
}

std::vector<Parse> readingsAs(const Token &token, Grammeme partOfSpeech)
{
    std::vector<Parse> as;
    for (const Parse &parse : token.parses) {
        if (parse.tag.has(partOfSpeech))
            as.push_back(parse);
    }
    // A possessive that is also an imperative ("нашей", "мой"), a verb that
    // is also a parenthesis ("знаешь"); a demonstrative that is also the
    // pronoun standing alone ("этом"), an adjective that is also a rarer
    // noun of another word ("левом", not лев's).
    double adjectiveShare = 0;
    double otherShare = 0;
    for (const Parse &parse : token.parses)
        (parse.tag.has(FullAdjective) ? adjectiveShare : otherShare) += parse.probability;
    for (const Parse &parse : token.parses) {
        if (parse.tag.hasAny({partOfSpeech, Imperative, Parenthesis}) || (partOfSpeech == Verb && parse.tag.has(Particle)))
            continue;
        if (partOfSpeech == FullAdjective && !as.empty()
            && ((parse.tag.has(Pronoun) && as.front().tag.has(PronominalAdjective))
                || (parse.tag.has(Noun) && adjectiveShare >= otherShare
                    && std::none_of(as.begin(), as.end(), [&](const Parse &a) { return a.tag.grammaticalCase() == parse.tag.grammaticalCase(); }))))
            continue;
        // An adjective used as a noun ("старое" beside "старый") is still
        // the adjective.
        const bool adjectiveAsNoun = partOfSpeech == FullAdjective && parse.tag.has(Noun)
            && std::any_of(as.begin(), as.end(), [&](const Parse &a) { return sameAdjective(a, parse); });
        if (!adjectiveAsNoun)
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
    // An accusative's animacy too, where both show it ("знаменитого" is no
    // accusative of "диск").
    if (adjective.tag.has(Accusative) && adjective.tag.animacy() && noun.tag.animacy()
        && !noun.tag.has(AnimacyUnexpressed) && adjective.tag.animacy() != noun.tag.animacy())
        return false;
    if (noun.tag.number() == Plural)
        return true;
    return noun.tag.has(CommonGender) || adjective.tag.gender() == noun.tag.gender() || !noun.tag.gender();
}

bool agreeWithEachOther(const Token &a, const Token &b)
{
    for (const Parse &x : a.parses) {
        for (const Parse &y : b.parses) {
            // An accusative's animacy too ("этот" is no "розоватого").
            if (x.tag.grammaticalCase() && x.tag.grammaticalCase() == y.tag.grammaticalCase()
                && x.tag.number() == y.tag.number()
                && (x.tag.number() == Plural || !x.tag.gender() || !y.tag.gender() || x.tag.gender() == y.tag.gender())
                && (!x.tag.animacy() || !y.tag.animacy() || x.tag.animacy() == y.tag.animacy()))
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
    // A verb read also as a particle ("было") counts as the verb; "тоже"
    // and the like are conjunctions too.
    return token.is(u"не")
        || ((token.any(Adverb) || token.any(Particle)) && !token.any(Verb)
            && (!token.any(Conjunction) || token.isOneOf({u"тоже", u"также", u"уже", u"ещё", u"еще", u"даже"})));
}

std::optional<morphology::Subject> subjectOf(const Token &token, bool firstInClause)
{
    if (const auto pronoun = morphology::personalPronoun(token.lower()))
        return pronoun;
    // Without a preposition, no prepositional either ("солнце").
    const bool nominative = token.all(Nominative)
        || (firstInClause && token.any(Nominative) && std::all_of(token.parses.begin(), token.parses.end(), [](const Parse &p) {
               return p.tag.hasAny({Nominative, Prepositional}) || (p.tag.has(Accusative) && p.tag.has(Inanimate));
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
    // The gender of its nominative readings ("море", not мор's prepositional).
    const Parse &nominativeReading =
        *std::find_if(token.parses.begin(), token.parses.end(), [](const Parse &p) { return p.tag.has(Nominative); });
    const std::optional<Grammeme> gender = token.any(CommonGender) || name ? std::nullopt : nominativeReading.tag.gender();
    return morphology::Subject{ThirdPerson, *number, number == Plural ? std::nullopt : gender};
}

std::optional<QString> phraseIn(const Tokens &tokens, std::size_t first, std::size_t headAt, const Parse &head, Grammeme wanted,
                                const morphology::Dictionary &dictionary)
{
    morphology::Grammemes asked{wanted};
    asked.add(head.tag.number());
    if (head.tag.has(Pronoun))
        asked.add(head.tag.person());
    const std::optional<Parse> headForm = dictionary.inflect(head, asked);
    if (!headForm)
        return std::nullopt;
    QString phrase;
    for (std::size_t t = first; t < headAt; ++t) {
        morphology::Grammemes agreeing{wanted};
        agreeing.add(headForm->tag.number());
        if (headForm->tag.number() == Singular)
            agreeing.add(headForm->tag.gender());
        if (wanted == Accusative && agreeing.hasAny({Masculine, Plural}))
            agreeing.add(headForm->tag.has(Animate) ? Animate : Inanimate);
        const std::vector<Parse> modifier = readingsAs(tokens[t], FullAdjective);
        if (modifier.empty())
            return std::nullopt;
        const std::optional<Parse> form = dictionary.inflect(morphology::likeliest(modifier), agreeing);
        if (!form)
            return std::nullopt;
        phrase += casedLike(form->form, tokens[t].text) + tokens[t + 1].before;
    }
    return phrase + casedLike(headForm->form, tokens[headAt].text);
}

bool directionBefore(const Tokens &tokens, std::size_t at)
{
    static const QSet<QString> verbs = {
        u"пойти"_qs,      u"прийти"_qs,      u"приходить"_qs,  u"уйти"_qs,       u"уходить"_qs,    u"войти"_qs,
        u"входить"_qs,    u"зайти"_qs,       u"заходить"_qs,   u"поехать"_qs,    u"приехать"_qs,   u"приезжать"_qs,
        u"уехать"_qs,     u"уезжать"_qs,     u"въехать"_qs,    u"заехать"_qs,    u"переехать"_qs,  u"переезжать"_qs,
        u"вернуться"_qs,  u"возвращаться"_qs, u"отправиться"_qs, u"отправляться"_qs, u"попасть"_qs,  u"попадать"_qs,
        u"положить"_qs,   u"класть"_qs,      u"сесть"_qs,      u"садиться"_qs,   u"лечь"_qs,       u"ложиться"_qs,
        u"бросить"_qs,    u"бросать"_qs,     u"поступить"_qs,  u"поступать"_qs,  u"пригласить"_qs, u"приглашать"_qs,
        u"прибыть"_qs,    u"прибывать"_qs,   u"прилететь"_qs,  u"прилетать"_qs,  u"улететь"_qs,    u"полететь"_qs,
        u"побежать"_qs,   u"прибежать"_qs,   u"убежать"_qs,    u"отвезти"_qs,    u"отнести"_qs,    u"принести"_qs,
        u"привезти"_qs,   u"перевести"_qs,   u"отдать"_qs,     u"спешить"_qs,    u"торопиться"_qs, u"вступить"_qs,
        u"вступать"_qs,   u"уложить"_qs,     u"засунуть"_qs,   u"сунуть"_qs,     u"спрятать"_qs,   u"налить"_qs,
        u"насыпать"_qs,   u"посадить"_qs,    u"приводить"_qs,  u"привести"_qs,   u"отвести"_qs,    u"выйти"_qs,
        u"выходить"_qs,   u"подняться"_qs,   u"подниматься"_qs, u"спуститься"_qs, u"спускаться"_qs, u"залезть"_qs};
    for (std::size_t b = at; b > 0 && at - b < 6 && !tokens[b].afterBreak; --b) {
        const Token &before = tokens[b - 1];
        if (before.is(u"куда") || std::ranges::any_of(before.parses, [](const Parse &p) {
                return p.tag.hasAny({Verb, Infinitive, Gerund}) && verbs.contains(p.lemma);
            }))
            return true;
    }
    return false;
}

Grammeme caseAfter(const Tokens &tokens, std::size_t preposition)
{
    const morphology::Cases cases = morphology::casesAfterPreposition(tokens[preposition].lower());
    if (cases.size() == 1)
        return cases.front();
    if (tokens[preposition].isOneOf({u"в", u"во", u"на", u"за", u"под", u"подо"}) && directionBefore(tokens, preposition))
        return Accusative;
    return cases.front();
}

QString casedLike(QString form, const QString &original)
{
    if (!original.isEmpty() && original.front().isUpper() && !form.isEmpty())
        form[0] = form.front().toUpper();
    return form;
}

QString caseName(Grammeme grammaticalCase)
{
    switch (grammaticalCase) {
    case Nominative:
        return QStringLiteral("the nominative");
    case Genitive:
        return QStringLiteral("the genitive");
    case Dative:
        return QStringLiteral("the dative");
    case Accusative:
        return QStringLiteral("the accusative");
    case Instrumental:
        return QStringLiteral("the instrumental");
    case Prepositional:
        return QStringLiteral("the prepositional");
    default:
        return QStringLiteral("another case");
    }
}

QString textOf(const Tokens &tokens, std::size_t from, std::size_t to)
{
    QString text = tokens[from].written;
    for (std::size_t t = from + 1; t <= to; ++t)
        text += tokens[t].before + tokens[t].written;
    return text;
}

bool opensClause(const Tokens &tokens, std::size_t at)
{
    return at == 0 || tokens[at].afterBreak;
}

std::size_t phraseStart(const Tokens &tokens, std::size_t noun)
{
    std::size_t start = noun;
    while (start > 0 && !tokens[start].afterBreak
           && (tokens[start - 1].any(FullAdjective) || tokens[start - 1].any(FullParticiple)
               || tokens[start - 1].isOneOf({u"же", u"ведь"})))
        --start;
    return start;
}

bool isTimeNoun(const Token &token)
{
    static const QSet<QString> nouns = {u"день"_qs,   u"ночь"_qs,   u"утро"_qs,    u"вечер"_qs,  u"жизнь"_qs,
                                        u"время"_qs,  u"год"_qs,    u"лето"_qs,    u"зима"_qs,   u"весна"_qs,
                                        u"осень"_qs,  u"неделя"_qs, u"месяц"_qs,   u"час"_qs,    u"минута"_qs,
                                        u"секунда"_qs, u"век"_qs,   u"раз"_qs,     u"сутки"_qs,  u"мгновение"_qs,
                                        u"момент"_qs, u"срок"_qs,   u"период"_qs,  u"эпоха"_qs,  u"пора"_qs,
                                        u"дорога"_qs, u"путь"_qs};
    return hasLemmaIn(token, nouns);
}

std::vector<Parse> agreedReadings(const Tokens &tokens, std::size_t first, std::size_t head)
{
    std::vector<Parse> readings;
    for (const Parse &q : tokens[head].parses) {
        const bool agreeing = std::all_of(tokens.begin() + std::ptrdiff_t(first), tokens.begin() + std::ptrdiff_t(head), [&](const Token &m) {
            return std::ranges::any_of(readingsAs(m, FullAdjective), [&](const Parse &a) { return agrees(a, q); });
        });
        if (agreeing)
            readings.push_back(q);
    }
    return readings;
}

bool eachOther(const Tokens &tokens, std::size_t word)
{
    for (std::size_t n = word + 1; tokens[word].is(u"друг") && n < tokens.size() && n - word <= 2; ++n) {
        if (hasLemma(tokens[n], u"друг"))
            return true;
    }
    return false;
}

bool subjectOfNext(const Tokens &tokens, std::size_t noun)
{
    // Past "не", adverbs and a genitive that completes the noun ("уровень
    // умственного развития соответствует").
    std::size_t v = noun + 1;
    while (v < tokens.size() && !tokens[v].afterBreak && v - noun <= 5
           && (isBetween(tokens[v]) || ((tokens[v].any(Noun) || tokens[v].any(FullAdjective)) && tokens[v].any(Genitive))))
        ++v;
    if (v >= tokens.size() || tokens[v].afterBreak || !tokens[noun].any(Nominative))
        return false;
    Token subject = tokens[noun];
    std::erase_if(subject.parses, [](const Parse &p) { return !p.tag.has(Nominative); });
    const std::optional<morphology::Subject> asSubject = subjectOf(subject);
    return asSubject && std::ranges::any_of(readingsAs(tokens[v], Verb), [&](const Parse &p) {
        return morphology::verbAgrees(p, *asSubject);
    });
}

bool subjectBeforeVerb(const Tokens &tokens, std::size_t verb, const std::vector<Parse> &readings)
{
    for (std::size_t s = verb; s > 0 && verb - s < 6 && !tokens[s].afterBreak; --s) {
        const Token &before = tokens[s - 1];
        // "незнакомец которого встретил Гринев": the relative word is the
        // object, its clause the verb's own.
        if (hasLemma(before, u"который"))
            return false;
        const bool between = isBetween(before) || isTimeNoun(before)
            || (before.any(FullAdjective) && before.any(Accusative) && !before.any(Nominative));
        const bool nominative = morphology::personalPronoun(before.lower()) || (isNoun(before) && before.all(Nominative));
        if (nominative) {
            const std::optional<morphology::Subject> subject = subjectOf(before);
            const bool afterPreposition = s >= 2 && !tokens[s - 1].afterBreak
                && !morphology::casesAfterPreposition(tokens[s - 2].lower()).isEmpty();
            return subject && !afterPreposition
                && std::ranges::any_of(readings, [&](const Parse &p) { return morphology::verbAgrees(p, *subject); });
        }
        // "и что делали дети": a conjunction or another word ends the search.
        if (!between)
            return false;
    }
    return false;
}

QChar sentenceEnd(const Tokens &tokens, std::size_t at)
{
    for (std::size_t t = at; t < tokens.size(); ++t) {
        for (const QChar c : tokens[t].after) {
            if (text::isSentenceMark(c))
                return c;
        }
    }
    return {};
}

bool isJoiningWord(const Token &token)
{
    return token.isOneOf({u"и", u"а", u"но", u"или", u"да", u"не", u"ни", u"либо", u"то", u"же", u"ли", u"бы"});
}

} // namespace grammar::rules
