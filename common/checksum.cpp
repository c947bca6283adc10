#include "checksum.h"

#include <zlib.h>

#include <algorithm>

quint32 checksumOf(const void *data, qint64 length)
{
    const auto *bytes = static_cast<const Bytef *>(data);
    uLong crc = crc32(0L, Z_NULL, 0);
    while (length > 0) {
        const uInt piece = uInt(std::min<qint64>(length, 1 << 30));
        crc = crc32(crc, bytes, piece);
        bytes += piece;
        length -= piece;
    }
    return quint32(crc);
}
