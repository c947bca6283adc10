#include "keptwriter.h"

#include "keptfolder.h"
#include "privatefile.h"

#include <QDir>
#include <QFile>

#include <chrono>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace keeping {

namespace {

// The system stamps a file with a clock that moves in ticks of a few
// milliseconds: two texts written within one tick (a text taken away whole
// and the next one typed) would list in either order. Each text is stamped
// with the time to the nanosecond, later than any stamped before it here.
void stampInOrder(const QString &path)
{
#ifdef Q_OS_UNIX
    static std::mutex mutex;
    static qint64 last = 0;
    qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    {
        std::lock_guard lock(mutex);
        now = std::max(now, last + 1);
        last = now;
    }
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(now / 1000000000), long(now % 1000000000)}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
#else
    Q_UNUSED(path);
#endif
}

} // namespace

KeptTextWriter::KeptTextWriter(Report report)
    : m_report(std::move(report))
    , m_thread([this] { run(); })
{
}

KeptTextWriter::~KeptTextWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

quint64 KeptTextWriter::post(Job job)
{
    quint64 number = 0;
    {
        std::lock_guard lock(m_mutex);
        m_pending = std::move(job);
        number = ++m_posted;
    }
    m_wake.notify_all();
    return number;
}

void KeptTextWriter::waitFor(quint64 number)
{
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [&] { return m_done >= number; });
}

void KeptTextWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_pending || m_stopping; });
        if (!m_pending)
            return; // stopping, nothing left
        Job job = std::move(*m_pending);
        m_pending.reset();
        const quint64 number = m_posted;
        lock.unlock();
        const QString problem = writeNow(job);
        if (m_report)
            m_report(problem);
        lock.lock();
        m_done = number;
        m_finished.notify_all();
    }
}

QString KeptTextWriter::writeNow(Job &job)
{
    // Encoded first, and the snapshot let go before the disk is waited for:
    // while it is held, the next key makes the text area copy its text.
    const bool remove = job.text.isEmpty();
    const QByteArray bytes = remove ? QByteArray() : job.text.toUtf8WithCrLf(); // here, not on the window's thread
    job.text = {};
    const QString sourcePath = KeptFolder::sourcePathBeside(job.path);
    if (remove) {
        QFile::remove(job.path);
        QFile::remove(sourcePath);
    } else {
        // Texts are private: a folder made for them is its owner's alone, each file too.
        if (!privatefile::makeFolder(job.folder))
            return QStringLiteral("Your text cannot be kept in \"%1\": the folder cannot be made").arg(job.folder);
        QString problem = privatefile::write(job.path, bytes);
        if (problem.isEmpty())
            stampInOrder(job.path);
        if (problem.isEmpty() && !job.source.isEmpty())
            problem = privatefile::write(sourcePath, job.source.toUtf8());
        if (!problem.isEmpty())
            return QStringLiteral("Your text cannot be kept in \"%1\". %2").arg(job.folder, problem);
    }
    if (job.keepAtMost > 0)
        KeptFolder(job.folder).prune(job.keepAtMost);
    return {};
}

} // namespace keeping
