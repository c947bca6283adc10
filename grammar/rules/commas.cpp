// Commas a school grammar asks for, where the morphology can be sure:
// before a conjunction or relative word that opens a clause ("думаю, что",
// "хотел, чтобы", "дом, в котором"), before "а" and "но", around an
// introductory word ("Конечно, были"), before a gerund's phrase and a
// participle's after its noun.
#include "rule.h"

#include "text/characters.h"

#include <QSet>

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Parse;
using enum Grammeme;

namespace {

bool hasLemma(const Token &token, QStringView lemma)
{
    return std::any_of(token.parses.begin(), token.parses.end(), [&](const Parse &p) { return p.lemma == lemma; });
}

// A word that leads into what follows it, so that a comma would go before
// it rather than after ("и когда", "даже если", "не потому").
bool leadsIn(const Token &token)
{
    return isJoiningWord(token)
        || token.isOneOf({u"даже", u"только", u"лишь", u"именно", u"особенно", u"хотя", u"причём", u"притом",
                          u"ещё", u"еще", u"тем", u"либо", u"или", u"иль", u"зато", u"однако", u"поэтому", u"потому",
                          u"так", u"оттого", u"затем", u"того", u"для", u"ради", u"прежде", u"раньше", u"после",
                          u"перед", u"может", u"неизвестно", u"неважно", u"всё", u"все", u"равно", u"едва", u"чуть",
                          u"почти", u"как", u"что", u"кто", u"чем", u"более", u"менее"})
        || token.any(Preposition) || token.any(Conjunction) || token.any(Particle) || token.any(Interjection);
}

// Whether the clause from `at` on holds a predicate: a finite verb, an
// infinitive, a short form or a predicative ("что он прав", "где жить").
bool clauseHasPredicate(const Tokens &tokens, std::size_t at)
{
    for (std::size_t t = at + 1; t < tokens.size() && !tokens[t].afterBreak; ++t) {
        if (tokens[t].any(Verb) || tokens[t].any(Infinitive) || tokens[t].any(ShortAdjective) || tokens[t].any(ShortParticiple)
            || tokens[t].any(Predicative))
            return true;
    }
    return false;
}

// The mark: the word before the comma's place and what follows up to
// `to`, with the comma put in.
Finding commaBefore(const Rule &rule, const Tokens &tokens, std::size_t at, std::size_t to, const QString &message)
{
    const QString replacement = tokens[at - 1].written + u',' + tokens[at].before + textOf(tokens, at, to);
    return rule.finding(tokens, at - 1, to, replacement, message);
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

// What opens the clause at `at`, if it opens one: the word for the mark.
QString clauseOpener(const Tokens &tokens, std::size_t at)
{
    const Token &t = tokens[at];
    const Token *next = at + 1 < tokens.size() && !tokens[at + 1].afterBreak ? &tokens[at + 1] : nullptr;
    if (hasLemma(t, u"который") || hasLemma(t, u"чей"))
        return t.text;
    if (t.is(u"потому") && next && next->is(u"что"))
        return QStringLiteral("потому что");
    if (t.isOneOf({u"чтобы", u"если", u"когда", u"где", u"куда", u"откуда", u"почему", u"зачем"}))
        return t.text;
    if (t.is(u"хотя") && !(next && next->is(u"бы")))
        return t.text;
    if (t.is(u"что") && !(next && next->isOneOf({u"угодно", u"попало", u"ли", u"за", u"же", u"ж", u"именно", u"надо", u"ни", u"б", u"бы"})))
        return t.text;
    if (t.is(u"как") && next && next->isOneOf({u"будто", u"только"}))
        return t.text + u' ' + next->text;
    if (t.is(u"кто") && at > 0 && tokens[at - 1].isOneOf({u"тех", u"тот", u"те", u"того", u"тому", u"тем", u"всех", u"всем", u"теми"}))
        return t.text;
    // "такие качества, как", "такому событию, как"; ", такие как" has
    // its comma before "такие".
    if (t.is(u"как") && at > 0) {
        for (std::size_t b = at; b > 0 && at - b < 3 && !tokens[b].afterBreak; --b) {
            if (hasLemma(tokens[b - 1], u"такой"))
                return tokens[b - 1].afterBreak ? QString() : t.text;
        }
    }
    return {};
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
     [](const Place &at) { return at.from > 0 && leadsIn(at.tokens[at.from - 1]); },
     u"Он только что пришёл."},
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
    {u"Я думаю, что он прав."},
    {u"Когда он пришёл, мы ужинали."},
    {u"Вот где собака зарыта."},
    {u"Снимали фильмы, такие как «Броненосец»."},
    {u"Всё дело в вибрациях, тем более что растения их чувствуют."},
    {u"На добрый жернов что ни засыпь, всё смелется."},
    {u"Что он сказал?"},
    {u"Он пришёл, и что же?"},
};

void checkClauses(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &, std::vector<Finding> &found)
{
    for (std::size_t k = 1; k < tokens.size(); ++k) {
        const QString opener = clauseOpener(tokens, k);
        if (opener.isEmpty())
            continue;
        const bool relative = hasLemma(tokens[k], u"который") || hasLemma(tokens[k], u"чей");
        const std::size_t start = relative ? relativeClauseStart(tokens, k) : k;
        if (start == 0 || tokens[start].afterBreak || tokens[start - 1].isNumber() || rule.excepted({tokens, start, k}))
            continue;
        // A relative word's genitive after a noun: "книга автор которой" is
        // the noun's clause.
        if (relative && start == k && tokens[k].any(Genitive) && tokens[k - 1].any(Noun) && !tokens[k].any(Nominative))
            continue;
        // A comparison after "такой" needs no verb ("такие качества, как мужество").
        const bool comparison = tokens[k].is(u"как") && opener == tokens[k].text;
        if (!relative && !comparison && !clauseHasPredicate(tokens, k + (opener.contains(u' ') ? 1 : 0)))
            continue;
        const std::size_t to = opener.contains(u' ') ? k + 1 : k;
        found.push_back(commaBefore(rule, tokens, start, to,
                                    QStringLiteral("A comma before \u201C%1\u201D, which opens a clause: %2")
                                        .arg(opener, tokens[start - 1].written + QStringLiteral(", ") + textOf(tokens, start, to))));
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
    {{u"конечно"}, false},
    {{u"например"}, false},
    {{u"кстати"}, false},
    {{u"во-первых"}, false},
    {{u"во-вторых"}, false},
    {{u"в-третьих"}, false},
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
    {{u"на", u"мой", u"взгляд"}, false},
    {{u"может", u"быть"}, true},
    {{u"кроме", u"того"}, true},
    {{u"с", u"одной", u"стороны"}, true},
    {{u"с", u"другой", u"стороны"}, true},
    {{u"возможно"}, true},
    {{u"итак"}, true},
    {{u"во", u"всяком", u"случае"}, true},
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
    {"a word that asks a question after it, or a conjunction that leads on: \"Возможно ли\", \"может быть потому\"",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         return at.to + 1 < t.size() && !t[at.to + 1].afterBreak
             && t[at.to + 1].isOneOf({u"ли", u"же", u"ж", u"бы", u"что", u"потому", u"поэтому", u"оттого", u"так", u"как",
                                     u"и", u"а", u"но", u"если", u"когда", u"чтобы"});
     },
     u"Возможно ли это?"},
    {"\"может быть\" as the predicate: \"это может быть правдой\"",
     [](const Place &at) {
         return at.tokens[at.from].is(u"может") && at.to + 1 < at.tokens.size() && at.tokens[at.to + 1].any(Instrumental);
     },
     u"Может быть правдой и это."},
};

const Example introductoryExamples[] = {
    {u"Конечно были и трудности.", u"Конечно, были и трудности."},
    {u"К сожалению я не смогу прийти.", u"К сожалению, я не смогу прийти."},
    {u"Он конечно прав.", u"Он, конечно, прав."},
    {u"Например можно поехать на поезде.", u"Например, можно поехать на поезде."},
    {u"Например раньше детям пели песни.", u"Например, раньше детям пели песни."},
    {u"По мнению многих людей этот храм прекрасен.", u"По мнению многих людей, этот храм прекрасен."},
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
               && (tokens[end].any(Genitive) && (tokens[end].any(Noun) || tokens[end].any(FullAdjective) || tokens[end].any(Pronoun))))
            ++end;
        if (end == k + 2 || end >= tokens.size() || tokens[end].afterBreak || tokens[end].any(Genitive))
            continue;
        const QString phrase = textOf(tokens, k, end - 1);
        const QString replacement = phrase + u',' + tokens[end].before + tokens[end].written;
        found.push_back(rule.finding(tokens, end - 1, end, tokens[end - 1].written + u',' + tokens[end].before + tokens[end].written,
                                     QStringLiteral("\u201C%1\u201D is an introductory phrase, set off by a comma: %2")
                                         .arg(phrase, replacement)));
    }
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        bool startOnly = false;
        const std::size_t length = introductoryAt(tokens, k, startOnly);
        if (length == 0)
            continue;
        const std::size_t last = k + length - 1;
        const bool atStart = opensClause(tokens, k) || (k > 0 && tokens[k - 1].isOneOf({u"и", u"а", u"но"}) && opensClause(tokens, k - 1));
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
                          u"разинув", u"засучив", u"зажмурившись", u"не спеша", u"следуя", u"считая", u"учитывая"})
        || token.any(Preposition) || token.any(Adverb);
}

const Exception gerundExceptions[] = {
    {"a gerund become an adverb or a preposition, or a set phrase: \"шёл не спеша\", \"читал лёжа\", \"спустя год\"",
     [](const Place &at) { return isSetGerund(at.tokens[at.to]); },
     u"Он шёл не спеша домой."},
    {"a gerund alone, as an adverb: \"плачет уходя\"",
     [](const Place &at) { return at.to + 1 >= at.tokens.size() || at.tokens[at.to + 1].afterBreak; },
     u"И в ночь идёт, и плачет уходя."},
    {"after an object, a word that leads in or one of its own, not a verb or a place: \"дыханье затая\", \"и не "
     "нагибая\", \"друг другу потакая\"",
     [](const Place &at) {
         if (at.from == 0 || opensClause(at.tokens, at.from))
             return false;
         const Tokens &t = at.tokens;
         const Token &before = t[at.from - 1];
         const bool verb = !readingsAs(before, Verb).empty() && !leadsIn(before);
         const bool place = before.any(Noun) && at.from >= 2 && (t[at.from - 2].any(Preposition) || t[at.from - 2].any(FullAdjective));
         return !verb && !place;
     },
     u"На мысль и чувство наложив запрет, живу."},
};

const Example gerundExamples[] = {
    {u"Он ушёл не сказав ни слова.", u"Он ушёл, не сказав ни слова."},
    {u"Она сидела у окна читая книгу.", u"Она сидела у окна, читая книгу."},
    {u"Прочитав книгу он лёг спать.", u"Прочитав книгу, он лёг спать."},
    {u"Он ушёл, не сказав ни слова."},
    {u"Он читал лёжа на диване."},
    {u"Они приседают, не раздвигая колен и не нагибая туловища."},
    {u"Он шёл не спеша."},
    {u"Поняв к чему она может привести, он ушёл."},
};

void checkGerunds(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &, std::vector<Finding> &found)
{
    const auto isGerund = [](const Token &t) {
        return !t.parses.empty() && std::all_of(t.parses.begin(), t.parses.end(), [](const Parse &p) { return p.tag.has(Gerund); });
    };
    for (std::size_t g = 0; g < tokens.size(); ++g) {
        if (!isGerund(tokens[g]))
            continue;
        // "не" and adverbs go with the gerund ("широко улыбаясь"); a capital
        // inside a paragraph opens a sentence whose mark is missing.
        std::size_t start = g;
        while (start > 0 && !tokens[start].afterBreak && g - start < 2
               && (tokens[start - 1].is(u"не") || (tokens[start - 1].all(Adverb) && !leadsIn(tokens[start - 1]))))
            --start;
        if ((start > 0 && !tokens[start].afterBreak && tokens[start].text.front().isUpper()) || rule.excepted({tokens, start, g}))
            continue;
        if (opensClause(tokens, start)) {
            // At the sentence's start: the comma goes before the subject
            // that follows the phrase ("Прочитав книгу, он лёг").
            if (start != 0 && !text::isSentenceMark(tokens[start].mark))
                continue;
            for (std::size_t t = g + 1; t < tokens.size() && t - g <= 6 && !tokens[t].afterBreak; ++t) {
                // "Поняв, к чему она приведёт": the pronoun opens a clause of its own.
                if (tokens[t].any(Conjunction) || (tokens[t].any(Pronoun) && !morphology::personalPronoun(tokens[t].lower())))
                    break;
                if (morphology::personalPronoun(tokens[t].lower())) {
                    found.push_back(commaBefore(rule, tokens, t, t,
                                                QStringLiteral("A comma after the gerund's phrase \u201C%1\u201D: %2")
                                                    .arg(textOf(tokens, start, t - 1), textOf(tokens, start, t - 1) + QStringLiteral(", ")
                                                                                          + tokens[t].written)));
                    break;
                }
            }
            continue;
        }
        if (tokens[start].afterBreak || start == 0)
            continue;
        found.push_back(commaBefore(rule, tokens, start, g,
                                    QStringLiteral("A comma before the gerund's phrase: %1")
                                        .arg(tokens[start - 1].written + QStringLiteral(", ") + textOf(tokens, start, g))));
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
    {u"Девушки не обученные воевать ушли.", u"Девушки, не обученные воевать ушли."},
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
        double share = 0;
        for (const Parse &q : participle.parses)
            share += q.tag.has(FullParticiple) ? q.probability : 0;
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
        // Its phrase: a word that depends on it, not a noun it goes with.
        found.push_back(commaBefore(rule, tokens, start, p,
                                    QStringLiteral("A comma before the participle's phrase after its noun: %1")
                                        .arg(tokens[start - 1].written + QStringLiteral(", ") + textOf(tokens, start, p))));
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
