/*
 * Event pumping, sleeping and the shared time scale g_scale that Sleep and scaledMs apply.
 */
#include "platform/Events.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <cmath>

namespace platform {
namespace {
double g_scale = 1.0;
}

void DoEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Also delivers deferred deletions, so objects queued with deleteLater are removed during
    // waits.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Sleep(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(scaledMs(ms)));
}

bool WaitPumping(int periodMs, const std::function<bool()>& done, int maxRounds)
{
    // With maxRounds 0 the loop runs until done; after the last round, done is checked once more.
    for (int round = 0; maxRounds <= 0 || round < maxRounds; ++round) {
        if (done && done())
            return true;
        Sleep(periodMs);
        DoEvents();
    }
    return done && done();
}

void setTimeScale(double scale)
{
    g_scale = scale > 0 ? scale : 1.0;
}

double timeScale()
{
    return g_scale;
}

int scaledMs(int ms)
{
    if (ms <= 0)
        return ms;
    // At scale 0.01, 10 ms rounds to 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(ms * g_scale)));
}

} // namespace platform
