#include "lemmapairs.h"

#include "cachefile.h"
#include "checksum.h"
#include "error.h"
#include "morphdictionary.h"
#include "privatefile.h"
#include "readings.h"
#include "text/lookupkey.h"

#include <QHash>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace suggestions {

namespace {

// As many as a word's own followers (wordmodel.cpp).
constexpr std::size_t followersKept = 300;

constexpr char fileMagic[8] = {'P', 'L', 'V', 'L', 'E', 'M', 'M', '1'};
// Far more than the installed texts' pairs make (a few MB).
constexpr qint64 largestFile = 64 * 1024 * 1024;

struct FileHeader {
    char magic[8];
    quint32 lemmaSize;
    quint32 followerSize;
    quint32 lemmas;
    quint32 followers;
    quint32 textLength;
    quint32 modelWords; // the model's, whose places the followers are
    quint32 checksum;   // of everything after the header
};

} // namespace

QString LemmaPairs::lemmaKeyOf(const std::vector<morphology::Parse> &readings)
{
    if (readings.empty())
        return {};
    const morphology::Parse &reading = morphology::likeliest(readings);
    const std::optional<morphology::Grammeme> partOfSpeech = reading.tag.partOfSpeech();
    QString key = text::lookUpKey(reading.lemma);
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

void LemmaPairs::save(const QString &path) const
{
    FileHeader header{};
    std::memcpy(header.magic, fileMagic, sizeof fileMagic);
    header.lemmaSize = sizeof(Lemma);
    header.followerSize = sizeof(Follower);
    header.lemmas = quint32(m_lemmas.size());
    header.followers = quint32(m_followers.size());
    header.textLength = quint32(m_text.size());
    header.modelWords = quint32(m_model.wordCount());
    QByteArray out(reinterpret_cast<const char *>(&header), sizeof header);
    out.append(reinterpret_cast<const char *>(m_lemmas.data()), qsizetype(m_lemmas.size() * sizeof(Lemma)));
    out.append(reinterpret_cast<const char *>(m_followers.data()), qsizetype(m_followers.size() * sizeof(Follower)));
    out.append(reinterpret_cast<const char *>(m_text.constData()), m_text.size() * 2);
    const quint32 sum = checksumOf(out.constData() + sizeof header, out.size() - qsizetype(sizeof header));
    std::memcpy(out.data() + offsetof(FileHeader, checksum), &sum, sizeof sum);
    if (const QString problem = privatefile::write(path, out); !problem.isEmpty())
        throw Error(QStringLiteral("Could not keep the pairs by lemma in \"%1\".").arg(path), problem);
}

std::unique_ptr<LemmaPairs> LemmaPairs::load(const QString &path, const WordModel &model)
{
    const std::optional<QByteArray> read = readCacheFile(path, largestFile);
    if (!read || read->size() < qsizetype(sizeof(FileHeader)))
        return nullptr;
    const QByteArray &in = *read;
    FileHeader header;
    std::memcpy(&header, in.constData(), sizeof header);
    if (std::memcmp(header.magic, fileMagic, sizeof fileMagic) != 0 || header.lemmaSize != sizeof(Lemma)
        || header.followerSize != sizeof(Follower) || header.modelWords != quint32(model.wordCount())
        || checksumOf(in.constData() + sizeof header, in.size() - qsizetype(sizeof header)) != header.checksum)
        return nullptr;
    std::unique_ptr<LemmaPairs> pairs(new LemmaPairs(model));
    qsizetype at = sizeof header;
    if (!takeItems(in, at, pairs->m_lemmas, header.lemmas) || !takeItems(in, at, pairs->m_followers, header.followers)
        || in.size() - at != qsizetype(header.textLength) * 2)
        return nullptr;
    pairs->m_text = QString(reinterpret_cast<const QChar *>(in.constData() + at), header.textLength);
    const auto keyOf = [&](const Lemma &l) { return QStringView(pairs->m_text).sliced(l.key, l.keyLength); };
    for (std::size_t i = 0; i < pairs->m_lemmas.size(); ++i) {
        const Lemma &lemma = pairs->m_lemmas[i];
        if (lemma.key < 0 || qint64(lemma.key) + lemma.keyLength > qint64(header.textLength) || lemma.firstFollower < 0
            || qint64(lemma.firstFollower) + lemma.followerCount > qint64(pairs->m_followers.size())
            || (i > 0 && !(keyOf(pairs->m_lemmas[i - 1]) < keyOf(lemma))))
            return nullptr;
    }
    for (const Follower &follower : pairs->m_followers) {
        if (follower.word < 0 || follower.word >= model.wordCount())
            return nullptr;
    }
    return pairs;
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
