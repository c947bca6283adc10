#pragma once

#include <QtGlobal>

#include <span>
#include <string>
#include <string_view>

namespace morphology {

// A directed acyclic word graph in dawgdic's layout, read in place: 32-bit
// units (a label, an offset to the children, a leaf's value) and a guide of
// two bytes per unit (its first child's label, its next sibling's) to walk
// the keys that complete a prefix. Every step is checked against the
// arrays' ends, so a damaged file gives no answer rather than a wrong read.
class Dawg
{
public:
    Dawg() = default;
    Dawg(std::span<const quint32> units, std::span<const quint8> guide)
        : m_units(units)
        , m_guide(guide)
    {
    }

    bool isEmpty() const { return m_units.empty(); }
    // The unit reached from `index` by `bytes`; -1 when no key goes there.
    qint64 follow(std::string_view bytes, quint32 index = 0) const;
    // The value of the key ending at `index`, or -1.
    qint64 valueAt(quint32 index) const;
    // The value of `key`, or -1.
    qint64 value(std::string_view key) const
    {
        const qint64 at = follow(key);
        return at < 0 ? -1 : valueAt(quint32(at));
    }
    // Calls found(rest) for each key beginning at `index` (its bytes after
    // it), in byte order, at most `limit`; keys longer than `maxLength` are
    // not followed.
    template <typename Found>
    void complete(quint32 index, Found found, int limit = 64, int maxLength = 16) const;

private:
    qint64 child(quint32 index, quint8 label) const;
    quint8 firstChild(quint32 index) const { return 2 * std::size_t(index) < m_guide.size() ? m_guide[2 * std::size_t(index)] : 0; }
    quint8 nextSibling(quint32 index) const
    {
        return 2 * std::size_t(index) + 1 < m_guide.size() ? m_guide[2 * std::size_t(index) + 1] : 0;
    }

    std::span<const quint32> m_units;
    std::span<const quint8> m_guide;
};

template <typename Found>
void Dawg::complete(quint32 index, Found found, int limit, int maxLength) const
{
    // Depth first, the path kept as the labels and units taken.
    std::string key;
    quint32 path[64];
    maxLength = std::min(maxLength, 63);
    int depth = 0;
    path[0] = index;
    int steps = 0;
    bool descend = true;
    while (limit > 0 && ++steps < 100000) {
        const quint32 at = path[depth];
        if (descend) {
            if (valueAt(at) >= 0) {
                found(std::string_view(key));
                --limit;
            }
            const quint8 label = firstChild(at);
            const qint64 next = label ? child(at, label) : -1;
            if (next >= 0 && depth < maxLength) {
                key.push_back(char(label));
                path[++depth] = quint32(next);
                continue;
            }
        }
        // Up to the next sibling, or further up.
        if (depth == 0)
            return;
        const quint8 sibling = nextSibling(at);
        --depth;
        key.pop_back();
        const qint64 next = sibling ? child(path[depth], sibling) : -1;
        if (next >= 0) {
            key.push_back(char(sibling));
            path[++depth] = quint32(next);
            descend = true;
        } else {
            descend = false;
        }
    }
}

} // namespace morphology
