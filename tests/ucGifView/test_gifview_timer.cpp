// The animation timers: frame intervals, the tick sequence and its FrameChanged reports, loops,
// the deferred decoding, the timer ids, and a bridge that cannot be made.
#include "GifViewTestSupport.h"

#include "platform/Events.h"
#include "platform/MsgBox.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace gifview_test;

namespace {

/// Frames of one colour each with the given delays (hundredths of a second).
QByteArray framesWithDelays(const std::vector<int>& delays, int loops = -1)
{
    std::vector<FrameSpec> frames;
    for (std::size_t k = 0; k < delays.size(); ++k)
        frames.push_back(solidFrame(0, 0, 4, 4, static_cast<std::uint8_t>(k % 4), 1, -1, delays[k]));
    return makeGif(4, 4, basicPalette(), frames, loops);
}

/// Loads with DelayAnimation 1 and runs the deferred decoding, after which the animation plays.
void loadAndDecode(ucGifView& v, const QByteArray& gif)
{
    ASSERT_TRUE(v.LoadAnimatedGIF_Array(gif));
    // The load must leave only the deferred decoding pending, which the control marks by holding
    // the negated frame timer id in timerId.
    ASSERT_EQ(ucGifViewProbe::timerId(v), -ucGifViewProbe::frameTimerId(v));
    // Firing that negative id runs the decoding; after it the animation plays, so later frameTick
    // calls step through frames.
    ucGifViewProbe::tick(v, ucGifViewProbe::timerId(v));
}

/// Records the interval of each frame as the timer is set for it.
std::vector<int> intervalsOver(ucGifView& v, int ticks)
{
    // The first entry is the interval already set for the current frame before any tick; each
    // later tick moves on one frame and records the interval set for it, so ticks = 3 yields three
    // intervals.
    std::vector<int> out{ucGifViewProbe::frameTimerInterval(v)};
    for (int k = 1; k < ticks; ++k) {
        ucGifViewProbe::frameTick(v);
        out.push_back(ucGifViewProbe::frameTimerInterval(v));
    }
    return out;
}

// Returning an empty TimerProc means no timer bridge can be built, so the load has to fall back to
// showing a still picture.
class FailingBridgeView : public ucGifView {
protected:
    GifTimerBridge::TimerProc FindCallbackAddress() override { return {}; }
};

// The hook answers every message box with vbOK so none waits for a user, and the log is cleared so
// each test counts only its own boxes; TearDown removes the hook again.
class MsgBoxLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setMsgBoxHook([](const platform::MsgBoxCall&) { return platform::vbOK; });
        platform::clearMsgBoxLog();
    }
    void TearDown() override { platform::setMsgBoxHook({}); }
};

} // namespace

TEST(GifViewTimer, FrameIntervalsFollowDelayMinimumAndSteppedDelay)
{
    struct Case {
        int minFrameDelay;
        int steppedDelay;
        std::vector<int> expected;
    };
    // Delays 0, 3 and 100 hundredths are 0, 30 and 1000 ms. MinFrameDelay 50 raises the first two
    // to 50, MinFrameDelay 10 raises only the 0 to 10, and SteppedDelay 5 replaces every interval,
    // even below the minimum of 50.
    const std::vector<Case> cases = {
        {50, 0, {50, 50, 1000}},
        {10, 0, {10, 30, 1000}},
        {50, 5, {5, 5, 5}},
    };
    for (const Case& c : cases) {
        ucGifView v;
        v.setMinFrameDelay(c.minFrameDelay);
        v.setSteppedDelay(c.steppedDelay);
        loadAndDecode(v, framesWithDelays({0, 3, 100}));
        EXPECT_EQ(intervalsOver(v, 3), c.expected)
            << "MinFrameDelay " << c.minFrameDelay << " SteppedDelay " << c.steppedDelay;
    }
}

TEST(GifViewTimer, SteppedDelayChangedWhilePlayingActsFromTheNextTick)
{
    ucGifView v;
    loadAndDecode(v, framesWithDelays({100, 100, 100}));
    EXPECT_EQ(ucGifViewProbe::frameTimerInterval(v), 1000);
    // 100 hundredths gave the running 1000 ms timer; the new SteppedDelay only applies when the
    // next tick sets a timer.
    v.setSteppedDelay(40);
    EXPECT_EQ(ucGifViewProbe::frameTimerInterval(v), 1000); // the running timer is left alone
    ucGifViewProbe::frameTick(v);
    EXPECT_EQ(ucGifViewProbe::frameTimerInterval(v), 40);
}

TEST(GifViewTimer, TicksReportTheFrameShownBeforeTheTick)
{
    ucGifView v;
    loadAndDecode(v, framesWithDelays({1, 1, 1}));
    FrameChangedLog log(v);
    std::vector<int> drawn;
    for (int k = 0; k < 4; ++k) {
        ucGifViewProbe::frameTick(v);
        drawn.push_back(v.CurrentFrame());
    }
    // Each report names the frame on screen when the tick came, so reports lag CurrentFrame by one
    // and wrap from 3 back to 1.
    EXPECT_EQ(log.frames(), (std::vector<int>{1, 2, 3, 1}));
    EXPECT_EQ(drawn, (std::vector<int>{2, 3, 1, 2}));
    // The bool passed by reference arrives true in every report.
    for (const auto& call : log.calls)
        EXPECT_TRUE(call.second);
}

TEST(GifViewTimer, LoopsRunOutOnTheLastFrame)
{
    ucGifView v;
    loadAndDecode(v, framesWithDelays({1, 1, 1}, 2));
    QSignalSpy ended(&v, &ucGifView::LoopsEnded);
    std::vector<int> shown{v.CurrentFrame()};
    // The cap of 20 stops the loop if Action never leaves 1.
    while (v.Action() == 1 && shown.size() < 20) {
        ucGifViewProbe::frameTick(v);
        shown.push_back(v.CurrentFrame());
    }
    // 1 2 3 1 2 3, then the wrap that ends the loops leaves frame 3 on screen.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 1, 2, 3, 3}));
    EXPECT_EQ(ended.size(), 1);
    // After the loops end, LoopsRemaining reads 2 again, the count the GIF was built with.
    EXPECT_EQ(v.LoopsRemaining(), 2);
    EXPECT_EQ(v.Action(), 0);
    EXPECT_EQ(ucGifViewProbe::frameTimerInterval(v), -1); // no timer left set
}

TEST(GifViewTimer, StartingWhilePlayingSetsNoSecondTimerAndOneFrameGetsNone)
{
    ucGifView v;
    loadAndDecode(v, framesWithDelays({1, 1}));
    // A start while already playing returns false and leaves exactly the one running timer.
    EXPECT_FALSE(ucGifViewProbe::startStop(v, true, false));
    EXPECT_EQ(ucGifViewProbe::bridge(v)->activeTimers(), 1);

    ucGifView still;
    ASSERT_TRUE(still.LoadAnimatedGIF_Array(framesWithDelays({1})));
    // A single-frame GIF never starts: Action stays 0 and no bridge is created.
    EXPECT_FALSE(ucGifViewProbe::startStop(still, true, false));
    EXPECT_EQ(still.Action(), 0);
    EXPECT_EQ(ucGifViewProbe::bridge(still), nullptr);
}

TEST(GifViewTimer, PauseThenPlayGoesOnWithTheFrameFullInterval)
{
    ucGifView v;
    // Delays of 100, 700 and 100 ms; one tick moves to frame 2, whose full 700 ms must return
    // after the pause rather than any remainder.
    loadAndDecode(v, framesWithDelays({10, 70, 10}));
    ucGifViewProbe::frameTick(v);
    v.setAction(2);
    EXPECT_EQ(ucGifViewProbe::bridge(v)->activeTimers(), 0);
    v.setAction(1);
    EXPECT_EQ(v.CurrentFrame(), 2);
    EXPECT_EQ(ucGifViewProbe::frameTimerInterval(v), 700);
}

// The host widget gives the control a parent window, on which the decoding timer is registered.
TEST(GifViewTimer, DeferredDecodingWaitsTwentyMillisecondsAndUsesItsOwnId)
{
    QWidget host;
    auto* v = new ucGifView(&host);
    ASSERT_TRUE(v->LoadAnimatedGIF_Array(framesWithDelays({1, 1, 1})));
    const std::intptr_t id = ucGifViewProbe::frameTimerId(*v);
    // The frame timer id is the control's own address, and the decoding timer uses its negation,
    // so both timers share one window without clashing.
    EXPECT_EQ(id, reinterpret_cast<std::intptr_t>(v));
    EXPECT_EQ(ucGifViewProbe::timerId(*v), -id);
    EXPECT_EQ(ucGifViewProbe::timerWindow(*v), reinterpret_cast<std::intptr_t>(&host));
    EXPECT_EQ(ucGifViewProbe::bridge(*v)->intervalOf(ucGifViewProbe::timerWindow(*v), -id), 20);
    EXPECT_EQ(v->Action(), 0); // frame 1 shown, not playing yet
    EXPECT_EQ(ucGifViewProbe::rawMirrored(*v) & 0x20, 0x20);
    ucGifViewProbe::tick(*v, -id);
    EXPECT_EQ(v->Action(), 1);
    EXPECT_EQ(ucGifViewProbe::timerId(*v), id);
    EXPECT_EQ(ucGifViewProbe::rawMirrored(*v), 0);
    EXPECT_TRUE(ucGifViewProbe::gifBytes(*v).isEmpty()); // released once every frame is decoded
}

TEST(GifViewTimer, DelayAnimationDecidesDecodingAndStart)
{
    struct Case {
        int delayAnimation;
        bool deferred;   // a decoding timer is waiting after the load
        int actionAfter; // once decoding is over
        std::size_t reports;
    };
    // DelayAnimation 0 decodes during the load and plays. 1 defers and then plays. 2 and 3 defer,
    // stay stopped, and report FrameChanged once when the decoding ends.
    for (const Case& c : std::vector<Case>{{0, false, 1, 0}, {1, true, 1, 0}, {2, true, 0, 1}, {3, true, 0, 1}}) {
        ucGifView v;
        v.setDelayAnimation(c.delayAnimation);
        FrameChangedLog log(v);
        ASSERT_TRUE(v.LoadAnimatedGIF_Array(framesWithDelays({1, 1})));
        // A negative timerId marks a decoding timer still pending.
        EXPECT_EQ(ucGifViewProbe::timerId(v) < 0, c.deferred) << c.delayAnimation;
        if (c.deferred)
            ucGifViewProbe::tick(v, ucGifViewProbe::timerId(v));
        EXPECT_EQ(v.Action(), c.actionAfter) << c.delayAnimation;
        EXPECT_EQ(log.calls.size(), c.reports) << c.delayAnimation;
    }
}

TEST(GifViewTimer, CommandsWhileFramesWaitForDecodingStillDecodeEveryFrame)
{
    // Frames of green, blue and white: a frame never decoded would show red (index 0).
    const QByteArray gif =
        makeGif(4, 4, basicPalette(),
                {solidFrame(0, 0, 4, 4, 1, 1), solidFrame(0, 0, 4, 4, 2, 1), solidFrame(0, 0, 4, 4, 3, 1)});
    const std::vector<std::uint32_t> colours{0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    struct Case {
        int act;
        int action; // the state the command leaves
        int frame;  // the frame it shows
        std::vector<int> reports;
    };
    // Action 0 stops on frame 1 and reports it. 1 plays from frame 1 silently. 3 steps to frame 2,
    // leaves state 2 and reports 2. 4 starts again at frame 1, plays and reports 1.
    for (const Case& c : std::vector<Case>{{0, 0, 1, {1}}, {1, 1, 1, {}}, {3, 2, 2, {2}}, {4, 1, 1, {1}}}) {
        ucGifView v;
        v.setStretch(4);
        ASSERT_TRUE(v.LoadAnimatedGIF_Array(gif));
        const std::intptr_t id = ucGifViewProbe::frameTimerId(v);
        ASSERT_EQ(ucGifViewProbe::timerId(v), -id); // frames 2 and 3 still wait for the 20 ms timer
        FrameChangedLog log(v);
        v.setAction(c.act);

        EXPECT_EQ(v.Action(), c.action) << "Action " << c.act;
        EXPECT_EQ(v.CurrentFrame(), c.frame) << "Action " << c.act;
        EXPECT_EQ(log.frames(), c.reports) << "Action " << c.act;
        GifTimerBridge* bridge = ucGifViewProbe::bridge(v);
        ASSERT_NE(bridge, nullptr);
        // Whatever the command, it finishes the decoding first, so the 20 ms timer is gone
        // (interval -1) and the GIF bytes are released.
        EXPECT_EQ(bridge->intervalOf(ucGifViewProbe::timerWindow(v), -id), -1) << "Action " << c.act;
        // Only a playing animation keeps a timer, and it is the one a later stop kills.
        EXPECT_EQ(bridge->activeTimers(), c.action == 1 ? 1 : 0) << "Action " << c.act;
        EXPECT_EQ(ucGifViewProbe::timerId(v), c.action == 1 ? id : 0) << "Action " << c.act;
        EXPECT_TRUE(ucGifViewProbe::gifBytes(v).isEmpty()) << "Action " << c.act;
        EXPECT_EQ(ucGifViewProbe::rawMirrored(v), 0) << "Action " << c.act;

        // After stopping, each frame is stepped to with Action 3 and its pixel checked, which
        // proves that all three frames were decoded.
        v.setAction(0);
        EXPECT_EQ(bridge->activeTimers(), 0) << "Action " << c.act;
        for (std::size_t k = 0; k < colours.size(); ++k) {
            EXPECT_EQ(argbAt(renderControl(v), 2, 2), colours[k]) << "Action " << c.act << ", frame " << k + 1;
            v.setAction(3);
        }
    }
}

TEST(GifViewTimer, RealTimersPlayTheAnimationUnderCompressedTime)
{
    // A scale of 0.05 turns each 1000 ms delay into about 50 ms; with one loop the animation plays
    // once and then raises LoopsEnded.
    platform::setTimeScale(0.05);
    ucGifView v;
    FrameChangedLog log(v);
    ASSERT_TRUE(v.LoadAnimatedGIF_Array(framesWithDelays({100, 100, 100}, 1)));
    QSignalSpy ended(&v, &ucGifView::LoopsEnded);
    QElapsedTimer clock;
    clock.start();
    while (ended.isEmpty() && clock.elapsed() < 5000)
        platform::DoEvents();
    // The scale is restored before the checks so that the tests after this one run at normal
    // speed.
    platform::setTimeScale(1.0);
    EXPECT_EQ(ended.size(), 1);
    EXPECT_EQ(log.frames(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(v.CurrentFrame(), 3);
}

TEST(GifViewTimer, LoadingAnotherGifStopsAndReleasesTheTimers)
{
    ucGifView v;
    loadAndDecode(v, framesWithDelays({1, 1}));
    ASSERT_NE(ucGifViewProbe::bridge(v), nullptr);
    // A failed load still drops the old animation: the bridge is freed and no frame remains.
    EXPECT_FALSE(v.LoadAnimatedGIF_Array(QByteArray("not a gif")));
    EXPECT_EQ(ucGifViewProbe::bridge(v), nullptr);
    EXPECT_EQ(v.Action(), 0);
    EXPECT_EQ(v.CurrentFrame(), 0);
}

TEST(GifViewTimer, FrameChangedHandlerThatPausesStopsTheTicks)
{
    ucGifView v;
    loadAndDecode(v, framesWithDelays({1, 1, 1}));
    // The handler pauses from inside the tick, and the tick must not set a new timer after it
    // returns.
    QObject::connect(&v, &ucGifView::FrameChanged, &v, [&v](int, bool&) { v.setAction(2); });
    ucGifViewProbe::frameTick(v);
    EXPECT_EQ(v.Action(), 2);
    EXPECT_EQ(ucGifViewProbe::bridge(v)->activeTimers(), 0);
}

TEST_F(MsgBoxLog, MissingCallbackIsReportedAndTheGifBecomesAStill)
{
    FailingBridgeView v;
    ASSERT_TRUE(v.LoadAnimatedGIF_Array(framesWithDelays({1, 1, 1})));
    ASSERT_EQ(platform::msgBoxLog().size(), 1u);
    const platform::MsgBoxCall& box = platform::msgBoxLog()[0];
    EXPECT_EQ(box.prompt, "Callback address not found.");
    EXPECT_EQ(box.title, "Error in ucGifView.cb_Callback");
    // Masking with 0x70 keeps only the icon bits of the button flags.
    EXPECT_EQ(box.buttons & 0x70, platform::vbCritical);
    // Without a bridge the GIF is cut down to its first frame.
    EXPECT_EQ(v.FrameCount(), 1);
    EXPECT_EQ(v.CurrentFrame(), 1);
    EXPECT_EQ(v.Action(), 0);
}

TEST_F(MsgBoxLog, OnlyTheFirstBridgeExists)
{
    ucGifView v;
    // Only thunk number 1 can be created; any other number is refused with a message box.
    EXPECT_FALSE(ucGifViewProbe::createThunk(v, 2));
    ASSERT_EQ(platform::msgBoxLog().size(), 1u);
    EXPECT_EQ(platform::msgBoxLog()[0].prompt, "nThunkNo doesn't exist.");
    EXPECT_EQ(platform::msgBoxLog()[0].title, "Error in ucGifView.cb_Callback");
    EXPECT_TRUE(ucGifViewProbe::createThunk(v, 1));
}

// The callback kills its own timer, so each timer fires once and the loop ends when none is left;
// the 2000 ms guard bounds the wait.
TEST(GifViewTimerBridge, TimersAreKeyedByWindowAndIdAndCanBeKilledFromTheirTick)
{
    std::vector<std::intptr_t> fired;
    GifTimerBridge* self = nullptr;
    GifTimerBridge bridge([&](std::intptr_t hWnd, unsigned msg, std::intptr_t id, std::uint32_t) {
        EXPECT_EQ(msg, GifTimerBridge::kTimerMessage);
        fired.push_back(id);
        self->KillTimer(hWnd, id);
        return 0;
    });
    self = &bridge;
    bridge.SetTimer(1, 7, 1);
    bridge.SetTimer(1, -7, 1);
    bridge.SetTimer(2, 7, 1);
    // Setting window 1, id 7 again replaces that timer, so three remain, and killing an unknown
    // pair returns false.
    bridge.SetTimer(1, 7, 1); // the same timer set again
    EXPECT_EQ(bridge.activeTimers(), 3);
    EXPECT_FALSE(bridge.KillTimer(3, 7));
    QElapsedTimer clock;
    clock.start();
    while (bridge.activeTimers() > 0 && clock.elapsed() < 2000)
        platform::DoEvents();
    std::sort(fired.begin(), fired.end());
    // Sorted, the ids are -7 once and 7 twice, from windows 1 and 2.
    EXPECT_EQ(fired, (std::vector<std::intptr_t>{-7, 7, 7}));
}
