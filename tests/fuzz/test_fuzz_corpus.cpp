// Replays every file of the parsers' seed corpora (fuzz/corpus/<target>) through its fuzz target:
// each must keep the target's properties. An input that once broke a parser is kept there under a
// name that says what it broke.
#include "RuleFuzzTargets.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using fuzz_targets::FuzzTarget;

namespace fuzz_targets {
// A failing target is named in the report, not shown as bytes.
void PrintTo(const FuzzTarget& target, std::ostream* out)
{
    *out << target.name;
}
} // namespace fuzz_targets

namespace {

const fs::path kCorpusRoot = fs::path(testpaths::sourceDir()) / "fuzz" / "corpus";

std::vector<std::uint8_t> readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzCorpus : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzCorpus, EveryInputKeepsTheTargetsProperties)
{
    const fs::path dir = kCorpusRoot / GetParam().name;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::vector<std::uint8_t> bytes = readBytes(entry.path());
        EXPECT_TRUE(GetParam().run(bytes.data(), bytes.size())) << entry.path();
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "a target without seeds starts every fuzzing run from nothing";
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(fuzz_targets::ruleFuzzTargets()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

TEST(FuzzCorpusFolders, EachBelongsToATarget)
{
    for (const auto& entry : fs::directory_iterator(kCorpusRoot)) {
        const std::string name = entry.path().filename().string();
        if (name == "gif")
            continue; // the GIF fuzzers' corpus has its own runner
        EXPECT_NE(fuzz_targets::findRuleFuzzTarget(name.c_str()), nullptr) << name;
    }
}

} // namespace
