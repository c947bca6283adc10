#include "agreement.h"

#include <QString>

#include <algorithm>
#include <initializer_list>

namespace suggestions {

namespace {

// A form that agrees counts this many times over: a verb's person after a
// pronoun nearly always agrees; a case has more exceptions.
constexpr double agreeingPerson = 30;
constexpr double agreeingCase = 5;

struct Rule {
    std::initializer_list<const char16_t *> before;
    std::initializer_list<const char16_t *> endings;
    double factor = agreeingCase;
};

// Endings, not parts of speech: "закона" ends as a genitive noun does and
// is one; a few words that merely end so gain too, which costs little.
const Rule rules[] = {
    {{u"я"}, {u"у", u"ю", u"л", u"ла", u"юсь", u"усь", u"лся", u"лась"}, agreeingPerson},
    {{u"ты"}, {u"шь", u"шься", u"л", u"ла", u"лся", u"лась"}, agreeingPerson},
    {{u"он"}, {u"т", u"тся", u"л", u"лся"}, agreeingPerson},
    {{u"она"}, {u"т", u"тся", u"ла", u"лась"}, agreeingPerson},
    {{u"мы"}, {u"м", u"мся", u"ли", u"лись"}, agreeingPerson},
    {{u"вы"}, {u"те", u"тесь", u"ли", u"лись"}, agreeingPerson},
    {{u"они"}, {u"ут", u"ют", u"ат", u"ят", u"утся", u"ются", u"атся", u"ятся", u"ли", u"лись"}, agreeingPerson},
    // The genitive.
    {{u"нет", u"без", u"для", u"от", u"до", u"из", u"у", u"около", u"после", u"вместо", u"кроме", u"среди",
      u"вашего", u"нашего", u"моего", u"твоего", u"своего", u"этого", u"того", u"всего", u"одного", u"много",
      u"мало", u"несколько", u"сколько"},
     {u"а", u"я", u"ы", u"и", u"ов", u"ев", u"ей", u"ого", u"его", u"ой", u"ей", u"их", u"ых"}},
    // Two to four: the genitive singular.
    {{u"два", u"две", u"три", u"четыре", u"оба", u"обе", u"2", u"3", u"4"}, {u"а", u"я", u"ы", u"и"}},
    // Five and on: the genitive plural.
    {{u"пять", u"шесть", u"семь", u"восемь", u"девять", u"десять", u"двадцать", u"сто", u"5", u"6", u"7", u"8",
      u"9", u"10"},
     {u"ов", u"ев", u"ей", u"ий"}},
    // The prepositional.
    {{u"в", u"во", u"на", u"о", u"об", u"обо", u"при"}, {u"е", u"и", u"ах", u"ях", u"ом", u"ем", u"ой"}},
    // The instrumental.
    {{u"с", u"со", u"под", u"над", u"перед", u"между"}, {u"ом", u"ем", u"ой", u"ей", u"ами", u"ями", u"им", u"ым"}},
    // The dative.
    {{u"к", u"ко", u"по"}, {u"у", u"ю", u"е", u"и", u"ам", u"ям", u"ому", u"ему"}},
};

} // namespace

double agreementFactor(QStringView previous, QStringView candidate)
{
    for (const Rule &rule : rules) {
        if (std::none_of(rule.before.begin(), rule.before.end(),
                         [previous](const char16_t *word) { return previous == QStringView(word); }))
            continue;
        const bool agrees = std::any_of(rule.endings.begin(), rule.endings.end(), [candidate](const char16_t *ending) {
            const QStringView end(ending);
            return candidate.size() > end.size() && candidate.endsWith(end);
        });
        return agrees ? rule.factor : 1;
    }
    return 1;
}

} // namespace suggestions
