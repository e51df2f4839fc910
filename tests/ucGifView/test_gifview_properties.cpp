// The control's surface: defaults, clamps, notifications, Action commands, Stretch and AutoSize,
// hide and show, mouse events in container units, design-time behaviour.
#include "GifViewTestSupport.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace gifview_test;

namespace {

/// A 4-frame 8 x 8 animation, each frame one colour.
QByteArray fourFrames(int loops = -1)
{
    // Frame k uses colour index k, so each frame can be told apart. The loops argument is passed
    // straight to makeGif; with the default -1, LoopsRemaining later reads 0x7FFFFFFF.
    std::vector<FrameSpec> frames;
    for (int k = 0; k < 4; ++k)
        frames.push_back(solidFrame(0, 0, 8, 8, static_cast<std::uint8_t>(k), 1, -1, 10));
    return makeGif(8, 8, basicPalette(), frames, loops);
}

QByteArray oneFrame()
{
    return makeGif(8, 8, basicPalette(), {solidFrame(0, 0, 8, 8, 1)});
}

/// A control with all frames decoded and the animation not started.
std::unique_ptr<ucGifView> loadedStopped(const QByteArray& gif)
{
    // DelayAnimation 2 loads without starting the animation. The tick on the negated frame timer
    // id runs the deferred decoding, so every frame exists before the test steps through them.
    auto v = std::make_unique<ucGifView>();
    v->setDelayAnimation(2);
    EXPECT_TRUE(v->LoadAnimatedGIF_Array(gif));
    ucGifViewProbe::tick(*v, -ucGifViewProbe::frameTimerId(*v)); // the deferred decoding
    return v;
}

// Takes the first argument of each propertyChanged emission, the name reported for the changed
// property, in the order the signals were emitted.
QStringList notifications(const QSignalSpy& spy)
{
    QStringList names;
    for (const auto& args : spy)
        names << args.at(0).toString();
    return names;
}

} // namespace

// BackColor is compared through a cast to int because 0x8000000F is larger than the largest int.
// IsUserMode is true by default, which is why AnimatedGIF cannot be assigned at run time in the
// tests below.
TEST(GifViewProperties, NewInstanceHasTheDocumentedDefaults)
{
    ucGifView v;
    EXPECT_EQ(v.Stretch(), 1);
    EXPECT_EQ(v.MinFrameDelay(), 50);
    EXPECT_EQ(v.DelayAnimation(), 1);
    EXPECT_EQ(v.Loops(), 0);
    EXPECT_EQ(v.LoopsRemaining(), 0);
    EXPECT_EQ(v.FrameCount(), 0);
    EXPECT_EQ(v.CurrentFrame(), 0);
    EXPECT_EQ(v.Action(), 0);
    EXPECT_TRUE(v.AnimatedGIF().isEmpty());
    EXPECT_FALSE(v.AutoSize());
    EXPECT_EQ(v.BackColor(), static_cast<int>(0x8000000F));
    EXPECT_EQ(v.BackStyle(), 0);
    EXPECT_TRUE(v.IsUserMode());
}

// Each case uses a fresh control, so one setter cannot affect another. MinFrameDelay is clamped to
// 10..32700, a negative SteppedDelay becomes 0 and Loops -3 becomes 3. Stretch 5 or -1, Mirrored
// 4, DelayAnimation 4, BackStyle 2, MousePointer 50 and an unknown system colour are refused and
// keep their defaults. Action 1 with nothing loaded stays 0.
TEST(GifViewProperties, ClampsAndRefusals)
{
    struct Case {
        const char* what;
        std::function<void(ucGifView&)> put;
        std::function<int(const ucGifView&)> get;
        int expected;
    };
    const std::vector<Case> cases = {
        {"MinFrameDelay 5", [](ucGifView& v) { v.setMinFrameDelay(5); },
         [](const ucGifView& v) { return v.MinFrameDelay(); }, 10},
        {"MinFrameDelay 40000", [](ucGifView& v) { v.setMinFrameDelay(40000); },
         [](const ucGifView& v) { return v.MinFrameDelay(); }, 32700},
        {"SteppedDelay 0", [](ucGifView& v) { v.setSteppedDelay(0); },
         [](const ucGifView& v) { return v.SteppedDelay(); }, 0},
        {"SteppedDelay -5", [](ucGifView& v) { v.setSteppedDelay(-5); },
         [](const ucGifView& v) { return v.SteppedDelay(); }, 0},
        {"SteppedDelay 1", [](ucGifView& v) { v.setSteppedDelay(1); },
         [](const ucGifView& v) { return v.SteppedDelay(); }, 1},
        {"Loops -3", [](ucGifView& v) { v.setLoops(-3); }, [](const ucGifView& v) { return v.Loops(); }, 3},
        {"Stretch 5", [](ucGifView& v) { v.setStretch(5); }, [](const ucGifView& v) { return v.Stretch(); }, 1},
        {"Stretch -1", [](ucGifView& v) { v.setStretch(-1); }, [](const ucGifView& v) { return v.Stretch(); }, 1},
        {"Stretch 3", [](ucGifView& v) { v.setStretch(3); }, [](const ucGifView& v) { return v.Stretch(); }, 3},
        {"Mirrored 4", [](ucGifView& v) { v.setMirrored(4); }, [](const ucGifView& v) { return v.Mirrored(); }, 0},
        {"Mirrored 2", [](ucGifView& v) { v.setMirrored(2); }, [](const ucGifView& v) { return v.Mirrored(); }, 2},
        {"DelayAnimation 4", [](ucGifView& v) { v.setDelayAnimation(4); },
         [](const ucGifView& v) { return v.DelayAnimation(); }, 1},
        {"DelayAnimation 3", [](ucGifView& v) { v.setDelayAnimation(3); },
         [](const ucGifView& v) { return v.DelayAnimation(); }, 3},
        {"BackStyle 2", [](ucGifView& v) { v.setBackStyle(2); }, [](const ucGifView& v) { return v.BackStyle(); }, 0},
        {"BackColor bad system colour", [](ucGifView& v) { v.setBackColor(static_cast<int>(0x80000040)); },
         [](const ucGifView& v) { return v.BackColor(); }, static_cast<int>(0x8000000F)},
        {"BackColor 0x0000FF", [](ucGifView& v) { v.setBackColor(0xFF); },
         [](const ucGifView& v) { return v.BackColor(); }, 0xFF},
        {"MousePointer 50", [](ucGifView& v) { v.setMousePointer(50); },
         [](const ucGifView& v) { return v.MousePointer(); }, 0},
        {"MousePointer 11", [](ucGifView& v) { v.setMousePointer(11); },
         [](const ucGifView& v) { return v.MousePointer(); }, 11},
        {"Action without a GIF", [](ucGifView& v) { v.setAction(1); }, [](const ucGifView& v) { return v.Action(); },
         0},
    };
    for (const Case& c : cases) {
        ucGifView v;
        c.put(v);
        EXPECT_EQ(c.get(v), c.expected) << c.what;
    }
}

// The second setMinFrameDelay(80) emits nothing because the value is unchanged, and the refused
// BackColor emits nothing either. MinFrameDelay is reported as "Delay", while every other setter
// here reports its own property name.
TEST(GifViewProperties, SettersNotifyTheContainerUnderTheirSavedNames)
{
    ucGifView v;
    QSignalSpy spy(&v, &ucGifView::propertyChanged);
    v.setMinFrameDelay(80);
    v.setMinFrameDelay(80); // unchanged: no notification
    v.setAutoSize(true);
    v.setStretch(2);
    v.setLoops(2);
    v.setMirrored(1);
    v.setDelayAnimation(0);
    v.setOffsetX(3);
    v.setOffsetY(4);
    v.setBackStyle(1);
    v.setBackColor(0x123456);
    v.setBackColor(static_cast<int>(0x90000000)); // refused: not notified
    v.setSteppedDelay(7);
    v.setEnabled(false);
    v.setMousePointer(2);
    EXPECT_EQ(notifications(spy),
              (QStringList{"Delay", "AutoSize", "Stretch", "Loops", "Mirrored", "DelayAnimation", "OffsetX", "OffsetY",
                           "BackStyle", "BackColor", "SteppedDelay", "Enabled", "MousePointer"}));
    EXPECT_FALSE(v.Enabled());
}

// AutoSize is kept as flag 8 beside the stretch mode in one word, so mode 1 with AutoSize reads 9
// while Stretch still reads 1. Stretch 8 is refused. setStretch(1) is compared with the whole word
// 9, so it counts as a change and notifies, yet the flag survives it. Clearing AutoSize leaves 1.
TEST(GifViewProperties, AutoSizeKeepsItsFlagBesideTheStretchMode)
{
    ucGifView v;
    v.setAutoSize(true);
    EXPECT_TRUE(v.AutoSize());
    EXPECT_EQ(v.Stretch(), 1);
    EXPECT_EQ(ucGifViewProbe::stretchWord(v), 9);
    v.setStretch(8); // not a mode
    EXPECT_EQ(ucGifViewProbe::stretchWord(v), 9);
    QSignalSpy spy(&v, &ucGifView::propertyChanged);
    v.setStretch(1); // differs from the whole word 9, so it is applied again
    EXPECT_EQ(notifications(spy), QStringList{"Stretch"});
    EXPECT_EQ(ucGifViewProbe::stretchWord(v), 9);
    v.setAutoSize(false);
    EXPECT_EQ(ucGifViewProbe::stretchWord(v), 1);
}

// A file with no loop count of its own, the -1 default, reports 0x7FFFFFFF loops remaining. An
// explicit setLoops replaces that count.
TEST(GifViewProperties, LoopsRemainingWithAGif)
{
    auto v = loadedStopped(fourFrames());
    EXPECT_EQ(v->LoopsRemaining(), 0x7FFFFFFF); // endless
    v->setLoops(3);
    EXPECT_EQ(v->LoopsRemaining(), 3);
    EXPECT_EQ(v->FrameCount(), 4);
}

// Step, Action 3, advances one frame, wraps from the last frame to 1 and leaves Action at 2,
// paused. Stop, Action 0, returns to frame 1 and reports that frame too: the fourth log entry
// comes from the stop, not from a step. The second value of the final logged call is false.
TEST(GifViewProperties, StepWrapsPausesAndReportsTheFrameShown)
{
    auto v = loadedStopped(fourFrames());
    FrameChangedLog changed(*v);
    for (int k = 0; k < 3; ++k)
        v->setAction(3);
    EXPECT_EQ(v->CurrentFrame(), 4);
    v->setAction(0); // stop: back to frame 1
    ASSERT_EQ(v->CurrentFrame(), 1);
    v->setAction(3);
    v->setAction(3);
    v->setAction(3);
    v->setAction(3); // 1 -> 2 -> 3 -> 4 -> 1
    EXPECT_EQ(v->CurrentFrame(), 1);
    EXPECT_EQ(v->Action(), 2);
    EXPECT_EQ(changed.frames(), (std::vector<int>{2, 3, 4, 1, 2, 3, 4, 1}));
    EXPECT_FALSE(changed.calls.back().second);
}

// Play after a pause resumes at the frame shown, here 3. Play while already playing changes
// nothing. Play after a stop starts again at frame 1, even though the steps had moved the frame
// before the stop.
TEST(GifViewProperties, PlayStartsStoppedFromFrameOneAndPausedFromTheFrameShown)
{
    auto v = loadedStopped(fourFrames());
    v->setAction(3);
    v->setAction(3); // paused at frame 3
    v->setAction(1);
    EXPECT_EQ(v->CurrentFrame(), 3);
    EXPECT_EQ(v->Action(), 1);
    v->setAction(1); // already playing: nothing changes
    EXPECT_EQ(v->CurrentFrame(), 3);
    v->setAction(2);
    EXPECT_EQ(v->Action(), 2);
    v->setAction(0);
    v->setAction(3);
    v->setAction(3);
    v->setAction(0);
    EXPECT_EQ(v->Action(), 0);
    v->setAction(1);
    EXPECT_EQ(v->CurrentFrame(), 1);
    EXPECT_EQ(v->Action(), 1);
}

// The file asks for 2 loops, and four frame ticks complete one loop, leaving 1. Restart, Action 4,
// resets the count to 2, shows frame 1 and plays, reporting exactly one frame change.
TEST(GifViewProperties, RestartCountsLoopsAfreshAndPlays)
{
    auto v = loadedStopped(fourFrames(2));
    v->setAction(1);
    for (int k = 0; k < 4; ++k)
        ucGifViewProbe::frameTick(*v); // one loop done
    EXPECT_EQ(v->LoopsRemaining(), 1);
    FrameChangedLog changed(*v);
    v->setAction(4);
    EXPECT_EQ(v->LoopsRemaining(), 2);
    EXPECT_EQ(v->CurrentFrame(), 1);
    EXPECT_EQ(v->Action(), 1);
    ASSERT_EQ(changed.calls.size(), 1);
    EXPECT_EQ(changed.calls[0].first, 1);
}

// With a single frame, the load reports frame 1 once. Play is refused and no bridge is created.
// Stop and restart each report frame 1 again, which makes three calls in all, and Action stays 0.
TEST(GifViewProperties, OneFrameGifNeverPlays)
{
    ucGifView v;
    FrameChangedLog changed(v);
    ASSERT_TRUE(v.LoadAnimatedGIF_Array(oneFrame()));
    EXPECT_EQ(changed.calls.size(), 1); // reported once after the load
    v.setAction(1);
    EXPECT_EQ(v.Action(), 0);
    EXPECT_EQ(ucGifViewProbe::bridge(v), nullptr);
    v.setAction(0);
    v.setAction(4);
    ASSERT_EQ(changed.calls.size(), 3);
    EXPECT_EQ(changed.calls[2].first, 1);
    EXPECT_EQ(v.Action(), 0);
}

// The control has a host that is shown, so hide and show reach it as real visibility changes.
// Hiding pauses a playing animation, Action 2, and showing resumes it; a stopped animation stays
// stopped across both. The control also reports itself windowed and fills its own background.
TEST(GifViewProperties, HidePausesAPlayingControlAndShowResumesIt)
{
    QWidget host;
    host.resize(20, 20);
    auto* v = new ucGifView(&host);
    v->setDelayAnimation(2);
    ASSERT_TRUE(v->LoadAnimatedGIF_Array(fourFrames()));
    ucGifViewProbe::tick(*v, -ucGifViewProbe::frameTimerId(*v));
    host.show();
    v->setAction(1);
    v->hide();
    EXPECT_EQ(v->Action(), 2);
    v->show();
    EXPECT_EQ(v->Action(), 1);
    v->setAction(0);
    v->hide();
    EXPECT_EQ(v->Action(), 0); // a stopped control stays stopped
    v->show();
    EXPECT_EQ(v->Action(), 0);
    EXPECT_TRUE(ucGifViewProbe::windowed(*v));
    EXPECT_TRUE(v->autoFillBackground());
}

TEST(GifViewProperties, MouseEventsReportContainerUnitsAndPassButtonsThrough)
{
    ucGifView v;
    v.resize(50, 50);
    short button = -1;
    short shift = -1;
    float x = -1;
    float y = -1;
    QObject::connect(&v, &ucGifView::MouseDown, [&](short& b, short& s, float& px, float& py) {
        button = b;
        shift = s;
        x = px;
        y = py;
    });
    QSignalSpy clicks(&v, &ucGifView::Click);
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(3.7, 10.2), QPointF(3.7, 10.2), Qt::RightButton, Qt::RightButton,
                     Qt::ShiftModifier | Qt::AltModifier);
    QCoreApplication::sendEvent(&v, &down);
    EXPECT_EQ(button, 2);
    EXPECT_EQ(shift, 5);
    EXPECT_EQ(x, 55.0f);  // 3.7 px = 55.5 twips, truncated
    EXPECT_EQ(y, 153.0f); // 10.2 px = 153 twips
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::RightButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(&v, &up);
    EXPECT_EQ(clicks.size(), 1);
}

// The actual size runs from the origin to the frames' right and bottom edges, not to the logical
// screen. Here that is 5 + 10 = 15 by 5 + 20 = 25 pixels, each times 15 twips.
TEST(GifViewProperties, ActualSizeIsTheFramesBoundingBoxInTwips)
{
    ucGifView v;
    // The logical screen says 500 x 500; the only frame is 10 x 20 at (5, 5).
    ASSERT_TRUE(v.LoadAnimatedGIF_Array(makeGif(500, 500, basicPalette(), {solidFrame(5, 5, 10, 20, 1)})));
    EXPECT_EQ(v.ActualWidth(), 15 * 15);
    EXPECT_EQ(v.ActualHeight(), 25 * 15);
}

// At design time, assigning AnimatedGIF notifies once, decodes only frame 1 into the strip and
// keeps the original bytes. It also resizes the control to the image's 8 x 8, after which Stretch
// is back at 1. Play is refused and no bridge is created.
TEST(GifViewProperties, DesignTimeDecodesFrameOneOnlyKeepsTheBytesAndTakesTheActualSize)
{
    ucGifView v;
    v.setUserMode(false);
    v.resize(100, 100);
    const QByteArray gif = fourFrames();
    QSignalSpy spy(&v, &ucGifView::propertyChanged);
    v.setAnimatedGIF(gif);
    EXPECT_EQ(notifications(spy), QStringList{"AnimatedGIF"});
    EXPECT_EQ(v.CurrentFrame(), 1);
    EXPECT_EQ(ucGifViewProbe::strip(v).width(), 8); // frame 1 alone
    EXPECT_EQ(ucGifViewProbe::gifBytes(v), gif);
    EXPECT_EQ(v.size(), QSize(8, 8));
    EXPECT_EQ(v.Stretch(), 1); // restored after the sizing
    v.setAction(1);            // no animation at design time
    EXPECT_EQ(v.Action(), 0);
    EXPECT_EQ(ucGifViewProbe::bridge(v), nullptr);
}

// In user mode, the default, setAnimatedGIF is ignored, so no frame is shown.
TEST(GifViewProperties, AnimatedGifCannotBeAssignedAtRunTime)
{
    ucGifView v;
    v.setAnimatedGIF(fourFrames());
    EXPECT_EQ(v.CurrentFrame(), 0);
}

// While paused, a Stretch change keeps the frame shown and reports no frame change. Once stopped,
// a Stretch change runs the stop command again, which reports frame 1.
TEST(GifViewProperties, StretchChangeOnAStoppedAnimationRunsTheStopCommand)
{
    auto v = loadedStopped(fourFrames());
    v->setAction(3);
    v->setAction(0);
    v->setAction(3); // paused at 2
    FrameChangedLog changed(*v);
    v->setStretch(2);
    EXPECT_EQ(v->Action(), 2); // a paused animation stays paused on its frame
    EXPECT_EQ(v->CurrentFrame(), 2);
    EXPECT_TRUE(changed.calls.empty());
    v->setAction(0);
    changed.calls.clear();
    v->setStretch(3);
    ASSERT_EQ(changed.calls.size(), 1); // remembered "stopped" runs the stop command again
    EXPECT_EQ(changed.calls[0].first, 1);
}
