#include "keptfolder.h"

#include "error.h"
#include "keptbytes.h"
#include "xdgfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace keeping {

namespace {

const QRegularExpression &namePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^text-([0-9A-Za-z-]{1,80})\\.txt$"));
    return pattern;
}

constexpr qint64 largestText = qint64(256) * 1024 * 1024;
constexpr qsizetype shownCharacters = 40;

// The first words of a text, as a menu shows them: breaks, tabs and other
// controls as spaces, at most 40 characters, "…" when there is more.
QString firstWordsOf(const QString &start, bool more)
{
    QString words = start;
    for (QChar &c : words) {
        if (c.category() == QChar::Other_Control) // a NUL would end the caption
            c = u' ';
    }
    words = words.simplified();
    if (words.size() > shownCharacters) {
        words.truncate(shownCharacters);
        if (words.back().isHighSurrogate())
            words.chop(1);
        more = true;
    }
    return more ? words + QStringLiteral("\u2026") : words;
}

// Newest first; texts of one time by their names, so the order never
// changes from one look to the next.
bool newerFirst(qint64 aNs, const QString &a, qint64 bNs, const QString &b)
{
    return aNs != bNs ? aNs > bNs : a > b;
}

} // namespace

KeptFolder::KeptFolder(QString folder)
    : m_folder(std::move(folder))
{
}

QString KeptFolder::defaultFolder()
{
    return stateFolder();
}

QString KeptFolder::pathOf(const QString &id) const
{
    return m_folder + QStringLiteral("/text-") + id + QStringLiteral(".txt");
}

QString KeptFolder::sourcePathBeside(const QString &textPath)
{
    QString path = textPath;
    path.chop(4); // ".txt"
    return path + QStringLiteral(".from");
}

qint64 KeptFolder::changedNsOf(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
#else
    return QFileInfo(path).lastModified().toMSecsSinceEpoch() * 1000000;
#endif
}

QString KeptFolder::lockPathOf(const QString &id) const
{
    return m_folder + QStringLiteral("/text-") + id + QStringLiteral(".lock");
}

QStringList KeptFolder::textFiles() const
{
    if (m_folder.isEmpty())
        return {};
    QStringList names;
    for (const QString &name : QDir(m_folder).entryList({QStringLiteral("text-*.txt")}, QDir::Files)) {
        if (namePattern().match(name).hasMatch())
            names << name;
    }
    return names;
}

std::vector<KeptText> KeptFolder::list(int limit) const
{
    std::vector<KeptText> texts;
    for (const QString &name : textFiles()) {
        const QString path = m_folder + u'/' + name;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The start is enough for a menu; a piece cut inside a character is
        // told apart from one that is not UTF-8 by where it ends.
        const QByteArray start = file.read(1024);
        if (start.isEmpty())
            continue;
        const QString text = keptbytes::withReplacements(keptbytes::decodeUtf8KeepingBytes(start).text);
        const QString id = namePattern().match(name).captured(1);
        QString source;
        if (QFile from(sourcePathBeside(path)); from.open(QIODevice::ReadOnly))
            source = QString::fromUtf8(from.read(4096)).trimmed();
        texts.push_back({id, path, QFileInfo(file).lastModified(), firstWordsOf(text, file.size() > start.size()),
                         source, changedNsOf(path)});
    }
    std::sort(texts.begin(), texts.end(), [](const KeptText &a, const KeptText &b) {
        return newerFirst(a.changedNs, a.id, b.changedNs, b.id);
    });
    if (texts.size() > std::size_t(limit))
        texts.resize(std::size_t(limit));
    return texts;
}

QDateTime KeptFolder::newest() const
{
    QDateTime newest;
    for (const QString &name : textFiles()) {
        const QFileInfo info(m_folder + u'/' + name);
        if (info.size() > 0 && (!newest.isValid() || info.lastModified() > newest))
            newest = info.lastModified();
    }
    return newest;
}

QString KeptFolder::read(const KeptText &text) const
{
    QFile file(text.path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot read the kept text \"%1\". %2").arg(text.path, file.errorString()));
    if (file.size() > largestText)
        throw Error(QStringLiteral("Text exceeds memo capacity"));
    // What was not UTF-8 in the file it came from comes back as it was.
    return keptbytes::decodeUtf8KeepingBytes(file.readAll()).text;
}

bool KeptFolder::isHeld(const QString &id) const
{
    QLockFile lock(lockPathOf(id));
    if (lock.tryLock(0)) {
        lock.unlock();
        return false;
    }
    return lock.error() == QLockFile::LockFailedError;
}

void KeptFolder::prune(int count) const
{
    std::vector<std::pair<qint64, QString>> texts;
    for (const QString &name : textFiles())
        texts.emplace_back(changedNsOf(m_folder + u'/' + name), name);
    std::sort(texts.begin(), texts.end(),
              [](const auto &a, const auto &b) { return newerFirst(a.first, a.second, b.first, b.second); });
    for (std::size_t i = std::size_t(std::max(count, 0)); i < texts.size(); ++i) {
        const QString id = namePattern().match(texts[i].second).captured(1);
        if (!isHeld(id)) {
            QFile::remove(m_folder + u'/' + texts[i].second);
            QFile::remove(sourcePathBeside(m_folder + u'/' + texts[i].second));
        }
    }
}

void KeptFolder::forgetAll() const
{
    for (const QString &name : textFiles()) {
        QFile::remove(m_folder + u'/' + name);
        QFile::remove(sourcePathBeside(m_folder + u'/' + name));
    }
}

void KeptFolder::removeStaleLocks() const
{
    if (m_folder.isEmpty())
        return;
    static const QRegularExpression lockName(QStringLiteral("^text-([0-9A-Za-z-]{1,80})\\.lock$"));
    for (const QString &name : QDir(m_folder).entryList({QStringLiteral("text-*.lock")}, QDir::Files)) {
        const QRegularExpressionMatch match = lockName.match(name);
        // Taking a lock no live process holds removes it; letting it go
        // removes the file.
        if (match.hasMatch()) {
            QLockFile lock(lockPathOf(match.captured(1)));
            if (lock.tryLock(0))
                lock.unlock();
        }
    }
}

} // namespace keeping
