#pragma once

// What the window benchmarks share: medians of rounds and the resident
// memory of this process.

#include <QFile>

#include <algorithm>
#include <vector>

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A figure of /proc/self/status in KiB ("VmRSS:", "VmHWM:"); 0 where there is none.
inline long statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLong();
    }
    return 0;
}

inline long residentKiB()
{
    return statusKiB("VmRSS:");
}

// The most this process has been resident since it began or since
// resetPeakResident(); Linux only.
inline long peakResidentKiB()
{
    return statusKiB("VmHWM:");
}

inline void resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
