#include "regularfile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

bool refuse(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return false;
}

QString notRegular()
{
    return QStringLiteral("it is not a regular file (a folder, a pipe or a device)");
}

QString tooLarge(qint64 most)
{
    return most >= 1024 * 1024 ? QStringLiteral("it is larger than %1 MB").arg(most / (1024 * 1024))
                               : QStringLiteral("it is larger than %1 KB").arg(most / 1024);
}

} // namespace

bool openRegularFile(QFile &file, const QString &path, QString *why)
{
    if (path.isEmpty())
        return refuse(why, QStringLiteral("no file is named"));
    const QFileInfo info(path);
    if (!info.exists())
        return refuse(why, QStringLiteral("there is no such file"));
    if (!info.isFile())
        return refuse(why, notRegular());
#ifdef Q_OS_UNIX
    // Without O_NONBLOCK, opening a pipe put here since it was looked at
    // would wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(why, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return refuse(why, notRegular());
    }
    // A regular file's reads never wait; the flag goes back all the same.
    if (const int flags = ::fcntl(fd, F_GETFL); flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(why, file.errorString());
    }
    return true;
#else
    // No pipes live among files here.
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(why, file.errorString());
    return true;
#endif
}

bool readRegularFile(const QString &path, qint64 most, QByteArray &bytes, QString *why)
{
    QFile file;
    if (!openRegularFile(file, path, why))
        return false;
    const qint64 size = file.size();
    if (size > most)
        return refuse(why, tooLarge(most));
    // As large as it is, not as large as it may be: reading up to `most` at
    // once would reserve all of it.
    bytes = file.read(size);
    // It may have grown since.
    char more[64 * 1024];
    while (file.error() == QFileDevice::NoError) {
        const qint64 read = file.read(more, std::min<qint64>(qint64(sizeof more), most + 1 - bytes.size()));
        if (read <= 0)
            break;
        bytes.append(more, qsizetype(read));
        if (bytes.size() > most) {
            bytes.clear();
            return refuse(why, tooLarge(most));
        }
    }
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        return refuse(why, file.errorString());
    }
    return true;
}
