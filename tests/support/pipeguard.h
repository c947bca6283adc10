#pragma once

// Keeps a test from hanging on a named pipe: while a PipeWatchdog lives,
// should the test's thread wait on the pipe for a minute, a writer comes
// and goes on it, so each waiting open returns and each read meets the
// pipe's end, until the watchdog goes; fired() says whether it had to.

#include <QFile>
#include <QThread>

#include <atomic>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

class PipeWatchdog
{
public:
    explicit PipeWatchdog(const QString &pipe)
        : m_pipe(QFile::encodeName(pipe))
        , m_thread([this] { watch(); })
    {
    }
    ~PipeWatchdog()
    {
        m_done = true;
        m_thread.join();
    }
    PipeWatchdog(const PipeWatchdog &) = delete;
    PipeWatchdog &operator=(const PipeWatchdog &) = delete;

    bool fired() const { return m_fired; }

private:
    void watch()
    {
        for (int i = 0; i < 6000 && !m_done; ++i)
            QThread::msleep(10);
        while (!m_done) {
            m_fired = true;
            const int writer = ::open(m_pipe.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
            QThread::msleep(10);
        }
    }

    const QByteArray m_pipe;
    std::atomic<bool> m_done = false;
    std::atomic<bool> m_fired = false;
    std::thread m_thread;
};

// True when `read` returned without the watchdog having to write to the pipe.
template <typename Read>
bool returnsWithoutWaiting(const QString &pipe, Read read)
{
    const PipeWatchdog watchdog(pipe);
    read();
    return !watchdog.fired();
}
