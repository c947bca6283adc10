#pragma once

#include "morphdictionary.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace stress {

class FestivalLexicon;
class StressDictionary;

// What a source says of one form's stress: the stressed letter, and how
// much it counts (a printed dictionary more than a voice's lexicon).
struct Evidence {
    int letter = -1;
    double weight = 1;
};

// One form's stress in its paradigm: the letter, or the stresses the
// sources disagree on, or nothing known.
struct CellStress {
    int letter = -1;      // -1: not known
    QList<int> disputed;  // where the sources disagree, their letters (letter stays -1)
    // `disputed` holds the stresses the word's printed forms leave open
    // (a noun's patterns: во́лки or волки́), not the sources' disagreement.
    bool open = false;
    // How it is known: the form's own print (2), the forms of its group
    // (1), or only forms further off in the paradigm (0).
    int evidence = 0;
};

// The forms of one word with their stress: a lemma the sources stress two
// ways is two words (за́мок, замо́к), each with its own forms.
struct StressedParadigm {
    int lemmaLetter = -1;         // the stressed letter of the lemma, -1 not known
    std::vector<CellStress> forms; // in the paradigm's order
    double weight = 1;            // how often the sources give this stress of the lemma
};

// The stress of inflected forms from the paradigm of their word, not from
// their ending: each form's stress where a source prints it, and where
// none does, as the forms that go with it are stressed (the singular's
// cases together, the nominative plural and the other plural cases, a
// verb's present, its past, its imperative…), in places counted from the
// start of the paradigm's common stem or of the form's ending ("стол":
// стола́, столо́м at the ending; "то́рт": то́рты, то́ртов on the stem).
// A noun's forms are read against Zaliznyak's stress patterns: a form no
// source prints takes the side of the stem or ending the pattern of its
// printed forms gives it (ша́рфы beside ша́рфа, ша́рфах), and a print no
// pattern of its siblings explains is a source's slip (the voice's
// "шарфы́"); a form those patterns stress either way (во́лки or волки́
// beside во́лка, волка́м) is left to the writer with both. Where a form's
// printed stress and its paradigm's otherwise disagree, it is left to the
// writer too.
class ParadigmStress
{
public:
    // `known`: what the sources say of a form, by its look-up key.
    using Known = std::function<QList<Evidence>(const QString &key)>;
    ParadigmStress(std::shared_ptr<const morphology::Dictionary> dictionary, Known known);
    // What the printed dictionary and the voice's lexicon (either may be
    // null) say of a form, the dictionary counting twice what the lexicon
    // does. Both must outlive what is returned.
    static Known knownFrom(const StressDictionary *dictionary, const FestivalLexicon *lexicon);

    // The words `reading`'s paradigm (`forms`, Dictionary::paradigm()'s)
    // stands for, the one the sources give most first; empty where they
    // know none of its forms.
    std::vector<StressedParadigm> wordsOf(const morphology::Parse &reading,
                                          const std::vector<morphology::Parse> &forms) const;

    // A form of a text by all its readings: one stress, several (a
    // homograph: "воды", "замка"; the likeliest first), the sources'
    // disagreeing ones, those its word's printed forms leave open, or
    // nothing known.
    struct FormStress {
        enum class Kind { Unknown, Stressed, Several, Disputed, Open };
        Kind kind = Kind::Unknown;
        QList<int> letters;
    };
    // `lower`: lower case, without marks. Not for two threads at once.
    FormStress stressOf(const QString &lower) const;

    const morphology::Dictionary &dictionary() const { return *m_dictionary; }

private:
    std::shared_ptr<const morphology::Dictionary> m_dictionary;
    Known m_known;
    mutable QHash<QString, FormStress> m_forms;
    mutable QHash<QString, std::vector<StressedParadigm>> m_words; // by lemma and paradigm
};

} // namespace stress
