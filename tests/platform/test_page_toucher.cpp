// The page toucher maps a block's pages without changing a byte, on a thread for a large block and
// at once for a small one.
#include "platform/PageToucher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(PageToucher, LeavesZeroFilledBlocksOfEverySizeAsTheyWere)
{
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{4097}, std::size_t{20} << 20}) {
        std::vector<std::uint8_t> block(bytes, 0);
        platform::PageToucher toucher;
        toucher.start(block.data(), block.size());
        toucher.wait();
        EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](std::uint8_t b) { return b == 0; })) << bytes;
    }
}

TEST(PageToucher, FitKeepsABlockThatFitsAndMapsAFreshOne)
{
    platform::PageToucher toucher;
    platform::LargeBuffer buffer;
    ASSERT_TRUE(toucher.fit(buffer, std::size_t{4} << 20)); // fresh: touched on a thread
    const std::uint8_t* first = buffer.data();
    buffer.data()[123] = 7;
    ASSERT_TRUE(toucher.fit(buffer, std::size_t{3} << 20)); // fits: kept as it is, nothing touched
    EXPECT_EQ(buffer.data(), first);
    EXPECT_EQ(buffer.data()[123], 7);
    ASSERT_TRUE(toucher.fit(buffer, std::size_t{64} << 20)); // too small: a fresh zero-filled block
    toucher.wait();
    EXPECT_GE(buffer.size(), std::size_t{64} << 20);
    EXPECT_TRUE(std::all_of(buffer.data(), buffer.data() + buffer.size(), [](std::uint8_t b) { return b == 0; }));
}

} // namespace
