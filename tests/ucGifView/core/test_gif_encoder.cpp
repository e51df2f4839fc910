// The one-frame encoder: file layout, code widths, clear codes, sub-blocks, and round trips
// through our decoder and through giflib.

#include "GifTestSupport.h"
#include "GiflibOracle.h"
#include "ucGifView/core/GifEncoder.h"
#include "ucGifView/core/GifLzwDecoder.h"
#include "ucGifView/core/GifParser.h"

#include <gtest/gtest.h>

#include <memory>

using namespace gifcore;
using giftest::Bytes;

namespace {

// Entries 0..n-1 get the given colours, the rest stay 0, and slot 256 holds the count; tableOf({1,
// 2}) gives t[0] = 1, t[1] = 2, t[256] = 2.
GifColorTable tableOf(std::initializer_list<std::uint32_t> colours)
{
    GifColorTable t{};
    std::size_t e = 0;
    for (std::uint32_t c : colours)
        t[e++] = c;
    t[256] = static_cast<std::uint32_t>(e);
    return t;
}

// Wraps the pixels as a tightly packed frame, with stride equal to width, in the field order data,
// stride, width, height.
Bytes encode(const Bytes& px, int w, int h, const GifColorTable& table, bool transparent = false, int trans = 0)
{
    return EncodeFrameAsGif({px.data(), w, w, h}, table, transparent, static_cast<std::uint8_t>(trans));
}

// Offset of the first data sub-block of a file written by the encoder.
std::size_t dataStart(const Bytes& file)
{
    // The encoder writes the 13-byte header and a 256-entry global table of 768 bytes, so the
    // first block is at 781. A 0x21 there is the 8-byte graphic control block, which moves the
    // descriptor to 789. The 10-byte descriptor and the minimum code size byte add 11.
    return file[781] == 0x21 ? 789 + 11 : 781 + 11;
}

Bytes dataOf(const Bytes& file)
{
    // Drops only the trailer, keeping the zero terminator so that readCodes sees where the data
    // ends.
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(dataStart(file)), file.end() - 1);
}

} // namespace

TEST(GifEncoder, FileLayoutOfAnOpaqueFrame)
{
    const Bytes px = {0, 1, 2, 3, 1, 0};
    const Bytes f = encode(px, 3, 2, tableOf({0x112233, 0x445566, 0xFFFFFF, 0x000080}));
    ASSERT_GT(f.size(), 795u);
    // Packed byte 0x87 means a global table of 2^8 entries, although only four colours are given.
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 13), Bytes({'G', 'I', 'F', '8', '9', 'a', 3, 0, 2, 0, 0x87, 0, 0}));
    EXPECT_EQ(Bytes(f.begin() + 13, f.begin() + 25),
              Bytes({0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80}));
    EXPECT_TRUE(std::all_of(f.begin() + 25, f.begin() + 781, [](std::uint8_t b) { return b == 0; }))
        << "entries past the table's count are black";
    // Descriptor at 0,0 for 3x2 with no local table and no interlace, then minimum code size 8,
    // matching the 256-entry table.
    EXPECT_EQ(Bytes(f.begin() + 781, f.begin() + 792), Bytes({0x2C, 0, 0, 0, 0, 3, 0, 2, 0, 0, 8}));
    EXPECT_EQ(f[f.size() - 2], 0);
    EXPECT_EQ(f.back(), 0x3B);
}

TEST(GifEncoder, TransparentFrameGetsAGraphicControlBlock)
{
    const Bytes f = encode({7, 7, 7, 7}, 2, 2, tableOf({1, 2}), true, 7);
    // Packed byte 1 sets only the transparency flag; delay 0 and transparent index 7 follow, then
    // the terminator.
    EXPECT_EQ(Bytes(f.begin() + 781, f.begin() + 789), Bytes({0x21, 0xF9, 4, 1, 0, 0, 7, 0}));
    EXPECT_EQ(Bytes(f.begin() + 789, f.begin() + 800), Bytes({0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0, 8}));
}

TEST(GifEncoder, OnePixelFrameIsClearPixelEndInOneSubBlock)
{
    // 256, 5 and 257 as 9-bit codes, least significant bit first: 0x0404_0B00 in 27 bits.
    const Bytes f = encode({5}, 1, 1, tableOf({0, 0, 0, 0, 0, 0xABCDEF}));
    // The 27 bits round up to a 4-byte sub-block, followed by the terminator and the trailer.
    EXPECT_EQ(Bytes(f.begin() + 792, f.end()), Bytes({4, 0x00, 0x0B, 0x04, 0x04, 0, 0x3B}));
}

TEST(GifEncoder, SubBlocksHold254BytesThenTheRest)
{
    const int w = 120, h = 90;
    // 8-bit noise compresses badly, so the data spans many sub-blocks.
    const Bytes f = encode(giftest::randomPixels(w * h, 8, 4), w, h, tableOf({0}));
    std::size_t pos = dataStart(f);
    std::vector<int> sizes;
    // Walks the chain by its size bytes up to the zero terminator.
    while (f[pos] != 0) {
        sizes.push_back(f[pos]);
        pos += f[pos] + 1u;
    }
    ASSERT_GT(sizes.size(), 2u);
    for (std::size_t i = 0; i + 1 < sizes.size(); ++i)
        EXPECT_EQ(sizes[i], 254) << "block " << i;
    EXPECT_GT(sizes.back(), 0);
    EXPECT_LE(sizes.back(), 254);
    EXPECT_EQ(pos + 2, f.size()) << "terminator then trailer end the file";
}

TEST(GifEncoder, CodeWidthsGrowToTwelveThenClearAtTwelveBits)
{
    const Bytes f = encode(giftest::randomPixels(100 * 100, 8, 5), 100, 100, tableOf({0}));
    const auto codes = giftest::readCodes(dataOf(f), 8);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front().code, 256u);
    EXPECT_EQ(codes.back().code, 257u);
    std::vector<std::size_t> clears;
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i].code == 256)
            clears.push_back(i);
    ASSERT_GE(clears.size(), 2u) << "random pixels use up the table";
    // The first clear is at index 0, so the second one marks where the full table was reset.
    const std::size_t second = clears[1];
    EXPECT_EQ(codes[second].width, 12);
    // The clear is still written 12 bits wide; the code after it is back to 9 bits.
    EXPECT_EQ(codes[second + 1].width, 9);
    // Between the first two clears the width steps 9, 10, 11, 12 at codes 512, 1024 and 2048.
    int width = 9;
    for (std::size_t i = 1; i < second; ++i) {
        // Width never falls and grows by at most one bit per code before the second clear.
        EXPECT_TRUE(codes[i].width == width || codes[i].width == width + 1) << i;
        width = codes[i].width;
    }
    EXPECT_EQ(width, 12);
    // Index 1 is the code that adds nothing; indices 2..3839 add entries 258..4095, so the second
    // clear lands at index 3840.
    EXPECT_EQ(second, 1u + (4096 - 258) + 1) << "every code but the first after a clear adds a string";
}

TEST(GifEncoder, EndCodeHasTheWidthTheDecoderExpects)
{
    // When the last code fills the current width the decoder reads the end code one bit wider. A
    // short end code only shows when it would end on a byte boundary: with random pixels that
    // happens at 1024 codes of the third table (about 8500 pixels).
    const Bytes px = giftest::randomPixels(9500, 8, 1);
    // Sweeping 701 lengths makes some of them hit the short-end-code case; for each one the last
    // code read must be 257.
    for (int n = 8300; n <= 9000; ++n) {
        // Each input is a single row n pixels wide.
        const Bytes f = encode(Bytes(px.begin(), px.begin() + n), n, 1, tableOf({0}));
        const auto codes = giftest::readCodes(dataOf(f), 8);
        ASSERT_FALSE(codes.empty());
        ASSERT_EQ(codes.back().code, 257u) << "length " << n;
    }
}

TEST(GifEncoder, RoundTripsThroughOurDecoderAndGiflib)
{
    auto decoder = std::make_unique<GifLzwDecoder>();
    const GifColorTable table = tableOf({0x000000, 0x800000, 0x008000, 0x000080, 0xFFFFFF});
    const struct {
        int w, h, bits;
    } cases[] = {{1, 1, 1}, {17, 3, 2}, {64, 64, 8}, {300, 200, 8}, {40, 30, 0}, {1000, 9, 3}};
    for (const auto& c : cases) {
        const Bytes px = giftest::randomPixels(static_cast<std::size_t>(c.w * c.h), c.bits, static_cast<unsigned>(c.w));
        const Bytes f = encode(px, c.w, c.h, table);
        ParsedGif gif;
        ASSERT_EQ(ParseGifStream(f, gif), 1);
        // 0xEE prefill makes any pixel the decoder skipped show up as a mismatch.
        Bytes out(px.size(), 0xEE);
        const FrameTarget t{out.data(), c.w, c.w, c.h, false};
        // Minimum code size 8 follows from the 256-entry table the encoder always writes; decoding
        // starts at the parser's dataStart.
        EXPECT_EQ(decoder->decode(std::span(f).subspan(gif.frames[0].dataStart), 8, t), LzwStatus::Complete);
        EXPECT_EQ(out, px) << c.w << "x" << c.h;
        std::vector<giflib_oracle::Image> images;
        ASSERT_GT(giflib_oracle::decode(f, &images), 0) << c.w << "x" << c.h;
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].pixels, px) << c.w << "x" << c.h;
        // giflib sees the whole 256-entry global table; entry 5 lies past the five colours given,
        // so it reads as black.
        ASSERT_EQ(images[0].colors.size(), 256u);
        EXPECT_EQ(images[0].colors[1], 0x800000u);
        EXPECT_EQ(images[0].colors[5], 0u);
    }
}

TEST(GifEncoder, ReadsTheFrameThroughItsStride)
{
    // A 3 x 2 frame inside a wider bitmap; the bytes around it must not leak into the file.
    const Bytes bitmap = {9, 1, 2, 3, 9, 9, 9, 4, 5, 6, 9, 9};
    // Starting one byte in with stride 6 picks columns 1..3 of both rows and leaves the 9s out.
    const Bytes f = EncodeFrameAsGif({bitmap.data() + 1, 6, 3, 2}, tableOf({0}), false, 0);
    std::vector<giflib_oracle::Image> images;
    ASSERT_GT(giflib_oracle::decode(f, &images), 0);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].pixels, Bytes({1, 2, 3, 4, 5, 6}));
}

TEST(GifEncoder, ZeroSizedFrameGivesAFileWithoutPixels)
{
    for (auto [w, h] : {std::pair{0, 4}, {4, 0}}) {
        const Bytes f = EncodeFrameAsGif({nullptr, 0, w, h}, tableOf({0}), false, 0);
        const auto codes = giftest::readCodes(dataOf(f), 8);
        // With no pixels only clear and end are written.
        ASSERT_EQ(codes.size(), 2u);
        EXPECT_EQ(codes[0].code, 256u);
        EXPECT_EQ(codes[1].code, 257u);
        ParsedGif gif;
        EXPECT_EQ(ParseGifStream(f, gif), 1);
    }
}

TEST(GifEncoder, PackerFlushesPartialByteAndPendingBlock)
{
    Bytes out(4, 0);
    LzwPackState s;
    s.out = &out;
    s.Pos = 1;
    // 0x1FF in 9 bits and then 0b11 above it make the 11-bit value 0x7FF, which is the bytes 0xFF
    // and 0x07.
    PackLzwCode(0x1FF, 9, s);
    PackLzwCode(0x3, 2, s);
    // Code -1 with width 0 flushes: the partial byte is completed and the pending block is written
    // at Pos with its size byte.
    PackLzwCode(-1, 0, s);
    ASSERT_GE(out.size(), 5u);
    // Pos moves past the size byte and the two data bytes; the earlier check requires the packer
    // to grow out beyond its four bytes.
    EXPECT_EQ(s.Pos, 1 + 3);
    EXPECT_EQ(Bytes(out.begin() + 1, out.begin() + 4), Bytes({2, 0xFF, 0x07}));
    const int posBefore = s.Pos;
    PackLzwCode(-1, 0, s);
    EXPECT_EQ(s.Pos, posBefore) << "nothing pending, nothing written";
}
