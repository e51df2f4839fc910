// Colour tables (read, replace, cache, restore) and the frame shown handed out as a GIF file.
#include "GifViewTestSupport.h"

#include "ucGifView/ByteSpan.h"
#include "ucGifView/core/GifParser.h"

#include <gtest/gtest.h>

using namespace gifview_test;

namespace {

/// Frame 1 on the global 4-colour table, frame 2 with a local 2-colour table.
QByteArray globalAndLocal()
{
    // The first frame's spec is reused with a local table attached, so both frames draw index 1
    // and differ only in the table that colours it; on frame 2 that index maps to 0x202020.
    FrameSpec local = solidFrame(0, 0, 2, 1, 1, 1);
    local.local = {0x101010, 0x202020};
    return makeGif(2, 1, basicPalette(), {solidFrame(0, 0, 2, 1, 1, 1), local});
}

// Loads with the default DelayAnimation and fires one tick on the timer id; the tests that use
// this helper then see Action 1, playing. EXPECT_TRUE is used because the helper returns a value,
// so a failed load is recorded and the control is still handed back.
std::unique_ptr<ucGifView> playing(const QByteArray& gif)
{
    auto v = std::make_unique<ucGifView>();
    EXPECT_TRUE(v->LoadAnimatedGIF_Array(gif));
    ucGifViewProbe::tick(*v, ucGifViewProbe::timerId(*v));
    return v;
}

} // namespace

// GetPalette with index 0 reads the global table and with index k reads frame k's local table. It
// returns false for a frame that has no local table, for an index below 0 or above FrameCount, for
// a GIF that has no global table, and for a control with nothing loaded.
TEST(GifViewPalette, GetPaletteByFrameIndex)
{
    auto v = playing(globalAndLocal());
    ucGifView::PaletteEntries entries;
    EXPECT_TRUE(v->GetPalette(0, entries));
    EXPECT_EQ(entries, basicPalette());
    EXPECT_FALSE(v->GetPalette(1, entries)); // frame 1 uses the global table
    EXPECT_TRUE(v->GetPalette(2, entries));
    EXPECT_EQ(entries, (ucGifView::PaletteEntries{0x101010, 0x202020}));
    EXPECT_FALSE(v->GetPalette(3, entries)); // beyond the frame count
    EXPECT_FALSE(v->GetPalette(-1, entries));
    EXPECT_EQ(v->Action(), 1); // a playing animation keeps playing

    FrameSpec onlyLocal = solidFrame(0, 0, 1, 1, 0);
    onlyLocal.local = {0x010203, 0x040506};
    ucGifView noGlobal;
    ASSERT_TRUE(noGlobal.LoadAnimatedGIF_Array(makeGif(1, 1, {}, {onlyLocal})));
    EXPECT_FALSE(noGlobal.GetPalette(0, entries));

    ucGifView empty;
    EXPECT_FALSE(empty.GetPalette(0, entries));
}

// SetPalette refuses a list shorter than the target table, an empty list and a frame without a
// local table, and leaves the table as it was. Given more entries than the table holds, it copies
// only the first ones, here 4 of 5. Playback and the current frame stay unchanged.
TEST(GifViewPalette, SetPaletteNeedsEnoughEntriesAndUsesTheFirstOnes)
{
    auto v = playing(globalAndLocal());
    ucGifView::PaletteEntries entries;
    EXPECT_FALSE(v->SetPalette(0, {1, 2, 3})); // fewer than the table's 4 entries
    ASSERT_TRUE(v->GetPalette(0, entries));
    EXPECT_EQ(entries, basicPalette());
    EXPECT_TRUE(v->SetPalette(0, {0x111111, 0x222222, 0x333333, 0x444444, 0x555555}));
    ASSERT_TRUE(v->GetPalette(0, entries));
    EXPECT_EQ(entries, (ucGifView::PaletteEntries{0x111111, 0x222222, 0x333333, 0x444444}));
    EXPECT_FALSE(v->SetPalette(1, {1, 2, 3, 4}));
    EXPECT_FALSE(v->SetPalette(0, {}));
    EXPECT_EQ(v->Action(), 1);
    EXPECT_EQ(v->CurrentFrame(), 1);
}

// Stretch 4 draws at scale 1, so pixel (0, 0) is the frame's own index 1. Replacing global entry 1
// with 0x123456 shows on the next render as opaque ARGB 0xFF123456, with no reload.
TEST(GifViewPalette, NextPaintShowsTheNewColours)
{
    ucGifView v;
    v.setStretch(4);
    ASSERT_TRUE(v.LoadAnimatedGIF_Array(makeGif(2, 1, basicPalette(), {solidFrame(0, 0, 2, 1, 1)})));
    EXPECT_EQ(argbAt(renderControl(v), 0, 0), 0xFF00FF00u);
    ASSERT_TRUE(v.SetPalette(0, {0, 0x123456, 0, 0}));
    EXPECT_EQ(argbAt(renderControl(v), 0, 0), 0xFF123456u);
}

// CacheColorTables keeps the first snapshot and refuses a second one until that snapshot is
// released. RestoreColorTables(false) copies it back and keeps it. RestoreColorTables(true) copies
// it back and drops it. A new load also drops it, after which a restore returns false.
TEST(GifViewPalette, CacheAndRestore)
{
    auto v = playing(globalAndLocal());
    EXPECT_FALSE(v->RestoreColorTables(false)); // nothing cached yet
    EXPECT_TRUE(v->CacheColorTables());
    EXPECT_FALSE(v->CacheColorTables()); // the first copy stays
    ASSERT_TRUE(v->SetPalette(2, {0xAAAAAA, 0xBBBBBB}));
    EXPECT_TRUE(v->RestoreColorTables(false));
    ucGifView::PaletteEntries entries;
    ASSERT_TRUE(v->GetPalette(2, entries));
    EXPECT_EQ(entries, (ucGifView::PaletteEntries{0x101010, 0x202020}));
    EXPECT_TRUE(v->RestoreColorTables(false)); // kept for further restores
    EXPECT_TRUE(v->RestoreColorTables(true));
    EXPECT_FALSE(v->RestoreColorTables(true)); // released
    EXPECT_TRUE(v->CacheColorTables());
    ASSERT_TRUE(v->LoadAnimatedGIF_Array(globalAndLocal()));
    EXPECT_FALSE(v->RestoreColorTables(false)); // a new load drops the copy
}

// Frame 2 is a 2 x 2 frame at (1, 0) with transparent index 0. One tick decodes the remaining
// frames and a step then shows frame 2. AnimatedGIF writes that frame as a one-frame GIF placed at
// (0, 0) with its transparency kept. The parsed table 0 reads 256 in slot 256 and blue in entry 2,
// and reloading the bytes gives back the indices 0 to 3.
TEST(GifViewPalette, AnimatedGifIsTheFrameShownAsItsOwnGif)
{
    FrameSpec second = solidFrame(1, 0, 2, 2, 2, 1, 0);
    second.pixels = {0, 1, 2, 3};
    ucGifView v;
    v.setDelayAnimation(2);
    ASSERT_TRUE(v.LoadAnimatedGIF_Array(makeGif(3, 3, basicPalette(), {solidFrame(0, 0, 3, 3, 1, 1), second})));
    ucGifViewProbe::tick(v, ucGifViewProbe::timerId(v));
    v.setAction(3);
    const QByteArray file = v.AnimatedGIF();
    gifcore::ParsedGif parsed;
    ASSERT_EQ(gifcore::ParseGifStream(byteSpan(file), parsed), 1);
    const gifcore::GifFrame& f = parsed.frames[0];
    EXPECT_EQ(std::tie(f.Left, f.Top, f.Width, f.Height), std::make_tuple(0, 0, 2, 2));
    EXPECT_EQ(f.TransFlag, 1);
    EXPECT_EQ(f.TransIndex, 0);
    EXPECT_EQ(parsed.colorTables.Table[0][256], 256u);
    EXPECT_EQ(parsed.colorTables.Table[0][2], 0x0000FFu);

    ucGifView reloaded;
    ASSERT_TRUE(reloaded.LoadAnimatedGIF_Array(file));
    const QImage& strip = ucGifViewProbe::strip(reloaded);
    EXPECT_EQ(std::vector<int>(
                  {strip.pixelIndex(0, 0), strip.pixelIndex(1, 0), strip.pixelIndex(0, 1), strip.pixelIndex(1, 1)}),
              std::vector<int>({0, 1, 2, 3}));
}

// With Mirrored 1 set before the load, frame 1's pixels {1, 2} are written to the file already
// flipped, so the reloaded strip reads 2 then 1 with no mirroring on the second control.
TEST(GifViewPalette, AnimatedGifOfAMirroredFrameIsMirrored)
{
    FrameSpec f = solidFrame(0, 0, 2, 1, 0);
    f.pixels = {1, 2};
    ucGifView v;
    v.setMirrored(1);
    ASSERT_TRUE(v.LoadAnimatedGIF_Array(makeGif(2, 1, basicPalette(), {f})));
    ucGifView reloaded;
    ASSERT_TRUE(reloaded.LoadAnimatedGIF_Array(v.AnimatedGIF()));
    EXPECT_EQ(ucGifViewProbe::strip(reloaded).pixelIndex(0, 0), 2);
    EXPECT_EQ(ucGifViewProbe::strip(reloaded).pixelIndex(1, 0), 1);
}
