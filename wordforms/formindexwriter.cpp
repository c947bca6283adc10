/*
 * Turns a list of forms into the index file that FormIndex maps. The forms are sorted and merged
 * by their lower-case text, then fed in that order to a builder that shares beginnings and
 * endings. Its states are renumbered so edges lead only to higher numbers, the forms below each
 * state are counted from the last state back, and the tables are laid out in the order the reader
 * expects. An empty list still gives a file, with the start state alone.
 */
#include "formindexwriter.h"

#include "error.h"
#include "formindex.h"
#include "formindexformat.h"
#include "privatefile.h"

#include <QtEndian>

#include <algorithm>
#include <string>
#include <unordered_map>

namespace wordforms {

using namespace format;

namespace {

// Builds the minimal automaton of words added in sorted order, merging
// equal endings as it goes (Daciuk et al., 2000).
class AutomatonBuilder
{
public:
    // Edges stay in ascending letter order because words arrive sorted; the reader stops at the
    // first letter past the one it wants.
    struct State {
        std::vector<std::pair<quint8, quint32>> edges;
        bool final = false;
    };

    AutomatonBuilder() { m_path.push_back(make()); }

    // Words must come sorted, without repeats. After "кот", "кошка" shares two letters: the state
    // behind "т" is settled, then three new states are hung on the one behind "ко".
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
        // The last word's path is still open; the start state stays out of the registry and keeps
        // id 0.
        settle(0);
        std::vector<quint32> order;
        std::vector<char> seen(m_states.size(), 0);
        postOrder(0, seen, order);
        // Post-order puts a state after all it leads to, so the reverse puts it before them. The
        // reader does not follow an edge to an equal or lower number.
        std::reverse(order.begin(), order.end());
        return order;
    }

    const State &state(quint32 id) const { return m_states[id]; }
    std::size_t capacity() const { return m_states.size(); }

private:
    quint32 make()
    {
        // Freed states were emptied by settle, so a reused one starts with no edges and not final.
        if (!m_free.empty()) {
            const quint32 id = m_free.back();
            m_free.pop_back();
            return id;
        }
        m_states.emplace_back();
        return quint32(m_states.size() - 1);
    }

    // States with equal keys accept the same endings: the targets are settled already, so equal
    // endings have the same id. Each edge adds exactly five bytes, which keeps keys unambiguous.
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
        // Deepest first: a state's key holds its targets' ids, which must be the shared ones
        // before it is looked up.
        while (m_path.size() - 1 > depth) {
            const quint32 child = m_path.back();
            m_path.pop_back();
            const auto [at, added] = m_registry.try_emplace(signature(child), child);
            if (!added) {
                // The child hangs on its parent's newest edge, so the last edge is the one to
                // redirect.
                m_states[m_path.back()].edges.back().second = at->second;
                m_states[child] = State();
                m_free.push_back(child);
            }
        }
    }

    // Recursion goes no deeper than the longest form, which FormList::add limits to maxLength
    // letters.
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
    // The open states of the last word: entry i is reached after its first i letters.
    std::vector<quint32> m_path;
    std::vector<quint8> m_previous;
};

void put32(QByteArray &out, quint32 value)
{
    const quint32 little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&little), 4);
}

} // namespace

void FormList::reserve(std::size_t forms, qsizetype letters)
{
    m_items.reserve(forms);
    m_letters.reserve(letters);
}

void FormList::add(QStringView form, double count)
{
    // The reader looks up neither empty nor longer forms, and the length has to fit the item's
    // byte.
    if (form.isEmpty() || form.size() > maxLength)
        return;
    const QString lower = lowered(form);
    const Case kind = caseOf(form.toString(), lower);
    // The offset is taken before the letters are appended, so it points at this form's first
    // letter.
    m_items.push_back({quint32(m_letters.size()), quint8(lower.size()), quint8(kind), float(count)});
    m_letters += lower;
}

void writeFormIndex(const QString &path, std::vector<FormInput> forms)
{
    FormList list;
    list.reserve(forms.size(), qsizetype(forms.size()) * 8);
    for (FormInput &input : forms) {
        list.add(input.form, input.count);
        // Letting go of each text once copied keeps the two lists from being held whole together.
        input.form = QString();
    }
    forms = std::vector<FormInput>();
    writeFormIndex(path, std::move(list));
}

void writeFormIndex(const QString &path, FormList list)
{
    // One entry per lower-case form: its case and its largest count.
    const QString &letters = list.m_letters;
    std::vector<FormList::Item> &merged = list.m_items;
    const auto text = [&letters](const FormList::Item &item) {
        return QStringView(letters).sliced(item.at, item.length);
    };
    // Plain code unit order, the same order the letters are numbered in below.
    std::sort(merged.begin(), merged.end(),
              [&](const FormList::Item &a, const FormList::Item &b) { return text(a) < text(b); });
    // Compacts in place: equal texts are neighbours after the sort, and `kept` never passes `i`.
    // "Роза" with 5 and "роза" with 2 become one entry, lower case (the smallest kind), with 5.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < merged.size(); ++i) {
        if (kept > 0 && text(merged[kept - 1]) == text(merged[i])) {
            merged[kept - 1].count = std::max(merged[kept - 1].count, merged[i].count);
            merged[kept - 1].kind = std::min(merged[kept - 1].kind, merged[i].kind);
        } else if (kept++ != i) {
            merged[kept - 1] = merged[i];
        }
    }
    merged.resize(kept);
    merged.shrink_to_fit();

    // Letters numbered from 1 in their order, so the forms' order holds.
    std::vector<bool> used(0x10000, false);
    for (QChar c : letters)
        used[c.unicode()] = true;
    std::vector<char16_t> alphabet;
    for (std::size_t c = 0; c < used.size(); ++c) {
        if (used[c])
            alphabet.push_back(char16_t(c));
    }
    // A letter's code is one byte and 0 means a letter no form has, which leaves 255.
    if (alphabet.size() > 255)
        throw Error(QStringLiteral("Could not write the word forms to \"%1\".").arg(path),
                    QStringLiteral("more than 255 letters"));

    AutomatonBuilder builder;
    QByteArray wordData;
    wordData.reserve(qsizetype(merged.size()));
    std::vector<quint8> codes;
    for (const FormList::Item &entry : merged) {
        codes.clear();
        for (QChar c : text(entry))
            codes.push_back(
                quint8(std::lower_bound(alphabet.begin(), alphabet.end(), c.unicode()) - alphabet.begin() + 1));
        builder.add(codes);
        // The weight fills the low six bits and the case the two above: weight 10 with a capital
        // gives 10 | 64 = 74. Bytes are appended in sorted order, so a form's number is its index
        // here.
        wordData += char(quint8(FormIndex::weightOf(entry.count)) | quint8(entry.kind << caseShift));
    }
    const std::vector<quint32> order = builder.finish();
    // From the builder's ids, which have gaps where states were merged, to numbers in the file.
    std::vector<quint32> number(builder.capacity(), 0);
    for (std::size_t i = 0; i < order.size(); ++i)
        number[order[i]] = quint32(i);
    // Words below each state, from the last (which lead nowhere) back.
    std::vector<quint32> below(order.size(), 0);
    // Edges lead to higher numbers, so going backwards finds every target's count ready. The
    // reader adds these counts for the edges it passes over to get a form's number.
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
    // One entry more than there are states: a state's edges end where the next one's begin, and
    // the last state needs an end too.
    put32(firstEdges, edges);

    QByteArray body;
    for (char16_t letter : alphabet) {
        const quint16 little = qToLittleEndian(quint16(letter));
        body.append(reinterpret_cast<const char *>(&little), 2);
    }
    // This order must match the offsets FormIndex::open works out from the four numbers in the
    // header.
    body += firstEdges;
    body += belows;
    body += targets;
    body += labels;
    body += wordData;
    QByteArray file(magic, sizeof magic);
    put32(file, quint32(alphabet.size()));
    put32(file, quint32(order.size()));
    put32(file, edges);
    put32(file, quint32(merged.size()));
    put32(file, checksum(reinterpret_cast<const uchar *>(body.constData()), body.size()));
    file += body;
    body = QByteArray();

    // As the user's own files are: whole or not at all, never through a
    // link at the name.
    if (const QString problem = privatefile::write(path, file); !problem.isEmpty())
        throw Error(QStringLiteral("Could not write the word forms to \"%1\".").arg(path), problem);
}

} // namespace wordforms
