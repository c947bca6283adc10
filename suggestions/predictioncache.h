#pragma once

#include "formindex.h"
#include "morphdictionary.h"
#include "wordmodel.h"

#include <QString>
#include <QStringView>

#include <unordered_map>
#include <vector>

namespace suggestions {

// What working out the candidates after one key asks again after the
// next: each candidate's readings (a word analysed once, not once for each
// rule that weighs it) and the heaviest forms beginning with a letter or
// two, which take a walk over thousands of forms. Kept for one predictor
// on one thread; bounded, emptied when full.
class PredictionCache
{
public:
    // The readings of a folded word; stays valid until the next call of
    // begin().
    const std::vector<morphology::Parse> &readings(const morphology::Dictionary &dictionary, const QString &key);
    // forms.startingWith(begun, limit), remembered for beginnings this short.
    static constexpr qsizetype shortBeginning = 3;
    std::vector<wordforms::IndexedForm> formsStartingWith(const wordforms::FormIndex &forms, QStringView begun,
                                                          int limit);
    // model.startingWith(prefix, count), remembered for a letter or two:
    // thousands of words begin so.
    static constexpr qsizetype shortPrefix = 2;
    std::vector<ScoredWord> wordsStartingWith(const WordModel &model, QStringView foldedPrefix, int count);
    // The key the word's pairs add up under (LemmaPairs::lemmaKeyOf), for
    // the word before: the same for every key of the word being typed.
    QString lemmaKey(const morphology::Dictionary &dictionary, const QString &key);
    // Before each key's candidates: what was kept for other sources goes,
    // and the oldest when it has grown too large.
    void begin(const morphology::Dictionary *dictionary, const wordforms::FormIndex *forms,
               const WordModel *model = nullptr);

private:
    static constexpr std::size_t mostReadings = 20000;
    static constexpr std::size_t mostBeginnings = 4000;
    static constexpr std::size_t mostPrefixes = 1200;
    // Freeing thousands of readings at once would hold up one key: the
    // full set is retired and freed a little at each key, what is asked of
    // it again coming back.
    static constexpr std::size_t freedEachKey = 200;
    // What is kept by word or beginning, so retired and freed.
    template <typename T>
    class Retiring
    {
    public:
        template <typename Make>
        T &get(const QString &key, Make make)
        {
            auto found = m_kept.find(key);
            if (found != m_kept.end())
                return found->second;
            if (auto node = m_retired.extract(key))
                return m_kept.insert(std::move(node)).position->second;
            return m_kept.emplace(key, make()).first->second;
        }
        void clear()
        {
            m_kept.clear();
            m_retired.clear();
        }
        // At each key: retired when grown past `most`, and a little freed.
        void trim(std::size_t most)
        {
            if (m_kept.size() > most) {
                m_retired.clear(); // seldom anything left by now
                std::swap(m_kept, m_retired);
            }
            for (std::size_t freed = 0; freed < freedEachKey && !m_retired.empty(); ++freed)
                m_retired.erase(m_retired.begin());
        }

    private:
        std::unordered_map<QString, T> m_kept;
        std::unordered_map<QString, T> m_retired;
    };
    const morphology::Dictionary *m_dictionary = nullptr;
    // The indexes asked of lately (a language's and the other's, as the
    // words switch script): a word in the other script keeps what was kept.
    const wordforms::FormIndex *m_forms[2] = {};
    Retiring<std::vector<morphology::Parse>> m_readings;
    Retiring<std::vector<wordforms::IndexedForm>> m_beginnings;
    QString m_lemmaWord;
    QString m_lemmaKey;
    const WordModel *m_model = nullptr;
    std::unordered_map<QString, std::vector<ScoredWord>> m_prefixes;
};

} // namespace suggestions
