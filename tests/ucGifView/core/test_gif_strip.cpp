// The frame strip: layout and limits, and every fixture decoded into a strip against giflib.

#include "GifTestSupport.h"
#include "GiflibOracle.h"
#include "support/TestPaths.h"
#include "ucGifView/core/GifStrip.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>

using namespace gifcore;
using giftest::Bytes;

namespace {

// Only Width and Height are set; every other GifFrame field keeps its default.
ParsedGif framesOf(std::initializer_list<std::pair<int, int>> sizes)
{
    ParsedGif gif;
    for (auto [w, h] : sizes) {
        GifFrame f;
        f.Width = w;
        f.Height = h;
        gif.frames.push_back(f);
    }
    return gif;
}

// A strip as the control makes it: rows padded to 4 bytes, zero-filled.
struct Strip {
    // bits holds layout.bytes zeroed bytes followed by 64 bytes of 0xCD, which the tests check
    // afterwards for stray writes.
    explicit Strip(const StripLayout& l)
        : stride((l.width + 3) & ~3), bits(static_cast<std::size_t>(l.bytes) + 64, 0xCD)
    {
        std::fill(bits.begin(), bits.begin() + l.bytes, 0);
    }
    std::ptrdiff_t stride;
    Bytes bits;
};

} // namespace

TEST(GifStrip, FramesSideBySideInFrameOrder)
{
    // Widths 3 + 7 + 0 + 4 give 14, and the tallest frame gives 9. The stride rounds 14 up to 16,
    // so bytes is 16 * 9. stripX is the running sum of earlier widths: 0, 3, 10, 10. The zero-wide
    // frame shares column 10 with the next frame.
    ParsedGif gif = framesOf({{3, 5}, {7, 2}, {0, 9}, {4, 4}});
    StripLayout l;
    ASSERT_EQ(LayoutFrameStrip(gif, false, l), GifError::None);
    EXPECT_EQ(l.width, 14);
    EXPECT_EQ(l.height, 9);
    EXPECT_EQ(l.bytes, 16 * 9);
    EXPECT_EQ(gif.frames[0].stripX, 0);
    EXPECT_EQ(gif.frames[1].stripX, 3);
    EXPECT_EQ(gif.frames[2].stripX, 10);
    EXPECT_EQ(gif.frames[3].stripX, 10);

    // With the first-frame-only flag, the strip is frame 1 alone: width 3, stride 4, so 4 * 5
    // bytes.
    ASSERT_EQ(LayoutFrameStrip(gif, true, l), GifError::None);
    EXPECT_EQ(l.width, 3) << "first frame only";
    EXPECT_EQ(l.height, 5);
    EXPECT_EQ(l.bytes, 4 * 5);
}

TEST(GifStrip, SurveyOfTransparencyAndDisposal)
{
    // anyTransparent follows any TransFlag, and allDispose2 holds only when every Disposal is 2.
    // needMask is expected with transparency (cases 1 and 4), with a disposal-3 frame and no
    // transparency (case 3), and not with disposals 0 and 1 alone.
    const struct {
        std::vector<int> disposals;
        std::vector<int> transparent;
        bool anyTransparent, allDispose2, needMask;
    } cases[] = {
        {{2, 2, 2}, {0, 1, 0}, true, true, true},
        {{0, 1, 0}, {0, 0, 0}, false, false, false},
        {{0, 3, 1}, {0, 0, 0}, false, false, true},
        {{2, 0}, {1, 0}, true, false, true},
    };
    for (const auto& c : cases) {
        ParsedGif gif;
        for (std::size_t k = 0; k < c.disposals.size(); ++k) {
            GifFrame f;
            f.Width = f.Height = 2;
            f.Disposal = static_cast<std::uint8_t>(c.disposals[k]);
            f.TransFlag = static_cast<std::uint8_t>(c.transparent[k]);
            gif.frames.push_back(f);
        }
        StripLayout l;
        ASSERT_EQ(LayoutFrameStrip(gif, false, l), GifError::None);
        EXPECT_EQ(l.anyTransparent, c.anyTransparent);
        EXPECT_EQ(l.allDispose2, c.allDispose2);
        EXPECT_EQ(l.needMask, c.needMask);
    }
}

TEST(GifStrip, LimitsAreCheckedBeforeAnythingIsAllocated)
{
    StripLayout l;
    ParsedGif none;
    // An empty frame list is rejected as NoFrames.
    EXPECT_EQ(LayoutFrameStrip(none, false, l), GifError::NoFrames);
    ParsedGif wide = framesOf({{INT32_MAX, 1}, {2, 1}});
    // INT32_MAX + 2 does not fit in the width sum; the failed layout leaves bytes at 0.
    EXPECT_EQ(LayoutFrameStrip(wide, false, l), GifError::StripWidthOverflow);
    EXPECT_EQ(l.bytes, 0);
    // 8192 x 65536 bytes = 512 MiB exactly is allowed; one more row of frames is not.
    ParsedGif atLimit = framesOf({{8192, 65535}, {0, 65536}});
    EXPECT_EQ(LayoutFrameStrip(atLimit, false, l), GifError::None);
    EXPECT_EQ(l.bytes, kMaxStripBytes);
    // One extra column makes the width 8193, padded to 8196, and 8196 * 65536 exceeds the limit.
    ParsedGif over = framesOf({{8192, 65535}, {1, 65536}});
    EXPECT_EQ(LayoutFrameStrip(over, false, l), GifError::StripTooLarge);
    EXPECT_EQ(LayoutFrameStrip(over, true, l), GifError::None) << "the first frame alone fits";
}

TEST(GifStrip, FixturesDecodeToTheIndicesGiflibReads)
{
    auto decoder = std::make_unique<GifLzwDecoder>();
    int files = 0;
    // Every .gif in the test data's gif directory is checked; other files are skipped.
    for (const auto& entry : std::filesystem::directory_iterator(testpaths::testDataDir() + "/gif")) {
        if (entry.path().extension() != ".gif")
            continue;
        ++files;
        const std::string name = entry.path().filename().string();
        const Bytes file = giftest::readGifFixture(name);
        ParsedGif gif;
        ASSERT_GT(ParseGifStream(file, gif), 0) << name;
        StripLayout l;
        ASSERT_EQ(LayoutFrameStrip(gif, false, l), GifError::None) << name;
        Strip strip(l);
        // The frame range is inclusive, so 0 to size - 1 decodes every frame.
        DecodeFramesIntoStrip(gif, file, 0, static_cast<int>(gif.frames.size()) - 1, strip.bits.data(), strip.stride,
                              *decoder);
        std::vector<giflib_oracle::Image> images;
        ASSERT_GT(giflib_oracle::decode(file, &images), 0) << name;
        ASSERT_EQ(images.size(), gif.frames.size()) << name;
        for (std::size_t k = 0; k < images.size(); ++k) {
            const GifFrame& f = gif.frames[k];
            const giflib_oracle::Image& g = images[k];
            EXPECT_EQ(std::tie(f.Left, f.Top, f.Width, f.Height, f.interlaced),
                      std::tie(g.left, g.top, g.width, g.height, g.interlaced))
                << name << " frame " << k;
            Bytes ours;
            // Frame k's pixels are gathered from its own columns: row y starts at y * stride +
            // stripX. They must equal giflib's pixel list for that image.
            for (int y = 0; y < f.Height; ++y) {
                const std::uint8_t* row = strip.bits.data() + y * strip.stride + f.stripX;
                ours.insert(ours.end(), row, row + f.Width);
            }
            EXPECT_EQ(ours, g.pixels) << name << " frame " << k;
            const GifColorTable& t = gif.colorTables.Table[static_cast<std::size_t>(f.TableIndex)];
            // Entry 256 of a colour table holds its count of colours, so only the used entries are
            // compared.
            EXPECT_EQ(std::vector<std::uint32_t>(t.begin(), t.begin() + t[256]), g.colors) << name << " frame " << k;
        }
        EXPECT_TRUE(std::all_of(strip.bits.end() - 64, strip.bits.end(), [](std::uint8_t b) { return b == 0xCD; }))
            << name << ": nothing written past the strip";
    }
    // Guards against a wrong data directory that would find too few fixtures.
    EXPECT_GE(files, 15);
}

TEST(GifStrip, RangeOfFramesIsClampedToTheFramesPresent)
{
    const Bytes file = giftest::readGifFixture("interlaced-heights.gif");
    ParsedGif gif;
    ASSERT_EQ(ParseGifStream(file, gif), 8);
    StripLayout l;
    ASSERT_EQ(LayoutFrameStrip(gif, false, l), GifError::None);
    Strip strip(l);
    auto decoder = std::make_unique<GifLzwDecoder>();
    // 6..99 is clamped to the last two frames, 6 and 7 counted from 0. A range ending below 0
    // draws no frame, so frame 1's columns stay zero.
    DecodeFramesIntoStrip(gif, file, 6, 99, strip.bits.data(), strip.stride, *decoder);
    DecodeFramesIntoStrip(gif, file, -5, -1, strip.bits.data(), strip.stride, *decoder);
    // Only frames 7 and 8 (columns 42..55) hold pixels; frame 1 was not decoded.
    EXPECT_TRUE(std::all_of(strip.bits.begin(), strip.bits.begin() + 7, [](std::uint8_t b) { return b == 0; }));
    // Row 7, columns 49..55, must hold some nonzero index written by the last frame.
    const std::uint8_t* lastRow = strip.bits.data() + 7 * strip.stride;
    EXPECT_TRUE(std::any_of(lastRow + 49, lastRow + 56, [](std::uint8_t b) { return b != 0; }));
}
