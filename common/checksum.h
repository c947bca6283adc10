#pragma once

#include <QtGlobal>

// The CRC-32 of bytes (zlib's), for files the program makes and reads back:
// one changed after it was made is not used.
quint32 checksumOf(const void *data, qint64 length);
