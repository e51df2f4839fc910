// The GIF parser: signature, frame records, extensions, colour tables, limits and cut data.

#include "GifTestSupport.h"
#include "ucGifView/core/GifParser.h"

#include <gtest/gtest.h>

using namespace gifcore;
using giftest::Bytes;
using giftest::GifWriter;

namespace {

int parse(const Bytes& bytes, ParsedGif& gif)
{
    return ParseGifStream(bytes, gif);
}

// A 4x4 screen with one solid 4x4 frame and a trailer; only the signature varies.
Bytes oneFrame(const std::string& signature)
{
    return GifWriter(signature, 4, 4).solidImage(0, 0, 4, 4).trailer().bytes();
}

} // namespace

TEST(GifParser, SignatureInAnyCaseOnlyGif87aAndGif89a)
{
    // Only the versions 87a and 89a pass, with the letters in any case; when refused, the count is
    // 0 and no frames are kept.
    const struct {
        std::string signature;
        int frames;
        GifError error;
    } cases[] = {
        {"GIF89a", 1, GifError::None},         {"gif87a", 1, GifError::None},
        {"GiF89A", 1, GifError::None},         {"GIF88a", 0, GifError::BadSignature},
        {"GIF89b", 0, GifError::BadSignature}, {"PNG89a", 0, GifError::BadSignature},
    };
    for (const auto& c : cases) {
        ParsedGif gif;
        EXPECT_EQ(parse(oneFrame(c.signature), gif), c.frames) << c.signature;
        EXPECT_EQ(gif.error, c.error) << c.signature;
        EXPECT_EQ(gif.frames.size(), static_cast<std::size_t>(c.frames));
    }
}

TEST(GifParser, ImageSizeIsTheFramesBoundingBoxNotTheLogicalScreen)
{
    ParsedGif gif;
    // The size is left+width by top+height, 5+10 by 5+20, regardless of the 500x500 screen.
    ASSERT_EQ(parse(GifWriter("GIF89a", 500, 500).solidImage(5, 5, 10, 20).trailer().bytes(), gif), 1);
    EXPECT_EQ(gif.info.Width, 15);
    EXPECT_EQ(gif.info.Height, 25);

    // max(0+3, 7+2) = 9 and max(0+9, 2+2) = 9.
    ASSERT_EQ(parse(GifWriter("GIF89a", 1, 1).solidImage(0, 0, 3, 9).solidImage(7, 2, 2, 2).trailer().bytes(), gif), 2);
    EXPECT_EQ(gif.info.Width, 9);
    EXPECT_EQ(gif.info.Height, 9);

    ASSERT_EQ(parse(giftest::readGifFixture("logical-screen-500.gif"), gif), 1);
    EXPECT_EQ(gif.info.Width, 15);
    EXPECT_EQ(gif.info.Height, 25);
}

TEST(GifParser, LoopCountFromNetscapeBlockOnly)
{
    // The id is matched without regard to case but must be exactly NETSCAPE2.0; any other id
    // leaves Loops 0, and a stored 0 or 65535 comes back unchanged.
    const struct {
        std::string id;
        int stored;
        int loops;
    } cases[] = {
        {"NETSCAPE2.0", 3, 3},         {"netscape2.0", 3, 3}, {"NETSCAPE2.0", 0, 0},
        {"NETSCAPE2.0", 65535, 65535}, {"ANIMEXTS1.0", 3, 0}, {"NETSCAPE2.1", 3, 0},
    };
    for (const auto& c : cases) {
        ParsedGif gif;
        const Bytes bytes = GifWriter().netscapeLoops(c.stored, c.id).solidImage(0, 0, 2, 2).trailer().bytes();
        ASSERT_EQ(parse(bytes, gif), 1) << c.id;
        EXPECT_EQ(gif.info.Loops, c.loops) << c.id << " " << c.stored;
    }
}

TEST(GifParser, NetscapeBlockWithOtherSubBlockSizeIsSkippedWhole)
{
    ParsedGif gif;
    // The first sub-block has size 5 where the loop block uses 3, so no loop count is read and the
    // block is skipped through its terminator, with no error.
    const Bytes bytes =
        GifWriter().application("NETSCAPE2.0", {5, 1, 9, 0, 7, 7, 0}).solidImage(0, 0, 2, 2).trailer().bytes();
    ASSERT_EQ(parse(bytes, gif), 1);
    EXPECT_EQ(gif.info.Loops, 0);
    EXPECT_EQ(gif.error, GifError::None);
}

TEST(GifParser, GraphicControlGivesDelayDisposalAndTransparency)
{
    ParsedGif gif;
    const Bytes bytes = GifWriter()
                            .graphicControl(1, true, 5, 7)
                            .solidImage(0, 0, 2, 2)
                            .graphicControl(2, false, 9, 0)
                            .solidImage(0, 0, 2, 2)
                            .solidImage(0, 0, 2, 2)
                            .trailer()
                            .bytes();
    ASSERT_EQ(parse(bytes, gif), 3);
    // The stored delay of 7 comes back as 70.
    EXPECT_EQ(gif.frames[0].Delay, 70);
    EXPECT_EQ(gif.frames[0].Disposal, 1);
    EXPECT_EQ(gif.frames[0].TransFlag, 1);
    EXPECT_EQ(gif.frames[0].TransIndex, 5);
    EXPECT_EQ(gif.frames[1].Disposal, 2);
    EXPECT_EQ(gif.frames[1].TransFlag, 0);
    EXPECT_EQ(gif.frames[1].TransIndex, 0) << "the index is not read without the flag";
    // A frame without its own graphic control block starts from zero, not from the previous one.
    EXPECT_EQ(gif.frames[2].Delay, 0);
    EXPECT_EQ(gif.frames[2].Disposal, 0);
}

TEST(GifParser, DisposalValuesAboveThreeBecomeZeroAndThreeOnTheFirstFrameToo)
{
    for (int stored = 0; stored < 8; ++stored) {
        ParsedGif gif;
        const Bytes bytes = GifWriter()
                                .graphicControl(stored, false, 0, 0)
                                .solidImage(0, 0, 2, 2)
                                .graphicControl(stored, false, 0, 0)
                                .solidImage(0, 0, 2, 2)
                                .trailer()
                                .bytes();
        ASSERT_EQ(parse(bytes, gif), 2);
        // Values 4..7 become 0, and 3 on the first frame becomes 0 as well: stored 3 gives 0 then
        // 3, stored 6 gives 0 and 0.
        const int later = stored > 3 ? 0 : stored;
        EXPECT_EQ(gif.frames[0].Disposal, later == 3 ? 0 : later) << stored;
        EXPECT_EQ(gif.frames[1].Disposal, later) << stored;
    }
}

TEST(GifParser, FramePositionsAndDataLocation)
{
    GifWriter w;
    w.comment("hello");
    const std::size_t gce1 = w.size();
    w.graphicControl(0, false, 0, 1).graphicControl(0, false, 0, 2);
    // Each graphic control block is 8 bytes long, so the second one starts 8 bytes after the
    // first.
    const std::size_t gce2 = gce1 + 8;
    const std::size_t image1 = w.size();
    w.solidImage(1, 2, 3, 4, 2);
    const std::size_t image2 = w.size();
    w.image(0, 0, 5, 5, 0, true, 3, giftest::referenceLzw(Bytes(25, 1), 3));
    const std::size_t end2 = w.size();
    ParsedGif gif;
    ASSERT_EQ(parse(w.trailer().bytes(), gif), 2);
    const GifFrame& f1 = gif.frames[0];
    EXPECT_EQ(f1.BlockStart, static_cast<int>(gce2)) << "two control blocks in a row: the second counts";
    EXPECT_EQ(f1.Delay, 20);
    EXPECT_EQ(f1.Block.Start, static_cast<int>(image1));
    EXPECT_EQ(f1.Block.Length, static_cast<int>(image2 - image1));
    // Skips the 10-byte descriptor, the 12-byte local table of 2^2 three-byte entries and the
    // minimum code size byte.
    EXPECT_EQ(f1.dataStart, static_cast<int>(image1 + 10 + 12 + 1));
    // The data ends just past its terminator, where the next descriptor starts.
    EXPECT_EQ(f1.dataEnd, static_cast<int>(image2));
    EXPECT_EQ(f1.Left, 1);
    EXPECT_EQ(f1.Top, 2);
    EXPECT_EQ(f1.minCodeSize, 2);
    EXPECT_FALSE(f1.interlaced);
    const GifFrame& f2 = gif.frames[1];
    EXPECT_EQ(f2.BlockStart, static_cast<int>(image2)) << "without a control block: the descriptor";
    EXPECT_EQ(f2.dataEnd, static_cast<int>(end2));
    EXPECT_EQ(f2.minCodeSize, 3);
    EXPECT_TRUE(f2.interlaced);
}

TEST(GifParser, ColourTablesGlobalAndLocalNumberedInFileOrder)
{
    ParsedGif gif;
    // A 4-entry global table; frame 0 has a 2-entry local table, frame 1 uses the global one,
    // frame 2 has a 256-entry local table.
    const Bytes bytes = GifWriter("GIF89a", 0, 0, 2)
                            .solidImage(0, 0, 1, 1, 1)
                            .solidImage(0, 0, 1, 1)
                            .solidImage(0, 0, 1, 1, 8)
                            .trailer()
                            .bytes();
    ASSERT_EQ(parse(bytes, gif), 3);
    EXPECT_TRUE(gif.hasGlobalTable);
    // Table 0 is the global one, and the local tables follow in the order they appear; slot 256 of
    // each holds its entry count.
    EXPECT_EQ(gif.frames[0].TableIndex, 1);
    EXPECT_EQ(gif.frames[1].TableIndex, 0);
    EXPECT_EQ(gif.frames[2].TableIndex, 2);
    EXPECT_EQ(gif.colorTables.Count, 2);
    ASSERT_EQ(gif.colorTables.Table.size(), 3u);
    EXPECT_EQ(gif.colorTables.Table[0][256], 4u);
    EXPECT_EQ(gif.colorTables.Table[1][256], 2u);
    EXPECT_EQ(gif.colorTables.Table[2][256], 256u);
    // The writer's global entry e is (40 + e, 3e, 255 - e): red in bits 16-23.
    EXPECT_EQ(gif.colorTables.Table[0][3], (43u << 16) | (9u << 8) | 252u);
    EXPECT_EQ(gif.colorTables.Table[0][4], 0u) << "entries past the count stay 0";
}

TEST(GifParser, FrameWithoutAnyColourTableRefusesTheWholeGif)
{
    ParsedGif gif;
    // The first frame has neither a global nor a local table, so the result is 0 with
    // NoColorTable.
    EXPECT_EQ(
        parse(GifWriter("GIF89a", 0, 0, 0).solidImage(0, 0, 2, 2).solidImage(0, 0, 2, 2, 1).trailer().bytes(), gif), 0);
    EXPECT_EQ(gif.error, GifError::NoColorTable);
    // The offending frame comes second here, yet the earlier frame is dropped too.
    EXPECT_EQ(
        parse(GifWriter("GIF89a", 0, 0, 0).solidImage(0, 0, 2, 2, 1).solidImage(0, 0, 2, 2).trailer().bytes(), gif), 0)
        << "also when frames were accepted before";
    EXPECT_TRUE(gif.frames.empty());
    EXPECT_EQ(gif.error, GifError::NoColorTable);
}

TEST(GifParser, CutDataKeepsTheCompleteFramesBeforeTheCut)
{
    GifWriter w("GIF89a", 0, 0, 1);
    w.netscapeLoops(2);
    std::vector<std::size_t> frameEnds;
    for (int k = 0; k < 3; ++k) {
        // Frame 1 alone has a local table, and 7-byte sub-blocks give several block boundaries to
        // cut at.
        w.graphicControl(0, false, 0, 5)
            .image(0, 0, 6, 6, k == 1 ? 2 : 0, false, 2,
                   giftest::referenceLzw(giftest::randomPixels(36, 2, k), 2, true, 7));
        frameEnds.push_back(w.size());
    }
    const Bytes full = w.trailer().bytes();
    // Tries every prefix length from empty to the whole file: frames whose data ends at or before
    // the cut count as complete.
    for (std::size_t cut = 0; cut <= full.size(); ++cut) {
        const Bytes part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
        int complete = 0;
        for (std::size_t end : frameEnds)
            complete += end <= cut ? 1 : 0;
        ParsedGif gif;
        ASSERT_EQ(parse(part, gif), complete) << "cut at " << cut;
        // Any short file, even one missing only the trailer, reports EndOfFile.
        const GifError expected = cut == full.size() ? GifError::None : GifError::EndOfFile;
        EXPECT_EQ(gif.error, expected) << "cut at " << cut;
        EXPECT_STREQ(GifErrorText(gif.error), cut == full.size() ? "No error" : "End of File");
    }
}

TEST(GifParser, ApplicationBlockOfSizeZeroEndsTheParse)
{
    ParsedGif gif;
    // An application extension whose first sub-block size is 0 stops the parse with BadBlock and
    // keeps the frames already read.
    const Bytes bytes =
        GifWriter().solidImage(0, 0, 2, 2).raw({0x21, 0xFF, 0}).solidImage(0, 0, 2, 2).trailer().bytes();
    EXPECT_EQ(parse(bytes, gif), 1);
    EXPECT_EQ(gif.error, GifError::BadBlock);
    // Placed before the only frame, the same block leaves 0 frames.
    EXPECT_EQ(parse(GifWriter().raw({0x21, 0xFF, 0}).solidImage(0, 0, 2, 2).trailer().bytes(), gif), 0);
}

TEST(GifParser, StrayBytesBetweenBlocks)
{
    ParsedGif gif;
    // Zero bytes are skipped; any other unknown byte ends the block loop like a trailer.
    EXPECT_EQ(parse(GifWriter().raw({0, 0}).solidImage(0, 0, 2, 2).raw({0}).solidImage(0, 0, 2, 2).bytes(), gif), 2);
    EXPECT_EQ(parse(GifWriter().solidImage(0, 0, 2, 2).raw({0x42}).solidImage(0, 0, 2, 2).bytes(), gif), 1);
    EXPECT_EQ(gif.error, GifError::None);
    // Without an image block the result is 0 with NoFrames.
    EXPECT_EQ(parse(GifWriter().comment("only a comment").trailer().bytes(), gif), 0);
    EXPECT_EQ(gif.error, GifError::NoFrames);
}

TEST(GifParser, FrameCountLimit)
{
    for (int count : {kMaxFrames, kMaxFrames + 1}) {
        GifWriter w;
        const Bytes frame = GifWriter().solidImage(0, 0, 1, 1).bytes();
        // Skips the 13-byte header and the 6-byte global table of 2^1 entries that the default
        // writer puts in.
        const Bytes body(frame.begin() + 13 + 6, frame.end()); // without header and global table
        for (int k = 0; k < count; ++k)
            w.raw(body);
        ParsedGif gif;
        // Going past kMaxFrames refuses the whole file rather than cutting it at the limit.
        const int expected = count > kMaxFrames ? 0 : count;
        EXPECT_EQ(parse(w.trailer().bytes(), gif), expected);
        EXPECT_EQ(gif.error, count > kMaxFrames ? GifError::TooManyFrames : GifError::None);
    }
}

TEST(GifParser, ImageLargerThan64MegapixelsIsRefused)
{
    const Bytes data = {2, 0x04, 0x05, 0}; // clear, end: no pixels at all
    ParsedGif gif;
    // 8192x8192 is exactly 64 megapixels and is accepted.
    EXPECT_EQ(parse(GifWriter().image(0, 0, 8192, 8192, 0, false, 2, data).trailer().bytes(), gif), 1);
    // The second frame at left 1, 8192 wide, pushes the bounding box to 8193 wide, past the limit,
    // so the whole file is refused.
    EXPECT_EQ(parse(GifWriter()
                        .image(0, 0, 8192, 8192, 0, false, 2, data)
                        .image(1, 0, 8192, 1, 0, false, 2, data)
                        .trailer()
                        .bytes(),
                    gif),
              0);
    EXPECT_EQ(gif.error, GifError::CanvasTooLarge);
    // Offset plus size reaches 131070 in each direction, which is also refused.
    EXPECT_EQ(parse(GifWriter().image(65535, 65535, 65535, 65535, 0, false, 2, data).trailer().bytes(), gif), 0);
}

TEST(GifParser, FixturesParse)
{
    const struct {
        const char* file;
        int frames;
        int width, height;
    } cases[] = {
        {"still-gif87a.gif", 1, 4, 4},   {"one-pixel.gif", 1, 1, 1},          {"disposal-3.gif", 3, 24, 18},
        {"local-tables.gif", 3, 16, 12}, {"interlaced-heights.gif", 8, 7, 8}, {"ball-optimized.gif", 3, 30, 20},
    };
    for (const auto& c : cases) {
        ParsedGif gif;
        // Each fixture must parse with no error and the expected frame count and bounding box.
        EXPECT_EQ(parse(giftest::readGifFixture(c.file), gif), c.frames) << c.file;
        EXPECT_EQ(gif.info.Width, c.width) << c.file;
        EXPECT_EQ(gif.info.Height, c.height) << c.file;
        EXPECT_EQ(gif.error, GifError::None) << c.file;
    }
    ParsedGif gif;
    ASSERT_EQ(parse(giftest::readGifFixture("disposal-3-first.gif"), gif), 2);
    EXPECT_EQ(gif.frames[0].Disposal, 0) << "disposal 3 on the first frame counts as 0";
}
