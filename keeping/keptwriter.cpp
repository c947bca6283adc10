#include "keptwriter.h"

#include "keptfolder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace keeping {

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
    if (remove) {
        QFile::remove(job.path);
    } else {
        // Texts are private: the folder for its owner alone, each file too.
        if (!QDir().mkpath(job.folder))
            return QStringLiteral("Your text cannot be kept in \"%1\": the folder cannot be made").arg(job.folder);
        QFile::setPermissions(job.folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QSaveFile file(job.path);
        if (!file.open(QIODevice::WriteOnly))
            return QStringLiteral("Your text cannot be kept in \"%1\". %2").arg(job.folder, file.errorString());
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (file.write(bytes) != bytes.size() || !file.commit())
            return QStringLiteral("Your text cannot be kept in \"%1\". %2").arg(job.folder, file.errorString());
    }
    if (job.keepAtMost > 0)
        KeptFolder(job.folder).prune(job.keepAtMost);
    return {};
}

} // namespace keeping
