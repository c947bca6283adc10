#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <vector>

namespace suggestions {

// What a word follows when no word stands right before it: a sentence's
// start, or a mark inside a sentence (a comma, a dash, a colon). Kept in the
// model as words whose followers are the words that open a sentence or a
// clause; no letter begins them, so no beginning finds them.
inline constexpr QStringView sentenceOpening = u"<s>";
inline constexpr QStringView clauseOpening = u"<,>";
inline bool isOpening(QStringView key)
{
    return key == sentenceOpening || key == clauseOpening;
}

struct ScoredWord {
    QString word; // as shown
    QString key;  // folded
    double score = 0;
    double wordCount = 0; // from the model: how often the word itself is written
    // From the model: after how many different words the texts show it (a
    // word of many contexts is likelier in a new one than its count says);
    // -1 where the source does not know.
    double continuation = -1;
};

// Words with how often they are written, and pairs of words that follow
// each other, from the language models; looked up by the beginning of a
// word in any case. Counts are per ten million words, so models of
// different sizes weigh the same.
//
// Built in two steps: words and pairs are added (and filtered), then
// finish() packs them into sorted arrays over one string, which lookups
// need and which take a fraction of the memory.
class WordModel
{
public:
    // Several surface forms of one word ("Москва", "москва") add up; the
    // form shown is the usual one: lower case unless a capital is usual.
    void addWord(QStringView word, double count);
    // `first` may be an opening (sentenceOpening, clauseOpening).
    void addPair(QStringView first, QStringView second, double count);
    // Keeps only the words `keep` accepts (the spelling dictionaries'), and
    // the pairs of words kept.
    template <typename Keep>
    void filter(Keep keep)
    {
        for (auto it = m_building.begin(); it != m_building.end();) {
            if (isOpening(it.key()) || keep(it->shown.isEmpty() ? it.key() : it->shown))
                ++it;
            else
                it = m_building.erase(it);
        }
    }
    void finish();

    // A finished model kept in a file and read back whole (a cache: a
    // file that does not add up is refused, and the model is left empty).
    // save() throws Error.
    void save(const QString &path) const;
    bool load(const QString &path);

    bool isEmpty() const { return m_entries.empty(); }
    qsizetype wordCount() const { return qsizetype(m_entries.size()); }
    qsizetype pairCount() const { return m_pairCount; }

    // The most frequent words beginning with `foldedPrefix`, at most `count`.
    std::vector<ScoredWord> startingWith(QStringView foldedPrefix, int count) const;
    // The words seen after `foldedPrevious`, likeliest first, with their pair counts
    // (and their own).
    std::vector<ScoredWord> following(QStringView foldedPrevious) const;
    // Of those, the `most` weighing most as pairWeight * the pair's count +
    // wordWeight * the word's own (after an opening thousands follow, and
    // only the heaviest are wanted), heaviest first, each scored so.
    std::vector<ScoredWord> following(QStringView foldedPrevious, double pairWeight, double wordWeight,
                                      std::size_t most) const;
    // Of those, the ones beginning with `foldedPrefix`.
    std::vector<ScoredWord> following(QStringView foldedPrevious, QStringView foldedPrefix) const;
    // Every pair of a finished model: visit(first, second, count), keys folded.
    template <typename Visit>
    void forEachPair(Visit visit) const
    {
        for (const Entry &entry : m_entries) {
            for (int i = 0; i < entry.followerCount; ++i) {
                const Follower &follower = m_followers[std::size_t(entry.firstFollower + i)];
                visit(keyOf(entry), keyOf(m_entries[std::size_t(follower.entry)]), double(follower.count));
            }
        }
    }
    // The same with the words' places in the model (keyAt(), scoredAt()).
    template <typename Visit>
    void forEachPairAt(Visit visit) const
    {
        for (std::size_t first = 0; first < m_entries.size(); ++first) {
            const Entry &entry = m_entries[first];
            for (int i = 0; i < entry.followerCount; ++i) {
                const Follower &follower = m_followers[std::size_t(entry.firstFollower + i)];
                visit(qint32(first), follower.entry, double(follower.count));
            }
        }
    }
    QStringView keyAt(qint32 place) const { return keyOf(m_entries[std::size_t(place)]); }
    ScoredWord scoredAt(qint32 place, double score) const { return scored(m_entries[std::size_t(place)], score); }
    // The form of a word as shown, by its folded form; empty when unknown.
    QString shownForm(QStringView folded) const;
    // How often the word is written (per ten million words); 0 when unknown.
    // Answers while words are still being added too.
    double countOf(QStringView folded) const;
    // After how many different words the word is seen (a finished model's
    // pairs, the openings aside); 0 when unknown or never after a word.
    double continuationOf(QStringView folded) const;
    // The same, on average over the words seen after any.
    double meanContinuation() const { return m_meanContinuation; }
    // Both the word's count and its continuation, with one lookup.
    struct Known {
        double count = 0;
        double continuation = 0;
    };
    Known knownOf(QStringView folded) const;

private:
    struct Building {
        QString shown; // when it differs from the key
        float count = 0;
        float lowerCount = 0; // of the count, written in lower case
    };
    // A word packed: where its key and its shown form stand in m_text.
    struct Entry {
        qint32 key = 0;
        qint32 shown = -1; // -1: as the key
        quint16 keyLength = 0;
        quint16 shownLength = 0;
        float count = 0;
        // The word's followers: m_followers[first, first + followerCount).
        qint32 firstFollower = 0;
        quint16 followerCount = 0;
        quint16 unused = 0; // written as zeros, not as whatever the padding held
    };
    struct Follower {
        qint32 entry = 0;
        float count = 0;
    };

    QStringView keyOf(const Entry &entry) const { return QStringView(m_text).sliced(entry.key, entry.keyLength); }
    QString shownOf(const Entry &entry) const;
    const Entry *find(QStringView folded) const;
    ScoredWord scored(const Entry &entry, double score) const;
    // Its count of words before; 0 before they are counted.
    double continuationAt(const Entry &entry) const;

    // Each word's continuation, counted from the pairs once they are packed
    // or read back.
    void countContinuations();

    QHash<QString, Building> m_building;
    QHash<QString, QHash<QString, float>> m_buildingPairs;
    QString m_text;
    std::vector<Entry> m_entries;
    std::vector<Follower> m_followers;
    std::vector<qint32> m_commonest; // the most frequent words, for an empty beginning
    std::vector<quint16> m_continuations; // by entry
    double m_meanContinuation = 0;
    qsizetype m_pairCount = 0;
};

} // namespace suggestions
