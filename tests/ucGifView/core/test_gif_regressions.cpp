// Replays every regression input (tests/data/gif/regressions) and the fuzzers' seed corpus
// through parser, strip layout and decoder: no input may write outside the strip, and each
// regression file must end as its line in expected.txt says.

#include "GifTestSupport.h"
#include "support/TestPaths.h"
#include "ucGifView/core/GifStrip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

using namespace gifcore;
using giftest::Bytes;
namespace fs = std::filesystem;

namespace {

const char* errorName(GifError e)
{
    // Indexed by the enumerator's value, so the order must follow GifError's declaration order;
    // these spellings are the words lines of expected.txt use.
    static const char* const names[] = {
        "None",          "EndOfFile",      "BadSignature",  "NoFrames",           "NoColorTable",
        "TooManyFrames", "CanvasTooLarge", "StripTooLarge", "StripWidthOverflow", "BadBlock"};
    return names[static_cast<int>(e)];
}

const char* statusName(LzwStatus s)
{
    // Indexed by LzwStatus value in declaration order, like errorName; each frame's decode result
    // appears in the outcome under one of these names.
    static const char* const names[] = {"Complete", "EndCodeEarly", "DataEnded", "InvalidCode", "BadMinCodeSize"};
    return names[static_cast<int>(s)];
}

// Runs the file through the core as the control does and describes the outcome in the form of a
// line of expected.txt.
std::string outcomeOf(const Bytes& file, const std::string& name)
{
    ParsedGif gif;
    const int frames = ParseGifStream(file, gif);
    std::ostringstream out;
    out << frames << " " << errorName(gif.error);
    // The outcome holds four fields: frame count, parse error, strip error and the per-frame
    // statuses joined by commas, for example "2 None None Complete,DataEnded". A stage not reached
    // prints "-", so a file with no frames ends in " - -".
    if (frames == 0)
        return out.str() + " - -";
    StripLayout layout;
    const GifError stripError = LayoutFrameStrip(gif, false, layout);
    out << " " << errorName(stripError);
    if (stripError != GifError::None)
        return out.str() + " -";
    // The strip is zero-filled and followed by 64 guard bytes of 0xCD. Any decoder write past
    // layout.bytes changes one of them. Rows are padded to a multiple of 4, so width 14 gives
    // stride 16.
    constexpr std::size_t kGuard = 64;
    const std::ptrdiff_t stride = (layout.width + 3) & ~3;
    Bytes strip(static_cast<std::size_t>(layout.bytes) + kGuard, 0);
    std::fill(strip.end() - kGuard, strip.end(), 0xCD);
    // One decoder is reused for every frame of the file.
    auto decoder = std::make_unique<GifLzwDecoder>();
    const char* sep = " ";
    for (const GifFrame& f : gif.frames) {
        // Each frame starts at its own column, stripX, in the strip's first row.
        out << sep << statusName(DecodeFrame(f, file, strip.data() + f.stripX, stride, *decoder));
        sep = ",";
    }
    EXPECT_TRUE(std::all_of(strip.end() - kGuard, strip.end(), [](std::uint8_t b) { return b == 0xCD; }))
        << name << " wrote past the strip";
    return out.str();
}

std::map<std::string, std::string> expectedOutcomes(const fs::path& dir)
{
    std::map<std::string, std::string> expected;
    std::ifstream in(dir / "expected.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, word, rest;
        // Blank lines and lines whose first word starts with '#' are skipped; the first word is
        // the file name.
        if (!(words >> name) || name[0] == '#')
            continue;
        // The remaining words are rejoined with single spaces, so spacing in expected.txt does not
        // matter. A name listed twice keeps its last line.
        while (words >> word)
            rest += (rest.empty() ? "" : " ") + word;
        expected[name] = rest;
    }
    return expected;
}

Bytes readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    // The whole file is read as raw bytes; a file that cannot be opened gives no bytes.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(GifRegressions, EveryInputEndsAsRecorded)
{
    const fs::path dir = fs::path(testpaths::testDataDir()) / "gif" / "regressions";
    auto expected = expectedOutcomes(dir);
    // Fails if expected.txt is missing or empty, so the loop cannot pass by checking nothing.
    ASSERT_FALSE(expected.empty());
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name == "expected.txt")
            continue;
        const auto it = expected.find(name);
        if (it == expected.end()) {
            ADD_FAILURE() << name << " has no line in expected.txt";
            continue;
        }
        EXPECT_EQ(outcomeOf(readFile(entry.path()), name), it->second) << name;
        // Matched names are removed, so whatever is left afterwards is listed but has no file.
        expected.erase(it);
    }
    for (const auto& [name, outcome] : expected)
        ADD_FAILURE() << "expected.txt lists " << name << ", which is missing";
}

TEST(GifRegressions, FuzzSeedCorpusStaysInsideTheStrip)
{
    const fs::path dir = fs::path(testpaths::sourceDir()) / "fuzz" / "corpus" / "gif";
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // The outcome text is discarded; only the guard check inside outcomeOf can fail here.
        outcomeOf(readFile(entry.path()), entry.path().filename().string());
        ++inputs;
    }
    // Guards against a corpus directory that is empty or points at the wrong place.
    EXPECT_GT(inputs, 10);
}

TEST(GifRegressions, ErrorTextsAreDistinct)
{
    std::set<std::string> texts;
    // Walks every value from 0 through BadBlock. The set reaches BadBlock + 1 entries only if no
    // two texts are equal.
    for (int e = 0; e <= static_cast<int>(GifError::BadBlock); ++e)
        texts.insert(GifErrorText(static_cast<GifError>(e)));
    EXPECT_EQ(texts.size(), static_cast<std::size_t>(GifError::BadBlock) + 1);
    EXPECT_STREQ(GifErrorText(GifError::EndOfFile), "End of File");
}
