#pragma once
// A window timer: Enabled and Interval as properties; switching it on (or changing the interval
// while on) starts a fresh interval; an interval of 0 never ticks. A tick that falls due while the
// handler of the same timer still runs (it pumps events inside a wait) is dropped, so ticks of one
// timer never nest. The handler may switch its own timer off and on.
#include <QObject>
#include <QTimer>
#include <functional>

namespace platform {

class Timer : public QObject {
    Q_OBJECT
public:
    /// A disabled timer with the given design interval; onTick runs on every tick.
    Timer(int intervalMs, std::function<void()> onTick, QObject* parent = nullptr);

    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    int Interval() const { return interval_; }
    void setInterval(int ms);

    /// True while the tick handler runs.
    bool inTick() const { return inTick_; }

private:
    void restart();
    void fire();

    QTimer timer_;
    std::function<void()> onTick_;
    int interval_;
    bool enabled_ = false;
    bool inTick_ = false;
};

} // namespace platform
