#include "residentmemory.h"

#include <cstddef>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace residentmemory {

void releaseMapped(const void *data, qint64 length)
{
#if defined(Q_OS_UNIX) && defined(MADV_DONTNEED)
    if (!data || length <= 0)
        return;
    // Whole pages inside the range only: a page it shares with memory
    // around it stays.
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const auto begin = (quintptr(data) + page - 1) / page * page;
    const auto end = (quintptr(data) + quintptr(length)) / page * page;
    if (end <= begin)
        return;
    void *const range = reinterpret_cast<void *>(begin);
    const std::size_t size = end - begin;
    // Lookups jump about: nothing read ahead of them, and no huge page
    // mapped whole for one read (a file the system caches in large pieces
    // still comes back a piece at a time).
#ifdef MADV_NOHUGEPAGE
    madvise(range, size, MADV_NOHUGEPAGE);
#endif
    madvise(range, size, MADV_RANDOM);
    madvise(range, size, MADV_DONTNEED);
#else
    Q_UNUSED(data);
    Q_UNUSED(length);
#endif
}

void releaseFreed()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace residentmemory
