#include "lemmapairs.h"

#include "morphdictionary.h"
#include "readings.h"

#include <QHash>

#include <algorithm>

namespace suggestions {

namespace {

// As many as a word's own followers (wordmodel.cpp).
constexpr std::size_t followersKept = 300;

} // namespace

QString LemmaPairs::lemmaKeyOf(const std::vector<morphology::Parse> &readings)
{
    if (readings.empty())
        return {};
    const morphology::Parse &reading = morphology::likeliest(readings);
    const std::optional<morphology::Grammeme> partOfSpeech = reading.tag.partOfSpeech();
    QString key = reading.lemma.toLower();
    key.replace(u'ё', u'е');
    if (partOfSpeech)
        key += u' ' + QString(morphology::codeOf(*partOfSpeech));
    return key;
}

LemmaPairs::LemmaPairs(const WordModel &model, const morphology::Dictionary &dictionary)
    : m_model(model)
{
    struct Building {
        int forms = 0; // with pairs of their own
        QHash<qint32, double> followers;
    };
    QHash<QString, Building> building;
    qint32 lastFirst = -1;
    Building *into = nullptr;
    model.forEachPairAt([&](qint32 first, qint32 second, double count) {
        if (first != lastFirst) {
            lastFirst = first;
            into = nullptr;
            const QStringView key = model.keyAt(first);
            if (!isOpening(key) && key.front().script() == QChar::Script_Cyrillic) {
                if (const QString lemma = lemmaKeyOf(dictionary.analyse(key)); !lemma.isEmpty()) {
                    into = &building[lemma];
                    ++into->forms;
                }
            }
        }
        if (into)
            into->followers[second] += count;
    });
    // A word with pairs in one form only is left to the model's own.
    QStringList lemmas;
    for (auto it = building.cbegin(); it != building.cend(); ++it) {
        if (it->forms > 1)
            lemmas << it.key();
    }
    std::sort(lemmas.begin(), lemmas.end());
    for (const QString &lemma : std::as_const(lemmas)) {
        const QHash<qint32, double> &pairs = building[lemma].followers;
        std::vector<std::pair<qint32, double>> followers(pairs.keyValueBegin(), pairs.keyValueEnd());
        std::sort(followers.begin(), followers.end(), [](const auto &a, const auto &b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        });
        if (followers.size() > followersKept)
            followers.resize(followersKept);
        Lemma entry;
        entry.key = qint32(m_text.size());
        entry.keyLength = quint16(lemma.size());
        m_text += lemma;
        entry.firstFollower = qint32(m_followers.size());
        entry.followerCount = quint16(followers.size());
        for (const auto &[word, count] : followers)
            m_followers.push_back({word, float(count)});
        m_lemmas.push_back(entry);
    }
    m_text.squeeze();
    m_followers.shrink_to_fit();
}

std::optional<std::vector<ScoredWord>> LemmaPairs::following(const QString &lemmaKey, QStringView foldedPrefix,
                                                             std::size_t most) const
{
    const auto keyOf = [this](const Lemma &l) { return QStringView(m_text).sliced(l.key, l.keyLength); };
    const auto at = std::lower_bound(m_lemmas.begin(), m_lemmas.end(), QStringView(lemmaKey),
                                     [&](const Lemma &l, QStringView key) { return keyOf(l) < key; });
    if (at == m_lemmas.end() || keyOf(*at) != lemmaKey)
        return std::nullopt;
    std::vector<ScoredWord> found;
    for (int i = 0; i < at->followerCount && found.size() < most; ++i) {
        const Follower &follower = m_followers[std::size_t(at->firstFollower + i)];
        if (m_model.keyAt(follower.word).startsWith(foldedPrefix))
            found.push_back(m_model.scoredAt(follower.word, follower.count));
    }
    return found;
}

} // namespace suggestions
