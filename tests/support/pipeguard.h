#pragma once

// Runs a reader of a file that may be a named pipe on a thread of its own.
// Should it wait on the pipe, the pipe is opened and closed for writing
// after a minute, so the waiting opens return and the suite ends (failing)
// rather than hanging.

#include <QFile>
#include <QThread>

#include <atomic>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

// True when `read` returned without the pipe at `pipe` being written to.
template <typename Read>
bool returnsWithoutWaiting(const QString &pipe, Read read)
{
    std::atomic<bool> done = false;
    std::thread reading([&] {
        read();
        done = true;
    });
    for (int i = 0; i < 6000 && !done; ++i)
        QThread::msleep(10);
    const bool waited = !done;
    // A writer that comes and goes lets each waiting open return, and each
    // read then meets the pipe's end.
    for (int i = 0; i < 6000 && !done; ++i) {
        const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        QThread::msleep(10);
    }
    reading.join();
    return !waited;
}
