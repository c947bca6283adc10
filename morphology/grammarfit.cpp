#include "grammarfit.h"

#include "morphdictionary.h"
#include "readings.h"

#include <algorithm>
#include <tuple>

namespace morphology {

namespace {

using enum Grammeme;

// Found by simulating a mouse user on Russian prose (bench_typing): a form
// that fits is nearly always the one meant; one that does not is seldom.
constexpr double fitting = 8;
constexpr double notFitting = 0.15;
// A verb right after a preposition (or "нет") is all but never meant; the
// pairs of words counted across commas ("Нет, — ответил") say otherwise.
constexpr double verbAfterPreposition = 0.01;
// A noun after a noun is often its genitive ("номер заказа"), not always.
constexpr double genitiveAfterNoun = 2;
// A greeting or a first-person verb opening a sentence.
constexpr double openingWord = 6;
// "с 10 до", "от 5 до".
constexpr double namedNext = 30;
// A noun in a case the verb before governs ("дам тебе книгу").
constexpr double objectCase = 3;

// A figure a year may be ("в 2020 году", "1990 год"): its noun is not
// counted by it.
bool mayBeAYear(QStringView figure)
{
    if (figure.size() != 4)
        return false;
    const int value = figure.toInt();
    return value >= 1100 && value <= 2099;
}

bool isFigure(QStringView word)
{
    return !word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
}

bool declines(const Parse &parse)
{
    return !parse.tag.has(Indeclinable) && parse.tag.hasAny({Noun, FullAdjective, FullParticiple});
}

// An adjective, participle or pronoun like "мой", "ваш" in every reading
// (a gerund or short form aside: "моя" is also мыть's).
bool isAdjectiveOnly(const std::vector<Parse> &parses)
{
    bool adjective = false;
    for (const Parse &p : parses) {
        if (p.tag.has(Indeclinable))
            return false;
        if (p.tag.hasAny({FullAdjective, FullParticiple}))
            adjective = true;
        else if (!p.tag.hasAny({Gerund, ShortAdjective, ShortParticiple}))
            return false;
    }
    return adjective;
}

} // namespace

GrammarFit::GrammarFit(const Dictionary *dictionary, const QStringList &before, bool sentenceStart, bool objects)
    : m_dictionary(dictionary && dictionary->isOpen() ? dictionary : nullptr)
{
    m_opening = m_dictionary && sentenceStart && before.isEmpty();
    if (!m_dictionary || before.isEmpty())
        return;
    const QString &previous = before.back();
    const QString beforePrevious = before.size() >= 2 ? before[before.size() - 2] : QString();
    if (isFigure(previous) && (beforePrevious == QStringView(u"с") || beforePrevious == QStringView(u"от"))) {
        m_next = QStringLiteral("до");
        return;
    }
    if (Cases cases = casesAfterPreposition(previous); !cases.isEmpty()) {
        // The rarer cases of these come seldom enough in writing to leave
        // out ("о стену", "по приезде").
        static const QStringList usualCaseOnly{u"о"_qs, u"об"_qs, u"обо"_qs, u"по"_qs};
        if (usualCaseOnly.contains(previous))
            cases = cases.mid(0, 1);
        else if (previous == QStringView(u"с") || previous == QStringView(u"со"))
            cases.removeAll(Accusative);
        for (const Grammeme c : cases)
            m_nounForms.push_back({c, {}, {}, {}});
        m_adjectivesFit = true;
        m_noVerbs = true;
        m_rulesOut = true;
        return;
    }
    if (const auto asked = nounFormAfterNumber(previous)) {
        // After a preposition of another case the noun takes that one ("от 5 рублей").
        const Cases cases = casesAfterPreposition(beforePrevious);
        if (!cases.isEmpty() && !cases.contains(Accusative))
            return;
        m_nounForms.push_back({asked->grammaticalCase, asked->number, {}, {}});
        if (asked->grammaticalCase == Nominative)
            m_nounForms.push_back({Accusative, asked->number, {}, {}});
        // A number read as an ordinal after its preposition ("в 21 веке",
        // "на 2 этаже"), or a year: weighed, never ruled out.
        for (const Grammeme c : cases)
            m_nounForms.push_back({c, Singular, {}, {}});
        m_rulesOut = !mayBeAYear(previous);
        return;
    }
    if (const auto subject = personalPronoun(previous)) {
        m_subject = subject;
        m_rulesOut = true;
        return;
    }
    const std::vector<Parse> parses = m_dictionary->analyse(previous);
    if (parses.empty())
        return;
    // "я очень скучаю", "он не знает": an adverb or "не" between a pronoun
    // and its verb.
    const bool adverb = std::all_of(parses.begin(), parses.end(),
                                    [](const Parse &p) { return p.tag.hasAny({Adverb, Particle}); });
    if (adverb) {
        if (const auto subject = personalPronoun(beforePrevious)) {
            m_subject = subject;
            m_rulesOut = true;
        } else if (!beforePrevious.isEmpty()) {
            // "мой сосед тоже говорит": a noun's verb, weighed.
            m_subject = nounSubject(m_dictionary->analyse(beforePrevious));
        }
        return;
    }
    if (isAdjectiveOnly(parses)) {
        for (const Parse &p : parses) {
            if (!p.tag.hasAny({FullAdjective, FullParticiple}))
                continue;
            const std::optional<Grammeme> number = p.tag.number();
            m_nounForms.push_back(
                {p.tag.grammaticalCase(), number, number == Singular ? p.tag.gender() : std::nullopt, p.tag.animacy()});
        }
        m_adjectivesFit = true;
        m_rulesOut = true;
        return;
    }
    if (objects && readObject(before, parses))
        return;
    const bool noun = std::all_of(parses.begin(), parses.end(),
                                  [](const Parse &p) { return p.tag.has(Noun) && !p.tag.has(Indeclinable); });
    if (!noun)
        return;
    m_subject = nounSubject(parses);
    m_nounForms.push_back({Genitive, {}, {}, {}});
    m_weakNounForms = true;
}

std::optional<Subject> GrammarFit::nounSubject(const std::vector<Parse> &parses)
{
    // A noun read only as a nominative, in one number: the verb's subject.
    const bool noun = !parses.empty() && std::all_of(parses.begin(), parses.end(), [](const Parse &p) {
        return p.tag.has(Noun) && !p.tag.has(Indeclinable);
    });
    if (!noun)
        return std::nullopt;
    const std::optional<Grammeme> number = parses.front().tag.number();
    const bool subject = number && std::all_of(parses.begin(), parses.end(), [&](const Parse &p) {
        return p.tag.has(Nominative) && p.tag.number() == number && !p.tag.hasAny({FirstName, Surname});
    });
    if (!subject)
        return std::nullopt;
    const std::optional<Grammeme> gender = number == Singular && !parses.front().tag.has(CommonGender)
        ? parses.front().tag.gender()
        : std::nullopt;
    return Subject{ThirdPerson, *number, gender};
}

bool GrammarFit::readObject(const QStringList &before, const std::vector<Parse> &previous)
{
    // The verb right before, or before a pronoun in the dative that fills
    // its second place ("дам тебе книгу"): its object's cases.
    static const QStringList datives{u"мне"_qs, u"тебе"_qs, u"ему"_qs, u"ей"_qs, u"нам"_qs, u"вам"_qs, u"им"_qs};
    std::vector<Parse> verb = previous;
    bool dativeFilled = false;
    if (datives.contains(before.back()) && before.size() >= 2) {
        verb = m_dictionary->analyse(before[before.size() - 2]);
        dativeFilled = true;
    }
    const auto isVerb = [](const Parse &p) { return p.tag.hasAny({Verb, Infinitive}); };
    if (verb.empty())
        return false;
    // "дам" is дать's far more often than дама's.
    const Parse &reading = likeliest(verb);
    if (!isVerb(reading))
        return false;
    // A verb of the table only: many take an infinitive as often as an
    // object ("хочу получить"), and a verb's accusative object is as often
    // an adverb or a clause away.
    Cases cases = casesAfterVerb(reading.lemma);
    if (dativeFilled)
        cases.removeAll(Dative);
    else if (cases.value(0) == Accusative)
        return false;
    if (cases.isEmpty())
        return false;
    for (const Grammeme c : cases)
        m_nounForms.push_back({c, {}, {}, {}});
    m_adjectivesFit = true;
    m_weakNounForms = true;
    m_object = true;
    return true;
}

bool GrammarFit::speaks() const
{
    return !m_nounForms.empty() || m_subject || !m_next.isEmpty() || m_opening;
}

bool GrammarFit::fitsNoun(const Parse &parse) const
{
    // A pronoun after a preposition ("с ним"), never after an adjective.
    const Tag &tag = parse.tag;
    const bool kind = tag.hasAny({Noun, Numeral}) || (m_noVerbs && tag.has(Pronoun))
        || (m_adjectivesFit && tag.hasAny({FullAdjective, FullParticiple}));
    if (!kind)
        return false;
    const std::optional<Grammeme> grammaticalCase = tag.grammaticalCase();
    return std::any_of(m_nounForms.begin(), m_nounForms.end(), [&](const NounForm &form) {
        return (!form.grammaticalCase || form.grammaticalCase == grammaticalCase)
            && (!form.number || tag.has(*form.number) || tag.hasAny({SingulariaTantum, PluraliaTantum}))
            && (!form.gender || tag.has(*form.gender) || tag.hasAny({CommonGender, Plural}))
            && (!form.animacy || !tag.has(Noun) || tag.has(*form.animacy));
    });
}

bool GrammarFit::fitsVerb(const Parse &parse) const
{
    return m_subject && verbAgrees(parse, *m_subject);
}

bool GrammarFit::fits(const Parse &parse) const
{
    // A letter or message opens with what the writer does or asks, politely
    // ("Пишу вам", "Здравствуйте", "Скажите"): more often than texts at large.
    if (m_opening)
        return parse.tag.hasAll({Verb, Singular, FirstPerson}) || parse.tag.hasAll({Imperative, Plural});
    return (!m_nounForms.empty() && fitsNoun(parse)) || fitsVerb(parse);
}

bool GrammarFit::isGoverned(const Parse &parse) const
{
    const Tag &tag = parse.tag;
    if (!m_nounForms.empty() && !m_weakNounForms && tag.has(Noun) && !tag.has(Indeclinable))
        return true;
    // An adjective in another case than the noun it goes with would be in.
    if (!m_nounForms.empty() && !m_weakNounForms && m_adjectivesFit && declines(parse))
        return true;
    if (m_noVerbs && tag.hasAny({Verb, Infinitive, Gerund, ShortAdjective, ShortParticiple}))
        return true;
    if (m_noVerbs && tag.has(Pronoun) && tag.grammaticalCase())
        return true;
    // A noun in a case the verb before does not govern ("дам тебе книге").
    if (m_object && tag.has(Noun) && !tag.has(Indeclinable))
        return true;
    // After a subject, its verb; a participle seldom.
    return m_subject && (tag.hasAll({Verb, Indicative}) || tag.has(FullParticiple));
}

double GrammarFit::factor(QStringView candidate) const
{
    if (!m_next.isEmpty())
        return candidate == m_next ? namedNext : 1;
    if (!m_dictionary || !speaks())
        return 1;
    return judge(candidate, m_dictionary->analyse(candidate)).weight;
}

GrammarFit::Verdict GrammarFit::judge(QStringView candidate, const std::vector<Parse> &parses) const
{
    if (!m_next.isEmpty())
        return {candidate == m_next ? namedNext : 1, false};
    if (!m_dictionary || !speaks())
        return {};
    if (m_opening) {
        return {std::any_of(parses.begin(), parses.end(), [this](const Parse &p) { return fits(p); }) ? openingWord
                                                                                                      : 1,
                false};
    }
    bool governed = false;
    bool free = false; // a reading the rule says nothing of
    bool verb = false;
    for (const Parse &p : parses) {
        if (fitsVerb(p) || (!m_weakNounForms && fits(p)))
            return {fitting, false};
        if (fits(p))
            return {m_object ? objectCase : genitiveAfterNoun, false};
        const bool governs = isGoverned(p);
        governed = governed || governs;
        free = free || !governs;
        verb = verb || p.tag.hasAny({Verb, Infinitive});
    }
    const bool ruledOut = m_rulesOut && governed && !free;
    if (m_noVerbs && verb && governed)
        return {verbAfterPreposition, ruledOut};
    return {governed ? notFitting : 1, ruledOut};
}

QStringList GrammarFit::fittingForms(QStringView candidate) const
{
    if (!m_dictionary || !speaks())
        return {};
    return fittingForms(m_dictionary->analyse(candidate));
}

QStringList GrammarFit::fittingForms(const std::vector<Parse> &parses) const
{
    QStringList forms;
    if (!m_dictionary || !speaks())
        return forms;
    if (std::any_of(parses.begin(), parses.end(), [this](const Parse &p) { return fits(p); }))
        return forms;
    // Readings of one word (a noun's nominative and accusative) ask the
    // same of its paradigm once.
    std::vector<std::tuple<int, QString, Grammemes>> asked;
    const auto add = [&](const Parse &p, Grammemes grammemes) {
        auto key = std::make_tuple(p.paradigm, p.lemma, grammemes);
        if (std::find(asked.begin(), asked.end(), key) != asked.end())
            return;
        asked.push_back(std::move(key));
        const std::optional<Parse> form = m_dictionary->inflect(p, grammemes);
        if (form && fits(*form) && !forms.contains(form->form))
            forms << form->form;
    };
    for (const Parse &p : parses) {
        const Tag &tag = p.tag;
        if (!m_nounForms.empty() && (!m_weakNounForms || m_object) && declines(p) && (tag.has(Noun) || m_adjectivesFit)) {
            for (const NounForm &wanted : m_nounForms) {
                Grammemes grammemes;
                grammemes.add(wanted.grammaticalCase);
                grammemes.add(wanted.number ? wanted.number : tag.number());
                if (!tag.has(Noun))
                    grammemes.add(wanted.gender);
                add(p, grammemes);
            }
        }
        if (m_opening && tag.hasAll({Verb, Indicative}) && !tag.has(Past))
            add(p, verbFormFor({FirstPerson, Singular, {}}, false, tag.has(Future)));
        if (m_subject && tag.has(Infinitive))
            add(p, verbFormFor(*m_subject, false, tag.has(Perfective)));
        if (m_subject && tag.hasAll({Verb, Indicative}))
            add(p, verbFormFor(*m_subject, tag.has(Past), tag.has(Future)));
    }
    return forms;
}

} // namespace morphology
