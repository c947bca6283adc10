// The case a preposition (or "нет") asks of the noun after it, right after
// it or after one or two adjectives that show the case: "без сахар" →
// "без сахара", "о новом фильма" → "о новом фильме".
#include "rule.h"

#include "readings.h"

#include <QSet>

namespace grammar::rules {

using morphology::Cases;
using morphology::Grammeme;
using morphology::Parse;
using enum Grammeme;

namespace {

bool endsInU(const Token &token)
{
    const QString lower = token.lower();
    return lower.endsWith(u'у') || lower.endsWith(u'ю');
}

// At a place: `from` the preposition, `to` the noun.
const Exception exceptions[] = {
    {"\"в гости\", \"в люди\", \"пошёл в музыканты\": the old accusative plural",
     [](const Place &at) {
         return at.to == at.from + 1 && at.tokens[at.from].isOneOf({u"в", u"во", u"на", u"за"})
             && at.tokens[at.to].any(Plural) && at.tokens[at.to].any(Nominative);
     },
     u"Мы пошли в гости к друзьям."},
    {"\"О люди!\": an address, no preposition",
     [](const Place &at) {
         return at.to == at.from + 1 && at.tokens[at.from].text == QStringView(u"О")
             && (at.tokens[at.to].any(Nominative) || at.tokens[at.to].text.front().isUpper());
     },
     u"О люди! Что вы делаете?"},
    {"\"что за птица\": a question, no preposition",
     [](const Place &at) {
         return at.to == at.from + 1 && at.tokens[at.from].is(u"за") && at.from >= 1
             && !at.tokens[at.from].afterBreak && at.tokens[at.from - 1].isOneOf({u"что", u"че"});
     },
     u"Что за птица этот соловей?"},
    {"\"на мосту\", \"в лесу\", \"нет износу\": a locative or partitive in -у the dictionary may lack",
     [](const Place &at) {
         if (!endsInU(at.tokens[at.to]))
             return false;
         if (at.to > at.from + 1)
             return true;
         const Token &preposition = at.tokens[at.from];
         return preposition.isOneOf({u"в", u"во", u"на"})
             || morphology::casesAfterPreposition(preposition.lower()) == Cases{Genitive};
     },
     u"Нет износу этой обуви."},
    {"\"между окон\": between takes the genitive plural too, in speech and old books",
     [](const Place &at) { return at.tokens[at.from].is(u"между") && at.tokens[at.to].any(Genitive) && at.tokens[at.to].any(Plural); },
     u"Всю ночь сидеть между дверей."},
    {"\"из под\", \"по над\": a compound preposition written apart, its case its own",
     [](const Place &at) { return at.from > 0 && !at.tokens[at.from].afterBreak && at.tokens[at.from - 1].isOneOf({u"из", u"по"}); },
     u"Выпустить его из под ареста."},
    {"\"в целом\", \"в основном\", \"с лишним\": a phrase of its own before the noun",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         return at.from + 1 < at.to
             && ((t[at.from].isOneOf({u"в", u"во"})
                  && t[at.from + 1].isOneOf({u"целом", u"общем", u"основном", u"среднем", u"многом", u"частности",
                                              u"одиночку", u"принципе", u"итоге", u"конечном"}))
                 || (t[at.from].isOneOf({u"с", u"со"}) && t[at.from + 1].is(u"лишним")));
     },
     u"В общем мальчик хороший."},
    {"a name in -о, -е, -и, -у that does not decline: \"к Бородино\", \"у Мари\"",
     [](const Place &at) {
         const Token &noun = at.tokens[at.to];
         const QString lower = noun.lower();
         return at.to == at.from + 1 && noun.text.front().isUpper()
             && (lower.endsWith(u'о') || lower.endsWith(u'е') || lower.endsWith(u'и') || lower.endsWith(u'у')
                 || lower.endsWith(u'ю') || lower.endsWith(u'э'));
     },
     u"Мысли, относящиеся к Бородино."},
    {"\"в Казанский собор\": a name in the form of an adjective goes with the noun after it",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         const QString word = t[at.to].lower();
         return t[at.to].text.front().isUpper() && at.to + 1 < t.size() && !t[at.to + 1].afterBreak && isNoun(t[at.to + 1])
             && (word.endsWith(u"ский") || word.endsWith(u"ская") || word.endsWith(u"ское") || word.endsWith(u"ской")
                 || word.endsWith(u"цкий") || word.endsWith(u"ый") || word.endsWith(u"ий") || word.endsWith(u"ой"));
     },
     u"Люди приходят в Казанский собор."},
    {"\"к прекрасному человек не может\": a noun that is the subject of the verb after it",
     [](const Place &at) { return subjectOfNext(at.tokens, at.to); },
     u"Без чувств к прекрасному человек не может обойтись."},
    {"\"в тысяча девятьсот сорок первом году\": a compound number's first word stays as it is",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         return at.to + 1 < t.size() && t[at.to].isOneOf({u"тысяча", u"миллион", u"миллиард"}) && !t[at.to + 1].afterBreak
             && (t[at.to + 1].any(Numeral) || t[at.to + 1].any(Ordinal));
     },
     u"В тысяча восемьсот пятьдесят девятом году роман вышел."},
    {"\"друг другу\", \"друг о друге\": no phrase",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         return at.to + 1 < t.size() && t[at.to].any(Noun) && !t[at.to + 1].parses.empty()
             && t[at.to + 1].parses.front().lemma == t[at.to].parses.front().lemma;
     },
     u"Они поругались с друг другом."},
    {"\"среди животных уровень\": a word standing for a noun before a nominative, which opens a phrase of its own",
     [](const Place &at) {
         return at.to > at.from + 1 && at.tokens[at.to - 1].any(Noun) && at.tokens[at.to].any(Nominative);
     },
     u"Среди животных уровень развития высокий."},
    {"\"в том дело\", \"в этом причина\": \"том\", \"этом\" standing for a thing before the clause's subject",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         return at.to == at.from + 2 && t[at.from + 1].isOneOf({u"том", u"этом"}) && t[at.to].any(Nominative);
     },
     u"Не в том дело, что он виноват."},
    {"\"к больному тифом\": a noun in the instrumental completes the adjective before it",
     [](const Place &at) { return at.to > at.from + 1 && at.tokens[at.to].all(Instrumental); },
     u"Он поехал к больному тифом."},
};

const Example examples[] = {
    {u"Я пью чай без сахар.", u"Я пью чай без сахара."},
    {u"Я иду к мой друг.", u"Я иду к моему другу."},
    {u"Я мечтаю о новая машина.", u"Я мечтаю о новой машине."},
    {u"Мы переехали в новая квартира.", u"Мы переехали в новую квартиру."},
    {u"Мы живём в новая квартира.", u"Мы живём в новой квартире."},
    {u"Дети играют с мяч.", u"Дети играют с мячом."},
    {u"Поздравляю с день рождения!", u"Поздравляю с днём рождения!"},
    {u"Он пошёл в школа.", u"Он пошёл в школу."},
    {u"Он ждал с неделю."},
    {u"Камень размером с дом."},
    {u"Мы идём к врач.", u"Мы идём к врачу."},
    {u"Он приехал из Германия.", u"Он приехал из Германии."},
    {u"Мы говорили о новом фильма.", u"Мы говорили о новом фильме."},
    {u"Я живу в моей квартира.", u"Я живу в моей квартире."},
    {u"Я пишу о вашем заказ.", u"Я пишу о вашем заказе."},
    {u"В каждом крупном города был театр.", u"В каждом крупном городе был театр."},
    {u"Деньги на мой карта.", u"Деньги на мою карту."},
    {u"Они помогут в трудную минуте.", u"Они помогут в трудную минуту."},
    {u"В гимне поётся о величие Родины.", u"В гимне поётся о величии Родины."},
    {u"Он пришёл вместе с брата.", u"Он пришёл вместе с братом."},
    {u"При первой встречи он молчал.", u"При первой встрече он молчал."},
    {u"Котики распространялись по ойкумену.", u"Котики распространялись по ойкумене."},
    {u"Он стоял в воде по колено."},
    {u"Мы работали с понедельника по среду."},
    {u"Мы говорили о новом фильме режиссёра."},
    {u"Он ударился о стену."},
    {u"Он был несогласный со всем образ."},
    {u"Давайте жить во всём друг другу потакая."},
    {u"Весной и щепка о щепку трётся."},
    {u"Они шли бок о бок."},
    {u"Мы гуляли в тёмном лесу."},
    {u"Но в целом собор сильно не изменился."},
    {u"В основном леший добрый и заботливый."},
    {u"Раньше, до этого строительство шло медленно."},
    {u"Он строился сорок с лишним лет."},
    {u"Мы слышим, что среди животных уровень развития соответствует сложности."},
    {u"Базаров выделяется среди остальных герой, отличный от них."},
    {u"Не ударили бы в твои дубиной."},
};

// The preposition, the case, the phrase as it should be.
// A verb of striking, leaning or rubbing before "о" at `at` (its
// accusative: "ударился о стену", "опёрся о стол").
bool strikes(const Tokens &tokens, std::size_t at)
{
    static const QSet<QString> verbs = {u"удариться"_qs, u"ударяться"_qs, u"биться"_qs, u"разбиться"_qs,
                                        u"опереться"_qs, u"опираться"_qs, u"споткнуться"_qs, u"спотыкаться"_qs,
                                        u"тереться"_qs, u"потереться"_qs, u"стукнуться"_qs, u"облокотиться"_qs,
                                        u"бить"_qs, u"ударить"_qs, u"стукнуть"_qs, u"разбить"_qs, u"вытереть"_qs,
                                        u"вытирать"_qs, u"тереть"_qs, u"чесаться"_qs, u"бок"_qs, u"рука"_qs,
                                        u"плечо"_qs, u"стучать"_qs, u"шлёпнуться"_qs, u"зажигать"_qs, u"зажечь"_qs,
                                        u"потереть"_qs, u"потирать"_qs, u"точить"_qs, u"наточить"_qs};
    const auto strikesAt = [&](std::size_t t) { return hasLemmaIn(tokens[t], verbs); };
    for (std::size_t b = at; b > 0 && at - b < 7 && !tokens[b].afterBreak; --b) {
        if (strikesAt(b - 1))
            return true;
    }
    // The verb after the phrase: "щепка о щепку трётся".
    for (std::size_t a = at + 2; a < tokens.size() && a - at <= 3 && !tokens[a].afterBreak; ++a) {
        if (strikesAt(a))
            return true;
    }
    return false;
}

// Whether "по" before the noun at `n` may ask its accusative: a part of the
// body or a measure it reaches ("по колено"), a day or a month a stretch
// from "с" ends on ("с понедельника по среду"), gathering ("по грибы").
bool reachesBy(const Tokens &tokens, std::size_t n)
{
    static const QSet<QString> nouns = {
        u"колено"_qs,  u"пояс"_qs,    u"горло"_qs,   u"ухо"_qs,     u"плечо"_qs,    u"локоть"_qs,  u"щиколотка"_qs,
        u"грудь"_qs,   u"шея"_qs,     u"макушка"_qs, u"лодыжка"_qs, u"брови"_qs,    u"бровь"_qs,   u"гриб"_qs,
        u"ягода"_qs,   u"вода"_qs,    u"дрова"_qs,   u"понедельник"_qs, u"вторник"_qs, u"среда"_qs, u"четверг"_qs,
        u"пятница"_qs, u"суббота"_qs, u"воскресенье"_qs, u"январь"_qs, u"февраль"_qs, u"март"_qs,   u"апрель"_qs,
        u"май"_qs,     u"июнь"_qs,    u"июль"_qs,    u"август"_qs,  u"сентябрь"_qs, u"октябрь"_qs, u"ноябрь"_qs,
        u"декабрь"_qs, u"число"_qs,   u"год"_qs,     u"век"_qs,     u"штука"_qs,    u"рубль"_qs,   u"копейка"_qs};
    if (hasLemmaIn(tokens[n], nouns))
        return true;
    for (std::size_t b = n - 1; b > 0 && n - b < 8; --b) {
        if (tokens[b - 1].isOneOf({u"с", u"со"}))
            return true;
    }
    return false;
}

// Whether "с" before the noun at `n` may ask its accusative: a while or a
// measure ("с неделю", "с километр"), a size after its noun ("размером с
// дом", "ростом с отца").
bool measuredWith(const Tokens &tokens, std::size_t n)
{
    static const QSet<QString> units = {u"километр"_qs, u"метр"_qs, u"сантиметр"_qs, u"верста"_qs, u"миля"_qs,
                                        u"шаг"_qs,      u"сажень"_qs, u"вершок"_qs,   u"аршин"_qs,  u"полчаса"_qs,
                                        u"полгода"_qs,  u"сотня"_qs, u"десяток"_qs,  u"тысяча"_qs, u"дюжина"_qs,
                                        u"ведро"_qs,    u"стакан"_qs, u"пуд"_qs,      u"фунт"_qs,   u"килограмм"_qs};
    // "с день рождения" is no while: the noun's genitive makes it a name.
    const bool named = n + 1 < tokens.size() && !tokens[n + 1].afterBreak && isNoun(tokens[n + 1]) && tokens[n + 1].any(Genitive);
    const bool unit = !named
        && (isTimeNoun(tokens[n]) || hasLemmaIn(tokens[n], units));
    const bool size = n >= 2 && !tokens[n - 1].afterBreak
        && tokens[n - 2].isOneOf({u"размером", u"ростом", u"величиной", u"толщиной", u"длиной", u"высотой",
                                  u"шириной", u"глубиной", u"весом", u"объёмом", u"объемом", u"вышиной", u"величиною"});
    return unit || size;
}

const QString message = QStringLiteral("\u201C%1\u201D takes %2 here: %1 %3");

// The noun right after the preposition.
void checkNext(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    for (std::size_t n = 1; n < tokens.size(); ++n) {
        const Cases asked = morphology::casesAfterPreposition(tokens[n - 1].lower());
        if (asked.isEmpty() || tokens[n].afterBreak || !isNoun(tokens[n]) || tokens[n].any(Indeclinable)
            || rule.excepted({tokens, n - 1, n}))
            continue;
        // "о" asks the accusative only after a verb of striking or leaning
        // ("ударился о стену"); else "о величие" is the prepositional's slip.
        Cases usual = asked;
        if (tokens[n - 1].isOneOf({u"о", u"об"}) && !strikes(tokens, n - 1))
            usual = asked.mid(0, 1);
        // "по" asks the accusative only of a depth, a last day or a
        // distribution ("по колено", "с понедельника по среду", "по два"):
        // else "по ойкумену" is the dative's slip.
        if (tokens[n - 1].is(u"по") && !reachesBy(tokens, n))
            usual = {Dative, Prepositional};
        // "вместе с", "рядом с", "наряду с": the instrumental only; "с"
        // asks the accusative only of a size or a while ("с неделю",
        // "размером с дом"): else "с мяч" is the instrumental's slip.
        if (tokens[n - 1].isOneOf({u"с", u"со"}) && n >= 2 && !tokens[n - 1].afterBreak
            && tokens[n - 2].isOneOf({u"вместе", u"рядом", u"наряду", u"согласно"}))
            usual = {Instrumental};
        else if (tokens[n - 1].isOneOf({u"с", u"со"}) && !measuredWith(tokens, n))
            usual = {Instrumental, Genitive};
        const bool fits = std::any_of(tokens[n].parses.begin(), tokens[n].parses.end(),
                                      [&](const Parse &p) { return among(usual, p.tag.grammaticalCase()); });
        if (fits)
            continue;
        const Parse &noun = morphology::likeliest(tokens[n].parses);
        if (!noun.tag.number())
            continue;
        const Grammeme wanted = caseAfter(tokens, n - 1);
        const std::optional<Parse> form = dictionary.inflect(noun, {wanted, *noun.tag.number()});
        if (!form)
            continue;
        const QString replacement = casedLike(form->form, tokens[n].text);
        found.push_back(rule.finding(tokens, n, n, replacement, message.arg(tokens[n - 1].text, caseName(wanted), replacement)));
    }
}

// Up to three adjectives, participles, possessives or determiners between
// ("о новом фильма", "в моей квартира", "в каждом крупном города"): the
// case the preposition asks that they all show is the phrase's; a noun in
// none of the preposition's cases takes it. Where the words before it
// agree with the noun in all but case, the noun alone changes; where the
// writer put the noun in the nominative and the words before it in
// another gender ("на мой карта"), the whole phrase does ("на мою карту").
void checkAfterAdjectives(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary,
                          std::vector<Finding> &found)
{
    // Not a word that may be a pronoun standing alone ("до этого
    // строительство", "в этом причина"): the noun after it opens a phrase
    // of its own.
    const auto isModifier = [](const Token &token) {
        if (token.any(Pronoun))
            return false;
        const std::vector<Parse> as = readingsAs(token, FullAdjective);
        return !as.empty() && std::none_of(as.begin(), as.end(), [](const Parse &a) {
            return a.lemma == u"который" || a.lemma == u"какой" || a.lemma == u"чей";
        });
    };
    for (std::size_t p = 0; p + 2 < tokens.size(); ++p) {
        const Cases asked = morphology::casesAfterPreposition(tokens[p].lower());
        if (asked.isEmpty() || tokens[p].is(u"нет"))
            continue;
        std::size_t n = p + 1;
        while (n < tokens.size() && n - p <= 3 && !tokens[n].afterBreak && isModifier(tokens[n])
               && std::ranges::any_of(readingsAs(tokens[n], FullAdjective),
                                      [&](const Parse &a) { return among(asked, a.tag.grammaticalCase()); }))
            ++n;
        if (n == p + 1 || n >= tokens.size() || tokens[n].afterBreak || !isNoun(tokens[n]) || tokens[n].any(Indeclinable)
            || tokens[n].text.front().isUpper() || rule.excepted({tokens, p, n}))
            continue;
        const Token &noun = tokens[n];
        const std::vector<Parse> nextToNoun = readingsAs(tokens[n - 1], FullAdjective);
        // A phrase agreeing in itself is another's ("в этом году"), but for
        // a preposition of one case, which it is not in ("при первой
        // встречи", "к старой подруги").
        const bool phraseAgrees = std::ranges::any_of(nextToNoun, [&](const Parse &a) {
            return std::ranges::any_of(noun.parses, [&](const Parse &q) {
                return agrees(a, q) && (asked.size() > 1 || among(asked, q.tag.grammaticalCase()));
            });
        });
        if (phraseAgrees)
            continue;
        // The cases asked that every word before the noun shows.
        Cases shared;
        for (const Grammeme c : asked) {
            const bool all = std::all_of(tokens.begin() + std::ptrdiff_t(p + 1), tokens.begin() + std::ptrdiff_t(n),
                                         [&](const Token &t) {
                                             return std::ranges::any_of(readingsAs(t, FullAdjective), [&](const Parse &a) {
                                                 return a.tag.grammaticalCase() == c;
                                             });
                                         });
            if (all)
                shared << c;
        }
        // A noun in a case the preposition usually asks is right ("в последний
        // главе" is the adjective's slip); "о" and "по" seldom ask their
        // rarer cases ("о стену", "по приезде").
        Cases usual = asked;
        if (tokens[p].isOneOf({u"о", u"об", u"обо", u"по"}))
            usual = asked.mid(0, 1);
        // ... unless the words before it agree with it in all but case: then
        // the noun is the slip ("в трудную минуте").
        const auto inNumberOfPhrase = [&](const Parse &q) {
            const bool sameNumber = std::ranges::any_of(nextToNoun, [&](const Parse &a) { return a.tag.number() == q.tag.number(); });
            const bool sameGender = q.tag.number() == Plural || !q.tag.gender() || q.tag.has(CommonGender)
                || std::ranges::any_of(nextToNoun, [&](const Parse &a) { return a.tag.gender() == q.tag.gender(); });
            return sameNumber && !sameGender;
        };
        // "со всем": "всё" standing for a noun of its own.
        const bool allAlone = n == p + 2 && std::ranges::all_of(readingsAs(tokens[p + 1], FullAdjective),
                                                                [](const Parse &a) { return a.lemma == u"весь"; });
        if (allAlone || shared.isEmpty()
            || std::ranges::any_of(noun.parses, [&](const Parse &q) {
                   return among(shared, q.tag.grammaticalCase()) || (among(usual, q.tag.grammaticalCase()) && inNumberOfPhrase(q));
               }))
            continue;
        const Parse &word = morphology::likeliest(noun.parses);
        if (!word.tag.number())
            continue;
        // The noun alone, where every word before it has a reading that
        // agrees with its form in that case.
        const auto agreeingWith = [&](const Parse &form) {
            return std::all_of(tokens.begin() + std::ptrdiff_t(p + 1), tokens.begin() + std::ptrdiff_t(n), [&](const Token &t) {
                return std::ranges::any_of(readingsAs(t, FullAdjective), [&](const Parse &a) { return agrees(a, form); });
            });
        };
        bool marked = false;
        for (const Grammeme c : shared) {
            // In the number of one of the noun's readings ("города": the
            // singular or the plural), or the adjective's next to it, but for
            // a pronoun, which may stand for a noun ("в твои дубиной").
            std::optional<Parse> form = dictionary.inflect(word, {c, *word.tag.number()});
            for (const Parse &q : noun.parses) {
                if (form && agreeingWith(*form))
                    break;
                if (q.tag.number())
                    form = dictionary.inflect(q, {c, *q.tag.number()});
            }
            if (!tokens[n - 1].any(PronominalAdjective)) {
                for (const Parse &a : nextToNoun) {
                    if (form && agreeingWith(*form))
                        break;
                    if (a.tag.grammaticalCase() == c && a.tag.number())
                        form = dictionary.inflect(word, {c, *a.tag.number()});
                }
            }
            if (!form || !agreeingWith(*form))
                continue;
            found.push_back(rule.finding(tokens, n, n, casedLike(form->form, noun.text),
                                         message.arg(tokens[p].text, caseName(c),
                                                     textOf(tokens, p + 1, n - 1) + u' ' + casedLike(form->form, noun.text))));
            marked = true;
            break;
        }
        // The whole phrase, where the noun is in the nominative and one case
        // of those asked is shown.
        // Of the same number: "среди остальных герой" is no slip of case.
        const bool sameNumber = std::all_of(tokens.begin() + std::ptrdiff_t(p + 1), tokens.begin() + std::ptrdiff_t(n),
                                            [&](const Token &t) { return t.any(*word.tag.number()); });
        // And where a possessive or determiner shows the case: an adjective
        // may stand for a noun ("о минойской историк религии").
        const bool determined = std::any_of(tokens.begin() + std::ptrdiff_t(p + 1), tokens.begin() + std::ptrdiff_t(n),
                                            [](const Token &t) { return t.any(PronominalAdjective); });
        if (marked || shared.size() != 1 || !noun.all(Nominative) || !sameNumber || !determined)
            continue;
        const Grammeme c = shared.front();
        morphology::Grammemes wanted{c, *word.tag.number()};
        if (word.tag.number() == Singular)
            wanted.add(word.tag.gender());
        if (c == Accusative && wanted.hasAny({Masculine, Plural}))
            wanted.add(word.tag.has(Animate) ? Animate : Inanimate);
        const std::optional<Parse> nounForm = dictionary.inflect(word, {c, *word.tag.number()});
        if (!nounForm)
            continue;
        QString replacement;
        bool made = true;
        for (std::size_t a = p + 1; a < n && made; ++a) {
            const std::optional<Parse> form =
                dictionary.inflect(morphology::likeliest(readingsAs(tokens[a], FullAdjective)), wanted);
            made = form && agrees(*form, *nounForm);
            if (made)
                replacement += casedLike(form->form, tokens[a].text) + u' ';
        }
        if (!made)
            continue;
        replacement += casedLike(nounForm->form, noun.text);
        found.push_back(rule.finding(tokens, p + 1, n, replacement,
                                     message.arg(tokens[p].text, caseName(c), replacement)));
    }
}

// A phrase the writer put whole in the nominative, its words agreeing ("к
// мой друг", "о новая машина", "с мой брат"): the whole phrase in the case
// the preposition asks (caseAfter).
void checkNominativePhrase(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary,
                           std::vector<Finding> &found)
{
    for (std::size_t p = 0; p + 2 < tokens.size(); ++p) {
        const Cases asked = morphology::casesAfterPreposition(tokens[p].lower());
        // Not a letter of a word in Latin and Cyrillic ("Иисyс").
        if (asked.isEmpty() || tokens[p].is(u"нет") || (!tokens[p].spaced && !tokens[p].afterBreak))
            continue;
        std::size_t n = p + 1;
        while (n < tokens.size() && n - p <= 3 && !tokens[n].afterBreak && !isNoun(tokens[n]) && isAdjective(tokens[n]))
            ++n;
        if (n == p + 1 || n >= tokens.size() || tokens[n].afterBreak || !isNoun(tokens[n]) || tokens[n].any(Indeclinable)
            || !tokens[n].all(Nominative) || tokens[n].text.front().isUpper() || rule.excepted({tokens, p, n}))
            continue;
        // The phrase's readings: the noun's nominative, every word before it
        // agreeing, and none in a case the preposition asks.
        const auto phraseAgrees = [&](const Parse &q) {
            return std::all_of(tokens.begin() + std::ptrdiff_t(p + 1), tokens.begin() + std::ptrdiff_t(n), [&](const Token &m) {
                return std::ranges::any_of(readingsAs(m, FullAdjective), [&](const Parse &a) { return agrees(a, q); });
            });
        };
        const bool anyAsked = std::all_of(tokens.begin() + std::ptrdiff_t(p + 1), tokens.begin() + std::ptrdiff_t(n), [&](const Token &m) {
            return std::ranges::any_of(readingsAs(m, FullAdjective), [&](const Parse &a) { return among(asked, a.tag.grammaticalCase()); });
        });
        std::vector<Parse> nominative;
        std::ranges::copy_if(tokens[n].parses, std::back_inserter(nominative), phraseAgrees);
        if (nominative.empty() || anyAsked)
            continue;
        const Grammeme wanted = caseAfter(tokens, p);
        const std::optional<QString> replacement = phraseIn(tokens, p + 1, n, morphology::likeliest(nominative), wanted, dictionary);
        if (!replacement)
            continue;
        found.push_back(rule.finding(tokens, p + 1, n, *replacement, message.arg(tokens[p].text, caseName(wanted), *replacement)));
    }
}

void check(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
    checkNext(rule, tokens, dictionary, found);
    checkAfterAdjectives(rule, tokens, dictionary, found);
    checkNominativePhrase(rule, tokens, dictionary, found);
}

} // namespace

const Rule prepositionCase{
    .id = "LOCAL_PREPOSITION_CASE",
    .category = Category::Government,
    .description = "A preposition asks its noun for a case: \"без\" the genitive, \"к\" the dative.",
    .check = check,
    .exceptions = exceptions,
    .examples = examples,
};

} // namespace grammar::rules
