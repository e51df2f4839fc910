// Composing only the canvas rows the display reads: the record of rows and frames, and the control
// showing a canvas smaller than it is and then larger, which must draw exactly what it would have
// drawn had it composed every row all along.
#include "GifViewTestSupport.h"

#include "ucGifView/ComposedRows.h"

#include <gtest/gtest.h>

#include <memory>

using namespace gifview_test;

namespace {

using Rows = std::vector<std::uint8_t>;

/// Flags `rows` as wanted and keeps them; the fresh rows that come back, empty for none.
Rows want(ComposedRows& c, const Rows& rows)
{
    c.startWanting() = rows;
    const Rows* fresh = c.keepWanted();
    return fresh == nullptr ? Rows{} : *fresh;
}

} // namespace

TEST(ComposedRows, RowsWantedLaterComeBackFreshOnceFramesWereDrawn)
{
    ComposedRows c;
    c.reset(5);
    // Nothing drawn yet: no frame to bring a row up to date with.
    EXPECT_EQ(want(c, {1, 0, 1, 0, 0}), Rows{});
    EXPECT_EQ(*c.kept(), (Rows{1, 0, 1, 0, 0}));
    c.frameDrawn(1, 4);
    c.frameDrawn(2, 4);
    c.frameDrawn(2, 4); // drawn again: leaves the canvas as it was
    c.frameDrawn(3, 4);
    EXPECT_EQ(c.drawn(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(want(c, {1, 1, 0, 0, 1}), (Rows{0, 1, 0, 0, 1}));
    EXPECT_EQ(*c.kept(), (Rows{1, 1, 0, 0, 1}));
    EXPECT_EQ(want(c, {1, 1, 0, 0, 1}), Rows{}); // the same rows again: nothing fresh
    // Frame 1 starts every kept row afresh, so the record starts again.
    c.frameDrawn(1, 4);
    EXPECT_EQ(c.drawn(), (std::vector<int>{1}));
    // Upside down: the kept rows turn with the canvas.
    c.flipRows();
    EXPECT_EQ(*c.kept(), (Rows{1, 0, 0, 1, 1}));
    EXPECT_EQ(want(c, {1, 0, 0, 1, 1}), Rows{});
    c.reset(3);
    EXPECT_EQ(*c.kept(), (Rows{0, 0, 0}));
    EXPECT_TRUE(c.drawn().empty());
}

TEST(ComposedRows, FramesDrawnOutOfOrderWithoutEndKeepEveryRowUntilFrameOne)
{
    ComposedRows c;
    c.reset(4);
    want(c, {1, 0, 0, 0});
    c.frameDrawn(1, 3);
    for (int k = 0; k < 10; ++k)
        c.frameDrawn(2 + k % 2, 3);
    // The record stopped at its bound; the rows not kept so far come back once, to be brought up
    // to date with it, and every row is kept from then on whatever is wanted.
    const std::vector<int> record = c.drawn();
    EXPECT_EQ(record.size(), 9u);
    EXPECT_EQ(c.startWanting(), (Rows{1, 1, 1, 1}));
    EXPECT_EQ(want(c, {0, 0, 0, 0}), (Rows{0, 1, 1, 1}));
    EXPECT_EQ(*c.kept(), (Rows{1, 1, 1, 1}));
    EXPECT_EQ(want(c, {1, 0, 0, 0}), Rows{});
    c.frameDrawn(2, 3);
    EXPECT_EQ(c.drawn(), record);
    // Frame 1 again: back to the rows wanted.
    c.frameDrawn(1, 3);
    EXPECT_EQ(want(c, {0, 1, 0, 0}), Rows{});
    EXPECT_EQ(*c.kept(), (Rows{0, 1, 0, 0}));
}

namespace {

constexpr int kW = 12;
constexpr int kH = 64;

/// A frame whose indices vary by row and column, colour 3 (white) transparent where asked.
FrameSpec patterned(int left, int top, int width, int height, int disposal, bool transparent, int seed)
{
    FrameSpec f = solidFrame(left, top, width, height, 0, disposal, transparent ? 3 : -1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            f.pixels[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint8_t>((x * 3 + y * 5 + seed) % 4);
    return f;
}

/// A tall animation using every disposal, transparency in most frames and frames that leave
/// rows untouched.
QByteArray tallAnimation()
{
    return makeGif(kW, kH, basicPalette(),
                   {patterned(0, 0, kW, kH, 1, true, 0), patterned(2, 10, 6, 30, 2, false, 1),
                    patterned(0, 20, kW, 30, 3, true, 2), patterned(4, 0, 4, kH, 1, true, 3),
                    patterned(0, 40, kW, 10, 0, false, 1), patterned(1, 5, 9, 50, 3, false, 2)});
}

std::unique_ptr<ucGifView> loaded(int w, int h, int stretch)
{
    auto v = std::make_unique<ucGifView>();
    v->resize(w, h);
    v->setStretch(stretch);
    v->setDelayAnimation(0);
    EXPECT_TRUE(v->LoadAnimatedGIF_Array(tallAnimation()));
    return v;
}

} // namespace

TEST(ComposedRowsInTheControl, RowsLeftOutWhileShownSmallDrawAsIfKeptAllAlong)
{
    // Shown 12 x 6 and 3 pixels down (stretched: 6 of 64 rows read, not placed evenly about the
    // middle), up to frame `until`, optionally turned upside down on the way; then shown whole at
    // scale 1 and played on. A control shown whole from the start goes through the same steps;
    // every paint after the resize must match it.
    for (int until = 1; until <= 6; ++until)
        for (const bool flip : {false, true}) {
            auto small = loaded(kW, 6, 2);
            small->setOffsetY(3);
            auto whole = loaded(kW, kH, 0);
            for (int k = 1; k <= until; ++k) {
                if (flip && k == 3) {
                    small->setMirrored(2);
                    whole->setMirrored(2);
                }
                renderControl(*small);
                renderControl(*whole);
                if (k < until) {
                    small->setAction(3);
                    whole->setAction(3);
                }
            }
            small->setStretch(0);
            small->setOffsetY(0);
            small->resize(kW, kH);
            for (int k = 0; k < 8; ++k) {
                ASSERT_EQ(renderControl(*small), renderControl(*whole))
                    << "shown small until frame " << until << (flip ? " (turned)" : "") << ", then " << k
                    << " steps on";
                small->setAction(3);
                whole->setAction(3);
            }
        }
}

TEST(ComposedRowsInTheControl, ACanvasShownSmallerComposesOnlyTheRowsRead)
{
    // One colour over the whole canvas, shown 8 x 16 stretched: the canvas rows read (two a
    // surface row at most) hold it, the others are left as the fresh canvas was, black.
    auto v = std::make_unique<ucGifView>();
    v->resize(8, 16);
    v->setStretch(2);
    v->setDelayAnimation(0);
    ASSERT_TRUE(v->LoadAnimatedGIF_Array(
        makeGif(8, kH, basicPalette(), {solidFrame(0, 0, 8, kH, 1, 1), solidFrame(0, 0, 1, 1, 2)})));
    const QImage shown = renderControl(*v);
    for (int y = 0; y < 16; ++y)
        ASSERT_EQ(argbAt(shown, 7, y), 0xFF00FF00u) << y;
    const QImage& canvas = ucGifViewProbe::canvas(*v);
    int green = 0, black = 0;
    for (int y = 0; y < kH; ++y) {
        green += canvas.pixel(4, y) == 0xFF00FF00u;
        black += canvas.pixel(4, y) == 0xFF000000u;
    }
    EXPECT_EQ(green + black, kH);
    EXPECT_GE(green, 16);
    EXPECT_LE(green, 32);
}

TEST(ComposedRowsInTheControl, TheCopyOfARestoringFrameIsReadiedAtTheLoadForTheRowsRead)
{
    // Frame 2 (30 x 150) restores what it covered. Shown 20 rows high, at most 40 of its rows are
    // composed; shown 200 high, all 150. The block is there after the load and is the one the
    // paint of frame 2 uses.
    const QByteArray gif =
        makeGif(40, 200, basicPalette(), {solidFrame(0, 0, 40, 200, 0), solidFrame(5, 20, 30, 150, 1, 3)});
    for (const auto& [height, rows] : {std::pair{20, 40}, std::pair{200, 150}}) {
        auto v = std::make_unique<ucGifView>();
        v->resize(40, height);
        v->setStretch(2);
        v->setDelayAnimation(0);
        ASSERT_TRUE(v->LoadAnimatedGIF_Array(gif));
        const platform::LargeBuffer& saved = ucGifViewProbe::savedCanvasMemory(*v);
        EXPECT_EQ(saved.size(), static_cast<std::size_t>(rows * 30 * 3)) << height;
        const std::uint8_t* block = saved.data();
        renderControl(*v);
        v->setAction(3);
        renderControl(*v);
        EXPECT_EQ(saved.data(), block) << height;
    }
}
