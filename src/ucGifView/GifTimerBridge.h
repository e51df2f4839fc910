#pragma once
// The animation's system timers: SetTimer / KillTimer semantics over Qt timers, keyed by window and
// id. Each instance of the GIF control owns one bridge; a due timer calls the instance's timer
// procedure with the window, the timer message, the id and a millisecond tick count, exactly the
// four values a system timer procedure receives. Intervals go through the platform's time scale,
// so tests can compress time.
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

class GifTimerBridge : public QObject {
    Q_OBJECT
public:
    using TimerProc =
        std::function<int(std::intptr_t hWnd, unsigned uMsg, std::intptr_t idEvent, std::uint32_t dwTime)>;

    /// The message a timer procedure receives (WM_TIMER).
    static constexpr unsigned kTimerMessage = 0x0113;

    explicit GifTimerBridge(TimerProc proc, QObject* parent = nullptr);
    ~GifTimerBridge() override;

    /// Sets (or re-sets with a fresh interval) the periodic timer (hWnd, id); a non-positive interval
    /// counts as 1 ms.
    void SetTimer(std::intptr_t hWnd, std::intptr_t id, int intervalMs);

    /// Kills the timer (hWnd, id); false when no such timer is set.
    bool KillTimer(std::intptr_t hWnd, std::intptr_t id);

    /// Kills every timer of this bridge.
    void killAll();

    /// Number of timers currently set.
    int activeTimers() const { return static_cast<int>(timers_.size()); }

    /// The interval in milliseconds (before the time scale) of timer (hWnd, id), -1 when none is set.
    int intervalOf(std::intptr_t hWnd, std::intptr_t id) const;

private:
    using Key = std::pair<std::intptr_t, std::intptr_t>;
    struct Entry {
        std::unique_ptr<QTimer> timer;
        int intervalMs = 0;
    };
    void fire(Key key);
    static void retire(Entry& entry);

    TimerProc proc_;
    std::map<Key, Entry> timers_;
};
