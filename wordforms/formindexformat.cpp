/*
 * Runs zlib's CRC-32 over a buffer in pieces of at most 1 GiB, as crc32 takes a uInt length,
 * narrower than qint64.
 */
#include "formindexformat.h"

#include <zlib.h>

#include <algorithm>

namespace wordforms::format {

quint32 checksum(const uchar *data, qint64 length)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    while (length > 0) {
        const uInt piece = uInt(std::min<qint64>(length, 1 << 30));
        crc = crc32(crc, data, piece);
        data += piece;
        length -= piece;
    }
    return quint32(crc);
}

} // namespace wordforms::format
