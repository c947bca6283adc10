/*
 * Steps through the unit array by XOR: a unit's index, its offset and a label byte give the
 * child's index, and the label stored there confirms it.
 */
#include "dawg.h"

namespace morphology {

namespace {

constexpr quint32 isLeafBit = 1u << 31;
constexpr quint32 hasLeafBit = 1u << 8;
constexpr quint32 extensionBit = 1u << 9;

quint32 offsetOf(quint32 unit)
{
    // The extension bit, shifted down by 6, is 8: such an offset counts in steps of 256 units.
    return (unit >> 10) << ((unit & extensionBit) >> 6);
}

quint32 labelOf(quint32 unit)
{
    // The leaf bit stays in, so a unit holding a value never matches a byte.
    return unit & (isLeafBit | 0xFF);
}

} // namespace

qint64 Dawg::child(quint32 index, quint8 label) const
{
    if (index >= m_units.size())
        return -1;
    const quint32 next = index ^ offsetOf(m_units[index]) ^ label;
    if (next >= m_units.size() || labelOf(m_units[next]) != label)
        return -1;
    return next;
}

qint64 Dawg::follow(std::string_view bytes, quint32 index) const
{
    qint64 at = index;
    for (const char byte : bytes) {
        // A zero byte ends keys; no key holds one.
        if (byte == 0)
            return -1;
        at = child(quint32(at), quint8(byte));
        if (at < 0)
            return -1;
    }
    return at;
}

qint64 Dawg::valueAt(quint32 index) const
{
    if (index >= m_units.size() || !(m_units[index] & hasLeafBit))
        return -1;
    const quint32 leaf = index ^ offsetOf(m_units[index]);
    if (leaf >= m_units.size())
        return -1;
    return m_units[leaf] & ~isLeafBit;
}

} // namespace morphology
