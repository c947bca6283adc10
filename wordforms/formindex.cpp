#include "formindex.h"

#include "error.h"

#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

namespace wordforms {

namespace {

constexpr char magic[8] = {'P', 'L', 'V', 'F', 'O', 'R', 'M', '2'};
constexpr qint64 headerSize = 8 + 4 * 4;
constexpr quint32 finalBit = 0x80000000u;
// No form is longer; walks stop there whatever a file says.
constexpr int maxLength = 64;
// Steps a search for near forms may take: some twenty times what the
// longest search over the Russian forms takes (about 22,000).
constexpr qint64 nearBudget = 500'000;

enum Case : quint8 { Lower = 0, Capital = 1, Upper = 2 };
constexpr int caseShift = 6;

QString lowered(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = text[i].toLower();
    return result;
}

Case caseOf(const QString &form, const QString &lower)
{
    if (form == lower)
        return Lower;
    if (form == form.toUpper() && form.size() > 1)
        return Upper;
    return form.front().isUpper() ? Capital : Lower;
}

QString written(const QString &lower, quint8 data)
{
    switch (data >> caseShift) {
    case Capital:
        return lower.front().toUpper() + lower.mid(1);
    case Upper:
        return lower.toUpper();
    default:
        return lower;
    }
}

// Builds the minimal automaton of words added in sorted order, merging
// equal endings as it goes (Daciuk et al., 2000).
class AutomatonBuilder
{
public:
    struct State {
        std::vector<std::pair<quint8, quint32>> edges;
        bool final = false;
    };

    AutomatonBuilder() { m_path.push_back(make()); }

    void add(const std::vector<quint8> &word)
    {
        std::size_t shared = 0;
        while (shared < word.size() && shared < m_previous.size() && word[shared] == m_previous[shared])
            ++shared;
        settle(shared);
        for (std::size_t i = shared; i < word.size(); ++i) {
            const quint32 next = make();
            m_states[m_path.back()].edges.emplace_back(word[i], next);
            m_path.push_back(next);
        }
        m_states[m_path.back()].final = true;
        m_previous = word;
    }

    // The states reachable from the start, numbered so every edge leads to
    // a higher number (the start is 0).
    std::vector<quint32> finish()
    {
        settle(0);
        std::vector<quint32> order;
        std::vector<char> seen(m_states.size(), 0);
        postOrder(0, seen, order);
        std::reverse(order.begin(), order.end());
        return order;
    }

    const State &state(quint32 id) const { return m_states[id]; }
    std::size_t capacity() const { return m_states.size(); }

private:
    quint32 make()
    {
        if (!m_free.empty()) {
            const quint32 id = m_free.back();
            m_free.pop_back();
            return id;
        }
        m_states.emplace_back();
        return quint32(m_states.size() - 1);
    }

    std::string signature(quint32 id) const
    {
        const State &s = m_states[id];
        std::string key(1, char(s.final));
        for (const auto &[letter, to] : s.edges) {
            key += char(letter);
            key.append(reinterpret_cast<const char *>(&to), sizeof to);
        }
        return key;
    }

    // States deeper than `depth` on the last word's path are final now:
    // each is replaced by an equal one met before, or kept as the first.
    void settle(std::size_t depth)
    {
        while (m_path.size() - 1 > depth) {
            const quint32 child = m_path.back();
            m_path.pop_back();
            const auto [at, added] = m_registry.try_emplace(signature(child), child);
            if (!added) {
                m_states[m_path.back()].edges.back().second = at->second;
                m_states[child] = State();
                m_free.push_back(child);
            }
        }
    }

    void postOrder(quint32 id, std::vector<char> &seen, std::vector<quint32> &order) const
    {
        seen[id] = 1;
        for (const auto &edge : m_states[id].edges) {
            if (!seen[edge.second])
                postOrder(edge.second, seen, order);
        }
        order.push_back(id);
    }

    std::vector<State> m_states;
    std::vector<quint32> m_free;
    std::unordered_map<std::string, quint32> m_registry;
    std::vector<quint32> m_path;
    std::vector<quint8> m_previous;
};

void put32(QByteArray &out, quint32 value)
{
    const quint32 little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&little), 4);
}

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

void FormIndex::write(const QString &path, std::vector<FormInput> forms)
{
    // One entry per lower-case form: its case and its largest count.
    struct Entry {
        QString lower;
        double count = 0;
        Case kind = Capital;
    };
    // Made in place from the inputs (a million and more of them), so their
    // text is never held twice.
    std::vector<Entry> merged;
    merged.reserve(forms.size());
    for (FormInput &input : forms) {
        if (input.form.isEmpty() || input.form.size() > maxLength)
            continue;
        QString lower = lowered(input.form);
        const Case kind = caseOf(input.form, lower);
        input.form = QString();
        merged.push_back({std::move(lower), input.count, kind});
    }
    forms = std::vector<FormInput>();
    std::sort(merged.begin(), merged.end(), [](const Entry &a, const Entry &b) { return a.lower < b.lower; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < merged.size(); ++i) {
        if (kept > 0 && merged[kept - 1].lower == merged[i].lower) {
            merged[kept - 1].count = std::max(merged[kept - 1].count, merged[i].count);
            merged[kept - 1].kind = std::min(merged[kept - 1].kind, merged[i].kind);
        } else if (kept++ != i) {
            merged[kept - 1] = std::move(merged[i]);
        }
    }
    merged.resize(kept);
    merged.shrink_to_fit();

    // Letters numbered from 1 in their order, so the forms' order holds.
    std::vector<bool> used(0x10000, false);
    for (const Entry &entry : merged) {
        for (QChar c : entry.lower)
            used[c.unicode()] = true;
    }
    std::vector<char16_t> alphabet;
    for (std::size_t c = 0; c < used.size(); ++c) {
        if (used[c])
            alphabet.push_back(char16_t(c));
    }
    if (alphabet.size() > 255)
        throw Error(QStringLiteral("Could not write the word forms to \"%1\".").arg(path),
                    QStringLiteral("more than 255 letters"));

    AutomatonBuilder builder;
    QByteArray wordData;
    wordData.reserve(qsizetype(merged.size()));
    std::vector<quint8> codes;
    for (const Entry &entry : merged) {
        codes.clear();
        for (QChar c : entry.lower)
            codes.push_back(
                quint8(std::lower_bound(alphabet.begin(), alphabet.end(), c.unicode()) - alphabet.begin() + 1));
        builder.add(codes);
        wordData += char(quint8(weightOf(entry.count)) | quint8(entry.kind << caseShift));
    }
    const std::vector<quint32> order = builder.finish();
    std::vector<quint32> number(builder.capacity(), 0);
    for (std::size_t i = 0; i < order.size(); ++i)
        number[order[i]] = quint32(i);
    // Words below each state, from the last (which lead nowhere) back.
    std::vector<quint32> below(order.size(), 0);
    for (std::size_t i = order.size(); i-- > 0;) {
        const AutomatonBuilder::State &s = builder.state(order[i]);
        quint32 words = s.final ? 1 : 0;
        for (const auto &edge : s.edges)
            words += below[number[edge.second]];
        below[i] = words;
    }

    QByteArray firstEdges, belows, targets, labels;
    quint32 edges = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const AutomatonBuilder::State &s = builder.state(order[i]);
        put32(firstEdges, edges);
        put32(belows, below[i] | (s.final ? finalBit : 0));
        for (const auto &[letter, to] : s.edges) {
            put32(targets, number[to]);
            labels += char(letter);
            ++edges;
        }
    }
    put32(firstEdges, edges);

    QByteArray file(magic, sizeof magic);
    put32(file, quint32(alphabet.size()));
    put32(file, quint32(order.size()));
    put32(file, edges);
    put32(file, quint32(merged.size()));
    for (char16_t letter : alphabet) {
        const quint16 little = qToLittleEndian(quint16(letter));
        file.append(reinterpret_cast<const char *>(&little), 2);
    }
    file += firstEdges;
    file += belows;
    file += targets;
    file += labels;
    file += wordData;

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size() || !out.commit())
        throw Error(QStringLiteral("Could not write the word forms to \"%1\".").arg(path), out.errorString());
}

bool FormIndex::open(const QString &path)
{
    m_data = nullptr;
    m_length = 0;
    m_words = 0;
    m_file = std::make_unique<QFile>(path);
    if (!m_file->open(QIODevice::ReadOnly) || m_file->size() < headerSize)
        return false;
    const qint64 length = m_file->size();
    const uchar *data = m_file->map(0, length);
    if (!data || memcmp(data, magic, sizeof magic) != 0)
        return false;
    const quint32 letters = qFromLittleEndian<quint32>(data + 8);
    const quint32 states = qFromLittleEndian<quint32>(data + 12);
    const quint32 edges = qFromLittleEndian<quint32>(data + 16);
    const quint32 words = qFromLittleEndian<quint32>(data + 20);
    const qint64 needed = headerSize + 2 * qint64(letters) + 4 * (qint64(states) + 1) + 4 * qint64(states)
        + 5 * qint64(edges) + qint64(words);
    if (letters > 255 || states == 0 || needed != length)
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
            Found found{codes, first, int(m_wordData[first] & maxWeight)};
            const auto place = std::upper_bound(kept.begin(), kept.end(), found, better);
            if (int(kept.size()) < limit || place != kept.end()) {
                kept.insert(place, std::move(found));
                if (int(kept.size()) > limit)
                    kept.pop_back();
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
