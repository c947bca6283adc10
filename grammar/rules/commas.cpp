// Commas a school grammar asks for, where the morphology can be sure:
// before a conjunction or relative word that opens a clause ("думаю, что",
// "хотел, чтобы", "дом, в котором"), before "а" and "но", around an
// introductory word ("Конечно, были"), before a gerund's phrase and a
// participle's after its noun.
#include "punctuation.h"

#include "text/characters.h"

#include <QSet>

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Parse;
using enum Grammeme;

namespace {

// Where the main clause begins after a phrase or clause that opens the
// sentence, looking from `from` on: its subject (a personal pronoun, or a
// noun its verb agrees with, with the words before that go with it), a
// predicative ("можно", "нужно") or its verb; none where a conjunction, a
// mark or another pronoun comes first, or nothing is sure within a few
// words.
std::optional<std::size_t> mainClauseAfter(const Tokens &tokens, std::size_t from)
{
    for (std::size_t t = from; t < tokens.size() && t - from < 8 && !tokens[t].afterBreak; ++t) {
        const Token &token = tokens[t];
        // "Поняв, к чему она приведёт": the pronoun opens a clause of its own.
        if (token.any(Conjunction) || hasLemma(token, u"который")
            || (token.any(Pronoun) && !morphology::personalPronoun(token.lower())))
            return std::nullopt;
        if (isPersonalSubject(token))
            return t;
        if (token.isOneOf({u"можно", u"нужно", u"надо", u"нельзя", u"необходимо", u"важно"}))
            return t;
        if (isNoun(token) && token.any(Nominative) && subjectOfNext(tokens, t)) {
            std::size_t phrase = phraseStart(tokens, t);
            // A name's first words go with it ("Андрей Иванович продолжал").
            while (phrase > from && !tokens[phrase].afterBreak && tokens[phrase].text.front().isUpper()
                   && tokens[phrase - 1].text.front().isUpper() && tokens[phrase - 1].any(Nominative))
                --phrase;
            return phrase > from ? phrase : std::optional<std::size_t>();
        }
        if (isFiniteVerb(token) && !token.any(Gerund) && !token.any(Infinitive))
            return t > from ? t : std::optional<std::size_t>();
    }
    return std::nullopt;
}

// A conjunction that a gerund's phrase may follow inside the clause it
// opens ("что, прочитав", "ведь, прочитав", "но, получив", "и, совершив"
// after a comma).
bool conjunctionBeforeGerund(const Tokens &tokens, std::size_t at)
{
    const Token &c = tokens[at];
    if (c.isOneOf({u"что", u"ведь", u"чтобы", u"но", u"а", u"однако", u"поэтому"}))
        return !(c.is(u"что") && !opensClause(tokens, at) && at > 0 && leadsIn(tokens[at - 1]) && !tokens[at - 1].is(u"потому"));
    // "и" between clauses, after a comma.
    return c.is(u"и") && tokens[at].afterComma();
}

// The gerund's phrase from `from` on ends at a comma after which its
// clause goes on with a subject or verb ("прочитав это произведение, люди
// поймут").
bool closedBeforeClause(const Tokens &tokens, std::size_t from)
{
    for (std::size_t t = from; t < tokens.size() && t - from < 8; ++t) {
        if (!tokens[t].afterBreak)
            continue;
        if (!tokens[t].afterComma())
            return false;
        return isPersonalSubject(tokens[t]) || (isNoun(tokens[t]) && tokens[t].any(Nominative) && subjectOfNext(tokens, t))
            || (isFiniteVerb(tokens[t]) && !tokens[t].any(Gerund));
    }
    return false;
}

// A subject right before `at`: a personal pronoun, a noun read only as a
// nominative, a name the dictionary does not have, "который".
bool subjectBefore(const Tokens &tokens, std::size_t at)
{
    const Token &before = tokens[at - 1];
    if (hasLemma(before, u"который"))
        return before.any(Nominative);
    // A name: not in the dictionary, read as one ("Базаров" beside
    // базар's genitive) or not declined ("Мцыри").
    const bool name = before.text.front().isUpper() && !before.isNumber()
        && (before.parses.empty() || std::ranges::any_of(before.parses, [](const Parse &p) {
               return p.tag.has(Nominative) && (p.tag.hasAny({Surname, FirstName, Patronymic}) || p.tag.has(Indeclinable));
           }));
    return isPersonalSubject(before) || subjectOf(before).has_value() || name;
}

// The verb of the subject at `subject`, the first finite verb from `from`
// on with nothing but the words of a phrase before it (no mark, no
// conjunction), where it agrees with the subject; with the "не" and
// adverbs before it.
std::optional<std::size_t> verbOfSubjectAfter(const Tokens &tokens, std::size_t subject, std::size_t from)
{
    Token asSubject = tokens[subject];
    std::optional<morphology::Subject> person = morphology::personalPronoun(asSubject.lower());
    if (!person && hasLemma(asSubject, u"который")) {
        // "который" agrees with its noun: third person, its number.
        std::erase_if(asSubject.parses, [](const Parse &p) { return !p.tag.has(Nominative); });
        if (!asSubject.parses.empty() && asSubject.parses.front().tag.number())
            person = morphology::Subject{ThirdPerson, *asSubject.parses.front().tag.number(),
                                         asSubject.parses.front().tag.number() == Plural ? std::nullopt : asSubject.parses.front().tag.gender()};
    }
    if (!person)
        person = subjectOf(asSubject);
    for (std::size_t t = from; t < tokens.size() && t - from < 8 && !tokens[t].afterBreak; ++t) {
        if (tokens[t].any(Conjunction) && !tokens[t].any(Verb))
            return std::nullopt;
        const std::vector<Parse> verbs = readingsAs(tokens[t], Verb);
        if (verbs.empty())
            continue;
        const bool agrees = person ? std::ranges::any_of(verbs, [&](const Parse &p) { return morphology::verbAgrees(p, *person); })
                                   : std::ranges::any_of(verbs, [](const Parse &p) { return p.tag.person() == ThirdPerson || p.tag.tense() == Past; });
        if (!agrees || tokens[t].any(Gerund))
            return std::nullopt;
        std::size_t start = t;
        while (start > from && !tokens[start].afterBreak && isBetween(tokens[start - 1]))
            --start;
        return start > from ? std::optional(start) : std::nullopt;
    }
    return std::nullopt;
}

// ---- before a clause's conjunction or relative word

// A relative word's clause begins where its preposition does ("дом, в
// котором", "случай, с помощью которого").
std::size_t relativeClauseStart(const Tokens &tokens, std::size_t relative)
{
    const auto preposition = [&](std::size_t t) { return !tokens[t + 1].afterBreak && tokens[t].any(Preposition); };
    if (relative >= 1 && preposition(relative - 1))
        return relative - 1;
    if (relative >= 2 && !tokens[relative].afterBreak && tokens[relative - 1].any(Noun) && preposition(relative - 2))
        return relative - 2;
    return relative;
}

// Conjunctions of more than one word, the comma before the first
// ("мы опоздали, потому что", "ушёл, для того чтобы"), and those of one
// that always open a clause.
const std::initializer_list<const char16_t *> compoundConjunctions[] = {
    {u"потому", u"что"},        {u"так", u"как"},          {u"для", u"того", u"чтобы"},   {u"для", u"того", u"чтоб"},
    {u"из-за", u"того", u"что"}, {u"после", u"того", u"как"}, {u"до", u"того", u"как"},   {u"перед", u"тем", u"как"},
    {u"с", u"тех", u"пор", u"как"}, {u"прежде", u"чем"},    {u"вместо", u"того", u"чтобы"}, {u"оттого", u"что"},
    {u"в", u"то", u"время", u"как"}, {u"несмотря", u"на", u"то", u"что"}, {u"благодаря", u"тому", u"что"},
    {u"в", u"связи", u"с", u"тем", u"что"}, {u"по", u"мере", u"того", u"как"}, {u"как", u"будто"}, {u"как", u"только"},
    {u"лишь", u"только"},       {u"чтобы"},                {u"чтоб"},                     {u"если"},
    {u"когда"},                 {u"где"},                  {u"куда"},                     {u"откуда"},
    {u"почему"},                {u"зачем"},                {u"поскольку"},                {u"ибо"},
    {u"дабы"},
};

// The words of a conjunction of `words` from `at` on, none of them after a
// mark; their number, or 0.
std::size_t matchesAt(const Tokens &tokens, std::size_t at, std::initializer_list<const char16_t *> words)
{
    std::size_t t = at;
    for (const char16_t *word : words) {
        if (t >= tokens.size() || (t > at && tokens[t].afterBreak) || !tokens[t].is(QStringView(word)))
            return 0;
        ++t;
    }
    return words.size();
}

// A word that points to the clause after it, which then needs its comma
// ("то, что", "о том, как", "тех, кто", "всё, что"); not the inside of a
// conjunction ("для того чтобы", "не то что", "тем более что").
bool pointsToClause(const Tokens &tokens, std::size_t pointer)
{
    const Token &t = tokens[pointer];
    if (!t.isOneOf({u"то", u"того", u"тому", u"тем", u"том", u"те", u"тех", u"теми", u"тот", u"всё", u"все", u"всего",
                    u"всем", u"всех"}))
        return false;
    if (pointer == 0)
        return true;
    if (t.afterBreak) {
        // "то" after a clause of "если", "когда", "раз" is their "то"
        // ("Если не совершенны — то кто?").
        if (!t.is(u"то"))
            return true;
        for (std::size_t b = pointer; b > 0; --b) {
            if (tokens[b - 1].isOneOf({u"если", u"когда", u"раз", u"хотя", u"коль", u"поскольку"}))
                return false;
            if (b - 1 < pointer && text::isSentenceMark(tokens[b].mark))
                break;
        }
        return true;
    }
    const Token &before = tokens[pointer - 1];
    if (before.isOneOf({u"не", u"для", u"из-за", u"после", u"до", u"перед", u"вместо", u"благодаря", u"между", u"а",
                        u"подобно", u"сообразно", u"соответственно"}))
        return false;
    if (before.is(u"на") && pointer >= 2 && tokens[pointer - 2].is(u"несмотря"))
        return false;
    if (before.is(u"с") && pointer >= 2 && tokens[pointer - 2].is(u"связи"))
        return false;
    if (before.is(u"в") && pointer + 1 < tokens.size() && tokens[pointer + 1].is(u"время"))
        return false;
    return true;
}

// A word that asks, which opens an indirect question after a word of
// knowing or saying ("не знал, как туда попасть", "понимает, о чём").
bool asks(const Token &token)
{
    return token.isOneOf({u"кто", u"кого", u"кому", u"кем", u"ком", u"что", u"чего", u"чему", u"чем", u"чём", u"где",
                          u"куда", u"откуда", u"когда", u"почему", u"зачем", u"отчего", u"как", u"сколько",
                          u"насколько"})
        || hasLemma(token, u"какой") || hasLemma(token, u"каков");
}

// What opens the clause at `at`, if it opens one.
struct Opener {
    enum Kind { Conjunction, Relative, Comparison, AfterPointer, Question };
    Kind kind = Conjunction;
    std::size_t start = 0; // where the comma goes, before it
    std::size_t last = 0;  // its last word
};

std::optional<Opener> clauseOpener(const Tokens &tokens, std::size_t at)
{
    const Token &t = tokens[at];
    const Token *next = at + 1 < tokens.size() && !tokens[at + 1].afterBreak ? &tokens[at + 1] : nullptr;
    if (hasLemma(t, u"который") || hasLemma(t, u"чей"))
        return Opener{Opener::Relative, at, at};
    // "кто" and its forms after "тот", "те": "тех, кто воевал".
    if (t.isOneOf({u"кто", u"кого", u"кому", u"кем", u"ком", u"что", u"чем", u"чего", u"чему", u"как", u"где", u"куда",
                   u"когда", u"чтобы"})
        && at > 0 && !t.afterBreak && pointsToClause(tokens, at - 1) && !(next && next->isOneOf({u"ли", u"бы", u"же"}))
        // "все как один", "всё как было": only "то" and its forms point to
        // a clause of "как", "где", "когда".
        && (t.isOneOf({u"кто", u"кого", u"кому", u"кем", u"ком", u"что", u"чем", u"чего", u"чему"})
            || tokens[at - 1].isOneOf({u"то", u"того", u"тому", u"тем", u"том"})))
        return Opener{Opener::AfterPointer, at, at};
    for (const auto &words : compoundConjunctions) {
        // "куда интереснее": much more so.
        if (const std::size_t length = matchesAt(tokens, at, words); length && !(length == 1 && next && next->any(Comparative)))
            return Opener{Opener::Conjunction, at, at + length - 1};
    }
    if (t.is(u"хотя") && !(next && next->is(u"бы")))
        return Opener{Opener::Conjunction, at, at};
    // An indirect question, its preposition with it ("знаю, о чём"), its
    // verb's object between ("показать людям, как").
    {
        std::size_t start = at;
        if (at >= 1 && !t.afterBreak && tokens[at - 1].any(Preposition) && !tokens[at - 1].any(Verb))
            start = at - 1;
        std::size_t verb = start;
        while (verb > 0 && start - verb < 2 && !tokens[verb].afterBreak && !takesClause(tokens[verb - 1])
               && (tokens[verb - 1].any(Dative) || tokens[verb - 1].is(u"сами") || tokens[verb - 1].is(u"сам"))
               && (tokens[verb - 1].any(Noun) || tokens[verb - 1].any(Pronoun) || tokens[verb - 1].is(u"сами") || tokens[verb - 1].is(u"сам"))
               && !tokens[verb - 1].any(Nominative))
            --verb;
        if (start > 0 && verb > 0 && !tokens[start].afterBreak && !tokens[verb].afterBreak && takesClause(tokens[verb - 1])
            && ((asks(t) && !(next && (next->isOneOf({u"бы", u"угодно", u"попало", u"то", u"нибудь", u"либо"}) || next->any(Comparative))))
                || (next && next->is(u"ли") && !t.any(Conjunction) && !t.any(Particle))))
            return Opener{Opener::Question, start, next && next->is(u"ли") ? at + 1 : at};
    }
    if (t.is(u"что") && !(next && next->isOneOf({u"угодно", u"попало", u"ли", u"за", u"же", u"ж", u"именно", u"надо", u"ни", u"б", u"бы"})))
        return Opener{Opener::Conjunction, at, at};
    // A comparison with "как и" ("резные вставки, как и над входом").
    if (t.is(u"как") && next && next->is(u"и") && !tokens[at - 1].isOneOf({u"так", u"же", u"также", u"а", u"и", u"но", u"равно"}))
        return Opener{Opener::Comparison, at, at + 1};
    // "лучше умереть, чем жить", "интереснее, чем исторический труд":
    // "чем" after a comparative (not "больше чем вдвое", "скорее чем").
    if (t.is(u"чем") && next) {
        for (std::size_t b = at; b > 0 && at - b < 6 && !tokens[b].afterBreak; --b) {
            const Token &comparative = tokens[b - 1];
            if (comparative.any(Comparative) && !comparative.any(Noun)) {
                const bool amount = comparative.isOneOf({u"более", u"менее", u"больше", u"меньше", u"раньше", u"позже",
                                                         u"позднее", u"скорее", u"дальше", u"выше", u"ниже", u"дороже",
                                                         u"дешевле", u"чаще", u"реже"})
                    && (next->isNumber() || next->any(Numeral) || next->isOneOf({u"в", u"на", u"за", u"через", u"когда", u"когда-либо"}));
                const bool follows = next->any(Infinitive) || isPersonalSubject(*next) || next->any(Noun) || next->any(FullAdjective)
                    || next->any(Pronoun) || next->any(Preposition);
                if (!amount && follows && !next->any(Conjunction))
                    return Opener{Opener::Comparison, at, at};
                break;
            }
        }
    }
    // "такие качества, как", "такому событию, как"; ", такие как" has
    // its comma before "такие".
    if (t.is(u"как") && at > 0) {
        for (std::size_t b = at; b > 0 && at - b < 3 && !tokens[b].afterBreak; --b) {
            // "кто такой Пугачёв как человек" asks who he is.
            if (hasLemma(tokens[b - 1], u"такой"))
                return tokens[b - 1].afterBreak || (b >= 2 && tokens[b - 2].isOneOf({u"кто", u"что"}))
                    ? std::nullopt
                    : std::optional(Opener{Opener::Comparison, at, at});
        }
    }
    return std::nullopt;
}

const Exception clauseExceptions[] = {
    {"a capital inside a paragraph: a line of verse or a sentence without its mark",
     [](const Place &at) { return at.tokens[at.from].text.front().isUpper(); },
     u"Я не скажу тебе Что не хватает."},
    {"a comma just before a relative word: the clause may open there (\"соединений, многие из которых\", \"двор, "
     "очистить который\")",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         if (!hasLemma(t[at.to], u"который") && !hasLemma(t[at.to], u"чей"))
             return false;
         for (std::size_t b = at.from; b > 0 && at.from - b < 2; --b) {
             if (t[b - 1].afterComma())
                 return true;
         }
         return false;
     },
     u"Созданы тысячи соединений, многие из которых вредны."},
    {"\"куда угодно\", \"где угодно\": no clause",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         for (std::size_t n = at.to + 1; n < t.size() && n - at.to <= 2 && !t[n].afterBreak; ++n) {
             if (t[n].isOneOf({u"угодно", u"попало"}))
                 return true;
         }
         return false;
     },
     u"Листья ветер несёт куда им угодно."},
    {"\"только что\", \"чуть что\", \"так что\", \"потому что\": the comma goes before the first word or nowhere",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         if (at.from == 0 || !leadsIn(t[at.from - 1]))
             return false;
         // "то, что", "тех, кто": the word before points to the clause.
         const bool pointed = pointsToClause(t, at.from - 1)
             && (t[at.from].isOneOf({u"кто", u"кого", u"кому", u"кем", u"ком", u"что", u"чем", u"чего", u"чему"})
                 || t[at.from - 1].isOneOf({u"то", u"того", u"тому", u"тем", u"том"}));
         return !pointed;
     },
     u"Он только что пришёл."},
    {"\"чёрт знает где\", \"бог знает что\": a set phrase, no question asked",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         return at.from >= 2 && t[at.from - 1].is(u"знает") && t[at.from - 2].isOneOf({u"чёрт", u"черт", u"бог", u"господь", u"леший"});
     },
     u"А сам чёрт знает где шатается."},
    {"a question with \"что\" as its object: \"Ты что делаешь?\"",
     [](const Place &at) { return at.tokens[at.from].is(u"что") && sentenceEnd(at.tokens, at.from) == u'?'; },
     u"А ты что думаешь?"},
};

const Example clauseExamples[] = {
    {u"Я думаю что он прав.", u"Я думаю, что он прав."},
    {u"Пушкин хотел чтобы его поняли.", u"Пушкин хотел, чтобы его поняли."},
    {u"Вот дом в котором я живу.", u"Вот дом, в котором я живу."},
    {u"Это книга которую я читал.", u"Это книга, которую я читал."},
    {u"Позвони мне когда приедешь.", u"Позвони мне, когда приедешь."},
    {u"Мы опоздали потому что был дождь.", u"Мы опоздали, потому что был дождь."},
    {u"Я не знаю где он живёт.", u"Я не знаю, где он живёт."},
    {u"Я помню тех кто воевал.", u"Я помню тех, кто воевал."},
    {u"Он назвал такие качества как мужество.", u"Он назвал такие качества, как мужество."},
    {u"Я, как читатель, понял что означают эти слова.", u"Я, как читатель, понял, что означают эти слова."},
    {u"Он не знал как туда попасть.", u"Он не знал, как туда попасть."},
    {u"Он понимает о чём говорит.", u"Он понимает, о чём говорит."},
    {u"Душа — это то что внутри тебя.", u"Душа — это то, что внутри тебя."},
    {u"В главе повествуется о том как казнят Пугачёва.", u"В главе повествуется о том, как казнят Пугачёва."},
    {u"Это любимый герой автора так как он близок ему.", u"Это любимый герой автора, так как он близок ему."},
    {u"Окна имеют резные вставки как и над входом.", u"Окна имеют резные вставки, как и над входом."},
    {u"Лучше уж умереть чем жить в страдании.", u"Лучше уж умереть, чем жить в страдании."},
    {u"Я думаю, что если взять лучшее, получится хорошо.", u"Я думаю, что, если взять лучшее, получится хорошо."},
    {u"Я думаю, что если взять лучшее, то получится хорошо."},
    {u"Он не то что устал, а выбился из сил."},
    {u"Подобно тому как человек не помнит рождения, он не помнит и этого."},
    {u"Если не совершенны — то кто бракодел?"},
    {u"Это больше чем вдвое дороже."},
    {u"Он пришёл для того чтобы помочь.", u"Он пришёл, для того чтобы помочь."},
    {u"Поняв к чему она может привести, он ушёл.", u"Поняв, к чему она может привести, он ушёл."},
    {u"Я думаю, что он прав."},
    {u"Когда он пришёл, мы ужинали."},
    {u"Вот где собака зарыта."},
    {u"Снимали фильмы, такие как «Броненосец»."},
    {u"Всё дело в вибрациях, тем более что растения их чувствуют."},
    {u"На добрый жернов что ни засыпь, всё смелется."},
    {u"Что он сказал?"},
    {u"Он пришёл, и что же?"},
};

// "что, если …, то": a comma between a conjunction and the subordinate
// one after it, inside a sentence, where the clause of the second closes
// with a comma and no "то" or "так" answers it after.
void checkJoinedConjunctions(const Rule &rule, const Tokens &tokens, std::vector<Finding> &found)
{
    for (std::size_t k = 2; k + 2 < tokens.size(); ++k) {
        const Token &first = tokens[k - 1];
        if (tokens[k].afterBreak || !tokens[k].isOneOf({u"если", u"когда", u"хотя", u"пока", u"чтобы", u"несмотря"}))
            continue;
        // The first: "что" or "ведь" after a comma ("…, что если"), or the
        // last word of "так как", "потому что" after one; not "а", "и",
        // "но", which join what follows whole ("а когда …, …").
        const bool joined = (first.isOneOf({u"что", u"ведь"}) && first.afterComma())
            || (first.isOneOf({u"как", u"что"}) && !first.afterBreak && tokens[k - 2].isOneOf({u"так", u"потому"}) && tokens[k - 2].afterComma());
        if (!joined || (tokens[k].is(u"несмотря") && !(k + 1 < tokens.size() && tokens[k + 1].is(u"на"))))
            continue;
        // Its clause closes with a comma within a few words, and what
        // follows is not its "то".
        std::size_t close = k + 1;
        while (close < tokens.size() && !tokens[close].afterBreak && close - k < 12)
            ++close;
        if (close >= tokens.size() || !tokens[close].afterComma() || close - k >= 12
            || tokens[close].isOneOf({u"то", u"так", u"тогда", u"потом", u"значит", u"но", u"однако", u"зато"})
            || !clauseHasPredicate(tokens, k))
            continue;
        found.push_back(commaBefore(rule, tokens, k, k,
                                    QStringLiteral("A comma between \u201C%1\u201D and \u201C%2\u201D, whose clause is set in: %3")
                                        .arg(first.written, tokens[k].written, withCommaBefore(tokens, k, k))));
    }
}

void checkClauses(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &, std::vector<Finding> &found)
{
    checkJoinedConjunctions(rule, tokens, found);
    for (std::size_t k = 1; k < tokens.size(); ++k) {
        const std::optional<Opener> opener = clauseOpener(tokens, k);
        if (!opener)
            continue;
        const bool relative = opener->kind == Opener::Relative;
        const std::size_t start = relative ? relativeClauseStart(tokens, k) : opener->start;
        if (start == 0 || tokens[start].afterBreak || tokens[start - 1].isNumber() || rule.excepted({tokens, start, opener->last}))
            continue;
        // A relative word's genitive after a noun: "книга автор которой" is
        // the noun's clause.
        if (relative && start == k && tokens[k].any(Genitive) && tokens[k - 1].any(Noun) && !tokens[k].any(Nominative))
            continue;
        // A comparison after "такой" needs no verb ("такие качества, как
        // мужество"), nor a clause a pronoun points to ("то, что внутри"),
        // nor a question with "ли" ("нужен ли он").
        const bool withLi = opener->last > k;
        const bool needsPredicate = !relative && opener->kind != Opener::Comparison
            && !(opener->kind == Opener::AfterPointer && !tokens[k].isOneOf({u"как", u"чтобы", u"когда", u"где"}))
            && !(opener->kind == Opener::Question && withLi);
        if (needsPredicate && !clauseHasPredicate(tokens, opener->last))
            continue;
        const QString words = textOf(tokens, k, opener->last);
        // A clause of "который" after the subject closes before its verb
        // ("Человек, который поддался обломовщине, не проживает").
        if (relative && tokens[k].any(Nominative) && start == k) {
            if (const std::optional<std::size_t> verb = verbAfterSetIn(tokens, start - 1, k + 1, true)) {
                const QString replacement = withCommasAround(tokens, start, *verb - 1);
                found.push_back(rule.finding(tokens, start - 1, *verb, replacement,
                                             QStringLiteral("Commas around the clause of \u201C%1\u201D set in after its noun: %2")
                                                 .arg(words, replacement)));
                continue;
            }
        }
        found.push_back(commaBefore(rule, tokens, start, opener->last,
                                    QStringLiteral("A comma before \u201C%1\u201D, which opens a clause: %2")
                                        .arg(words, withCommaBefore(tokens, start, opener->last))));
    }
}

// ---- before "а" and "но"

const Exception contrastExceptions[] = {
    {"\"а\" and \"но\" after a word that leads in: \"ну а ты\", \"да но\"",
     [](const Place &at) { return at.from > 0 && leadsIn(at.tokens[at.from - 1]); },
     u"Ну а ты что скажешь?"},
};

const Example contrastExamples[] = {
    {u"Он устал но продолжал работать.", u"Он устал, но продолжал работать."},
    {u"Я люблю чай а она кофе.", u"Я люблю чай, а она кофе."},
    {u"Маленький, но уютный дом."},
    {u"Он лучший бомбардир серии А этого года."},
    {u"Но он не пришёл."},
};

void checkContrast(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &, std::vector<Finding> &found)
{
    for (std::size_t k = 1; k + 1 < tokens.size(); ++k) {
        if (!tokens[k].isOneOf({u"а", u"но"}) || !tokens[k].text.front().isLower() || tokens[k].afterBreak || tokens[k + 1].afterBreak
            || !tokens[k].any(Conjunction) || rule.excepted({tokens, k, k}))
            continue;
        found.push_back(commaBefore(rule, tokens, k, k,
                                    QStringLiteral("A comma before \u201C%1\u201D: %2")
                                        .arg(tokens[k].written, tokens[k - 1].written + QStringLiteral(", ") + tokens[k].written)));
    }
}

// ---- around an introductory word

struct Introductory {
    std::initializer_list<const char16_t *> words;
    bool clauseStartOnly; // the words mean something else inside a clause
};

const Introductory introductory[] = {
    {{u"конечно", u"же"}, false},
    {{u"конечно"}, false},
    {{u"например"}, false},
    {{u"кстати"}, false},
    {{u"во-первых"}, false},
    {{u"во-вторых"}, false},
    {{u"в-третьих"}, false},
    {{u"в-четвёртых"}, false},
    {{u"в-четвертых"}, false},
    {{u"безусловно"}, false},
    {{u"разумеется"}, false},
    {{u"несомненно"}, false},
    {{u"по-моему"}, false},
    {{u"по-твоему"}, false},
    {{u"по-видимому"}, false},
    {{u"наверное"}, true},
    {{u"наверно"}, true},
    {{u"вероятно"}, false},
    {{u"пожалуй"}, false},
    {{u"видимо"}, false},
    {{u"к", u"сожалению"}, false},
    {{u"к", u"счастью"}, false},
    {{u"к", u"примеру"}, false},
    {{u"по", u"моему", u"мнению"}, false},
    {{u"по", u"твоему", u"мнению"}, false},
    {{u"по", u"его", u"мнению"}, false},
    {{u"по", u"её", u"мнению"}, false},
    {{u"по", u"ее", u"мнению"}, false},
    {{u"по", u"их", u"мнению"}, false},
    {{u"по", u"нашему", u"мнению"}, false},
    {{u"на", u"мой", u"взгляд"}, false},
    {{u"скорее", u"всего"}, false},
    {{u"по", u"сути", u"дела"}, false},
    {{u"по", u"сути"}, false},
    {{u"самое", u"главное"}, true},
    {{u"может", u"быть"}, true},
    {{u"кроме", u"того"}, true},
    {{u"более", u"того"}, true},
    {{u"с", u"одной", u"стороны"}, true},
    {{u"с", u"другой", u"стороны"}, true},
    {{u"возможно"}, true},
    {{u"итак"}, true},
    {{u"во", u"всяком", u"случае"}, true},
    {{u"таким", u"образом"}, true},
    {{u"в", u"общем"}, true},
    {{u"следовательно"}, true},
    {{u"наоборот"}, true},
    {{u"мне", u"кажется"}, true},
    {{u"как", u"мне", u"кажется"}, false},
    {{u"как", u"известно"}, false},
    {{u"как", u"оказалось"}, false},
    {{u"как", u"оказывается"}, false},
    {{u"как", u"правило"}, false},
    {{u"как", u"ни", u"странно"}, false},
    {{u"казалось", u"бы"}, false},
    {{u"соответственно"}, true},
    {{u"несмотря", u"ни", u"на", u"что"}, false},
    {{u"напротив"}, false},
    {{u"думаю"}, true},
    {{u"я", u"думаю"}, true},
    {{u"можно", u"сказать"}, false},
    {{u"не", u"смотря", u"ни", u"на", u"что"}, false},
};

// The length of the introductory phrase at `at`, or 0.
std::size_t introductoryAt(const Tokens &tokens, std::size_t at, bool &clauseStartOnly)
{
    for (const Introductory &phrase : introductory) {
        std::size_t t = at;
        bool matches = true;
        for (const char16_t *word : phrase.words) {
            if (t >= tokens.size() || (t > at && tokens[t].afterBreak) || !tokens[t].is(QStringView(word))) {
                matches = false;
                break;
            }
            ++t;
        }
        if (matches) {
            clauseStartOnly = phrase.clauseStartOnly;
            return phrase.words.size();
        }
    }
    return 0;
}

const Exception introductoryExceptions[] = {
    {"\"кстати\" that a particle or adverb before it makes an adverb: \"любил только кстати\", \"очень кстати\"",
     [](const Place &at) {
         return at.tokens[at.from].is(u"кстати") && at.from > 0 && !opensClause(at.tokens, at.from)
             && at.tokens[at.from - 1].isOneOf({u"только", u"очень", u"весьма", u"не", u"так", u"как", u"совсем", u"вовсе"});
     },
     u"И тебя любил я только кстати, заодно с другими."},
    {"a word that asks a question after it, or a conjunction that leads on: \"Возможно ли\", \"может быть потому\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         return at.to + 1 < t.size() && !t[at.to + 1].afterBreak
             && t[at.to + 1].isOneOf({u"ли", u"же", u"ж", u"бы", u"что", u"потому", u"поэтому", u"оттого", u"так", u"как",
                                     u"и", u"а", u"но", u"если", u"когда", u"чтобы"});
     },
     u"Возможно ли это?"},
    {"\"может быть\", \"мне кажется\" as the predicate: \"это может быть правдой\", \"мне кажется странным\"",
     [](const Place &at) {
         return at.tokens[at.from].isOneOf({u"может", u"мне"}) && at.to + 1 < at.tokens.size()
             && (at.tokens[at.to + 1].any(Instrumental) || at.tokens[at.to + 1].any(ShortAdjective));
     },
     u"Может быть правдой и это."},
    {"\"следовательно\" after a conjunction, a phrase a verb before it takes (\"а следовательно равны\", \"ведут к "
     "счастью\") or one that goes on (\"к счастью для всех\")",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         if (t[at.from].is(u"следовательно"))
             return !opensClause(t, at.from);
         if (at.to == at.from || !t[at.from].any(Preposition))
             return false;
         const bool takenByVerb = !opensClause(t, at.from) && at.from > 0 && (isPredicate(t[at.from - 1]) || t[at.from - 1].any(FullParticiple));
         const bool goesOn = at.to + 1 < t.size() && !t[at.to + 1].afterBreak && t[at.to + 1].isOneOf({u"для", u"всех", u"моему"});
         return takenByVerb || goesOn;
     },
     u"Все дороги ведут к счастью людей."},
    {"\"думаю\", \"можно сказать\", \"напротив\" with their own object or case after them: \"думаю о тебе\", "
     "\"можно сказать об этом\", \"напротив дома\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         if (!t[at.to].isOneOf({u"думаю", u"сказать", u"напротив"}) || at.to + 1 >= t.size())
             return false;
         const Token &next = t[at.to + 1];
         // "можно сказать, что …": the clause is its object.
         if (next.afterBreak)
             return next.afterComma() && next.isOneOf({u"что", u"как", u"чтобы", u"будто"});
         if (t[at.to].is(u"напротив"))
             return (next.any(Genitive) && (next.any(Noun) || next.any(Pronoun) || next.any(FullAdjective))) || next.any(Preposition);
         // A clause after it, not the verb's object.
         return next.any(Preposition) || next.isOneOf({u"так", u"это", u"то", u"об", u"про"}) || !clauseHasPredicate(t, at.to);
     },
     u"Можно сказать об этом и больше."},
    {"\"самое главное\" as the subject: \"Самое главное это то, что …\", \"самое главное развивать\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         return t[at.to].is(u"главное") && at.to + 1 < t.size() && !t[at.to + 1].afterBreak
             && (t[at.to + 1].isOneOf({u"это", u"что", u"чтобы", u"в", u"для"}) || t[at.to + 1].any(Infinitive) || isFiniteVerb(t[at.to + 1]));
     },
     u"Самое главное это то, что он жив."},
    {"a phrase that goes with the noun after it: \"в общем зале\", \"таким образом жизни\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         return at.to + 1 < t.size() && at.to > at.from && !t[at.to + 1].afterBreak && t[at.to + 1].any(Noun)
             && (t[at.to].any(FullAdjective) || t[at.to - 1].any(FullAdjective)) && agreeWithEachOther(t[at.to], t[at.to + 1]);
     },
     u"В общем зале было шумно."},
};

const Example introductoryExamples[] = {
    {u"Конечно были и трудности.", u"Конечно, были и трудности."},
    {u"К сожалению я не смогу прийти.", u"К сожалению, я не смогу прийти."},
    {u"Он конечно прав.", u"Он, конечно, прав."},
    {u"Например можно поехать на поезде.", u"Например, можно поехать на поезде."},
    {u"Например раньше детям пели песни.", u"Например, раньше детям пели песни."},
    {u"По мнению многих людей этот храм прекрасен.", u"По мнению многих людей, этот храм прекрасен."},
    {u"Так например песня переносит нас в прошлое.", u"Так, например, песня переносит нас в прошлое."},
    {u"Думаю лучше всего это описывает пословица.", u"Думаю, лучше всего это описывает пословица."},
    {u"Базаров же напротив гордится своим происхождением.", u"Базаров же, напротив, гордится своим происхождением."},
    {u"Думаю о тебе."},
    {u"Он стоял напротив дома."},
    {u"Конечно, я приду."},
    {u"Он, конечно, прав."},
    {u"Это возможно."},
    {u"Ин быть по-твоему! — сказал он."},
};

void checkIntroductory(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &, std::vector<Finding> &found)
{
    // "По мнению многих людей, …", "По словам автора, …": the phrase with its
    // genitive, opening the sentence.
    for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
        if (!opensClause(tokens, k) || !tokens[k].is(u"по") || !tokens[k + 1].isOneOf({u"мнению", u"словам", u"данным"}))
            continue;
        std::size_t end = k + 2;
        while (end < tokens.size() && !tokens[end].afterBreak && end - k < 6
               && ((tokens[end].any(Genitive) && (tokens[end].any(Noun) || tokens[end].any(FullAdjective) || tokens[end].any(Pronoun)))
                   // a name the dictionary does not have ("по мнению Штольца")
                   || (tokens[end].parses.empty() && tokens[end].text.front().isUpper())))
            ++end;
        if (end == k + 2 || end >= tokens.size() || tokens[end].afterBreak || tokens[end].any(Genitive))
            continue;
        const QString phrase = textOf(tokens, k, end - 1);
        found.push_back(commaAfter(rule, tokens, end - 1, end - 1,
                                   QStringLiteral("\u201C%1\u201D is an introductory phrase, set off by a comma: %2")
                                       .arg(phrase, phrase + u',' + tokens[end].before + tokens[end].written)));
    }
    // "Несмотря на это, Андрей продолжал": the phrase opening the sentence
    // ends where the main clause begins.
    for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
        const bool afterConjunction = k > 0 && tokens[k - 1].isOneOf({u"но", u"а", u"и"}) && opensClause(tokens, k - 1) && !tokens[k].afterBreak;
        if (!(opensClause(tokens, k) || afterConjunction) || !tokens[k].is(u"несмотря") || !tokens[k + 1].is(u"на") || tokens[k + 1].afterBreak
            || tokens[k + 2].afterBreak || tokens[k + 2].isOneOf({u"то", u"ни"}))
            continue;
        if (const std::optional<std::size_t> main = mainClauseAfter(tokens, k + 3))
            found.push_back(commaBefore(rule, tokens, *main, *main,
                                        QStringLiteral("A comma after the phrase \u201C%1\u201D: %2")
                                            .arg(textOf(tokens, k, *main - 1), withCommaBefore(tokens, *main, *main))));
    }
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        bool startOnly = false;
        const std::size_t length = introductoryAt(tokens, k, startOnly);
        if (length == 0)
            continue;
        const std::size_t last = k + length - 1;
        const bool atStart = opensClause(tokens, k) || (k > 0 && tokens[k - 1].isOneOf({u"и", u"а", u"но", u"или"}) && opensClause(tokens, k - 1));
        // A word after it in the same clause; at the clause's start or after
        // a word of its own.
        if (last + 1 >= tokens.size() || (startOnly && !atStart) || rule.excepted({tokens, k, last}))
            continue;
        const bool commaAfter = tokens[last + 1].afterBreak;
        const bool commaBeforeIt = atStart || tokens[k].afterBreak;
        // Inside a clause with its clause ended after it, it is an adverb
        // ("Ин быть по-твоему!").
        if ((commaAfter && commaBeforeIt) || (!commaBeforeIt && commaAfter && !tokens[last + 1].afterComma()))
            continue;
        // Inside a clause it stands between commas; after "и", "а", "но"
        // only the one after it is asked.
        const std::size_t from = commaBeforeIt ? k : k - 1;
        const std::size_t to = commaAfter ? last : last + 1;
        QString replacement = commaBeforeIt ? QString() : tokens[k - 1].written + u',' + tokens[k].before;
        replacement += textOf(tokens, k, last);
        if (!commaAfter)
            replacement += u',' + tokens[last + 1].before + tokens[last + 1].written;
        const QString phrase = textOf(tokens, k, last);
        found.push_back(rule.finding(tokens, from, to, replacement,
                                     QStringLiteral("\u201C%1\u201D is an introductory word, set off by commas: %2")
                                         .arg(phrase, replacement)));
    }
}

// ---- before a gerund's phrase

// Gerunds that have become adverbs or prepositions, and set phrases.
bool isSetGerund(const Token &token)
{
    return token.isOneOf({u"молча", u"лёжа", u"лежа", u"сидя", u"стоя", u"нехотя", u"шутя", u"спеша", u"крадучись",
                          u"играючи", u"любя", u"сломя", u"покладая", u"спустя", u"погодя", u"исключая", u"начиная",
                          u"кончая", u"включая", u"благодаря", u"несмотря", u"судя", u"смотря", u"глядя", u"затаив",
                          u"разинув", u"засучив", u"зажмурившись", u"сложа", u"не спеша", u"следуя", u"считая", u"учитывая"})
        || token.any(Preposition) || token.any(Adverb);
}

const Exception gerundExceptions[] = {
    {"a gerund become an adverb or a preposition, or a set phrase: \"шёл не спеша\", \"читал лёжа\", \"спустя год\"",
     [](const Place &at) { return isSetGerund(at.tokens[at.to]); },
     u"Он шёл не спеша домой."},
    {"a gerund alone, as an adverb: \"плачет уходя\", \"живём жалуясь и умираем\"",
     [](const Place &at) {
         return at.to + 1 >= at.tokens.size() || at.tokens[at.to + 1].afterBreak
             || at.tokens[at.to + 1].isOneOf({u"и", u"а", u"но", u"или"});
     },
     u"И в ночь идёт, и плачет уходя."},
    {"after an object, a word that leads in or one of its own, not a verb or a place: \"дыханье затая\", \"и не "
     "нагибая\", \"друг другу потакая\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         // "И обращаясь к этой теме, писатели": the phrase opens the sentence.
         const bool opening = at.from == 1 && t[0].isOneOf({u"и", u"но", u"а", u"однако"});
         if (at.from == 0 || opening || opensClause(t, at.from) || subjectBefore(t, at.from))
             return false;
         const Token &before = t[at.from - 1];
         const bool verb = !readingsAs(before, Verb).empty() && !leadsIn(before);
         const bool place = before.any(Noun) && at.from >= 2 && (t[at.from - 2].any(Preposition) || t[at.from - 2].any(FullAdjective));
         // A verb's object: "отдавших жизнь, защищая родину".
         const bool object = before.any(Noun) && before.any(Accusative) && at.from >= 2 && !t[at.from - 1].afterBreak
             && (isFiniteVerb(t[at.from - 2]) || t[at.from - 2].any(Infinitive) || t[at.from - 2].any(FullParticiple));
         return !verb && !place && !object;
     },
     u"На мысль и чувство наложив запрет, живу."},
};

const Example gerundExamples[] = {
    {u"Он ушёл не сказав ни слова.", u"Он ушёл, не сказав ни слова."},
    {u"Она сидела у окна читая книгу.", u"Она сидела у окна, читая книгу."},
    {u"Прочитав книгу он лёг спать.", u"Прочитав книгу, он лёг спать."},
    {u"Изучая литературу можно встретить многое.", u"Изучая литературу, можно встретить многое."},
    {u"Базаров будучи при смерти позвал Одинцову.", u"Базаров, будучи при смерти, позвал Одинцову."},
    {u"Мцыри, находясь на пороге смерти не боится её.", u"Мцыри, находясь на пороге смерти, не боится её."},
    {u"Но получив свободу он не обрёл счастья.", u"Но, получив свободу, он не обрёл счастья."},
    {u"И обращаясь к этой теме писатели раскрыли характер народа.", u"И обращаясь к этой теме, писатели раскрыли характер народа."},
    {u"Он понял, что прочитав книгу, люди поймут опыт.", u"Он понял, что, прочитав книгу, люди поймут опыт."},
    {u"Он ушёл, не сказав ни слова."},
    {u"Он читал лёжа на диване."},
    {u"Они приседают, не раздвигая колен и не нагибая туловища."},
    {u"Он шёл не спеша."},
    {u"Поняв, к чему она может привести, он ушёл."},
};

void checkGerunds(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &, std::vector<Finding> &found)
{
    for (std::size_t g = 0; g < tokens.size(); ++g) {
        if (!isGerund(tokens[g]))
            continue;
        // "не" and adverbs go with the gerund ("широко улыбаясь"); a capital
        // inside a paragraph opens a sentence whose mark is missing.
        std::size_t start = g;
        while (start > 0 && !tokens[start].afterBreak && g - start < 2
               && (tokens[start - 1].is(u"не") || (tokens[start - 1].all(Adverb) && !leadsIn(tokens[start - 1]))))
            --start;
        if (start > 0 && !tokens[start].afterBreak && tokens[start].text.front().isUpper())
            continue;
        // After a conjunction, before the clause it opens: "что, прочитав
        // книгу, он понял", "Но, получив свободу, он".
        if (start > 0 && !tokens[start].afterBreak && conjunctionBeforeGerund(tokens, start - 1) && !isSetGerund(tokens[g])
            && g + 1 < tokens.size() && !tokens[g + 1].afterBreak) {
            const std::optional<std::size_t> main = mainClauseAfter(tokens, g + 1);
            const bool closed = !main && closedBeforeClause(tokens, g + 1);
            if (main || closed) {
                const std::size_t to = main ? *main : g;
                QString replacement = tokens[start - 1].written + u',' + tokens[start].before + textOf(tokens, start, main ? *main - 1 : g);
                if (main)
                    replacement += u',' + tokens[*main].before + tokens[*main].written;
                found.push_back(rule.finding(tokens, start - 1, to, replacement,
                                             QStringLiteral("A comma after \u201C%1\u201D before the gerund's phrase, which "
                                                            "belongs to the clause after it: %2")
                                                 .arg(tokens[start - 1].written, replacement)));
                continue;
            }
        }
        if (rule.excepted({tokens, start, g}))
            continue;
        // Between a subject and its verb: commas on both sides ("Базаров,
        // будучи при смерти, позвал"), or the one that closes it.
        if (start > 0 && subjectBefore(tokens, start)) {
            if (const std::optional<std::size_t> verb = verbOfSubjectAfter(tokens, start - 1, g + 1)) {
                const bool opened = tokens[start].afterComma();
                if (opened) {
                    found.push_back(commaBefore(rule, tokens, *verb, *verb,
                                                QStringLiteral("A comma after the gerund's phrase \u201C%1\u201D: %2")
                                                    .arg(textOf(tokens, start, *verb - 1), withCommaBefore(tokens, *verb, *verb))));
                } else if (!tokens[start].afterBreak) {
                    const QString replacement = withCommasAround(tokens, start, *verb - 1);
                    found.push_back(rule.finding(tokens, start - 1, *verb, replacement,
                                                 QStringLiteral("Commas around the gerund's phrase between the subject and its verb: %1")
                                                     .arg(replacement)));
                }
                continue;
            }
        }
        // At the sentence's start, or after its "и", "но", "а": the comma
        // goes where the main clause begins ("Прочитав книгу, он лёг",
        // "Изучая литературу, можно встретить").
        const bool afterOpeningConjunction = start == 1 && tokens[0].isOneOf({u"и", u"но", u"а", u"однако"}) && !tokens[1].afterBreak;
        if (opensClause(tokens, start) || afterOpeningConjunction) {
            if (start != 0 && !afterOpeningConjunction && !text::isSentenceMark(tokens[start].mark))
                continue;
            if (const std::optional<std::size_t> main = mainClauseAfter(tokens, g + 1))
                found.push_back(commaBefore(rule, tokens, *main, *main,
                                            QStringLiteral("A comma after the gerund's phrase \u201C%1\u201D: %2")
                                                .arg(textOf(tokens, start, *main - 1), withCommaBefore(tokens, *main, *main))));
            continue;
        }
        if (tokens[start].afterBreak || start == 0)
            continue;
        found.push_back(commaBefore(rule, tokens, start, g,
                                    QStringLiteral("A comma before the gerund's phrase: %1")
                                        .arg(withCommaBefore(tokens, start, g))));
    }
}

// ---- before a participle's phrase after its noun

const Exception participleExceptions[] = {
    {"a participle before a word it goes with: \"любовь горящую свою\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         return at.to + 1 < t.size() && !t[at.to + 1].afterBreak && (isNoun(t[at.to + 1]) || t[at.to + 1].any(FullAdjective))
             && agreeWithEachOther(t[at.to], t[at.to + 1]);
     },
     u"Любовь горящую свою храню."},
    {"a noun after a preposition of another case: \"для жизни зажегшие\", \"с шести лет живущий\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         if (at.from < 2 || t[at.from - 1].afterBreak)
             return false;
         std::size_t start = at.from - 1;
         while (start > 0 && !t[start].afterBreak && (t[start - 1].any(Numeral) || t[start - 1].any(FullAdjective)))
             --start;
         if (start == 0 || t[start].afterBreak)
             return false;
         // The noun in a case the preposition asks, and a participle that
         // agrees with it so.
         const morphology::Cases cases = morphology::casesAfterPreposition(t[start - 1].lower());
         // Readings the annotated texts all but never meet left out ("лёт").
         const bool weighed = std::ranges::any_of(t[at.from - 1].parses, [](const Parse &n) { return n.probability > 0; });
         return !cases.isEmpty() && std::ranges::none_of(t[at.from - 1].parses, [&](const Parse &n) {
             return (!weighed || n.probability >= 0.05) && among(cases, n.tag.grammaticalCase())
                 && std::ranges::any_of(t[at.to].parses, [&](const Parse &p) {
                        return p.tag.has(FullParticiple) && agrees(p, n);
                    });
         });
     },
     u"Мы, им для жизни зажегшие кровь, живём."},
};

const Example participleExamples[] = {
    {u"Это книга написанная Пушкиным.", u"Это книга, написанная Пушкиным."},
    {u"Я видел людей стоящих у входа.", u"Я видел людей, стоящих у входа."},
    {u"Храм состоит из церквей окружающих главную.", u"Храм состоит из церквей, окружающих главную."},
    {u"Девушки не обученные воевать ушли.", u"Девушки, не обученные воевать, ушли."},
    {u"Это книга, написанная Пушкиным."},
    {u"Написанная Пушкиным книга лежит на столе."},
    {u"Мысль изреченная есть ложь."},
    {u"Это мальчик, с шести лет живущий в монастыре."},
};

void checkParticiples(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &, std::vector<Finding> &found)
{
    for (std::size_t p = 1; p + 1 < tokens.size(); ++p) {
        const Token &participle = tokens[p];
        // A participle, or an adjective or noun made of one ("стоящих",
        // "окружающих"), where the texts read it as the participle.
        const double share = shareWith(participle, FullParticiple);
        const auto madeOfIt = [&](const Parse &q) {
            if (q.tag.hasAny({FullParticiple, FullAdjective}))
                return true;
            return q.tag.has(Noun) && std::ranges::any_of(participle.parses, [&](const Parse &a) {
                       return a.tag.has(FullAdjective) && a.lemma.size() > 4 && q.lemma.startsWith(a.lemma.chopped(2));
                   });
        };
        const bool isParticiple = participle.any(FullParticiple)
            && (share > 0.5 || std::all_of(participle.parses.begin(), participle.parses.end(), madeOfIt));
        // A word of its phrase after it, not the clause's verb ("Мысль
        // изреченная есть ложь").
        if (!isParticiple || participle.afterBreak || tokens[p + 1].afterBreak || tokens[p + 1].any(Verb))
            continue;
        // "не" or an adverb before it goes with it ("не обученные", "искусно
        // вырезанных").
        std::size_t start = p;
        if (start > 1 && !tokens[start].afterBreak && (tokens[start - 1].is(u"не") || tokens[start - 1].all(Adverb)))
            --start;
        Token asParticiple = participle;
        std::erase_if(asParticiple.parses, [](const Parse &q) { return !q.tag.has(FullParticiple); });
        if (tokens[start].afterBreak || !isNoun(tokens[start - 1]) || !agreeWithEachOther(tokens[start - 1], asParticiple)
            || rule.excepted({tokens, p, p}) || (start < p && rule.excepted({tokens, start, p})))
            continue;
        // Its phrase: a word that depends on it, not a noun it goes with;
        // where the noun's verb follows, the comma that closes it too.
        if (const std::optional<std::size_t> verb = verbAfterSetIn(tokens, start - 1, p + 1, false)) {
            const QString replacement = withCommasAround(tokens, start, *verb - 1);
            found.push_back(rule.finding(tokens, start - 1, *verb, replacement,
                                         QStringLiteral("Commas around the participle's phrase after its noun: %1").arg(replacement)));
            continue;
        }
        found.push_back(commaBefore(rule, tokens, start, p,
                                    QStringLiteral("A comma before the participle's phrase after its noun: %1")
                                        .arg(withCommaBefore(tokens, start, p))));
    }
}

} // namespace

const Rule clauseComma{
    .id = "LOCAL_COMMA_CLAUSE",
    .category = Category::Punctuation,
    .description = "A comma before a conjunction or relative word that opens a clause: \"что\", \"чтобы\", \"который\", "
                   "\"когда\", \"где\", \"если\", \"потому что\".",
    .check = checkClauses,
    .exceptions = clauseExceptions,
    .examples = clauseExamples,
};

const Rule contrastComma{
    .id = "LOCAL_COMMA_CONTRAST",
    .category = Category::Punctuation,
    .description = "A comma before \"а\" and \"но\".",
    .check = checkContrast,
    .exceptions = contrastExceptions,
    .examples = contrastExamples,
};

const Rule introductoryComma{
    .id = "LOCAL_COMMA_INTRODUCTORY",
    .category = Category::Punctuation,
    .description = "Commas around an introductory word or phrase: \"конечно\", \"например\", \"к сожалению\".",
    .check = checkIntroductory,
    .exceptions = introductoryExceptions,
    .examples = introductoryExamples,
};

const Rule gerundComma{
    .id = "LOCAL_COMMA_GERUND",
    .category = Category::Punctuation,
    .description = "A comma before a gerund's phrase, and after one that opens the sentence.",
    .check = checkGerunds,
    .exceptions = gerundExceptions,
    .examples = gerundExamples,
};

const Rule participleComma{
    .id = "LOCAL_COMMA_PARTICIPLE",
    .category = Category::Punctuation,
    .description = "A comma before a participle's phrase that follows its noun.",
    .check = checkParticiples,
    .exceptions = participleExceptions,
    .examples = participleExamples,
};


} // namespace grammar::rules
