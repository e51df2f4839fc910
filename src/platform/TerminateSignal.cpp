#include "platform/TerminateSignal.h"

#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {
// The signal handler may do almost nothing: it writes a byte into this pipe, whose reading end
// the window's thread watches.
int g_pipe[2] = {-1, -1};
QPointer<QSocketNotifier> g_notifier;

extern "C" void noteTerminate(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1); // a full pipe already says it
    errno = saved;
}

bool setAction(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0;
}

void drainPipe()
{
    char bytes[64];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
}
} // namespace

bool onTerminateSignal(QObject* context, std::function<void()> handler)
{
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    delete g_notifier;
    drainPipe();
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [handler = std::move(handler)] {
        drainPipe();
        handler();
    });
    // Once the context is gone nothing would answer the signal: its default ends the process again.
    QObject::connect(notifier, &QObject::destroyed, [] { setAction(SIG_DFL); });
    g_notifier = notifier;
    if (!setAction(&noteTerminate)) {
        delete notifier;
        return false;
    }
    return true;
}

} // namespace platform
