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
    const morphology::Dictionary *m_dictionary = nullptr;
    // The indexes asked of lately (a language's and the other's, as the
    // words switch script): a word in the other script keeps what was kept.
    const wordforms::FormIndex *m_forms[2] = {};
    std::unordered_map<QString, std::vector<morphology::Parse>> m_readings;
    std::unordered_map<QString, std::vector<morphology::Parse>> m_retired;
    std::unordered_map<QString, std::vector<wordforms::IndexedForm>> m_beginnings;
    std::unordered_map<QString, std::vector<wordforms::IndexedForm>> m_retiredBeginnings;
    QString m_lemmaWord;
    QString m_lemmaKey;
    const WordModel *m_model = nullptr;
    std::unordered_map<QString, std::vector<ScoredWord>> m_prefixes;
};

} // namespace suggestions
