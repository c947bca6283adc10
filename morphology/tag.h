#pragma once

#include "grammeme.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace morphology {

// What one reading of a form is, as OpenCorpora's tag says
// ("NOUN,anim,masc sing,nomn"), read once into its grammemes: its part of
// speech, case, number and the rest by category, as pymorphy2's tag has
// them.
class Tag
{
public:
    Tag() = default;
    // OpenCorpora's tag as the dictionary writes it; throws an Error that
    // names a grammeme it does not know (a dictionary of another tag set).
    // `id`: its place in the dictionary's table of tags, which tells apart
    // tags written differently with the same grammemes.
    static Tag read(QStringView text, int id = -1);

    bool has(Grammeme grammeme) const { return m_grammemes.has(grammeme); }
    bool hasAll(Grammemes grammemes) const { return m_grammemes.hasAll(grammemes); }
    bool hasAny(Grammemes grammemes) const { return m_grammemes.hasAny(grammemes); }
    const Grammemes &grammemes() const { return m_grammemes; }

    // Each category's grammeme; none where the tag has none.
    std::optional<Grammeme> partOfSpeech() const { return (m_grammemes & category::partsOfSpeech).first(); }
    // One of the six cases: the second genitive, locative and accusative
    // count as the first ("чаю" is a genitive, "в лесу" a prepositional);
    // the vocative as none of them.
    std::optional<Grammeme> grammaticalCase() const;
    std::optional<Grammeme> number() const { return (m_grammemes & category::numbers).first(); }
    // Masculine, feminine or neuter; a noun of common gender has none
    // (CommonGender says so).
    std::optional<Grammeme> gender() const { return (m_grammemes & category::genders).first(); }
    // Animate where a tag says both ("может использоваться как одуш. / неодуш.").
    std::optional<Grammeme> animacy() const { return (m_grammemes & category::animacies).first(); }
    std::optional<Grammeme> person() const { return (m_grammemes & category::persons).first(); }
    std::optional<Grammeme> tense() const { return (m_grammemes & category::tenses).first(); }
    std::optional<Grammeme> aspect() const { return (m_grammemes & category::aspects).first(); }
    std::optional<Grammeme> mood() const { return (m_grammemes & category::moods).first(); }
    std::optional<Grammeme> voice() const { return (m_grammemes & category::voices).first(); }
    std::optional<Grammeme> transitivity() const { return (m_grammemes & category::transitivities).first(); }
    std::optional<Grammeme> involvement() const { return (m_grammemes & category::involvements).first(); }

    // Its place in the dictionary's table; -1 for a tag read apart.
    int id() const { return m_id; }
    // OpenCorpora's codes of its grammemes, category by category
    // ("NOUN anim masc sing nomn"), for messages.
    QString toString() const;
    bool operator==(const Tag &) const = default;

private:
    Grammemes m_grammemes;
    qint16 m_id = -1;
};

} // namespace morphology
