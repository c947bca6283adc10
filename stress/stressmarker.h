#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace stress {

class ParadigmStress;
class StressDictionary;

// What is known of one word's stress.
struct WordStress {
    enum class Kind {
        Stressed,  // `letter` is the stressed vowel
        OneVowel,  // nothing to show
        WithYo,    // ё is always stressed
        Homograph, // the dictionary has more than one stress: `alternatives`
        Unknown,   // neither source knows it: left unmarked
        Disputed,  // the sources disagree on it: `alternatives`, left unmarked
        Open,      // its word's printed forms leave it open (во́лки or волки́): `alternatives`, left unmarked
    };
    Kind kind = Kind::Unknown;
    int letter = -1;
    QList<int> alternatives; // letter indexes, the most common first

    // Left to the writer to choose among `alternatives` (a homograph, or
    // stresses the sources or the word's forms do not settle).
    bool isLeftToWriter() const { return kind == Kind::Homograph || kind == Kind::Disputed || kind == Kind::Open; }
};

// Places and removes stress marks (text::stressMark after the stressed
// vowel) in Russian words, as stress takes them (text::WordPurpose::Stress).
// With `paradigms`, a form's stress comes from its word's paradigm first
// (ParadigmStress: the printed stress of the form or of the forms that go
// with it); then the dictionary decides; `rules` (espeak-ng's, or any
// function giving a letter index) answer for words neither knows. With
// `stems` (a spelling dictionary's: the dictionary forms of a word, empty
// for a word it does not know) the rules are asked only about real words,
// and trusted on a form only where they stress its dictionary form as the
// dictionary does.
class StressMarker
{
public:
    using Rules = std::function<std::optional<int>(QStringView word)>;
    using Stems = std::function<QStringList(QStringView word)>;

    StressMarker(const StressDictionary *dictionary, Rules rules = {}, Stems stems = {},
                 const ParadigmStress *paradigms = nullptr);

    // `word`: Cyrillic letters only, any case, without stress marks.
    WordStress stressOf(QStringView word) const;
    // The words placeMarks() left unmarked, each once in the order they
    // came: those stressed two ways (with their stressed forms), those the
    // sources stress differently (the same), those their word's other forms
    // leave open (the same), and those whose stress is not known.
    struct Unmarked {
        QList<std::pair<QString, QStringList>> homographs;
        QList<std::pair<QString, QStringList>> disputed;
        QList<std::pair<QString, QStringList>> open;
        QStringList unknown;
        bool isEmpty() const { return homographs.isEmpty() && disputed.isEmpty() && open.isEmpty() && unknown.isEmpty(); }
    };
    // Every Russian word of `text` that has no mark yet gets one where its
    // stress is known; everything else stays as it is. What is left
    // unmarked goes to `unmarked`, when given.
    QString placeMarks(QStringView text, Unmarked *unmarked = nullptr) const;

    // Every stress mark taken out (a secondary one too).
    static QString removeMarks(QStringView text);
    // `word` with the mark after its letter `letter`.
    static QString markedAt(QStringView word, int letter);

private:
    std::optional<int> ruleStress(QStringView word, const QString &lower) const;

    const StressDictionary *m_dictionary;
    const ParadigmStress *m_paradigms;
    Rules m_rules;
    Stems m_stems;
};

} // namespace stress
