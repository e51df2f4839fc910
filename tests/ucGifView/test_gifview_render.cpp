// Drawing and composing frames: disposal 0 to 3, transparency with and without a canvas, the
// canvas decision, the colour-table cache, the background fill, mirroring and scaling.
#include "GifViewTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace gifview_test;

namespace {

// ARGB values as read by argbAt. basicPalette indices 0, 1 and 2 render as red, green and blue,
// and kClear, alpha 0, marks pixels that no opaque colour reached.
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
// Black appears where a canvas without a mask has not yet been drawn on.
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kClear = 0x00000000u;

/// A control at scale 1 (Stretch 4: actual size) with every frame decoded, stopped on frame 1.
std::unique_ptr<ucGifView> atScaleOne(const QByteArray& gif)
{
    // Stretch 4 draws at actual size, and DelayAnimation 2 keeps the animation stopped on frame 1.
    auto v = std::make_unique<ucGifView>();
    v->setStretch(4);
    v->setDelayAnimation(2);
    EXPECT_TRUE(v->LoadAnimatedGIF_Array(gif));
    // A negative timer id means frames still wait for the deferred decode, as
    // ReloadWhileFramesWaitForDecodingMirrorsFrameOneAgain asserts, so one tick on it finishes
    // decoding them.
    if (ucGifViewProbe::timerId(*v) < 0)
        ucGifViewProbe::tick(*v, ucGifViewProbe::timerId(*v));
    return v;
}

/// Each frame as shown, in the order the animation plays them.
std::vector<QImage> showAll(ucGifView& v)
{
    // Renders frame 1 as loaded, then steps with Action 3 and renders once for each further frame,
    // so the result holds FrameCount images and leaves the control paused.
    std::vector<QImage> shown{renderControl(v)};
    for (int k = 1; k < v.FrameCount(); ++k) {
        v.setAction(3);
        shown.push_back(renderControl(v));
    }
    return shown;
}

/// Pixels of one row, left to right.
std::vector<std::uint32_t> row(const QImage& image, int y)
{
    std::vector<std::uint32_t> out;
    for (int x = 0; x < image.width(); ++x)
        out.push_back(argbAt(image, x, y));
    return out;
}

/// A red 4 x 1 background, then a green 2 x 1 frame at x = 1 with the given disposal, then a blue
/// 1 x 1 frame at x = 3.
QByteArray disposalStrip(int disposal)
{
    // After frame 2 the row is red, green, green, red. Frame 3 covers only x = 3, so what x = 1..2
    // show then is exactly what frame 2's disposal left behind.
    return makeGif(4, 1, basicPalette(),
                   {solidFrame(0, 0, 4, 1, 0), solidFrame(1, 0, 2, 1, 1, disposal), solidFrame(3, 0, 1, 1, 2)});
}

} // namespace

// Frame 2 looks the same whatever its disposal. Disposal 0 and 1 keep its green for frame 3.
// Disposal 2 clears its area to transparent. Disposal 3 brings back the red that frame 1 had drawn
// there.
TEST(GifViewRender, DisposalDecidesWhatTheNextFrameShowsThrough)
{
    struct Case {
        int disposal;
        std::vector<std::uint32_t> last;
    };
    const std::vector<Case> cases = {
        {0, {kRed, kGreen, kGreen, kBlue}},
        {1, {kRed, kGreen, kGreen, kBlue}},
        {2, {kRed, kClear, kClear, kBlue}}, // restored to the background
        {3, {kRed, kRed, kRed, kBlue}},     // restored to what was there before
    };
    for (const Case& c : cases) {
        auto v = atScaleOne(disposalStrip(c.disposal));
        const std::vector<QImage> shown = showAll(*v);
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(row(shown[1], 0), (std::vector<std::uint32_t>{kRed, kGreen, kGreen, kRed})) << c.disposal;
        EXPECT_EQ(row(shown[2], 0), c.last) << "disposal " << c.disposal;
    }
}

// Once frame 2 (disposal 2) has been shown, the canvas is black at x = 1 and 2 and the mask is
// index 1 there, which reads as transparent. x = 0, which frame 2 never covered, keeps mask index
// 0 under frame 1's red.
TEST(GifViewRender, DisposalTwoLeavesBlackCanvasAndWhiteMaskBehind)
{
    auto v = atScaleOne(disposalStrip(2));
    renderControl(*v);
    v->setAction(3);
    renderControl(*v);
    const QImage& canvas = ucGifViewProbe::canvas(*v);
    const QImage& mask = ucGifViewProbe::mask(*v);
    ASSERT_FALSE(mask.isNull());
    EXPECT_EQ(canvas.pixel(1, 0), kBlack);
    EXPECT_EQ(canvas.pixel(2, 0), kBlack);
    EXPECT_EQ(mask.pixelIndex(1, 0), 1); // white: transparent
    EXPECT_EQ(mask.pixelIndex(0, 0), 0);
}

// Frame 1's transparent index 3 at x = 0 makes the canvas carry a mask. Frame 2 is shown green
// over x = 0..2, yet afterwards the canvas and mask are bit for bit equal to their copies taken
// after frame 1.
TEST(GifViewRender, DisposalThreeRestoresCanvasAndMaskExactly)
{
    // Frame 1 leaves x = 0 transparent; frame 2 (disposal 3) covers x = 0..2.
    FrameSpec first = solidFrame(0, 0, 4, 1, 0, 0, 3);
    first.pixels = {3, 0, 0, 0};
    auto v =
        atScaleOne(makeGif(4, 1, basicPalette(), {first, solidFrame(0, 0, 3, 1, 1, 3), solidFrame(3, 0, 1, 1, 2)}));
    renderControl(*v);
    const QImage canvasBefore = ucGifViewProbe::canvas(*v).copy();
    const QImage maskBefore = ucGifViewProbe::mask(*v).copy();
    v->setAction(3);
    const QImage shown = renderControl(*v);
    EXPECT_EQ(row(shown, 0), (std::vector<std::uint32_t>{kGreen, kGreen, kGreen, kRed}));
    EXPECT_EQ(ucGifViewProbe::canvas(*v), canvasBefore);
    EXPECT_EQ(ucGifViewProbe::mask(*v), maskBefore);
}

// Frame 1's disposal 3 has no earlier image to return to, so its red is kept as with disposal
// none, and frame 2's green at x = 1 lands beside it.
TEST(GifViewRender, DisposalThreeOnTheFirstFrameCountsAsNone)
{
    auto v = atScaleOne(makeGif(2, 1, basicPalette(), {solidFrame(0, 0, 2, 1, 0, 3), solidFrame(1, 0, 1, 1, 1)}));
    const std::vector<QImage> shown = showAll(*v);
    EXPECT_EQ(row(shown[1], 0), (std::vector<std::uint32_t>{kRed, kGreen}));
}

// Frame 1's transparent index 3 at x = 1 stays clear through both frames, while frame 2 replaces
// only x = 2 with blue.
TEST(GifViewRender, TransparentFirstFrameShowsTheBackgroundThroughTheMask)
{
    FrameSpec first = solidFrame(0, 0, 3, 1, 0, 1, 3);
    first.pixels = {0, 3, 1};
    auto v = atScaleOne(makeGif(3, 1, basicPalette(), {first, solidFrame(2, 0, 1, 1, 2)}));
    const std::vector<QImage> shown = showAll(*v);
    EXPECT_EQ(row(shown[0], 0), (std::vector<std::uint32_t>{kRed, kClear, kGreen}));
    EXPECT_EQ(row(shown[1], 0), (std::vector<std::uint32_t>{kRed, kClear, kBlue}));
}

// Frame 2's transparent index 0 covers x = 1..2, so frame 1's green shows through there and only x
// = 0 turns blue.
TEST(GifViewRender, TransparentLaterFrameKeepsWhatIsUnderIt)
{
    FrameSpec second = solidFrame(0, 0, 3, 1, 0, 1, 0);
    second.pixels = {2, 0, 0};
    auto v = atScaleOne(makeGif(3, 1, basicPalette(), {solidFrame(0, 0, 3, 1, 1), second}));
    const std::vector<QImage> shown = showAll(*v);
    EXPECT_EQ(row(shown[1], 0), (std::vector<std::uint32_t>{kBlue, kGreen, kGreen}));
}

TEST(GifViewRender, OpaqueFrameAfterATransparentOneShowsItsColourAtTheFormerTransparentIndex)
{
    // Both frames use the global table and every frame is disposed, so both are drawn straight
    // from the strip with no canvas: the table loaded for the transparent frame must not stick.
    FrameSpec transparent = solidFrame(0, 0, 2, 1, 0, 2, 1);
    // Index 1 is transparent in frame 1, so x = 0 is clear and x = 1 is red. Frame 2 fills with
    // index 1 and must show it as opaque green.
    transparent.pixels = {1, 0};
    auto v = atScaleOne(makeGif(2, 1, basicPalette(), {transparent, solidFrame(0, 0, 2, 1, 1, 2)}));
    // Disposal 2 on every frame means no canvas is built.
    EXPECT_TRUE(ucGifViewProbe::canvas(*v).isNull());
    const std::vector<QImage> shown = showAll(*v);
    EXPECT_EQ(row(shown[0], 0), (std::vector<std::uint32_t>{kClear, kRed}));
    EXPECT_EQ(row(shown[1], 0), (std::vector<std::uint32_t>{kGreen, kGreen}));
}

// There is no canvas for a single frame or when every frame has disposal 2; each other case builds
// one. A mask is added when frame 1 has transparency or a later frame uses disposal 3. For later
// transparency, a 1 x 1 frame 1 under a 2 x 2 transparent frame 2 needs a mask, while a
// full-screen frame 1 does not.
TEST(GifViewRender, CanvasDecision)
{
    struct Case {
        const char* what;
        std::vector<FrameSpec> frames;
        bool canvas;
        bool mask;
    };
    const std::vector<Case> cases = {
        {"one frame", {solidFrame(0, 0, 2, 2, 0, 3, 1)}, false, false},
        {"all disposal 2", {solidFrame(0, 0, 2, 2, 0, 2, 1), solidFrame(0, 0, 1, 1, 1, 2)}, false, false},
        {"opaque, disposal 1", {solidFrame(0, 0, 2, 2, 0, 1), solidFrame(0, 0, 1, 1, 1, 1)}, true, false},
        {"frame 1 transparent", {solidFrame(0, 0, 2, 2, 0, 1, 3), solidFrame(0, 0, 1, 1, 1)}, true, true},
        {"disposal 3 later", {solidFrame(0, 0, 2, 2, 0), solidFrame(0, 0, 1, 1, 1, 3)}, true, true},
        {"later transparency, small frame 1", {solidFrame(0, 0, 1, 1, 0), solidFrame(0, 0, 2, 2, 1, 0, 2)}, true, true},
        {"later transparency, full frame 1", {solidFrame(0, 0, 2, 2, 0), solidFrame(0, 0, 1, 1, 1, 0, 2)}, true, false},
    };
    for (const Case& c : cases) {
        auto v = atScaleOne(makeGif(2, 2, basicPalette(), c.frames));
        EXPECT_EQ(!ucGifViewProbe::canvas(*v).isNull(), c.canvas) << c.what;
        EXPECT_EQ(!ucGifViewProbe::mask(*v).isNull(), c.mask) << c.what;
    }
}

// Without a mask, x = 1, which frame 1 never drew, shows the canvas's black instead of clear until
// frame 2 draws blue there.
TEST(GifViewRender, CanvasWithoutMaskShowsBlackWhereNoFrameDrewYet)
{
    auto v = atScaleOne(makeGif(2, 1, basicPalette(), {solidFrame(0, 0, 1, 1, 1, 1), solidFrame(1, 0, 1, 1, 2, 1)}));
    const std::vector<QImage> shown = showAll(*v);
    EXPECT_EQ(row(shown[0], 0), (std::vector<std::uint32_t>{kGreen, kBlack}));
    EXPECT_EQ(row(shown[1], 0), (std::vector<std::uint32_t>{kGreen, kBlue}));
}

// Frame 1 draws only x = 0 and frame 2 draws x = 1. Stepping past the last frame back to frame 1
// clears the canvas, so frame 2's green does not remain at x = 1.
TEST(GifViewRender, FrameOneAfterTheLastStartsFromAClearCanvas)
{
    auto v = atScaleOne(makeGif(2, 1, basicPalette(), {solidFrame(0, 0, 1, 1, 0, 0, 3), solidFrame(1, 0, 1, 1, 1)}));
    showAll(*v);
    v->setAction(3); // back to frame 1
    EXPECT_EQ(row(renderControl(*v), 0), (std::vector<std::uint32_t>{kRed, kClear}));
}

// Frame 2's local table maps index 1 to 0x445566. Frame 3 is 1 x 1 on the global table at x = 0,
// so x = 1 keeps what frame 2 left there under its disposal 1.
TEST(GifViewRender, LocalTablesColourTheirOwnFrames)
{
    FrameSpec local = solidFrame(0, 0, 2, 1, 1, 1);
    local.local = {0x112233, 0x445566};
    auto v =
        atScaleOne(makeGif(2, 1, basicPalette(), {solidFrame(0, 0, 2, 1, 1, 1), local, solidFrame(0, 0, 1, 1, 1)}));
    const std::vector<QImage> shown = showAll(*v);
    EXPECT_EQ(argbAt(shown[0], 1, 0), kGreen);
    EXPECT_EQ(argbAt(shown[1], 1, 0), 0xFF445566u);
    EXPECT_EQ(row(shown[2], 0), (std::vector<std::uint32_t>{kGreen, 0xFF445566u}));
}

// OffsetX 2 moves the 2-pixel canvas right. x = 0..1 stay clear, frame 1's green lands at x = 2,
// and x = 3 shows the canvas's black that frame 2 has not yet covered.
TEST(GifViewRender, OffsetsMoveTheFrame)
{
    auto v = atScaleOne(makeGif(2, 1, basicPalette(), {solidFrame(0, 0, 1, 1, 1), solidFrame(1, 0, 1, 1, 2)}));
    v->setStretch(0); // scale 1 on a surface that keeps its own size
    v->resize(4, 1);
    v->setOffsetX(2);
    EXPECT_EQ(row(renderControl(*v), 0), (std::vector<std::uint32_t>{kClear, kClear, kGreen, kBlack}));
}

TEST(GifViewRender, OffsetsNearTheIntegerLimitsPutTheFrameOffTheSurface)
{
    // Offsets plus the frame's own place, scaled, leave the 32-bit range: the frame is simply far
    // away, on both drawing paths (a still from the strip, an animation through the canvas).
    const QByteArray still = makeGif(4, 2, basicPalette(), {solidFrame(1, 1, 3, 1, 1)});
    const QByteArray anim = makeGif(4, 2, basicPalette(), {solidFrame(0, 0, 4, 2, 0, 1), solidFrame(1, 1, 3, 1, 2, 1)});
    const int big = std::numeric_limits<int>::max();
    const int small = std::numeric_limits<int>::min();
    // Each combination uses a fresh control. The pairs put each axis at the top limit, both axes
    // just below it, and the bottom limit on both axes or on x alone.
    for (const QByteArray& gif : {still, anim})
        for (const int stretch : {0, 2})
            for (const auto& [x, y] : {std::pair{big, 0}, {0, big}, {big - 1, big - 1}, {small, small}, {small, 0}}) {
                auto v = atScaleOne(gif);
                v->setStretch(stretch);
                v->resize(8, 4); // stretch 2 draws at twice the size
                v->setOffsetX(x);
                v->setOffsetY(y);
                // Renders frame 1, steps, then renders frame 2. Every row of the 8 x 4 surface
                // must stay clear for both frames.
                for (int k = 0; k < 2; ++k, v->setAction(3)) {
                    const QImage shown = renderControl(*v);
                    for (int r = 0; r < shown.height(); ++r)
                        EXPECT_EQ(row(shown, r), std::vector<std::uint32_t>(8, kClear))
                            << "stretch " << stretch << " offsets " << x << ", " << y << " frame " << k + 1;
                }
            }
}

// With BackStyle 1, the fill shows under transparent index 0 at x = 0. BackColor 0x00FFFF, in byte
// order BB GG RR, becomes ARGB 0xFFFFFF00, while x = 1 stays blue.
TEST(GifViewRender, OpaqueBackgroundFillsUnderTransparentPixels)
{
    FrameSpec f = solidFrame(0, 0, 2, 1, 0, 0, 0);
    f.pixels = {0, 2};
    auto v = atScaleOne(makeGif(2, 1, basicPalette(), {f}));
    v->setBackColor(0x00FFFF); // yellow as 0x00BBGGRR
    v->setBackStyle(1);
    EXPECT_EQ(row(renderControl(*v), 0), (std::vector<std::uint32_t>{0xFFFFFF00u, kBlue}));
}

// Mirrored 1 flips across the 4-pixel screen: frame 2's Left goes from 3 to 4 - 3 - 1 = 0, and
// frame 1's red, green and blue move from x = 0..2 to x = 3..1, leaving x = 0 black. Mirrored 2
// flips vertically, so row 1 shows the original row 0. Setting 0 restores both the image and Left
// 3. Each change is followed by a stop so that showAll starts from frame 1.
TEST(GifViewRender, MirroringFlipsFramesAndPositionsAndBack)
{
    FrameSpec first = solidFrame(0, 0, 3, 2, 0);
    first.pixels = {0, 1, 2, 3, 3, 3};
    auto v = atScaleOne(makeGif(4, 2, basicPalette(), {first, solidFrame(3, 0, 1, 1, 2)}));
    const QImage plain = showAll(*v)[1];
    v->setMirrored(1);
    EXPECT_EQ(ucGifViewProbe::gif(*v).frames[1].Left, 0);
    v->setAction(0);
    const std::vector<QImage> flipped = showAll(*v);
    EXPECT_EQ(row(flipped[0], 0), (std::vector<std::uint32_t>{kBlack, kBlue, kGreen, kRed}));
    EXPECT_EQ(row(flipped[1], 0), (std::vector<std::uint32_t>{kBlue, kBlue, kGreen, kRed}));
    v->setMirrored(2); // from horizontal to vertical
    v->setAction(0);
    EXPECT_EQ(row(showAll(*v)[0], 1), (std::vector<std::uint32_t>{kRed, kGreen, kBlue, kBlack}));
    v->setMirrored(0);
    v->setAction(0);
    EXPECT_EQ(showAll(*v)[1], plain);
    EXPECT_EQ(ucGifViewProbe::gif(*v).frames[1].Left, 3);
}

// Mirrored 0 is set while only frame 1 is flipped and the rest still wait, as 1 | 0x20 shows.
// Afterwards neither frame appears mirrored: frame 1 reads red, green and frame 2's blue lands at
// x = 0.
TEST(GifViewRender, MirrorStyleSetBeforeTheLoadAppliesToEveryFrame)
{
    FrameSpec first = solidFrame(0, 0, 2, 1, 0, 1);
    first.pixels = {0, 1};
    auto v = std::make_unique<ucGifView>();
    v->setMirrored(1);
    v->setStretch(4);
    ASSERT_TRUE(v->LoadAnimatedGIF_Array(makeGif(2, 1, basicPalette(), {first, solidFrame(0, 0, 1, 1, 2)})));
    EXPECT_EQ(ucGifViewProbe::rawMirrored(*v), 1 | 0x20); // frame 1 mirrored, the rest pending
    v->setMirrored(0);                                    // while the others still wait for decoding
    ucGifViewProbe::tick(*v, ucGifViewProbe::timerId(*v));
    v->setAction(0);
    const std::vector<QImage> shown = showAll(*v);
    EXPECT_EQ(row(shown[0], 0), (std::vector<std::uint32_t>{kRed, kGreen}));
    EXPECT_EQ(row(shown[1], 0), (std::vector<std::uint32_t>{kBlue, kGreen}));
}

// After the reload, frame 1 is mirrored exactly once, reading green then red, and the raw value is
// plain 1. This holds whether the reload deferred the decoding again or decoded every frame during
// the load.
TEST(GifViewRender, ReloadWhileFramesWaitForDecodingMirrorsFrameOneAgain)
{
    FrameSpec first = solidFrame(0, 0, 2, 1, 0, 1);
    first.pixels = {0, 1};
    const QByteArray gif = makeGif(2, 1, basicPalette(), {first, solidFrame(0, 0, 1, 1, 2)});
    // DelayAnimation 1 leaves frames 2..n to the deferred-decode timer; the reload comes before
    // its tick, once deferred again and once decoding every frame during the load.
    for (const int reloadDelay : {1, 0}) {
        ucGifView v;
        v.setStretch(4);
        v.setMirrored(1);
        ASSERT_TRUE(v.LoadAnimatedGIF_Array(gif));
        ASSERT_LT(ucGifViewProbe::timerId(v), 0);
        v.setDelayAnimation(reloadDelay);
        ASSERT_TRUE(v.LoadAnimatedGIF_Array(gif));
        if (ucGifViewProbe::timerId(v) < 0)
            ucGifViewProbe::tick(v, ucGifViewProbe::timerId(v));
        v.setAction(0);
        EXPECT_EQ(row(renderControl(v), 0), (std::vector<std::uint32_t>{kGreen, kRed})) << "reload " << reloadDelay;
        EXPECT_EQ(ucGifViewProbe::rawMirrored(v), 1) << "reload " << reloadDelay;
    }
}

// The image is 10 x 20 on a 50 x 50 surface. Mode 0 keeps the surface at scale 1, and mode 4 wants
// the image's own size. Mode 2 scales each axis on its own, 50 / 10 = 5 and 50 / 20 = 2.5. Mode 1
// uses the smaller 2.5 on both axes and, with AutoSize, wants 25 x 50. Mode 3 with AutoSize stays
// at 1 or below, so a 5-wide surface gives 0.5 and wants 5 x 10.
TEST(GifViewRender, ScaleFactorsAndWantedSizeByStretchMode)
{
    struct Case {
        int stretch;
        bool autoSize;
        QSize surface;
        float scaleX, scaleY;
        QSize wanted;
    };
    // The image is 10 x 20.
    const std::vector<Case> cases = {
        {0, false, {50, 50}, 1, 1, {50, 50}},      {0, true, {50, 50}, 1, 1, {50, 50}},
        {4, false, {50, 50}, 1, 1, {10, 20}},      {2, false, {50, 50}, 5, 2.5f, {50, 50}},
        {2, true, {50, 50}, 5, 2.5f, {50, 50}},    {1, false, {50, 50}, 2.5f, 2.5f, {50, 50}},
        {1, true, {50, 50}, 2.5f, 2.5f, {25, 50}}, {3, true, {50, 50}, 1, 1, {10, 20}},
        {3, true, {5, 50}, 0.5f, 0.5f, {5, 10}},
    };
    for (const Case& c : cases) {
        ucGifView v;
        ASSERT_TRUE(v.LoadAnimatedGIF_Array(makeGif(10, 20, basicPalette(), {solidFrame(0, 0, 10, 20, 1)})));
        v.setStretch(c.stretch);
        v.setAutoSize(c.autoSize);
        v.resize(c.surface);
        int w = -1;
        int h = -1;
        ucGifViewProbe::calcScaledSize(v, w, h);
        const gifcore::GifInfo& info = ucGifViewProbe::gif(v).info;
        EXPECT_FLOAT_EQ(info.ScaleX, c.scaleX) << "stretch " << c.stretch << " autosize " << c.autoSize;
        EXPECT_FLOAT_EQ(info.ScaleY, c.scaleY) << "stretch " << c.stretch << " autosize " << c.autoSize;
        EXPECT_EQ(QSize(w, h), c.wanted) << "stretch " << c.stretch << " autosize " << c.autoSize;
    }
}

// With the default Stretch 1, AutoSize takes the 50 x 50 control to 25 x 50, the image scaled by
// the smaller factor 2.5.
TEST(GifViewRender, AutoSizeResizesTheControlToTheScaledImage)
{
    ucGifView v;
    v.resize(50, 50);
    ASSERT_TRUE(v.LoadAnimatedGIF_Array(makeGif(10, 20, basicPalette(), {solidFrame(0, 0, 10, 20, 1)})));
    v.setAutoSize(true);
    EXPECT_EQ(v.size(), QSize(25, 50));
}

// The 2 x 2 still on the 8 x 4 surface uses the smaller scale 2, covering only x = 0..3, so x = 6
// stays clear. The two-frame animation draws through a canvas stretched over the whole surface, so
// x = 6 is green.
TEST(GifViewRender, FitKeepsProportionsForStripFramesButStretchesTheCanvas)
{
    // A still (no canvas) keeps its proportions from the top-left corner...
    ucGifView still;
    still.resize(8, 4);
    ASSERT_TRUE(still.LoadAnimatedGIF_Array(makeGif(2, 2, basicPalette(), {solidFrame(0, 0, 2, 2, 1)})));
    QImage shown = renderControl(still);
    EXPECT_EQ(argbAt(shown, 1, 1), kGreen);
    EXPECT_EQ(argbAt(shown, 6, 1), kClear);
    // ...while a composed animation covers the whole surface.
    ucGifView anim;
    anim.resize(8, 4);
    anim.setDelayAnimation(2);
    ASSERT_TRUE(anim.LoadAnimatedGIF_Array(
        makeGif(2, 2, basicPalette(), {solidFrame(0, 0, 2, 2, 1), solidFrame(0, 0, 1, 1, 2)})));
    shown = renderControl(anim);
    EXPECT_EQ(argbAt(shown, 6, 1), kGreen);
}

// With no GIF loaded, rendering leaves every pixel of the 4 x 4 surface clear.
TEST(GifViewRender, NothingLoadedDrawsNothing)
{
    ucGifView v;
    v.resize(4, 4);
    const QImage shown = renderControl(v);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(row(shown, y), std::vector<std::uint32_t>(4, kClear));
}
