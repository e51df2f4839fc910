/*
 * Wraps a precise QTimer: setEnabled and setInterval both restart it, and fire runs the handler
 * unless a tick is already running or the timer is off.
 */
#include "platform/Timer.h"

#include "platform/Events.h"

namespace platform {

Timer::Timer(int intervalMs, std::function<void()> onTick, QObject* parent)
    : QObject(parent), onTick_(std::move(onTick)), interval_(intervalMs)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Timer::fire);
}

void Timer::setEnabled(bool on)
{
    enabled_ = on;
    restart();
}

void Timer::setInterval(int ms)
{
    interval_ = ms < 0 ? 0 : ms;
    restart();
}

void Timer::restart()
{
    timer_.stop();
    if (enabled_ && interval_ > 0)
        timer_.start(scaledMs(interval_));
}

void Timer::fire()
{
    // A tick that arrives while the handler pumps events is dropped here, so handlers of one timer
    // never nest.
    if (inTick_ || !enabled_)
        return;
    inTick_ = true;
    if (onTick_)
        onTick_();
    inTick_ = false;
}

} // namespace platform
