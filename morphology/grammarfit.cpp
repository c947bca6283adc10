#include "grammarfit.h"

#include "morphdictionary.h"

#include <QSet>

#include <algorithm>

namespace morphology {

namespace {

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

bool isFigure(QStringView word)
{
    return !word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
}

bool declines(const Parse &parse)
{
    return !parse.has(u"Fixd") && (parse.has(u"NOUN") || parse.has(u"ADJF") || parse.has(u"PRTF"));
}

// An adjective, participle or pronoun like "мой", "ваш" in every reading
// (a gerund or short form aside: "моя" is also мыть's).
bool isAdjectiveOnly(const std::vector<Parse> &parses)
{
    bool adjective = false;
    for (const Parse &p : parses) {
        if (p.has(u"Fixd"))
            return false;
        if (p.has(u"ADJF") || p.has(u"PRTF"))
            adjective = true;
        else if (!p.has(u"GRND") && !p.has(u"ADJS") && !p.has(u"PRTS"))
            return false;
    }
    return adjective;
}

} // namespace

GrammarFit::GrammarFit(const Dictionary *dictionary, const QStringList &before, bool sentenceStart)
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
    if (QStringList cases = casesAfterPreposition(previous); !cases.isEmpty()) {
        // The rarer cases of these come seldom enough in writing to leave
        // out ("о стену", "по приезде").
        static const QStringList usualCaseOnly{u"о"_qs, u"об"_qs, u"обо"_qs, u"по"_qs};
        if (usualCaseOnly.contains(previous))
            cases = cases.mid(0, 1);
        else if (previous == QStringView(u"с") || previous == QStringView(u"со"))
            cases.removeAll(u"accs"_qs);
        for (const QString &c : cases)
            m_nounForms.push_back({c, {}, {}, {}});
        m_adjectivesFit = true;
        m_noVerbs = true;
        return;
    }
    if (const auto asked = nounFormAfterNumber(previous)) {
        // After a preposition of another case the noun takes that one ("от 5 рублей").
        const QStringList cases = casesAfterPreposition(beforePrevious);
        if (!cases.isEmpty() && !cases.contains(u"accs"_qs))
            return;
        m_nounForms.push_back({asked->grammaticalCase, asked->number, {}, {}});
        if (asked->grammaticalCase == QLatin1String("nomn"))
            m_nounForms.push_back({QStringLiteral("accs"), asked->number, {}, {}});
        return;
    }
    if (const auto subject = personalPronoun(previous)) {
        m_subject = subject;
        return;
    }
    const std::vector<Parse> parses = m_dictionary->analyse(previous);
    if (parses.empty())
        return;
    // "я очень скучаю", "он не знает": an adverb or "не" between a pronoun
    // and its verb.
    const bool adverb = std::all_of(parses.begin(), parses.end(),
                                    [](const Parse &p) { return p.has(u"ADVB") || p.has(u"PRCL"); });
    if (adverb) {
        if (const auto subject = personalPronoun(beforePrevious))
            m_subject = subject;
        return;
    }
    if (isAdjectiveOnly(parses)) {
        for (const Parse &p : parses) {
            if (!p.has(u"ADJF") && !p.has(u"PRTF"))
                continue;
            const QString number = numberOf(p);
            NounForm form{caseOf(p), number,
                          number == QLatin1String("sing") ? genderOf(p) : QString(), QString()};
            if (p.has(u"anim"))
                form.animacy = QStringLiteral("anim");
            else if (p.has(u"inan"))
                form.animacy = QStringLiteral("inan");
            m_nounForms.push_back(form);
        }
        m_adjectivesFit = true;
        return;
    }
    const bool noun = std::all_of(parses.begin(), parses.end(),
                                  [](const Parse &p) { return p.has(u"NOUN") && !p.has(u"Fixd"); });
    if (!noun)
        return;
    // A noun read only as a nominative, in one number: the verb's subject.
    const QString number = numberOf(parses.front());
    const bool subject = std::all_of(parses.begin(), parses.end(), [&](const Parse &p) {
        return p.has(u"nomn") && numberOf(p) == number && !p.has(u"Name") && !p.has(u"Surn");
    });
    if (subject) {
        const QString gender = number == QLatin1String("sing") && !parses.front().has(u"Ms-f")
            ? genderOf(parses.front())
            : QString();
        m_subject = Subject{QStringLiteral("3per"), number, gender};
    }
    m_nounForms.push_back({QStringLiteral("gent"), {}, {}, {}});
    m_weakNounForms = true;
}

bool GrammarFit::speaks() const
{
    return !m_nounForms.empty() || m_subject || !m_next.isEmpty() || m_opening;
}

bool GrammarFit::fitsNoun(const Parse &parse) const
{
    // A pronoun after a preposition ("с ним"), never after an adjective.
    const bool kind = parse.has(u"NOUN") || (m_noVerbs && parse.has(u"NPRO")) || parse.has(u"NUMR")
        || (m_adjectivesFit && (parse.has(u"ADJF") || parse.has(u"PRTF")));
    if (!kind)
        return false;
    const QString grammaticalCase = caseOf(parse);
    return std::any_of(m_nounForms.begin(), m_nounForms.end(), [&](const NounForm &form) {
        return (form.grammaticalCase.isEmpty() || form.grammaticalCase == grammaticalCase)
            && (form.number.isEmpty() || parse.has(form.number) || parse.has(u"Sgtm") || parse.has(u"Pltm"))
            && (form.gender.isEmpty() || parse.has(form.gender) || parse.has(u"Ms-f") || parse.has(u"plur"))
            && (form.animacy.isEmpty() || !parse.has(u"NOUN") || parse.has(form.animacy));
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
        return (parse.has(u"VERB") && parse.has(u"sing") && parse.has(u"1per")) || (parse.has(u"impr") && parse.has(u"plur"));
    return (!m_nounForms.empty() && fitsNoun(parse)) || fitsVerb(parse);
}

bool GrammarFit::isGoverned(const Parse &parse) const
{
    if (!m_nounForms.empty() && !m_weakNounForms && parse.has(u"NOUN") && !parse.has(u"Fixd"))
        return true;
    if (m_noVerbs && (parse.has(u"VERB") || parse.has(u"INFN")))
        return true;
    // After a subject, its verb; a participle seldom.
    return m_subject && ((parse.has(u"VERB") && parse.has(u"indc")) || parse.has(u"PRTF"));
}

double GrammarFit::factor(QStringView candidate) const
{
    if (!m_next.isEmpty())
        return candidate == m_next ? namedNext : 1;
    if (!m_dictionary || !speaks())
        return 1;
    const std::vector<Parse> parses = m_dictionary->analyse(candidate);
    if (m_opening) {
        return std::any_of(parses.begin(), parses.end(), [this](const Parse &p) { return fits(p); }) ? openingWord
                                                                                                     : 1;
    }
    bool governed = false;
    bool verb = false;
    for (const Parse &p : parses) {
        if (fitsVerb(p) || (!m_weakNounForms && fits(p)))
            return fitting;
        if (fits(p))
            return genitiveAfterNoun;
        governed = governed || isGoverned(p);
        verb = verb || p.has(u"VERB") || p.has(u"INFN");
    }
    if (m_noVerbs && verb && governed)
        return verbAfterPreposition;
    return governed ? notFitting : 1;
}

QStringList GrammarFit::fittingForms(QStringView candidate) const
{
    QStringList forms;
    if (!m_dictionary || !speaks())
        return forms;
    const std::vector<Parse> parses = m_dictionary->analyse(candidate);
    if (std::any_of(parses.begin(), parses.end(), [this](const Parse &p) { return fits(p); }))
        return forms;
    // Readings of one word (a noun's nominative and accusative) ask the
    // same of its paradigm once.
    QSet<QString> asked;
    const auto add = [&](const Parse &p, const QStringList &grammemes) {
        const QString key = QString::number(p.paradigm) + u' ' + p.lemma + u' ' + grammemes.join(u',');
        if (asked.contains(key))
            return;
        asked.insert(key);
        const std::optional<Parse> form = m_dictionary->inflect(p, grammemes);
        if (form && fits(*form) && !forms.contains(form->form))
            forms << form->form;
    };
    for (const Parse &p : parses) {
        if (!m_nounForms.empty() && !m_weakNounForms && declines(p) && (p.has(u"NOUN") || m_adjectivesFit)) {
            for (const NounForm &wanted : m_nounForms) {
                QStringList grammemes{wanted.grammaticalCase,
                                      wanted.number.isEmpty() ? numberOf(p) : wanted.number};
                if (!p.has(u"NOUN") && !wanted.gender.isEmpty())
                    grammemes << wanted.gender;
                grammemes.removeAll(QString());
                add(p, grammemes);
            }
        }
        if (m_opening && p.has(u"VERB") && p.has(u"indc") && !p.has(u"past"))
            add(p, verbFormFor({u"1per"_qs, u"sing"_qs, {}}, false, p.has(u"futr")));
        if (m_subject && p.has(u"INFN"))
            add(p, verbFormFor(*m_subject, false, p.has(u"perf")));
        if (m_subject && p.has(u"VERB") && p.has(u"indc"))
            add(p, verbFormFor(*m_subject, p.has(u"past"), p.has(u"futr")));
    }
    return forms;
}

} // namespace morphology
