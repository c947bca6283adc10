#pragma once

#include <QtGlobal>

// Memory the program holds only while it loads, given back once it is done.
namespace residentmemory {

// Pages of a mapped file that were read through once (a checksum, a check
// of every offset) stop counting as the program's own: they stay in the
// system's file cache and come back the moment they are read again, so
// only what lookups touch stays resident. Nothing happens where the system
// has no such call.
void releaseMapped(const void *data, qint64 length);

// What loading freed on this thread's arena, and on every other, goes back
// to the system (glibc keeps freed memory for reuse otherwise: a file read
// whole and parsed would stay resident).
void releaseFreed();

} // namespace residentmemory
