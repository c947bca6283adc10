/*
 * Turns SIGTERM into a call on the event loop: the signal handler writes a byte to a socket pair,
 * and a notifier on the other end runs the callback. Only the first successful call installs one.
 */
#include "terminationsignal.h"

#include <QObject>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // Only what is safe inside a signal handler: wake the event loop.
    const char byte = 1;
    (void)!::write(signalPipe[1], &byte, 1);
}

} // namespace

void onTerminationSignal(QObject *context, std::function<void()> handler)
{
    if (signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [handler = std::move(handler)] {
        // Taking the byte out keeps the notifier from firing again for the same signal.
        char byte;
        (void)!::read(signalPipe[0], &byte, 1);
        handler();
    });
    // Installed last, so the socket exists before onSignal() can write to it.
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

#else

void onTerminationSignal(QObject *, std::function<void()>)
{
}

#endif
