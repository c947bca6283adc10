#pragma once

#include <QThread>
#include <QThreadPool>

// Threads of the program's own, at low priority, for loading and making
// what is prepared from the installed packages: never Qt's shared pool,
// which the window's own painting may wait on, so the window never waits
// for them.
inline QThreadPool &backgroundPool()
{
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(2);
        made->setThreadPriority(QThread::LowPriority);
        return made;
    }();
    return *pool;
}
