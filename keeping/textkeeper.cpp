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
// Texts up to this many characters are held as last written, so that one
// coming back after an edit took it away whole is known for the same: the
// text area then copies at most this much once.
constexpr qsizetype comparedAtMost = 64 * 1024;

bool sameText(const TextSnapshot &a, const TextSnapshot &b)
{
    return a.size() == b.size() && a.toString() == b.toString();
}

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
    m_atStake = false;
    m_lastWritten = {};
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

void TextKeeper::textChanged(TextChange change)
{
    if (!keeps() || !m_enabled)
        return;
    // Erased key by key, a text goes; taken away whole at once, it stays.
    const bool takenWhole = change.tookAll && (!change.typing || m_atStake);
    m_atStake = false;
    if (takenWhole && m_written)
        leaveBehind(QString());
    else if (m_left && !m_written)
        takeUpLeftBehind(m_snapshot());
    markChanged();
}

void TextKeeper::mayBeTakenWhole()
{
    if (!keeps() || !m_enabled)
        return;
    m_atStake = true;
    if (m_dirty)
        write(false);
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
    // A snapshot that shares the text area's buffer: cheap, whatever the length.
    KeptTextWriter::Job job{m_folder.folder(), m_folder.pathOf(m_id), m_snapshot(), 0, m_source};
    if (!m_written) {
        if (job.text.isEmpty())
            return; // nothing of its own to write
        m_left.reset(); // a text of its own now
        job.keepAtMost = keptTexts; // a new text: the oldest beyond the limit go
    }
    // The lock says this text belongs to a running window.
    if (!m_lock->isLocked() && privatefile::makeFolder(m_folder.folder()))
        m_lock->tryLock(0);
    m_written = !job.text.isEmpty(); // an empty text's file is deleted
    m_lastWritten = job.text.size() <= comparedAtMost ? job.text : TextSnapshot();
    m_lastPosted = writer().post(std::move(job));
    if (wait)
        writer().waitFor(m_lastPosted);
}

void TextKeeper::leaveBehind(const QString &source)
{
    // What was posted for it is on disk before anything of the next text:
    // the writer would let a later job replace it.
    if (m_writer && m_lastPosted)
        m_writer->waitFor(m_lastPosted);
    if (m_written)
        m_left = LeftBehind{m_id, m_source, m_lastWritten};
    m_timer.stop();
    m_dirty = false;
    m_lock.reset();
    startSession();
    m_source = source;
}

void TextKeeper::takeUpLeftBehind(const TextSnapshot &text)
{
    if (!m_left || m_left->text.isEmpty() || !sameText(text, m_left->text))
        return;
    // The text left behind is back as it was (Undo): it is on disk already.
    m_id = m_left->id;
    m_source = m_left->source;
    m_lastWritten = m_left->text;
    m_left.reset();
    m_written = true;
    m_lock = std::make_unique<QLockFile>(m_folder.lockPathOf(m_id));
    m_lock->setStaleLockTime(0);
    m_lock->tryLock(0);
}

void TextKeeper::restored(const QString &source)
{
    // The text before was kept under this session's name; the restored one
    // starts a session of its own, written only once it changes. The kept
    // text it came from stays: an Undo may take the restored text away.
    leaveBehind(source);
}

void TextKeeper::reportProblem(const QString &message)
{
    if (m_reported)
        return;
    m_reported = true;
    emit problemFound(message);
}

} // namespace keeping
