// -тся (he does) and -ться (to do): the infinitive after a verb or word that
// asks for one ("хочет научится" → "научиться"), the third person after a
// subject ("он учиться" → "учится").
#include "rule.h"

#include <QSet>

namespace grammar::rules {

using morphology::Grammeme;
using morphology::Parse;
using morphology::Subject;
using enum Grammeme;

namespace {

// Verbs that take an infinitive.
const QSet<QString> askInfinitive = {u"хотеть"_qs, u"любить"_qs, u"мочь"_qs, u"начать"_qs, u"начинать"_qs, u"стать"_qs,
                                     u"уметь"_qs, u"пытаться"_qs, u"попытаться"_qs, u"решить"_qs, u"собираться"_qs,
                                     u"перестать"_qs, u"продолжать"_qs, u"мечтать"_qs, u"стараться"_qs,
                                     u"постараться"_qs, u"бояться"_qs, u"учиться"_qs, u"научиться"_qs, u"забыть"_qs};
// Words that take one as a predicate.
const QSet<QString> predicatives = {u"надо"_qs, u"нужно"_qs, u"можно"_qs, u"нельзя"_qs, u"пора"_qs, u"должен"_qs,
                                    u"должна"_qs, u"должно"_qs, u"должны"_qs, u"необходимо"_qs, u"хочется"_qs};
// Verbs whose subject stands in the dative ("мне нравится").
const QSet<QString> withDative = {u"нравиться"_qs, u"понравиться"_qs, u"хотеться"_qs, u"захотеться"_qs, u"казаться"_qs,
                                  u"показаться"_qs, u"удаваться"_qs, u"удаться"_qs, u"приходиться"_qs};
const QSet<QString> datives = {u"мне"_qs, u"тебе"_qs, u"ему"_qs, u"ей"_qs, u"нам"_qs, u"вам"_qs, u"им"_qs};

// Nouns an infinitive completes ("мечта оказаться на свободе").
const QSet<QString> withInfinitive = {u"мечта"_qs, u"желание"_qs, u"попытка"_qs, u"возможность"_qs, u"способность"_qs,
                                      u"необходимость"_qs, u"решение"_qs, u"стремление"_qs, u"умение"_qs,
                                      u"привычка"_qs, u"право"_qs, u"цель"_qs, u"задача"_qs, u"намерение"_qs,
                                      u"надежда"_qs, u"причина"_qs, u"смысл"_qs, u"шанс"_qs, u"повод"_qs,
                                      u"готовность"_qs, u"нежелание"_qs, u"неумение"_qs, u"просьба"_qs, u"приказ"_qs,
                                      u"совет"_qs, u"предложение"_qs, u"обещание"_qs, u"страх"_qs};

// At a place: `from` the word before the verb, `to` the verb.
const Exception exceptions[] = {
    {"a noun an infinitive completes: \"мечта оказаться на свободе\", \"попытка освободиться\"",
     [](const Place &at) {
         return hasLemmaIn(at.tokens[at.from], withInfinitive);
     },
     u"Но мечта оказаться на свободе помогла ему."},
    {"\"Станет ли он учиться\", \"не позволяла она подниматься\": the infinitive belongs to a verb before the subject",
     [](const Place &at) {
         const Tokens &t = at.tokens;
         if (!t[at.to].lower().endsWith(u"ться"))
             return false;
         for (std::size_t q = at.from; q > 0 && at.from - q < 3 && !t[q].afterBreak; --q) {
             const Token &earlier = t[q - 1];
             if (predicatives.contains(earlier.lower()) || !readingsAs(earlier, Verb).empty())
                 return true;
         }
         return false;
     },
     u"Станет ли он учиться?"},
};

const Example examples[] = {
    {u"Он учиться в университете.", u"Он учится в университете."},
    {u"Мне нравиться музыка.", u"Мне нравится музыка."},
    {u"Она хочет научится плавать.", u"Она хочет научиться плавать."},
    {u"Надо торопится.", u"Надо торопиться."},
    {u"Она хочет учиться."},
    {u"Он учится хорошо."},
    {u"Никогда не позволяла она подниматься к ней ночью."},
};

void check(const Rule &rule, const Tokens &tokens, const morphology::Dictionary &dictionary, std::vector<Finding> &found)
{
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
                return subject && subject->person == ThirdPerson && subject->number == Singular
                    && (p == 0 || tokens[p].afterBreak || morphology::casesAfterPreposition(tokens[p - 1].lower()).isEmpty())
                    && !rule.excepted({tokens, p, v});
            }();
            if (!subjectBefore)
                continue;
            const std::optional<Parse> form = dictionary.inflect(verb.parses.front(), {ThirdPerson, Singular, Indicative});
            if (!form || !form->form.endsWith(u"тся"))
                continue;
            found.push_back(rule.finding(
                tokens, v, v, casedLike(form->form, verb.text),
                QStringLiteral("\u201C%1\u201D is the infinitive; here the verb is in the third person (-тся).").arg(verb.text)));
        } else if (lower.endsWith(u"тся") && verb.all(Verb) && verb.all(ThirdPerson)) {
            const bool asksInfinitive = predicatives.contains(before.lower())
                || (before.all(Verb) && askInfinitive.contains(before.parses.front().lemma))
                || (before.all(Verb) && before.parses.front().lemma == QStringView(u"быть") && before.all(Future));
            if (!asksInfinitive)
                continue;
            const std::optional<Parse> form = dictionary.inflect(verb.parses.front(), {Infinitive});
            if (!form || !form->form.endsWith(u"ться"))
                continue;
            found.push_back(rule.finding(tokens, v, v, casedLike(form->form, verb.text),
                                         QStringLiteral("After \u201C%1\u201D the infinitive (-ться).").arg(before.text)));
        }
    }
}

} // namespace

const Rule reflexiveInfinitive{
    .id = "LOCAL_TSYA_TSYA",
    .category = Category::VerbForm,
    .description = "-ться is the infinitive, -тся the third person: \"хочет учиться\", \"он учится\".",
    .check = check,
    .exceptions = exceptions,
    .examples = examples,
};

} // namespace grammar::rules
