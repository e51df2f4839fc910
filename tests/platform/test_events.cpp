// DoEvents pumps, Sleep blocks without pumping, and one time scale compresses both for tests.
#include "platform/Events.h"
#include "platform/Timer.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace platform;

namespace {

class EventsTest : public ::testing::Test {
protected:
    void TearDown() override { setTimeScale(1.0); }
};

qint64 msTaken(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.elapsed();
}

struct ScaleCase {
    double scale;
    int ms;
    int scaled;
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.ms << " ms at " << c.scale;
}

class ScaledMs : public EventsTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaledMs, ScalesPositiveIntervalsToAtLeastOneMs)
{
    setTimeScale(GetParam().scale);
    EXPECT_EQ(scaledMs(GetParam().ms), GetParam().scaled);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledMs,
                         ::testing::Values(ScaleCase{1.0, 500, 500}, ScaleCase{1.0, 0, 0}, ScaleCase{0.5, 500, 250},
                                           ScaleCase{0.01, 10000, 100}, ScaleCase{0.01, 10, 1}, ScaleCase{0.001, 1, 1},
                                           ScaleCase{0.01, 0, 0}, ScaleCase{2.0, 100, 200}));

TEST_F(EventsTest, ScaleBelowOrAtZeroFallsBackToOne)
{
    for (double bad : {0.0, -0.5}) {
        setTimeScale(0.25);
        setTimeScale(bad);
        EXPECT_EQ(timeScale(), 1.0) << bad;
        EXPECT_EQ(scaledMs(300), 300) << bad;
    }
}

TEST_F(EventsTest, SleepBlocksForItsTime)
{
    EXPECT_GE(msTaken([] { Sleep(60); }), 55);
}

// A minute at a thousandth is 60 ms; a sleep that ignored the scale would take the whole minute.
TEST_F(EventsTest, SleepFollowsTheTimeScale)
{
    setTimeScale(0.001);
    const qint64 taken = msTaken([] { Sleep(60000); });
    EXPECT_GE(taken, 55);
    EXPECT_LT(taken, 6000);
}

// Taken as an unsigned count, -20 ms would block for some 49 days: the sleeps run on a thread of
// their own, which has to be done within seconds.
TEST_F(EventsTest, SleepWithoutTimeReturnsAtOnce)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread([done] {
        Sleep(0);
        Sleep(-20);
        *done = true;
    }).detach();
    QElapsedTimer clock;
    clock.start();
    while (!*done && clock.elapsed() < 5000)
        QThread::msleep(5);
    EXPECT_TRUE(*done);
}

TEST_F(EventsTest, SleepDoesNotPumpButDoEventsDoes)
{
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    Sleep(20);
    EXPECT_FALSE(ran) << "Sleep must not run pending events";
    DoEvents();
    EXPECT_TRUE(ran);
}

TEST_F(EventsTest, DoEventsRunsQueuedCallsAndDeferredDeletes)
{
    bool called = false;
    bool destroyed = false;
    auto* doomed = new QObject;
    QObject::connect(doomed, &QObject::destroyed, [&] { destroyed = true; });
    QMetaObject::invokeMethod(
        doomed, [&] { called = true; }, Qt::QueuedConnection);
    doomed->deleteLater();
    DoEvents();
    EXPECT_TRUE(called);
    EXPECT_TRUE(destroyed);
}

// A timer due in ten seconds is not pending; a DoEvents that waited for more events would return
// only when it fires.
TEST_F(EventsTest, DoEventsReturnsWhenNothingIsPending)
{
    DoEvents(); // drain whatever earlier tests left
    QTimer later;
    later.setSingleShot(true);
    later.start(10000);
    EXPECT_LT(msTaken([] { DoEvents(); }), 5000);
}

// The program's waits are "sleep, then pump" loops that end when a tick sets a flag.
TEST_F(EventsTest, SleepThenPumpLoopSeesTimerTicks)
{
    setTimeScale(0.1);
    bool flag = false;
    Timer timer(300, [&] { flag = true; }); // 30 ms real
    timer.setEnabled(true);
    QElapsedTimer clock;
    clock.start();
    while (!flag && clock.elapsed() < 5000) {
        Sleep(10);
        DoEvents();
    }
    EXPECT_TRUE(flag);
}

} // namespace

// WaitPumping: the flag set by a tick ends the wait; a bound ends it otherwise; a flag already set
// waits not at all.
TEST_F(EventsTest, WaitPumpingEndsOnTheFlagOrTheBound)
{
    setTimeScale(0.1);
    bool flag = false;
    Timer timer(300, [&] { flag = true; }); // 30 ms real
    timer.setEnabled(true);
    EXPECT_TRUE(WaitPumping(
        10, [&] { return flag; }, 500));
    EXPECT_TRUE(flag);

    int rounds = 0;
    EXPECT_FALSE(WaitPumping(
        10,
        [&] {
            ++rounds;
            return false;
        },
        7));
    EXPECT_EQ(rounds, 8) << "checked before each of the 7 rounds and once after the last";

    rounds = 0;
    EXPECT_TRUE(WaitPumping(
        10,
        [&] {
            ++rounds;
            return true;
        },
        7));
    EXPECT_EQ(rounds, 1);
}

TEST_F(EventsTest, WaitPumpingWithoutAFlagWaitsItsRoundsAndPumps)
{
    setTimeScale(0.1);
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    const qint64 ms = msTaken([] { EXPECT_FALSE(WaitPumping(100, {}, 5)); }); // 5 x 10 ms real
    EXPECT_TRUE(ran);
    EXPECT_GE(ms, 45);
}
