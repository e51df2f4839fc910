// Window-timer semantics: Enabled and Interval, a fresh interval on switching on, handlers that
// switch their own timer, ticks of one timer never nesting, and the time scale.
// Timing checks use lower bounds (a timer never ticks early) and generous upper bounds only.
#include "PlatformTestHelpers.h"
#include "platform/Events.h"
#include "platform/Timer.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <vector>

using namespace platform;
using platform_test::runFor;
using platform_test::waitUntil;

namespace {

constexpr int kPatienceMs = 5000; // upper bound for anything that should happen within ~100 ms

class TimerTest : public ::testing::Test {
protected:
    void TearDown() override { setTimeScale(1.0); }
};

// Counts ticks and records when each came, on a clock started by the test.
struct TickLog {
    QElapsedTimer clock;
    std::vector<qint64> at;
    TickLog() { clock.start(); }
    void tick() { at.push_back(clock.elapsed()); }
    int count() const { return static_cast<int>(at.size()); }
};

TEST_F(TimerTest, StartsDisabledWithItsDesignInterval)
{
    Timer timer(500, [] {});
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 500);
    EXPECT_FALSE(timer.inTick());
}

TEST_F(TimerTest, TicksRepeatedlyAtItsIntervalWhileEnabled)
{
    TickLog log;
    Timer timer(25, [&] { log.tick(); });
    timer.setEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return log.count() >= 4; }, kPatienceMs));
    EXPECT_TRUE(timer.Enabled());
    // Ticks never come early: the fourth is at least four intervals after switching on. (Single gaps
    // may be short when a late tick is caught up, so they are not checked.)
    EXPECT_GE(log.at[0], 24);
    EXPECT_GE(log.at[3], 99);
}

struct SilentCase {
    const char* name;
    int interval;
    std::function<void(Timer&)> arrange;
};

void PrintTo(const SilentCase& c, std::ostream* os)
{
    *os << c.name;
}

class SilentTimer : public TimerTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentTimer, NeverTicks)
{
    int ticks = 0;
    Timer timer(GetParam().interval, [&] { ++ticks; });
    GetParam().arrange(timer);
    runFor(200); // at least eight intervals of the ticking ones
    EXPECT_EQ(ticks, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SilentTimer,
                         ::testing::Values(SilentCase{"never enabled", 20, [](Timer&) {}},
                                           SilentCase{"interval 0 enabled", 0, [](Timer& t) { t.setEnabled(true); }},
                                           SilentCase{"enabled then disabled", 20,
                                                      [](Timer& t) {
                                                          t.setEnabled(true);
                                                          t.setEnabled(false);
                                                      }},
                                           SilentCase{"interval set to 0 while enabled", 20,
                                                      [](Timer& t) {
                                                          t.setEnabled(true);
                                                          t.setInterval(0);
                                                      }},
                                           SilentCase{"negative interval", 20,
                                                      [](Timer& t) {
                                                          t.setInterval(-5);
                                                          t.setEnabled(true);
                                                      }},
                                           SilentCase{"interval set while disabled", 20,
                                                      [](Timer& t) { t.setInterval(10); }}));

TEST_F(TimerTest, NegativeIntervalReadsAsZero)
{
    Timer timer(100, [] {});
    timer.setInterval(-5);
    EXPECT_EQ(timer.Interval(), 0);
}

TEST_F(TimerTest, IntervalSetWhileDisabledIsUsedOnceEnabled)
{
    TickLog log;
    Timer timer(5000, [&] { log.tick(); });
    timer.setInterval(20);
    EXPECT_EQ(timer.Interval(), 20);
    timer.setEnabled(true);
    EXPECT_TRUE(waitUntil([&] { return log.count() >= 1; }, kPatienceMs));
}

// A restart 100 ms into an 800 ms interval: the first tick comes a whole interval after the restart.
// Were the old interval kept, it would come some 700 ms after it.
struct RestartCase {
    const char* name;
    std::function<void(Timer&)> restart;
};

void PrintTo(const RestartCase& c, std::ostream* os)
{
    *os << c.name;
}

class TimerRestart : public TimerTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(TimerRestart, StartsAFreshInterval)
{
    TickLog log;
    Timer timer(800, [&] { log.tick(); });
    timer.setEnabled(true);
    runFor(100);
    ASSERT_EQ(log.count(), 0) << "machine too slow for this check";
    const qint64 restartAt = log.clock.elapsed();
    GetParam().restart(timer);
    ASSERT_TRUE(waitUntil([&] { return log.count() >= 1; }, kPatienceMs));
    EXPECT_GE(log.at[0] - restartAt, 780);
}

INSTANTIATE_TEST_SUITE_P(Ways, TimerRestart,
                         ::testing::Values(RestartCase{"switched off and on",
                                                       [](Timer& t) {
                                                           t.setEnabled(false);
                                                           t.setEnabled(true);
                                                       }},
                                           RestartCase{"interval set while on", [](Timer& t) { t.setInterval(800); }}));

TEST_F(TimerTest, HandlerSwitchingItsTimerOffStopsIt)
{
    int ticks = 0;
    Timer* self = nullptr;
    Timer timer(15, [&] {
        ++ticks;
        self->setEnabled(false);
    });
    self = &timer;
    timer.setEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return ticks >= 1; }, kPatienceMs));
    runFor(150);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer.Enabled());
    // Switched on again from outside, it ticks again.
    timer.setEnabled(true);
    EXPECT_TRUE(waitUntil([&] { return ticks >= 2; }, kPatienceMs));
}

TEST_F(TimerTest, HandlerSwitchingItsTimerOffAndOnKeepsItTicking)
{
    int ticks = 0;
    Timer* self = nullptr;
    Timer timer(15, [&] {
        ++ticks;
        self->setEnabled(false);
        self->setEnabled(true);
    });
    self = &timer;
    timer.setEnabled(true);
    EXPECT_TRUE(waitUntil([&] { return ticks >= 3; }, kPatienceMs));
    EXPECT_TRUE(timer.Enabled());
}

// A start-up timer that runs its first tick early and then settles on a longer interval.
TEST_F(TimerTest, HandlerChangingItsIntervalTakesEffectFromTheNextTick)
{
    TickLog log;
    Timer* self = nullptr;
    Timer timer(15, [&] {
        log.tick();
        self->setInterval(120);
    });
    self = &timer;
    timer.setEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return log.count() >= 3; }, kPatienceMs));
    EXPECT_EQ(timer.Interval(), 120);
    EXPECT_GE(log.at[1] - log.at[0], 110);
    EXPECT_GE(log.at[2] - log.at[1], 110);
}

// The handler waits the window's way (sleep, then pump) for several of its own intervals, until the
// other timer of the same interval has ticked three times inside the wait: its own ticks that fall
// due meanwhile are dropped, and once the handler returns its timer goes on ticking.
TEST_F(TimerTest, TicksOfOneTimerNeverNestWhenItsHandlerPumps)
{
    int depth = 0;
    int maxDepth = 0;
    int ticks = 0;
    int otherTicksDuringWait = 0;
    bool inTickSeen = false;
    int otherTicks = 0;
    Timer other(10, [&] { ++otherTicks; });
    Timer* self = nullptr;
    Timer timer(10, [&] {
        maxDepth = std::max(maxDepth, ++depth);
        ++ticks;
        inTickSeen = self->inTick();
        if (ticks == 1) {
            const int before = otherTicks;
            QElapsedTimer wait;
            wait.start();
            while ((wait.elapsed() < 150 || otherTicks - before < 3) && wait.elapsed() < kPatienceMs / 2) {
                Sleep(5);
                DoEvents();
            }
            otherTicksDuringWait = otherTicks - before;
            EXPECT_EQ(ticks, 1) << "own ticks ran inside the handler's wait";
        }
        --depth;
    });
    self = &timer;
    other.setEnabled(true);
    timer.setEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return ticks >= 3; }, kPatienceMs));
    EXPECT_EQ(maxDepth, 1);
    EXPECT_TRUE(inTickSeen);
    EXPECT_FALSE(timer.inTick());
    EXPECT_GE(otherTicksDuringWait, 3) << "other timers tick inside a pumping wait";
}

TEST_F(TimerTest, TimeScaleCompressesIntervals)
{
    setTimeScale(0.01);
    TickLog log;
    Timer timer(10000, [&] { log.tick(); }); // 100 ms real
    timer.setEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return log.count() >= 2; }, kPatienceMs));
    EXPECT_GE(log.at[0], 90);
    EXPECT_EQ(timer.Interval(), 10000) << "the timer still reports its design interval";
}

} // namespace
