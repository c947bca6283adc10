#include "formindex.h"

#include "regularfile.h"
#include "residentmemory.h"
#include "formindexformat.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wordforms {

using namespace format;

namespace {

// Steps a search for near forms may take: some twenty times what the
// longest search over the Russian forms takes (about 22,000).
constexpr qint64 nearBudget = 500'000;
// No index of the installed dictionaries comes near this.
constexpr qint64 largestFile = 256 * 1024 * 1024;

} // namespace

int FormIndex::weightOf(double count)
{
    if (!(count > 0))
        return 0;
    return std::clamp(int(std::lround(3 * std::log2(1 + count))), 0, maxWeight);
}

double FormIndex::countOf(int weight)
{
    return std::exp2(weight / 3.0) - 1;
}

FormIndex::FormIndex() = default;
FormIndex::~FormIndex() = default;

bool FormIndex::open(const QString &path, Check check)
{
    m_data = nullptr;
    m_length = 0;
    m_words = 0;
    // Only a regular file of a size an index can have: a pipe or a device at
    // the name would block the reader, a huge file is not one of ours.
    m_file = std::make_unique<QFile>();
    if (!openRegularFile(*m_file, path) || m_file->size() < headerSize || m_file->size() > largestFile)
        return false;
    const qint64 length = m_file->size();
    const uchar *data = m_file->map(0, length);
    if (!data || memcmp(data, magic, sizeof magic) != 0)
        return false;
    const quint32 letters = qFromLittleEndian<quint32>(data + 8);
    const quint32 states = qFromLittleEndian<quint32>(data + 12);
    const quint32 edges = qFromLittleEndian<quint32>(data + 16);
    const quint32 words = qFromLittleEndian<quint32>(data + 20);
    const quint32 sum = qFromLittleEndian<quint32>(data + 24);
    const qint64 needed = headerSize + 2 * qint64(letters) + 4 * (qint64(states) + 1) + 4 * qint64(states)
        + 5 * qint64(edges) + qint64(words);
    if (letters > 255 || states == 0 || needed != length)
        return false;
    // A file changed after it was made (a bad disk, a hand) is not used.
    if (check == Check::Whole && checksum(data + headerSize, length - headerSize) != sum)
        return false;
    m_letters = letters;
    m_states = states;
    m_edges = edges;
    m_words = words;
    m_alphabet = data + headerSize;
    m_firstEdge = m_alphabet + 2 * qint64(letters);
    m_below = m_firstEdge + 4 * (qint64(states) + 1);
    m_targets = m_below + 4 * qint64(states);
    m_labels = m_targets + 4 * qint64(edges);
    m_wordData = m_labels + edges;
    m_length = length;
    m_data = data;
    // Read through whole by the checksum: only what lookups touch stays.
    residentmemory::releaseMapped(data, length);
    return true;
}

quint8 FormIndex::code(QChar c) const
{
    const char16_t wanted = c.toLower().unicode();
    quint32 low = 0, high = m_letters;
    while (low < high) {
        const quint32 middle = (low + high) / 2;
        const char16_t at = qFromLittleEndian<quint16>(m_alphabet + 2 * middle);
        if (at == wanted)
            return quint8(middle + 1);
        if (at < wanted)
            low = middle + 1;
        else
            high = middle;
    }
    return 0;
}

bool FormIndex::isFinal(quint32 state) const
{
    return qFromLittleEndian<quint32>(m_below + 4 * qint64(state)) & finalBit;
}

quint32 FormIndex::below(quint32 state) const
{
    return qFromLittleEndian<quint32>(m_below + 4 * qint64(state)) & ~finalBit;
}

// A damaged file's edges are kept within the table by these.
quint32 FormIndex::edgeBegin(quint32 state) const
{
    return std::min(qFromLittleEndian<quint32>(m_firstEdge + 4 * qint64(state)), m_edges);
}

quint32 FormIndex::edgeEnd(quint32 state) const
{
    return std::min(qFromLittleEndian<quint32>(m_firstEdge + 4 * (qint64(state) + 1)), m_edges);
}

quint32 FormIndex::target(quint32 edge) const
{
    return qFromLittleEndian<quint32>(m_targets + 4 * qint64(edge));
}

quint8 FormIndex::label(quint32 edge) const
{
    return m_labels[edge];
}

std::optional<IndexedForm> FormIndex::formAt(const std::vector<quint8> &codes, quint32 number) const
{
    if (number >= m_words)
        return std::nullopt;
    QString lower(qsizetype(codes.size()), Qt::Uninitialized);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == 0 || codes[i] > m_letters)
            return std::nullopt;
        lower[qsizetype(i)] = QChar(qFromLittleEndian<quint16>(m_alphabet + 2 * (codes[i] - 1)));
    }
    const quint8 data = m_wordData[number];
    return IndexedForm{written(lower, data), int(data & maxWeight)};
}

// A step along an edge: the state reached and the number of the first form
// at or below it. Edges that do not lead onwards (only in a damaged file)
// are not followed, so every walk ends.
// A walk also ends after `budget` steps: a damaged file may hold
// exponentially many paths.
struct FormIndex::Walk {
    const FormIndex &index;
    mutable qint64 budget = 0;

    template <typename Visit>
    void edges(quint32 state, quint32 number, Visit &&visit) const
    {
        quint32 at = number + (index.isFinal(state) ? 1 : 0);
        for (quint32 e = index.edgeBegin(state), end = index.edgeEnd(state); e < end; ++e) {
            const quint32 to = index.target(e);
            if (to <= state || to >= index.m_states)
                continue;
            if (--budget < 0 || !visit(index.label(e), to, at))
                return;
            at += index.below(to);
        }
    }
};

bool FormIndex::descend(const Walk &walk, QStringView letters, quint32 &state, quint32 &number,
                        std::vector<quint8> &codes) const
{
    for (QChar c : letters) {
        const quint8 wanted = code(c);
        if (!wanted)
            return false;
        bool moved = false;
        walk.edges(state, number, [&](quint8 letter, quint32 to, quint32 at) {
            if (letter != wanted)
                return letter < wanted;
            state = to;
            number = at;
            moved = true;
            return false;
        });
        if (!moved)
            return false;
        codes.push_back(wanted);
    }
    return true;
}

std::optional<IndexedForm> FormIndex::find(QStringView form) const
{
    if (!m_data || form.isEmpty() || form.size() > maxLength)
        return std::nullopt;
    const Walk walk{*this, qint64(maxLength) * 256};
    quint32 state = 0, number = 0;
    std::vector<quint8> codes;
    if (!descend(walk, form, state, number, codes) || !isFinal(state))
        return std::nullopt;
    return formAt(codes, number);
}

std::vector<IndexedForm> FormIndex::startingWith(QStringView prefix, int limit, int scanLimit) const
{
    std::vector<IndexedForm> best;
    if (!m_data || limit <= 0 || prefix.size() > maxLength)
        return best;
    // Far more steps than the forms looked at take in a sound file.
    const Walk walk{*this, qint64(maxLength) * 256 + qint64(scanLimit) * 64};
    quint32 state = 0, number = 0;
    std::vector<quint8> codes;
    if (!descend(walk, prefix, state, number, codes))
        return best;
    // Forms in order below the prefix; the heaviest kept.
    struct Found {
        std::vector<quint8> codes;
        quint32 number;
        int weight;
    };
    std::vector<Found> kept;
    int looked = 0;
    const auto better = [](const Found &a, const Found &b) {
        return a.weight != b.weight ? a.weight > b.weight : a.codes.size() < b.codes.size();
    };
    const std::function<void(quint32, quint32)> visit = [&](quint32 from, quint32 first) {
        if (isFinal(from) && first < m_words) {
            ++looked;
            const int weight = int(m_wordData[first] & maxWeight);
            // Lighter than all kept (most forms under a short beginning): not copied at all.
            const bool lighter = int(kept.size()) >= limit
                && (weight < kept.back().weight
                    || (weight == kept.back().weight && codes.size() >= kept.back().codes.size()));
            if (!lighter) {
                Found found{codes, first, weight};
                const auto place = std::upper_bound(kept.begin(), kept.end(), found, better);
                if (int(kept.size()) < limit || place != kept.end()) {
                    kept.insert(place, std::move(found));
                    if (int(kept.size()) > limit)
                        kept.pop_back();
                }
            }
        }
        if (codes.size() >= std::size_t(maxLength))
            return;
        walk.edges(from, first, [&](quint8 letter, quint32 to, quint32 at) {
            if (looked >= scanLimit)
                return false;
            codes.push_back(letter);
            visit(to, at);
            codes.pop_back();
            return true;
        });
    };
    visit(state, number);
    for (const Found &found : kept) {
        if (std::optional<IndexedForm> form = formAt(found.codes, found.number))
            best.push_back(std::move(*form));
    }
    return best;
}

void FormIndex::near(QStringView word, int maxEdits, const std::function<void(const IndexedForm &, int)> &found) const
{
    if (!m_data || word.isEmpty() || word.size() + maxEdits >= maxLength)
        return;
    std::vector<quint8> query;
    for (QChar c : word)
        query.push_back(code(c)); // 0 for a letter no form has: it never matches
    const std::size_t n = query.size();
    const std::size_t width = n + 1;
    // Row d: the edits between the first d letters of the path and each
    // beginning of the word (Damerau–Levenshtein, adjacent swaps).
    std::vector<int> rows(width * (maxLength + 1));
    for (std::size_t j = 0; j <= n; ++j)
        rows[j] = int(j);
    std::vector<quint8> path;
    const Walk walk{*this, nearBudget};
    const std::function<void(quint32, quint32)> visit = [&](quint32 from, quint32 first) {
        const std::size_t depth = path.size();
        if (depth + 1 >= std::size_t(maxLength) || depth >= n + std::size_t(maxEdits))
            return;
        walk.edges(from, first, [&](quint8 letter, quint32 to, quint32 at) {
            const int *above = &rows[depth * width];
            int *row = &rows[(depth + 1) * width];
            row[0] = int(depth + 1);
            int least = row[0];
            for (std::size_t j = 1; j <= n; ++j) {
                int cost = std::min({above[j] + 1, row[j - 1] + 1, above[j - 1] + (query[j - 1] == letter ? 0 : 1)});
                if (depth >= 1 && j >= 2 && query[j - 2] == letter && query[j - 1] == path[depth - 1])
                    cost = std::min(cost, rows[(depth - 1) * width + j - 2] + 1);
                row[j] = cost;
                least = std::min(least, cost);
            }
            if (least > maxEdits)
                return true;
            path.push_back(letter);
            if (isFinal(to) && row[n] <= maxEdits) {
                if (std::optional<IndexedForm> form = formAt(path, at))
                    found(*form, row[n]);
            }
            visit(to, at);
            path.pop_back();
            return true;
        });
    };
    visit(0, 0);
}

} // namespace wordforms
