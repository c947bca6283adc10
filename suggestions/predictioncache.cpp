#include "predictioncache.h"

#include "lemmapairs.h"

namespace suggestions {

void PredictionCache::begin(const morphology::Dictionary *dictionary, const wordforms::FormIndex *forms,
                            const WordModel *model)
{
    // Under a letter or two there are only so many beginnings: emptied
    // when full, asked again at once.
    if (model != m_model || m_prefixes.size() > mostPrefixes) {
        m_prefixes.clear();
        m_model = model;
    }
    // A Latin word reads no grammar: what was read stays for the next Russian one.
    if (dictionary && dictionary != m_dictionary) {
        m_readings.clear();
        m_lemmaWord.clear();
        m_lemmaKey.clear();
        m_dictionary = dictionary;
    }
    m_readings.trim(mostReadings);
    if (forms && forms != m_forms[0] && forms != m_forms[1]) {
        m_beginnings.clear();
        m_forms[1] = m_forms[0];
        m_forms[0] = forms;
    }
    m_beginnings.trim(mostBeginnings);
}

const std::vector<morphology::Parse> &PredictionCache::readings(const morphology::Dictionary &dictionary,
                                                                const QString &key)
{
    return m_readings.get(key, [&] { return dictionary.analyse(key); });
}

std::vector<wordforms::IndexedForm> PredictionCache::formsStartingWith(const wordforms::FormIndex &forms,
                                                                       QStringView begun, int limit)
{
    // Kept for the indexes asked of lately only.
    const int index = &forms == m_forms[0] ? 0 : &forms == m_forms[1] ? 1 : -1;
    if (begun.size() > shortBeginning || index < 0)
        return forms.startingWith(begun, limit);
    // Case aside, as the index looks them up.
    const QString key =
        begun.toString().toLower() + u'\t' + QString::number(limit) + u'\t' + QString::number(index);
    return m_beginnings.get(key, [&] { return forms.startingWith(begun, limit); });
}

QString PredictionCache::lemmaKey(const morphology::Dictionary &dictionary, const QString &key)
{
    if (key != m_lemmaWord || m_lemmaWord.isEmpty()) {
        m_lemmaKey = LemmaPairs::lemmaKeyOf(readings(dictionary, key));
        m_lemmaWord = key;
    }
    return m_lemmaKey;
}

std::vector<ScoredWord> PredictionCache::wordsStartingWith(const WordModel &model, QStringView foldedPrefix, int count)
{
    if (foldedPrefix.size() > shortPrefix || &model != m_model)
        return model.startingWith(foldedPrefix, count);
    const QString key = foldedPrefix.toString() + u'\t' + QString::number(count);
    auto found = m_prefixes.find(key);
    if (found == m_prefixes.end())
        found = m_prefixes.emplace(key, model.startingWith(foldedPrefix, count)).first;
    return found->second;
}

} // namespace suggestions
