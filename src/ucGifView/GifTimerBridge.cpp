/*
 * Maps SetTimer and KillTimer onto one precise QTimer per (window, id) key, held in an ordered
 * map. Each timeout calls fire, which passes the key, the timer message and a tick count to the
 * stored procedure.
 */
#include "ucGifView/GifTimerBridge.h"

#include "platform/Events.h"

#include <QDateTime>
#include <algorithm>

GifTimerBridge::GifTimerBridge(TimerProc proc, QObject* parent) : QObject(parent), proc_(std::move(proc)) {}

GifTimerBridge::~GifTimerBridge() = default;

void GifTimerBridge::SetTimer(std::intptr_t hWnd, std::intptr_t id, int intervalMs)
{
    const Key key{hWnd, id};
    Entry& entry = timers_[key];
    // A re-set reuses the existing timer and its single connection; start() restarts it with the
    // new interval.
    if (!entry.timer) {
        entry.timer = std::make_unique<QTimer>();
        entry.timer->setTimerType(Qt::PreciseTimer);
        connect(entry.timer.get(), &QTimer::timeout, this, [this, key] { fire(key); });
    }
    entry.intervalMs = std::max(1, intervalMs);
    entry.timer->start(platform::scaledMs(entry.intervalMs));
}

bool GifTimerBridge::KillTimer(std::intptr_t hWnd, std::intptr_t id)
{
    auto it = timers_.find({hWnd, id});
    if (it == timers_.end())
        return false;
    retire(it->second);
    timers_.erase(it);
    return true;
}

void GifTimerBridge::killAll()
{
    for (auto& kv : timers_)
        retire(kv.second);
    timers_.clear();
}

void GifTimerBridge::retire(Entry& entry)
{
    // The procedure may kill the very timer that is calling it; let Qt finish with it first.
    entry.timer->stop();
    entry.timer.release()->deleteLater();
}

int GifTimerBridge::intervalOf(std::intptr_t hWnd, std::intptr_t id) const
{
    auto it = timers_.find({hWnd, id});
    return it == timers_.end() ? -1 : it->second.intervalMs;
}

void GifTimerBridge::fire(Key key)
{
    // Only the low 32 bits of wall-clock milliseconds are kept, so the value wraps like a system
    // tick count.
    const auto ticks = static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch());
    proc_(key.first, kTimerMessage, key.second, ticks);
}
