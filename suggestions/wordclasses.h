#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace morphology {
class Dictionary;
struct Parse;
}

namespace suggestions {

class WordModel;

// Which kinds of word follow which, read from the model's word pairs with
// the grammar of each word: its part of speech with its case where it has
// one, a preposition, conjunction or particle by itself. After "не" a verb
// is likely, after "в" a noun in the prepositional or accusative, after a
// noun a verb or a preposition: a pair the counts never saw still gets the
// weight of its kinds.
class WordClasses
{
public:
    // Reads every pair of a finished model (a fraction of a second); the
    // dictionary is kept by reference and must outlive this.
    WordClasses(const WordModel &model, const morphology::Dictionary &dictionary);

    // What reading the pairs found, as a file keeps it (kindsfile.h): the
    // kinds by number, how often each followed each, as the first and the
    // second of a pair, and in all.
    struct Counts {
        QStringList kinds;
        std::vector<std::vector<double>> follows;
        std::vector<double> asFirst;
        std::vector<double> asSecond;
        double total = 0;
    };
    // The same as read before: `counts` must be as counts() gave them.
    WordClasses(Counts counts, const morphology::Dictionary &dictionary);
    Counts counts() const;

    // What may follow one word, asked of many candidates.
    class Next
    {
    public:
        // How much likelier `candidate` (folded) is here than after any
        // word: above 1 where its kind often follows the word's kind. 1
        // where either is not a Russian word the dictionary knows.
        double factor(QStringView candidate) const;
        // The same for a candidate already analysed (its readings).
        double factor(QStringView candidate, const std::vector<morphology::Parse> &readings) const;
        // Whether the word before is known: else every factor is 1.
        bool speaks() const { return !m_likelier.empty(); }

    private:
        friend class WordClasses;
        const WordClasses *m_classes = nullptr;
        std::vector<double> m_likelier; // by kind; empty: the word before is not known
    };
    // After `previous` (folded; an opening for a sentence's or a clause's first word).
    Next after(QStringView previous) const;
    double factor(QStringView previous, QStringView candidate) const { return after(previous).factor(candidate); }
    qsizetype kindCount() const { return m_kindIds.size(); }

private:
    struct Share {
        int kind = 0;
        float share = 0; // of the word's readings, this kind's
    };
    using Kinds = std::vector<Share>;
    // The kinds of a word's readings, each reading's alike; `idOf` numbers
    // a kind (-1: left out).
    template <typename IdOf>
    Kinds kindsOf(QStringView key, IdOf idOf) const;
    int addKind(const QString &name);
    // A reading's kind among those read (-1: none), without spelling its
    // name for a part of speech with its case: many candidates ask at each key.
    int knownKindOf(const morphology::Parse &parse) const;
    Kinds knownKindsOf(QStringView key, const std::vector<morphology::Parse> &readings) const;
    void indexPlainKinds();
    // Keeps `follows` (first kind -> second kind -> pairs) without the
    // pairs of kinds never seen: nine in ten of them.
    void keepFollows(const std::vector<std::vector<double>> &follows);
    std::vector<double> followsOf(int first) const;

    struct Followed {
        quint32 kind = 0;
        double pairs = 0;
    };

    const morphology::Dictionary &m_dictionary;
    QHash<QString, int> m_kindIds;
    // By part of speech and case (the case's grammeme + 1, 0 for none): the kind's id or -1.
    std::vector<int> m_plainKinds;
    std::vector<std::vector<double>> m_counting; // first kind -> second kind -> pairs, while the pairs are read
    // The kinds each kind was followed by: m_followed[m_firstFollowed[a], m_firstFollowed[a + 1]).
    std::vector<quint32> m_firstFollowed;
    std::vector<Followed> m_followed;
    std::vector<double> m_asFirst;
    std::vector<double> m_asSecond;
    double m_total = 0;
};

} // namespace suggestions
