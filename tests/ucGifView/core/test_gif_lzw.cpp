// The LZW decoder: round trips, de-interlacing, the code-table rules and corrupt data.

#include "GifTestSupport.h"
#include "ucGifView/core/GifLzwDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace gifcore;
using giftest::Bytes;
using giftest::CodeWriter;

namespace {

// Fill byte of the canvas; any byte outside the frame that differs from it means a write out of
// bounds.
constexpr std::uint8_t kCanary = 0xAA;

// A bitmap with a border of canary bytes around the frame and a stride wider than the frame.
class Canvas {
public:
    // pad rows above and below and pad columns on each side, so a 3x2 frame with pad 11 gets
    // stride 25 and 24 rows.
    Canvas(int w, int h, int pad = 11) : w_(w), h_(h), pad_(pad), stride_(w + 2 * pad)
    {
        mem_.assign(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(h + 2 * pad), kCanary);
    }
    FrameTarget target(bool interlaced = false, bool bottomUp = false)
    {
        if (bottomUp) // last row first in memory, rows walked with a negative stride
            return {at(0, h_ - 1), -stride_, w_, h_, interlaced};
        return {at(0, 0), stride_, w_, h_, interlaced};
    }
    // Coordinates are relative to the frame, so x or y from -pad reach the border.
    std::uint8_t* at(int x, int y) { return &mem_[static_cast<std::size_t>((y + pad_) * stride_ + x + pad_)]; }
    // The frame's pixels in top-down order (as seen through `target`).
    Bytes pixels(bool bottomUp = false)
    {
        Bytes out;
        for (int y = 0; y < h_; ++y) {
            // For a bottom-up target the rows are read back from the last one, which undoes the
            // negative stride.
            const std::uint8_t* row = at(0, bottomUp ? h_ - 1 - y : y);
            out.insert(out.end(), row, row + w_);
        }
        return out;
    }
    bool borderIntact()
    {
        // Also counts the frame's cells so that wrong loop bounds cannot pass unnoticed.
        std::size_t inside = 0;
        for (int y = -pad_; y < h_ + pad_; ++y)
            for (int x = -pad_; x < w_ + pad_; ++x) {
                const bool in = x >= 0 && y >= 0 && x < w_ && y < h_;
                if (!in && *at(x, y) != kCanary)
                    return false;
                inside += in ? 1 : 0;
            }
        return inside == static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_);
    }

private:
    int w_, h_, pad_;
    std::ptrdiff_t stride_;
    Bytes mem_;
};

std::unique_ptr<GifLzwDecoder> decoder()
{
    return std::make_unique<GifLzwDecoder>();
}

// Row order of an interlaced frame: every 8th row from 0, every 8th from 4, every 4th from 2, odd rows.
std::vector<int> interlacedOrder(int h)
{
    std::vector<int> order;
    // For h = 10 this gives 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = start; y < h; y += step)
            order.push_back(y);
    return order;
}

// "flat" uses seed mod the colour count as its only index; any other kind but "noise" or "stripes"
// (here "blocks") gets a checkerboard of 3x5 cells.
Bytes pattern(const std::string& kind, int w, int h, int bits, unsigned seed)
{
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (kind == "noise")
        return giftest::randomPixels(n, bits, seed);
    Bytes out(n);
    const int colours = 1 << bits;
    for (std::size_t i = 0; i < n; ++i) {
        const int x = static_cast<int>(i % static_cast<std::size_t>(w)),
                  y = static_cast<int>(i / static_cast<std::size_t>(w));
        if (kind == "flat")
            out[i] = static_cast<std::uint8_t>(seed % static_cast<unsigned>(colours));
        else if (kind == "stripes") // long runs crossing row ends at shifting places
            out[i] = static_cast<std::uint8_t>((i / 37) % static_cast<std::size_t>(colours));
        else
            out[i] = static_cast<std::uint8_t>(((x / 3) ^ (y / 5)) % colours);
    }
    return out;
}

} // namespace

TEST(GifLzw, RoundTripsThroughTheReferenceEncoder)
{
    auto dec = decoder();
    const struct {
        int w, h;
    } sizes[] = {{1, 1}, {7, 3}, {3, 7}, {64, 48}, {301, 5}, {1, 700}, {257, 129}};
    for (const auto& s : sizes)
        for (const char* kind : {"flat", "stripes", "blocks", "noise"})
            for (int bits : {2, 5, 8}) {
                const Bytes px = pattern(kind, s.w, s.h, bits, static_cast<unsigned>(s.w + bits));
                Canvas c(s.w, s.h);
                // Default reference output: clear when full, 255-byte sub-blocks.
                const LzwStatus st = dec->decode(giftest::referenceLzw(px, bits), bits, c.target());
                const std::string what = std::string(kind) + " " + std::to_string(s.w) + "x" + std::to_string(s.h) +
                                         " bits " + std::to_string(bits);
                EXPECT_EQ(st, LzwStatus::Complete) << what;
                EXPECT_EQ(c.pixels(), px) << what;
                EXPECT_TRUE(c.borderIntact()) << what;
            }
}

TEST(GifLzw, EveryMinimumCodeSizeFromTwoToEight)
{
    auto dec = decoder();
    for (int bits = 2; bits <= 8; ++bits) {
        const Bytes px = giftest::randomPixels(40 * 30, bits, static_cast<unsigned>(bits));
        Canvas c(40, 30);
        EXPECT_EQ(dec->decode(giftest::referenceLzw(px, bits), bits, c.target()), LzwStatus::Complete) << bits;
        EXPECT_EQ(c.pixels(), px) << bits;
    }
}

TEST(GifLzw, FullTableWithoutClearKeepsDecodingTwelveBitCodes)
{
    auto dec = decoder();
    const Bytes px = giftest::randomPixels(200 * 100, 8, 99);
    for (bool clearWhenFull : {true, false}) {
        const Bytes data = giftest::referenceLzw(px, 8, clearWhenFull);
        const auto codes = giftest::readCodes(data, 8);
        int clears = 0;
        for (const auto& c : codes)
            clears += c.code == 256 ? 1 : 0;
        // Only with clearWhenFull does a second clear appear; without it the decoder has to stop
        // adding entries and keep reading 12-bit codes.
        EXPECT_EQ(clears > 1, clearWhenFull) << "the data really fills the table";
        Canvas c(200, 100);
        EXPECT_EQ(dec->decode(data, 8, c.target()), LzwStatus::Complete);
        EXPECT_EQ(c.pixels(), px) << "clear when full: " << clearWhenFull;
    }
}

TEST(GifLzw, DeinterlacesFramesOfEveryHeight)
{
    auto dec = decoder();
    for (int h = 1; h <= 20; ++h) {
        const int w = 5;
        const Bytes px = giftest::randomPixels(static_cast<std::size_t>(w * h), 4, static_cast<unsigned>(h));
        Bytes fileOrder; // rows in the order an interlaced file stores them
        // The source pixels are stored in interlaced row order, so the decoder has to put each row
        // back in its place.
        for (int y : interlacedOrder(h))
            fileOrder.insert(fileOrder.end(), px.begin() + y * w, px.begin() + (y + 1) * w);
        for (bool bottomUp : {false, true}) {
            Canvas c(w, h);
            // The same data goes through a top-down and a bottom-up target.
            EXPECT_EQ(dec->decode(giftest::referenceLzw(fileOrder, 4), 4, c.target(true, bottomUp)),
                      LzwStatus::Complete);
            EXPECT_EQ(c.pixels(bottomUp), px) << "height " << h << (bottomUp ? " bottom-up" : "");
            EXPECT_TRUE(c.borderIntact()) << "height " << h;
        }
    }
}

TEST(GifLzw, CodeEqualToTheNextFreeCode)
{
    // Minimum code size 2: clear 4, end 5, first free 6. "1" then code 6 = "1" + "1".
    CodeWriter w;
    w.put(4, 3);
    w.put(1, 3);
    w.put(6, 3);
    w.put(7, 3); // "11" + "1"
    // Entry 7 takes the next free code to 8, which no longer fits in 3 bits, so the end code is
    // read 4 bits wide; the six pixels are 1, 11 and 111.
    w.put(5, 4);
    Canvas c(6, 1);
    EXPECT_EQ(decoder()->decode(w.subBlocks(), 2, c.target()), LzwStatus::Complete);
    EXPECT_EQ(c.pixels(), Bytes({1, 1, 1, 1, 1, 1}));
}

TEST(GifLzw, ClearCodeResetsTableAndWidth)
{
    // Three codes make entries 6 and 7, so from the fourth code on the width is 4; after a clear
    // codes are 3 bits wide again and 6 names a new string.
    CodeWriter w;
    w.put(4, 3);
    for (unsigned code : {0u, 1u, 2u})
        w.put(code, 3);
    w.put(3, 4);
    w.put(6, 4); // "01"
    w.put(4, 4); // clear, read with 4 bits
    w.put(3, 3);
    w.put(6, 3); // 6 now stands for "33"
    w.put(5, 3);
    Canvas c(9, 1);
    EXPECT_EQ(decoder()->decode(w.subBlocks(), 2, c.target()), LzwStatus::Complete);
    // Nine pixels: 0, 1, 2, 3, then "01" from entry 6, then 3 and the new "33".
    EXPECT_EQ(c.pixels(), Bytes({0, 1, 2, 3, 0, 1, 3, 3, 3}));
}

TEST(GifLzw, CorruptDataKeepsDecodedPixelsAndZeroesTheRest)
{
    // Every code has one width, 3 by default; the cases keep the next free code below 8, so the
    // decoder also reads 3 bits.
    const auto codes = [](std::initializer_list<unsigned> list, int width = 3) {
        CodeWriter w;
        for (unsigned c : list)
            w.put(c, width);
        return w;
    };
    const struct {
        const char* name;
        Bytes data;
        LzwStatus status;
        Bytes pixels;
    } cases[] = {
        {"code beyond the next free code", codes({4, 1, 7, 1}).subBlocks(), LzwStatus::InvalidCode, {1, 0, 0, 0, 0, 0}},
        {"self-referring first code", codes({4, 6, 1}).subBlocks(), LzwStatus::InvalidCode, {0, 0, 0, 0, 0, 0}},
        {"self-referring after a clear", codes({4, 3, 4, 6}).subBlocks(), LzwStatus::InvalidCode, {3, 0, 0, 0, 0, 0}},
        {"end code early", codes({4, 3, 3, 5}).subBlocks(), LzwStatus::EndCodeEarly, {3, 3, 0, 0, 0, 0}},
        {"no end code, data ends", codes({4, 2, 2, 2}).subBlocks(), LzwStatus::DataEnded, {2, 2, 2, 0, 0, 0}},
        {"no terminator block", codes({4, 2, 2, 2}).subBlocks(255, false), LzwStatus::DataEnded, {2, 2, 2, 0, 0, 0}},
        {"sub-block longer than the data", Bytes({200, 0x8C, 0x00}), LzwStatus::DataEnded, {1, 2, 0, 0, 0, 0}},
        {"no data at all", Bytes({}), LzwStatus::DataEnded, {0, 0, 0, 0, 0, 0}},
        {"empty sub-blocks first", Bytes({0}), LzwStatus::DataEnded, {0, 0, 0, 0, 0, 0}},
    };
    // Each case decodes into a 3x2 canvas: pixels decoded before the fault stay, and the rest of
    // the six must be 0 with the border untouched. The 200-size case claims more bytes than
    // follow, and the last two have no codes at all.
    auto dec = decoder();
    for (const auto& c : cases) {
        Canvas canvas(3, 2);
        EXPECT_EQ(dec->decode(c.data, 2, canvas.target()), c.status) << c.name;
        EXPECT_EQ(canvas.pixels(), c.pixels) << c.name;
        EXPECT_TRUE(canvas.borderIntact()) << c.name;
    }
}

TEST(GifLzw, MissingEndCodeIsFineOnceEveryPixelIsThere)
{
    CodeWriter w;
    w.put(4, 3);
    w.put(1, 3);
    w.put(2, 3);
    Canvas c(2, 1);
    // Both pixels are in place when the data runs out, so the missing end code still counts as
    // Complete.
    EXPECT_EQ(decoder()->decode(w.subBlocks(), 2, c.target()), LzwStatus::Complete);
    EXPECT_EQ(c.pixels(), Bytes({1, 2}));
}

TEST(GifLzw, ExtraDataAfterTheLastPixelIsIgnored)
{
    const Bytes px = pattern("blocks", 10, 10, 3, 1);
    Bytes more(px);
    // 57 extra pixels of index 6 are appended to the 100 the frame holds.
    more.insert(more.end(), 57, 6);
    Canvas c(10, 10);
    // Decoding stops after w*h pixels, so the extra codes change nothing.
    EXPECT_EQ(decoder()->decode(giftest::referenceLzw(more, 3), 3, c.target()), LzwStatus::Complete);
    EXPECT_EQ(c.pixels(), px);
    EXPECT_TRUE(c.borderIntact());
}

TEST(GifLzw, MinimumCodeSizeOutsideTwoToEightDecodesNothing)
{
    auto dec = decoder();
    const Bytes data = giftest::referenceLzw(Bytes(12, 1), 2);
    for (int bad : {0, 1, 9, 12, 255}) {
        Canvas c(4, 3);
        // Any size outside 2..8 is refused before decoding.
        EXPECT_EQ(dec->decode(data, bad, c.target()), LzwStatus::BadMinCodeSize) << bad;
        // Even when refused, all twelve pixels are set to 0.
        EXPECT_EQ(c.pixels(), Bytes(12, 0)) << bad;
        EXPECT_TRUE(c.borderIntact()) << bad;
    }
}

TEST(GifLzw, ZeroWidthOrHeightWritesNothing)
{
    auto dec = decoder();
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {0, 0}}) {
        // A zero-wide canvas still has pad columns, so borderIntact shows the decoder wrote
        // nowhere.
        Canvas c(w, h);
        EXPECT_EQ(dec->decode(giftest::referenceLzw(Bytes(9, 1), 2), 2, c.target()), LzwStatus::Complete);
        EXPECT_TRUE(c.borderIntact());
    }
}

TEST(GifLzw, IndicesBeyondASmallTableAreKept)
{
    // Minimum code size 8 with indices 200..255: the decoder writes what the data says.
    Bytes px(300);
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<std::uint8_t>(200 + i % 56);
    Canvas c(30, 10);
    // Indices 200..255 need the full 8-bit code size, and the decoder writes them whatever table
    // the frame would use.
    EXPECT_EQ(decoder()->decode(giftest::referenceLzw(px, 8), 8, c.target()), LzwStatus::Complete);
    EXPECT_EQ(c.pixels(), px);
}

TEST(GifLzw, OneDecoderServesManyFramesOfDifferentCodeSizes)
{
    auto dec = decoder();
    for (int round = 0; round < 3; ++round)
        for (int bits : {8, 2, 5}) {
            const Bytes px = pattern("stripes", 50, 9, bits, 3);
            Canvas c(50, 9);
            // Block size 17 makes many small sub-blocks, and reusing one decoder across code sizes
            // 8, 2, 5 checks that each decode starts over.
            EXPECT_EQ(dec->decode(giftest::referenceLzw(px, bits, true, 17), bits, c.target()), LzwStatus::Complete);
            EXPECT_EQ(c.pixels(), px);
        }
}

TEST(GifLzw, HugeFrameWithTinyDataEndsQuickly)
{
    // 16 megapixels from four bytes of data: bounded work, every pixel written as 0.
    const int w = 4096, h = 4096;
    Bytes mem(static_cast<std::size_t>(w) * h, kCanary);
    const FrameTarget t{mem.data(), w, w, h, true};
    // Clear and index 1 fill pixel 0, which is row 0 first in interlaced order too; after that the
    // data runs out.
    EXPECT_EQ(decoder()->decode(Bytes({2, 0x0C, 0x00, 0}), 2, t), LzwStatus::DataEnded);
    // Every other pixel, all 16M of them, must be zero-filled, with no canary byte left.
    EXPECT_EQ(mem[0], 1);
    EXPECT_EQ(std::count(mem.begin(), mem.end(), 0), static_cast<std::ptrdiff_t>(mem.size()) - 1);
}
