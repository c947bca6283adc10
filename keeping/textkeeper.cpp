#include "textkeeper.h"

#include "keptwriter.h"
#include "privatefile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLockFile>
#include <QPointer>
#include <QRandomGenerator>


namespace keeping {

namespace {

// Typing is written at most this long after its first change.
constexpr int writeDelayMs = 1000;
constexpr int keptTexts = 20;

QString newSessionId()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz")) + u'-'
        + QString::number(QCoreApplication::applicationPid()) + u'-'
        + QString::number(QRandomGenerator::global()->generate() % 1000000);
}

} // namespace

TextKeeper::TextKeeper(const QString &folder, std::function<TextSnapshot()> snapshot, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_snapshot(std::move(snapshot))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(writeDelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { write(false); });
    if (!folder.isEmpty()) {
        m_folder.removeStaleLocks(); // left by windows that were killed
        startSession();
    }
}

KeptTextWriter &TextKeeper::writer()
{
    // Made on the first write: a window where nothing is typed starts no thread.
    if (!m_writer) {
        QPointer<TextKeeper> self(this);
        m_writer = std::make_unique<KeptTextWriter>([self](const QString &problem) {
            QMetaObject::invokeMethod(
                self.data(),
                [self, problem] {
                    if (!self)
                        return;
                    if (problem.isEmpty())
                        self->m_reported = false;
                    else
                        self->reportProblem(problem);
                },
                Qt::QueuedConnection);
        });
    }
    return *m_writer;
}

TextKeeper::~TextKeeper()
{
    m_writer.reset(); // finishes what was posted
}

void TextKeeper::startSession()
{
    m_id = newSessionId();
    m_written = false;
    m_lock = std::make_unique<QLockFile>(m_folder.lockPathOf(m_id));
    m_lock->setStaleLockTime(0);
}

void TextKeeper::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    if (!on) {
        m_timer.stop();
        m_dirty = false;
    } else if (keeps()) {
        markChanged(); // the text as it stands is kept first
    }
}

void TextKeeper::textChanged()
{
    if (!keeps() || !m_enabled)
        return;
    markChanged();
}

void TextKeeper::markChanged()
{
    m_dirty = true;
    if (!m_timer.isActive())
        m_timer.start();
}

void TextKeeper::keepNow()
{
    write(true);
}

void TextKeeper::write(bool wait)
{
    m_timer.stop();
    if (!keeps() || !m_enabled || !m_dirty)
        return;
    m_dirty = false;
    // The lock says this text belongs to a running window.
    if (!m_lock->isLocked() && privatefile::makeFolder(m_folder.folder()))
        m_lock->tryLock(0);
    // A snapshot that shares the text area's buffer: cheap, whatever the length.
    KeptTextWriter::Job job{m_folder.folder(), m_folder.pathOf(m_id), m_snapshot(), 0, m_source};
    if (!job.text.isEmpty()) {
        if (!m_written) // a new text: the oldest beyond the limit go
            job.keepAtMost = keptTexts;
        m_written = true;
    }
    const quint64 number = writer().post(std::move(job));
    if (wait)
        writer().waitFor(number);
}

void TextKeeper::restored(const QString &source)
{
    // The text before was kept under this session's name; the restored one
    // starts a session of its own, written only once it changes. The kept
    // text it came from stays: an Undo may take the restored text away.
    m_timer.stop();
    m_dirty = false;
    m_lock.reset();
    startSession();
    m_source = source;
}

void TextKeeper::reportProblem(const QString &message)
{
    if (m_reported)
        return;
    m_reported = true;
    emit problemFound(message);
}

} // namespace keeping
