#include "predictioncache.h"

namespace suggestions {

void PredictionCache::begin(const morphology::Dictionary *dictionary, const wordforms::FormIndex *forms)
{
    if (dictionary != m_dictionary) {
        m_readings.clear();
        m_retired.clear();
        m_dictionary = dictionary;
    }
    if (m_readings.size() > mostReadings) {
        m_retired.clear(); // seldom anything left by now
        std::swap(m_readings, m_retired);
    }
    for (std::size_t freed = 0; freed < freedEachKey && !m_retired.empty(); ++freed)
        m_retired.erase(m_retired.begin());
    if (forms != m_forms) {
        m_beginnings.clear();
        m_retiredBeginnings.clear();
        m_forms = forms;
    }
    if (m_beginnings.size() > mostBeginnings) {
        m_retiredBeginnings.clear();
        std::swap(m_beginnings, m_retiredBeginnings);
    }
    for (std::size_t freed = 0; freed < freedEachKey && !m_retiredBeginnings.empty(); ++freed)
        m_retiredBeginnings.erase(m_retiredBeginnings.begin());
}

const std::vector<morphology::Parse> &PredictionCache::readings(const morphology::Dictionary &dictionary,
                                                                const QString &key)
{
    auto found = m_readings.find(key);
    if (found != m_readings.end())
        return found->second;
    if (auto node = m_retired.extract(key))
        return m_readings.insert(std::move(node)).position->second;
    return m_readings.emplace(key, dictionary.analyse(key)).first->second;
}

std::vector<wordforms::IndexedForm> PredictionCache::formsStartingWith(const wordforms::FormIndex &forms,
                                                                       QStringView begun, int limit)
{
    if (begun.size() > shortBeginning)
        return forms.startingWith(begun, limit);
    // Case aside, as the index looks them up.
    const QString key = begun.toString().toLower() + u'\t' + QString::number(limit);
    auto found = m_beginnings.find(key);
    if (found != m_beginnings.end())
        return found->second;
    if (auto node = m_retiredBeginnings.extract(key))
        return m_beginnings.insert(std::move(node)).position->second;
    return m_beginnings.emplace(key, forms.startingWith(begun, limit)).first->second;
}

} // namespace suggestions
