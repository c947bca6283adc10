#pragma once

#include "textsnapshot.h"

#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace keeping {

// Writes kept texts on a thread of its own, so typing never waits for the
// disk. Only the newest text matters: a job not yet started is replaced by
// the next one.
class KeptTextWriter
{
public:
    struct Job {
        QString folder;
        QString path;
        TextSnapshot text;  // empty: the file is deleted
        int keepAtMost = 0;  // afterwards, older texts beyond this many go (0: none go)
        QString source;      // the file the text came from, kept beside it (empty: none)
    };
    // Told on the writer's thread after each job: an empty problem when it worked.
    using Report = std::function<void(const QString &problem)>;

    explicit KeptTextWriter(Report report);
    ~KeptTextWriter(); // finishes what was posted

    KeptTextWriter(const KeptTextWriter &) = delete;
    KeptTextWriter &operator=(const KeptTextWriter &) = delete;

    // Returns the job's number, for waitFor().
    quint64 post(Job job);
    void waitFor(quint64 number);

    // Writes one text now, on the caller's thread: the folder 0700 when it
    // is made, the file 0600, atomically, never through a link. Returns the problem, or an empty string.
    // The job's text is let go once it is encoded.
    static QString writeNow(Job &job);

private:
    void run();

    Report m_report;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::optional<Job> m_pending;
    quint64 m_posted = 0;
    quint64 m_done = 0;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace keeping
