#include "keeperstart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

extern char **environ;

namespace {

QString keeperPath()
{
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString &candidate : {here.filePath(QStringLiteral("pellavine-clipboard-keeper")),
                                     here.filePath(QStringLiteral(PELLAVINE_KEEPER_FROM_BINDIR))}) {
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    }
    return {};
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

} // namespace

namespace clipboard {

void startKeeper(const QByteArray &text)
{
    const QString keeper = keeperPath();
    if (text.isEmpty() || keeper.isEmpty())
        return;

    int toKeeper[2], fromKeeper[2];
    if (pipe2(toKeeper, O_CLOEXEC) != 0)
        return;
    if (pipe2(fromKeeper, O_CLOEXEC) != 0) {
        close(toKeeper[0]);
        close(toKeeper[1]);
        return;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, toKeeper[0], 0);
    posix_spawn_file_actions_adddup2(&files, fromKeeper[1], 1);
    const QByteArray program = QFile::encodeName(keeper);
    char *argv[] = {const_cast<char *>(program.constData()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.constData(), &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    close(toKeeper[0]);
    close(fromKeeper[1]);
    if (spawned == 0) {
        // A keeper that dies early must not end us with SIGPIPE.
        struct sigaction ignore = {}, previous = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &previous);
        writeAll(toKeeper[1], text);
        close(toKeeper[1]);
        sigaction(SIGPIPE, &previous, nullptr);
        // Wait until it owns the clipboard, so the text is never missing in
        // between; a keeper that cannot start is not waited for long.
        pollfd ready{fromKeeper[0], POLLIN, 0};
        char answer[8];
        if (poll(&ready, 1, 3000) > 0)
            (void)!read(fromKeeper[0], answer, sizeof answer);
    } else {
        close(toKeeper[1]);
    }
    close(fromKeeper[0]);
}

} // namespace clipboard

#else

namespace clipboard {

void startKeeper(const QByteArray &)
{
}

} // namespace clipboard

#endif
