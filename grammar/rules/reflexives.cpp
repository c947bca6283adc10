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

QSet<QString> wordSet(std::initializer_list<const char16_t *> words)
{
    QSet<QString> set;
    for (const char16_t *word : words)
        set.insert(QString::fromUtf16(word));
    return set;
}

// Verbs that take an infinitive.
const QSet<QString> askInfinitive =
    wordSet({u"хотеть", u"любить", u"мочь", u"начать", u"начинать", u"стать", u"уметь", u"пытаться", u"попытаться",
             u"решить", u"собираться", u"перестать", u"продолжать", u"мечтать", u"стараться", u"постараться",
             u"бояться", u"учиться", u"научиться", u"забыть"});
// Words that take one as a predicate.
const QSet<QString> predicatives = wordSet({u"надо", u"нужно", u"можно", u"нельзя", u"пора", u"должен", u"должна",
                                            u"должно", u"должны", u"необходимо", u"хочется"});
// Verbs whose subject stands in the dative ("мне нравится").
const QSet<QString> withDative = wordSet({u"нравиться", u"понравиться", u"хотеться", u"захотеться", u"казаться",
                                          u"показаться", u"удаваться", u"удаться", u"приходиться"});
const QSet<QString> datives = wordSet({u"мне", u"тебе", u"ему", u"ей", u"нам", u"вам", u"им"});

// Nouns an infinitive completes ("мечта оказаться на свободе").
const QSet<QString> withInfinitive = wordSet({u"мечта", u"желание", u"попытка", u"возможность", u"способность",
                                              u"необходимость", u"решение", u"стремление", u"умение", u"привычка",
                                              u"право", u"цель", u"задача", u"намерение", u"надежда", u"причина",
                                              u"смысл", u"шанс", u"повод", u"готовность", u"нежелание", u"неумение",
                                              u"просьба", u"приказ", u"совет", u"предложение", u"обещание", u"страх"});

// At a place: `from` the word before the verb, `to` the verb.
const Exception exceptions[] = {
    {"a noun an infinitive completes: \"мечта оказаться на свободе\", \"попытка освободиться\"",
     [](const Place &at) {
         return std::ranges::any_of(at.tokens[at.from].parses, [](const Parse &p) { return withInfinitive.contains(p.lemma); });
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
