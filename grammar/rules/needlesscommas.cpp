// Commas where a school grammar has none: after "также", "однако" or
// "тем не менее" opening a sentence (they are no introductory words
// there), after a plain circumstance that opens it ("Во время битвы мы
// видим"), between a subject and its verb ("Штольц был"), the second of
// ", потому, что", and before a lone "и" between two verbs of one subject
// ("признаётся ей в любви и становится").
#include "punctuation.h"

#include "text/characters.h"

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Parse;
using enum Grammeme;

namespace {

// The mark over the words either side of the comma before `at`, with the
// comma taken out.
Finding withoutComma(const Rule &rule, const Tokens &tokens, std::size_t at, const QString &message)
{
    QString between = tokens[at].before;
    between.remove(between.indexOf(u','), 1);
    if (between.isEmpty() || !between.front().isSpace())
        between.prepend(u' ');
    while (between.size() > 1 && between[0].isSpace() && between[1].isSpace())
        between.remove(0, 1);
    return rule.finding(tokens, at - 1, at, tokens[at - 1].written + between + tokens[at].written, message);
}

QString messageFor(const QString &why, const Tokens &tokens, std::size_t at)
{
    QString between = tokens[at].before;
    between.remove(between.indexOf(u','), 1);
    return QStringLiteral("%1: %2").arg(why, tokens[at - 1].written + (between.isEmpty() ? QStringLiteral(" ") : between)
                                                 + tokens[at].written);
}

// Whether the sentence starts at `at` (the paragraph's start or after .!?…).
bool opensSentence(const Tokens &tokens, std::size_t at)
{
    return at == 0 || (tokens[at].afterBreak && text::isSentenceMark(tokens[at].mark));
}

// A plain preposition of time or place, whose phrase opening a sentence
// takes no comma ("Во время битвы мы", "На фоне города монастырь"); not
// those whose phrases may stand apart ("несмотря на", "благодаря", "кроме",
// "по мнению", "к сожалению", "в отличие от").
bool plainPreposition(const Token &token)
{
    return token.isOneOf({u"в", u"во", u"на", u"при", u"после", u"перед", u"за", u"у", u"до", u"от", u"из", u"под",
                          u"над", u"через", u"среди", u"посреди", u"около", u"возле", u"внутри", u"вокруг", u"к", u"ко",
                          u"с", u"со", u"по", u"для", u"без"});
}

const Exception needlessExceptions[] = {
    {"a phrase that stands apart as an aside, with a word of its own after it (\"В общем, …\", \"На мой взгляд, …\", "
     "\"В конце концов, …\") or a verb form inside it",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         for (std::size_t i = at.from; i <= at.to; ++i) {
             if (t[i].any(Gerund) || t[i].any(FullParticiple) || isPredicate(t[i]) || t[i].any(Conjunction)
                 || (t[i].any(Pronoun) && !t[i].any(PronominalAdjective)) || t[i].any(Parenthesis))
                 return true;
         }
         return at.to > at.from
             && (t[at.from + 1].isOneOf({u"мой", u"моему", u"твой", u"наш", u"нашему", u"общем", u"целом", u"частности",
                                         u"итоге", u"конце", u"первую", u"свою", u"самом", u"силу", u"связи", u"случае",
                                         u"отличие", u"отличии", u"противоположность", u"заключение", u"сущности", u"принципе",
                                         u"основном", u"результате", u"первых", u"вторых", u"сожалению", u"счастью",
                                         u"примеру", u"мнению", u"словам", u"данным", u"одной", u"другой", u"сути", u"правде",
                                         u"счастью", u"несчастью", u"моему", u"твоему", u"его", u"её", u"ее", u"их",
                                         u"нашему", u"вашему", u"всей", u"обыкновению", u"крайней", u"меньшей",
                                         u"большому", u"существу", u"видимому", u"сравнению", u"причине"}));
     },
     u"В конце концов, он женился."},
};

const Example needlessExamples[] = {
    {u"Также, Василий Тёркин — собирательный образ.", u"Также Василий Тёркин — собирательный образ."},
    {u"Однако, в определённый момент осталась одна.", u"Однако в определённый момент осталась одна."},
    {u"Тем не менее, в её образе есть правда.", u"Тем не менее в её образе есть правда."},
    {u"Он ушёл, потому, что устал.", u"Он ушёл, потому что устал."},
    {u"Эти черты важны, однако, главной проблемой остаётся другое.", u"Эти черты важны, однако главной проблемой остаётся другое."},
    {u"Он, однако, не пришёл."},
    {u"Во время битвы, мы видим его самоотверженность.", u"Во время битвы мы видим его самоотверженность."},
    {u"Мой брат, был из небогатой семьи.", u"Мой брат был из небогатой семьи."},
    {u"Раскольников признаётся ей в любви, и становится на путь добра.",
     u"Раскольников признаётся ей в любви и становится на путь добра."},
    {u"Однако он этого не сделал."},
    {u"Он ушёл потому, что устал."},
    {u"Он ушёл именно потому, что устал."},
    {u"В конце концов, он женился."},
    {u"Несмотря на дождь, мы пошли гулять."},
    {u"Мама, иди сюда."},
    {u"Я прочитал книгу, и она мне понравилась."},
    {u"Он сидел, читая книгу, и думал о ней."},
    {u"Вода, пролитая на стол, высохла."},
};

// "Также," "Однако," "Тем не менее," opening a sentence.
void checkOpeningWords(const Rule &rule, const Tokens &tokens, std::vector<Finding> &found)
{
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        if (!opensSentence(tokens, k))
            continue;
        std::size_t last = k;
        if (tokens[k].isOneOf({u"также", u"однако"}))
            last = k;
        else if (k + 1 < tokens.size() && tokens[k].is(u"так") && tokens[k + 1].is(u"же") && !tokens[k + 1].afterBreak)
            last = k + 1;
        else if (k + 2 < tokens.size() && tokens[k].is(u"тем") && tokens[k + 1].is(u"не") && tokens[k + 2].is(u"менее")
                 && !tokens[k + 1].afterBreak && !tokens[k + 2].afterBreak)
            last = k + 2;
        else
            continue;
        // "Однако, как он сказал, …": an aside after it keeps the comma.
        const std::size_t next = last + 1;
        if (next >= tokens.size() || !tokens[next].afterComma() || tokens[next].any(Conjunction)
            || tokens[next].any(Parenthesis) || tokens[next].any(Gerund))
            continue;
        if (next + 1 < tokens.size() && tokens[next].any(Preposition) && tokens[next + 1].any(Parenthesis))
            continue;
        const QString words = textOf(tokens, k, last);
        found.push_back(withoutComma(rule, tokens, next,
                                     messageFor(QStringLiteral("No comma after \u201C%1\u201D opening a sentence: it joins the "
                                                               "sentence to the one before, as a conjunction, and is no "
                                                               "introductory word")
                                                    .arg(words),
                                                tokens, next)));
    }
}

// ", однако, …" between two clauses: "однако" joins them as "но" does
// ("важны, однако главной проблемой"), not an aside inside one ("Он,
// однако, не пришёл").
void checkHoweverBetweenClauses(const Rule &rule, const Tokens &tokens, std::vector<Finding> &found)
{
    for (std::size_t k = 1; k + 2 < tokens.size(); ++k) {
        if (!tokens[k].is(u"однако") || !tokens[k].afterComma() || !tokens[k + 1].afterComma())
            continue;
        std::size_t start = k - 1;
        while (start > 0 && !tokens[start].afterBreak)
            --start;
        bool predicate = false;
        for (std::size_t i = start; i < k; ++i)
            predicate = predicate || isFiniteVerb(tokens[i]) || tokens[i].any(ShortAdjective) || tokens[i].any(Predicative);
        // What follows is a clause of its own, no aside closing there.
        bool clause = false;
        for (std::size_t i = k + 1; i < tokens.size() && !(i > k + 1 && tokens[i].afterBreak); ++i)
            clause = clause || isFiniteVerb(tokens[i]) || tokens[i].any(ShortAdjective) || tokens[i].any(Predicative);
        if (!predicate || !clause || tokens[k + 1].any(Parenthesis) || tokens[k + 1].any(Conjunction) || tokens[k + 1].any(Gerund))
            continue;
        found.push_back(withoutComma(rule, tokens, k + 1,
                                     messageFor(QStringLiteral("No comma after \u201Cоднако\u201D that joins two clauses as "
                                                               "\u201Cно\u201D does"),
                                                tokens, k + 1)));
    }
}

// ", потому, что" where nothing stresses the reason.
void checkSplitBecause(const Rule &rule, const Tokens &tokens, std::vector<Finding> &found)
{
    for (std::size_t k = 1; k + 1 < tokens.size(); ++k) {
        if (!tokens[k].is(u"потому") || !tokens[k].afterComma() || !tokens[k + 1].afterComma() || !tokens[k + 1].is(u"что"))
            continue;
        // ", кажется, потому, что": the first comma closes an aside.
        if (tokens[k - 1].any(Parenthesis))
            continue;
        found.push_back(withoutComma(rule, tokens, k + 1,
                                     messageFor(QStringLiteral("One comma for \u201Cпотому что\u201D: before it, or between its "
                                                               "words where the reason is stressed (\u201Cименно потому, что\u201D)"),
                                                tokens, k + 1)));
    }
}

// "Во время битвы, мы видим": a plain circumstance opening the sentence.
void checkOpeningCircumstance(const Rule &rule, const Tokens &tokens, std::vector<Finding> &found)
{
    for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
        // At a sentence's start, or of a clause after ", и" ("…, и после
        // его переосмысления Раскольников получает").
        const bool afterAnd = k > 0 && tokens[k - 1].isOneOf({u"и", u"а", u"но"}) && tokens[k - 1].afterComma() && !tokens[k].afterBreak;
        if (!(opensSentence(tokens, k) || afterAnd) || !plainPreposition(tokens[k]))
            continue;
        std::size_t comma = k + 1;
        while (comma < tokens.size() && !tokens[comma].afterBreak && comma - k <= 5)
            ++comma;
        if (comma >= tokens.size() || comma - k > 5 || comma == k + 1 || !tokens[comma].afterComma())
            continue;
        // The phrase: nouns, adjectives and numbers only; what follows
        // begins the clause (its subject or its verb).
        bool plain = true;
        for (std::size_t i = k + 1; i < comma && plain; ++i)
            plain = (tokens[i].any(Noun) || tokens[i].any(FullAdjective) || tokens[i].any(Numeral) || tokens[i].isNumber()
                     || tokens[i].any(Preposition))
                && !tokens[i].any(Gerund) && !tokens[i].any(FullParticiple) && !tokens[i].any(Parenthesis);
        const Token &next = tokens[comma];
        // (A verb of the second person may be an address's: "Друг, ты …";
        // after ", и" only a subject begins the clause: ", а от ядра врага,
        // умер героем" lists predicates.)
        const bool clauseFollows = isPersonalSubject(next) || (isNoun(next) && next.all(Nominative) && subjectOfNext(tokens, comma))
            || (!afterAnd && isFiniteVerb(next) && !next.any(Gerund) && std::ranges::all_of(readingsAs(next, Verb), [](const Parse &p) {
                    return p.tag.person() != SecondPerson && !p.tag.has(Imperative);
                }));
        // The comma opens an aside that closes soon after ("В этом вопросе,
        // я думаю, он был прав").
        bool aside = false;
        for (std::size_t a = comma + 1; a < tokens.size() && a - comma <= 3 && !aside; ++a)
            aside = tokens[a].afterBreak;
        if (!plain || !clauseFollows || aside || rule.excepted({tokens, k, comma - 1}))
            continue;
        found.push_back(withoutComma(rule, tokens, comma,
                                     messageFor(QStringLiteral("No comma after a circumstance that opens the sentence"), tokens,
                                                comma)));
    }
}

// "Штольц, был": a comma between the subject that opens the sentence and
// its verb.
void checkSubjectComma(const Rule &rule, const Tokens &tokens, std::vector<Finding> &found)
{
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        if (!opensSentence(tokens, k))
            continue;
        // Adjectives and determiners, then the noun, then "же".
        std::size_t noun = k;
        while (noun < tokens.size() && noun - k < 3 && !(noun > k && tokens[noun].afterBreak) && !isNoun(tokens[noun])
               && isAdjective(tokens[noun]))
            ++noun;
        if (noun >= tokens.size() || (noun > k && tokens[noun].afterBreak) || !isNoun(tokens[noun]))
            continue;
        std::size_t comma = noun + 1;
        if (comma < tokens.size() && !tokens[comma].afterBreak && tokens[comma].is(u"же"))
            ++comma;
        if (comma >= tokens.size() || !tokens[comma].afterComma() || !tokens[noun].all(Nominative))
            continue;
        bool agreeing = true;
        for (std::size_t a = k; a < noun && agreeing; ++a)
            agreeing = agreeWithEachOther(tokens[a], tokens[noun]);
        const std::optional<morphology::Subject> subject = subjectOf(tokens[noun], true);
        if (!agreeing || !subject)
            continue;
        // Its verb right after the comma, and the clause goes on past it;
        // not words of saying set in ("Боги, говорят жрецы, раскаялись").
        const std::vector<Parse> verbs = readingsAs(tokens[comma], Verb);
        if (verbs.empty() || comma + 1 >= tokens.size() || tokens[comma + 1].afterBreak || takesClause(tokens[comma])
            || std::none_of(verbs.begin(), verbs.end(), [&](const Parse &p) { return morphology::verbAgrees(p, *subject); }))
            continue;
        found.push_back(withoutComma(rule, tokens, comma,
                                     messageFor(QStringLiteral("No comma between the subject and its verb"), tokens, comma)));
    }
}

// "признаётся ей в любви, и становится": a lone "и" between two verbs of
// one subject, the sentence without other commas before it.
void checkLoneAnd(const Rule &rule, const Tokens &tokens, std::vector<Finding> &found)
{
    for (std::size_t k = 2; k + 1 < tokens.size(); ++k) {
        if (!tokens[k].is(u"и") || !tokens[k].afterComma() || tokens[k + 1].afterBreak)
            continue;
        // The clause before: from the sentence's start, no other mark, one
        // finite verb, no "и" before (a repeated "и … и" keeps its commas).
        std::size_t start = k - 1;
        while (start > 0 && !tokens[start].afterBreak)
            --start;
        if (!opensSentence(tokens, start))
            continue;
        std::vector<Parse> first;
        bool plain = true;
        for (std::size_t i = start; i < k && plain; ++i) {
            // (A participle here closes no phrase: none has a comma.)
            if (tokens[i].isOneOf({u"и", u"или", u"что", u"чтобы", u"когда", u"если", u"как"}) || tokens[i].any(Gerund)
                || tokens[i].any(Conjunction))
                plain = false;
            const std::vector<Parse> verbs = readingsAs(tokens[i], Verb);
            if (!verbs.empty()) {
                if (!first.empty())
                    plain = false;
                first = verbs;
            }
        }
        if (!plain || first.empty())
            continue;
        // A verb of the same subject right after "и" (past "не" and adverbs):
        // the same person and number, or gender in the past.
        std::size_t v = k + 1;
        while (v < tokens.size() && !tokens[v].afterBreak && v - k <= 2 && isBetween(tokens[v]))
            ++v;
        if (v >= tokens.size() || tokens[v].afterBreak)
            continue;
        const std::vector<Parse> second = readingsAs(tokens[v], Verb);
        const bool same = std::ranges::any_of(first, [&](const Parse &a) {
            return std::ranges::any_of(second, [&](const Parse &b) {
                return a.tag.number() == b.tag.number() && a.tag.person() == b.tag.person()
                    && (a.tag.tense() != Past || b.tag.tense() != Past || a.tag.gender() == b.tag.gender())
                    && !a.tag.has(Imperative) && !b.tag.has(Imperative);
            });
        });
        if (!same)
            continue;
        found.push_back(withoutComma(rule, tokens, k,
                                     messageFor(QStringLiteral("No comma before a lone \u201Cи\u201D between two verbs of one "
                                                               "subject"),
                                                tokens, k)));
    }
}

void checkNeedless(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &, std::vector<Finding> &found)
{
    checkOpeningWords(rule, tokens, found);
    checkSplitBecause(rule, tokens, found);
    checkHoweverBetweenClauses(rule, tokens, found);
    checkOpeningCircumstance(rule, tokens, found);
    checkSubjectComma(rule, tokens, found);
    checkLoneAnd(rule, tokens, found);
}

} // namespace

const Rule needlessComma{
    .id = "LOCAL_COMMA_NEEDLESS",
    .category = Category::Punctuation,
    .description = "A comma where none belongs: after \"также\", \"однако\", \"тем не менее\" or a plain circumstance "
                   "opening a sentence, between a subject and its verb, in \", потому, что\", before a lone \"и\" "
                   "between two verbs of one subject.",
    .check = checkNeedless,
    .exceptions = needlessExceptions,
    .examples = needlessExamples,
};

} // namespace grammar::rules
