#include "wordmodel.h"
#include "text/lookupkey.h"

#include "cachefile.h"
#include "checksum.h"
#include "privatefile.h"

#include "error.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace suggestions {

namespace {

// The followers kept for each word: enough for any begun word to find its
// likely ones, few enough that a key never waits for them.
constexpr std::size_t followersKept = 300;
// A sentence or a clause opens with any word: more of them, as they stand
// for the whole text's words after a mark (and both languages share them).
constexpr std::size_t openersKept = 3000;

// No model of the installed texts comes near this.
constexpr qint64 largestFile = 64 * 1024 * 1024;
constexpr char fileMagic[8] = {'P', 'L', 'V', 'W', 'O', 'R', 'D', '3'};

struct FileHeader {
    char magic[8];
    quint32 entrySize;
    quint32 entries;
    quint32 followers;
    quint32 commonest;
    quint32 textLength;
    quint32 checksum; // of everything after the header
    quint64 pairCount;
};

template <typename T>
void append(QByteArray &out, const std::vector<T> &items)
{
    out.append(reinterpret_cast<const char *>(items.data()), qsizetype(items.size() * sizeof(T)));
}

} // namespace

void WordModel::addWord(QStringView word, double count)
{
    if (word.isEmpty() || count <= 0 || word.size() > 0xFFFF)
        return;
    const QString key = text::lookUpKey(word);
    Building &entry = m_building[key];
    const bool lower = word == QStringView(word.toString().toLower());
    entry.count += float(count);
    if (lower)
        entry.lowerCount += float(count);
    // The usual form: lower case once it is a fifth of the uses (sentence
    // starts capitalise every word sometimes); else the first seen. Of the
    // lower-case spellings one with ё is kept whatever order the texts come
    // in ("всё" over "все"): the one without ё is offered beside it.
    const bool shownHasYo = entry.shown.contains(u'ё') && entry.shown == entry.shown.toLower();
    if (lower && entry.lowerCount * 5 >= entry.count && !(shownHasYo && !word.contains(u'ё')))
        entry.shown = word == QStringView(key) ? QString() : word.toString();
    else if (entry.shown.isEmpty() && entry.lowerCount == 0 && word != QStringView(key))
        entry.shown = word.toString();
}

void WordModel::addPair(QStringView first, QStringView second, double count)
{
    if (isOpening(first))
        m_building[first.toString()]; // counted as no word: never offered
    m_buildingPairs[text::lookUpKey(first)][text::lookUpKey(second)] += float(count);
}

void WordModel::finish()
{
    // The keys in order, packed into one string.
    QList<QString> keys = m_building.keys();
    std::sort(keys.begin(), keys.end());
    m_entries.clear();
    m_entries.reserve(std::size_t(keys.size()));
    m_text.clear();
    for (const QString &key : std::as_const(keys)) {
        const Building &building = m_building[key];
        Entry entry;
        entry.key = qint32(m_text.size());
        entry.keyLength = quint16(key.size());
        m_text += key;
        if (!building.shown.isEmpty()) {
            entry.shown = qint32(m_text.size());
            entry.shownLength = quint16(building.shown.size());
            m_text += building.shown;
        }
        entry.count = building.count;
        m_entries.push_back(entry);
    }
    m_building.clear();
    m_building.squeeze();
    // Each word's likeliest followers, among the words kept.
    m_followers.clear();
    m_pairCount = 0;
    for (Entry &entry : m_entries) {
        const auto pairs = m_buildingPairs.constFind(keyOf(entry).toString());
        if (pairs == m_buildingPairs.cend())
            continue;
        std::vector<Follower> followers;
        for (auto it = pairs->cbegin(); it != pairs->cend(); ++it) {
            if (const Entry *next = find(it.key()))
                followers.push_back({qint32(next - m_entries.data()), it.value()});
        }
        std::sort(followers.begin(), followers.end(), [](const Follower &a, const Follower &b) {
            return a.count != b.count ? a.count > b.count : a.entry < b.entry;
        });
        const std::size_t kept = isOpening(keyOf(entry)) ? openersKept : followersKept;
        if (followers.size() > kept)
            followers.resize(kept);
        entry.firstFollower = qint32(m_followers.size());
        entry.followerCount = quint16(followers.size());
        m_followers.insert(m_followers.end(), followers.begin(), followers.end());
        m_pairCount += qsizetype(followers.size());
    }
    m_buildingPairs.clear();
    m_buildingPairs.squeeze();
    m_commonest.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (!isOpening(keyOf(m_entries[i])))
            m_commonest.push_back(qint32(i));
    }
    const std::size_t kept = std::min<std::size_t>(m_commonest.size(), 100);
    std::partial_sort(m_commonest.begin(), m_commonest.begin() + qsizetype(kept), m_commonest.end(),
                      [this](qint32 a, qint32 b) {
                          const float countA = m_entries[std::size_t(a)].count, countB = m_entries[std::size_t(b)].count;
                          return countA != countB ? countA > countB : a < b;
                      });
    m_commonest.resize(kept);
    m_text.squeeze();
    m_entries.shrink_to_fit();
    m_followers.shrink_to_fit();
    countContinuations();
}

void WordModel::countContinuations()
{
    m_continuations.assign(m_entries.size(), 0);
    for (const Entry &entry : m_entries) {
        if (isOpening(keyOf(entry)))
            continue;
        for (int i = 0; i < entry.followerCount; ++i) {
            quint16 &count = m_continuations[std::size_t(m_followers[std::size_t(entry.firstFollower + i)].entry)];
            if (count < 0xFFFF)
                ++count;
        }
    }
    double sum = 0;
    qsizetype seen = 0;
    for (quint16 count : m_continuations) {
        if (count > 0) {
            sum += count;
            ++seen;
        }
    }
    m_meanContinuation = seen > 0 ? sum / double(seen) : 0;
}

void WordModel::save(const QString &path) const
{
    FileHeader header{};
    std::memcpy(header.magic, fileMagic, sizeof fileMagic);
    header.entrySize = sizeof(Entry);
    header.entries = quint32(m_entries.size());
    header.followers = quint32(m_followers.size());
    header.commonest = quint32(m_commonest.size());
    header.textLength = quint32(m_text.size());
    header.pairCount = quint64(m_pairCount);
    QByteArray out(reinterpret_cast<const char *>(&header), sizeof header);
    append(out, m_entries);
    append(out, m_followers);
    append(out, m_commonest);
    out.append(reinterpret_cast<const char *>(m_text.constData()), m_text.size() * 2);
    const quint32 sum = checksumOf(out.constData() + sizeof header, out.size() - qsizetype(sizeof header));
    std::memcpy(out.data() + offsetof(FileHeader, checksum), &sum, sizeof sum);
    // As the user's own files are: whole or not at all, never through a
    // link at the name.
    if (const QString problem = privatefile::write(path, out); !problem.isEmpty())
        throw Error(QStringLiteral("Could not keep the word counts in \"%1\".").arg(path), problem);
}

bool WordModel::load(const QString &path)
{
    // Only a regular file of a size a model can have: a pipe, a device or a
    // huge file at the name is made anew, never read or waited on.
    const std::optional<QByteArray> read = readCacheFile(path, largestFile);
    if (!read)
        return false;
    const QByteArray &in = *read;
    FileHeader header;
    if (in.size() < qsizetype(sizeof header))
        return false;
    std::memcpy(&header, in.constData(), sizeof header);
    if (std::memcmp(header.magic, fileMagic, sizeof fileMagic) != 0 || header.entrySize != sizeof(Entry))
        return false;
    // Changed after it was made (a bad disk, a hand): not used.
    if (checksumOf(in.constData() + sizeof header, in.size() - qsizetype(sizeof header)) != header.checksum)
        return false;
    qsizetype at = sizeof header;
    std::vector<Entry> entries;
    std::vector<Follower> followers;
    std::vector<qint32> commonest;
    if (!takeItems(in, at, entries, header.entries) || !takeItems(in, at, followers, header.followers)
        || !takeItems(in, at, commonest, header.commonest) || in.size() - at != qsizetype(header.textLength) * 2)
        return false;
    const qint64 textLength = header.textLength;
    const auto within = [textLength](qint64 start, qint64 length) {
        return start >= 0 && length >= 0 && start + length <= textLength;
    };
    for (const Entry &entry : entries) {
        if (!within(entry.key, entry.keyLength) || (entry.shown >= 0 && !within(entry.shown, entry.shownLength))
            || entry.firstFollower < 0 || qint64(entry.firstFollower) + entry.followerCount > qint64(followers.size()))
            return false;
    }
    for (const Follower &follower : followers) {
        if (follower.entry < 0 || std::size_t(follower.entry) >= entries.size())
            return false;
    }
    for (qint32 index : commonest) {
        if (index < 0 || std::size_t(index) >= entries.size())
            return false;
    }
    m_text = QString(reinterpret_cast<const QChar *>(in.constData() + at), header.textLength);
    m_entries = std::move(entries);
    m_followers = std::move(followers);
    m_commonest = std::move(commonest);
    m_pairCount = qsizetype(header.pairCount);
    // Lookups need the keys in order.
    for (std::size_t i = 1; i < m_entries.size(); ++i) {
        if (!(keyOf(m_entries[i - 1]) < keyOf(m_entries[i]))) {
            *this = WordModel();
            return false;
        }
    }
    countContinuations();
    return true;
}

QString WordModel::shownOf(const Entry &entry) const
{
    return entry.shown < 0 ? keyOf(entry).toString() : QStringView(m_text).sliced(entry.shown, entry.shownLength).toString();
}

ScoredWord WordModel::scored(const Entry &entry, double score) const
{
    return {shownOf(entry), keyOf(entry).toString(), score, entry.count, continuationAt(entry)};
}

double WordModel::continuationAt(const Entry &entry) const
{
    const std::size_t at = std::size_t(&entry - m_entries.data());
    return at < m_continuations.size() ? double(m_continuations[at]) : 0.0;
}

const WordModel::Entry *WordModel::find(QStringView folded) const
{
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), folded,
                                     [this](const Entry &e, QStringView key) { return keyOf(e) < key; });
    return at != m_entries.end() && keyOf(*at) == folded ? &*at : nullptr;
}

QString WordModel::shownForm(QStringView folded) const
{
    const Entry *entry = find(folded);
    return entry ? shownOf(*entry) : QString();
}

double WordModel::continuationOf(QStringView folded) const
{
    const Entry *entry = m_building.isEmpty() ? find(folded) : nullptr;
    return entry ? continuationAt(*entry) : 0.0;
}

WordModel::Known WordModel::knownOf(QStringView folded) const
{
    if (!m_building.isEmpty())
        return {countOf(folded), 0};
    const Entry *entry = find(folded);
    if (!entry)
        return {};
    return {entry->count, continuationAt(*entry)};
}

double WordModel::countOf(QStringView folded) const
{
    if (!m_building.isEmpty()) {
        const auto building = m_building.constFind(folded.toString());
        return building == m_building.cend() ? 0 : building->count;
    }
    const Entry *entry = find(folded);
    return entry ? entry->count : 0;
}

std::vector<ScoredWord> WordModel::startingWith(QStringView foldedPrefix, int count) const
{
    if (foldedPrefix.isEmpty() && count <= int(m_commonest.size())) {
        std::vector<ScoredWord> words;
        for (int i = 0; i < count; ++i)
            words.push_back(scored(m_entries[std::size_t(m_commonest[std::size_t(i)])],
                                   m_entries[std::size_t(m_commonest[std::size_t(i)])].count));
        return words;
    }
    auto at = std::lower_bound(m_entries.begin(), m_entries.end(), foldedPrefix,
                               [this](const Entry &e, QStringView key) { return keyOf(e) < key; });
    std::vector<const Entry *> best;
    best.reserve(std::size_t(count) + 1);
    for (; at != m_entries.end() && keyOf(*at).startsWith(foldedPrefix); ++at) {
        if (at->count <= 0 || (int(best.size()) == count && at->count <= best.back()->count))
            continue; // an opening, or rarer than the ones found
        const auto place = std::upper_bound(best.begin(), best.end(), at->count,
                                            [](float score, const Entry *e) { return score > e->count; });
        best.insert(place, &*at);
        if (int(best.size()) > count)
            best.pop_back();
    }
    std::vector<ScoredWord> words;
    words.reserve(best.size());
    for (const Entry *entry : best)
        words.push_back(scored(*entry, entry->count));
    return words;
}

std::vector<ScoredWord> WordModel::following(QStringView foldedPrevious) const
{
    std::vector<ScoredWord> words;
    const Entry *entry = find(foldedPrevious);
    if (!entry)
        return words;
    words.reserve(entry->followerCount);
    for (int i = 0; i < entry->followerCount; ++i) {
        const Follower &follower = m_followers[std::size_t(entry->firstFollower + i)];
        words.push_back(scored(m_entries[std::size_t(follower.entry)], follower.count));
    }
    return words;
}

std::vector<ScoredWord> WordModel::following(QStringView foldedPrevious, double pairWeight, double wordWeight,
                                             std::size_t most) const
{
    std::vector<ScoredWord> words;
    const Entry *entry = find(foldedPrevious);
    if (!entry)
        return words;
    // Weighed first, spelt only for the heaviest.
    std::vector<std::pair<double, qint32>> weighed;
    weighed.reserve(entry->followerCount);
    for (int i = 0; i < entry->followerCount; ++i) {
        const Follower &follower = m_followers[std::size_t(entry->firstFollower + i)];
        weighed.emplace_back(follower.count * pairWeight + m_entries[std::size_t(follower.entry)].count * wordWeight,
                             follower.entry);
    }
    const std::size_t kept = std::min(most, weighed.size());
    std::partial_sort(weighed.begin(), weighed.begin() + qsizetype(kept), weighed.end(),
                      [](const auto &a, const auto &b) { return a.first > b.first; });
    words.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        ScoredWord word = scored(m_entries[std::size_t(weighed[i].second)], weighed[i].first);
        words.push_back(std::move(word));
    }
    return words;
}

std::vector<ScoredWord> WordModel::following(QStringView foldedPrevious, QStringView foldedPrefix) const
{
    std::vector<ScoredWord> words;
    const Entry *entry = find(foldedPrevious);
    if (!entry)
        return words;
    for (int i = 0; i < entry->followerCount; ++i) {
        const Follower &follower = m_followers[std::size_t(entry->firstFollower + i)];
        const Entry &next = m_entries[std::size_t(follower.entry)];
        if (keyOf(next).startsWith(foldedPrefix))
            words.push_back(scored(next, follower.count));
    }
    return words;
}

} // namespace suggestions
