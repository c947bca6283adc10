#include "filereplacement.h"

#include "error.h"
#include "textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/xattr.h>
#endif

namespace files {

namespace {

QString fullPath(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

[[noreturn]] void failCreate(const QString &path, const QString &reason)
{
    throw Error(QStringLiteral("Cannot create file \"%1\". %2").arg(fullPath(path), trimmedReason(reason)));
}

[[noreturn]] void failWrite(const QString &path, const QString &reason)
{
    throw Error(QStringLiteral("Cannot write file \"%1\". %2").arg(fullPath(path), trimmedReason(reason)));
}

// Writes everything or reports why not. A short write comes back as a count,
// not an error, and a buffered QSaveFile would then commit a cut-off file.
bool writeAll(QFileDevice &file, const char *data, qint64 size)
{
    while (size > 0) {
        const qint64 written = file.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

#ifdef Q_OS_UNIX

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool writeAllAt(int fd, const char *data, qint64 size, off_t offset)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size_t(size), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
        offset += written;
    }
    return true;
}

// The new file takes over the old one's owner, group, mode and extended
// attributes; what the system refuses (another owner, when not root) is
// left as it is.
void takeOverAttributes(int fd, const QString &original, const struct stat &old)
{
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
        (void)!::fchown(fd, old.st_uid, old.st_gid);
    // After the owner: changing it clears the set-user and set-group bits.
    (void)!::fchmod(fd, old.st_mode & 07777);
#ifdef Q_OS_LINUX
    const QByteArray name = QFile::encodeName(original);
    const ssize_t size = ::listxattr(name.constData(), nullptr, 0);
    if (size <= 0)
        return;
    QByteArray names(size, Qt::Uninitialized);
    const ssize_t got = ::listxattr(name.constData(), names.data(), size_t(names.size()));
    if (got <= 0)
        return;
    names.truncate(got);
    for (const QByteArray &attribute : names.split('\0')) {
        if (attribute.isEmpty())
            continue;
        const ssize_t length = ::getxattr(name.constData(), attribute.constData(), nullptr, 0);
        if (length < 0)
            continue;
        QByteArray value(length, Qt::Uninitialized);
        const ssize_t read = ::getxattr(name.constData(), attribute.constData(), value.data(), size_t(value.size()));
        if (read >= 0)
            (void)!::fsetxattr(fd, attribute.constData(), value.constData(), size_t(read), 0);
    }
#endif
}

// A file with several names keeps them all only if its own inode is
// written. The old contents go to disk beside it first, so a crash in the
// middle leaves them there, and a failed write puts them back.
void writeInPlace(const QString &path, const QByteArray &head, const QByteArray &body)
{
    QFile original(path);
    if (!original.open(QIODevice::ReadWrite))
        failCreate(path, original.errorString());
    const QByteArray old = original.readAll();
    if (original.error() != QFileDevice::NoError)
        failCreate(path, original.errorString());

    const QFileInfo info(path);
    QTemporaryFile backup(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                          + QStringLiteral(".XXXXXX.pellavine-backup"));
    if (!backup.open())
        failCreate(path, QStringLiteral("No copy of its old contents could be made beside it: %1")
                             .arg(backup.errorString()));
    backup.setAutoRemove(false);
    const QString backupPath = backup.fileName();
    if (!writeAll(backup, old.constData(), old.size()) || !backup.flush() || ::fsync(backup.handle()) != 0) {
        const QString reason = backup.errorString();
        backup.close();
        QFile::remove(backupPath);
        failCreate(path, QStringLiteral("No copy of its old contents could be made beside it: %1").arg(reason));
    }
    backup.close();

    const int fd = original.handle();
    const bool written = writeAllAt(fd, head.constData(), head.size(), 0)
        && writeAllAt(fd, body.constData(), body.size(), off_t(head.size()))
        && ::ftruncate(fd, off_t(head.size() + body.size())) == 0 && ::fsync(fd) == 0;
    if (!written) {
        const QString reason = systemReason(errno);
        const bool restored = writeAllAt(fd, old.constData(), old.size(), 0) && ::ftruncate(fd, off_t(old.size())) == 0
            && ::fsync(fd) == 0;
        original.close();
        if (!restored)
            failWrite(path, QStringLiteral("%1; its old contents are kept in \"%2\"").arg(reason, backupPath));
        QFile::remove(backupPath);
        failWrite(path, reason);
    }
    original.close();
    QFile::remove(backupPath);
}

#endif

void writeNewFileOver(const QString &path, const QByteArray &head, const QByteArray &body)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        failCreate(path, file.errorString());
#ifdef Q_OS_UNIX
    struct stat old {};
    if (::stat(QFile::encodeName(path).constData(), &old) == 0)
        takeOverAttributes(file.handle(), path, old);
#endif
    if (!writeAll(file, head.constData(), head.size()) || !writeAll(file, body.constData(), body.size())
        || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        failWrite(path, reason);
    }
}

} // namespace

void replaceFileContents(const QString &path, const QByteArray &head, const QByteArray &body)
{
    const QFileInfo info(path);
    if (info.exists()) {
        // A FIFO or a device would be replaced by a regular file, a folder cannot be.
        if (!info.isFile())
            failCreate(path, QStringLiteral("It is not a regular file"));
        // A read-only file must stay as it is, even though renaming a new
        // file over it would be allowed.
        QFile existing(path);
        if (!existing.open(QIODevice::ReadWrite))
            failCreate(path, existing.errorString());
    }
#ifdef Q_OS_UNIX
    struct stat old {};
    if (::stat(QFile::encodeName(path).constData(), &old) == 0 && old.st_nlink > 1)
        return writeInPlace(path, head, body);
#endif
    writeNewFileOver(path, head, body);
}

} // namespace files
