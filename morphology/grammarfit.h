#pragma once

#include "government.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace morphology {

// How well a candidate fits the words before it by Russian grammar, read
// from the morphology: the case a preposition governs ("нет ответа", "о
// ремонте"), the noun form a number asks ("21 рубль", "22 дня", "25
// дней"), an adjective's or pronoun's noun ("вашего заказа", "в большом
// городе"), a subject's verb ("ты можешь", "она сказала"). A form that fits
// counts several times over; a word of the kind the rule speaks for that
// fits none of its forms counts less; any other word is left as it is.
class GrammarFit
{
public:
    // `before`: up to three words or figures before the begun word in its
    // sentence, lower case, nearest last.
    // `sentenceStart`: nothing before it in its sentence.
    // `objects`: a verb's object is weighed by the verb's government too
    // ("дам тебе книгу"), as completion asks.
    GrammarFit(const Dictionary *dictionary, const QStringList &before, bool sentenceStart = false,
               bool objects = false);

    // Whether the words before ask anything of the next.
    bool speaks() const;
    // What the words before say of a candidate: its weight (more than 1
    // when it fits, less when it should and does not, 1 otherwise), and
    // whether they rule it out: a word of the kind they govern in none of
    // the forms they take ("в большом городе", never "в большом город";
    // "3500 рублей", never "рубля"; "он пишет", never "пишут"). A word of
    // another kind ("в общем", "он тоже") is never ruled out.
    struct Verdict {
        double weight = 1;
        bool ruledOut = false;
    };
    Verdict judge(QStringView candidate, const std::vector<Parse> &parses) const;
    // The weight alone, the candidate analysed here.
    double factor(QStringView candidate) const;
    // The forms of the candidate's word that fit, where it fits in none of
    // its own readings ("заказ" → "заказа" after "вашего").
    QStringList fittingForms(QStringView candidate) const;
    QStringList fittingForms(const std::vector<Parse> &parses) const;

private:
    struct NounForm {
        std::optional<Grammeme> grammaticalCase; // none: any
        std::optional<Grammeme> number;
        std::optional<Grammeme> gender;
        std::optional<Grammeme> animacy;
    };
    bool fitsNoun(const Parse &parse) const;
    bool fits(const Parse &parse) const;
    bool fitsVerb(const Parse &parse) const;
    bool isGoverned(const Parse &parse) const;
    static std::optional<Subject> nounSubject(const std::vector<Parse> &parses);
    bool readObject(const QStringList &before, const std::vector<Parse> &previous);

    const Dictionary *m_dictionary = nullptr;
    std::vector<NounForm> m_nounForms;
    bool m_adjectivesFit = false; // adjectives take the forms too
    bool m_weakNounForms = false; // a noun in another form may be meant too
    bool m_noVerbs = false;       // after a preposition
    bool m_rulesOut = false;      // what the rule governs comes in no other form
    // The object's cases a verb before governs (its slots not yet filled).
    bool m_object = false; // the noun forms are a verb's object's
    std::optional<Subject> m_subject;
    QString m_next; // a word the words before all but name ("с 10 до")
    bool m_opening = false; // a sentence's first word
};

} // namespace morphology
