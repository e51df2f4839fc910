// Large pixel buffers: zero-filled and aligned whatever the heap held before, and every size that
// cannot be had (or zero) answered with a null buffer rather than a throw or a crash.
#include "platform/LargeBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

using platform::LargeBuffer;

namespace {

bool allZero(const LargeBuffer& b)
{
    return std::all_of(b.data(), b.data() + b.size(), [](std::uint8_t v) { return v == 0; });
}

class LargeBufferSizes : public ::testing::TestWithParam<std::size_t> {};

TEST_P(LargeBufferSizes, ZeroFilledAlignedAndWritableToTheLastByte)
{
    const std::size_t size = GetParam();
    LargeBuffer b = LargeBuffer::allocate(size);
    ASSERT_FALSE(b.isNull());
    EXPECT_EQ(b.size(), size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.data()) % LargeBuffer::kMinAlignment, 0u);
    EXPECT_TRUE(allZero(b));
    std::memset(b.data(), 0xA5, size);
    EXPECT_EQ(b.data()[size - 1], 0xA5);
}

// Small sizes come from the heap's free lists, large ones as fresh mappings; a 96 MiB strip is a
// 200-frame 800 x 600 animation.
INSTANTIATE_TEST_SUITE_P(Sizes, LargeBufferSizes,
                         ::testing::Values(std::size_t{1}, std::size_t{15}, std::size_t{4096}, std::size_t{200000},
                                           (std::size_t{2} << 20) + 4093, std::size_t{96} << 20));

TEST(LargeBuffer, IsZeroFilledAgainAfterTheSameSizeWasUsedAndFreed)
{
    for (const std::size_t size : {std::size_t{1000}, std::size_t{200000}, std::size_t{3} << 20}) {
        {
            LargeBuffer used = LargeBuffer::allocate(size);
            ASSERT_FALSE(used.isNull());
            std::memset(used.data(), 0xFF, size);
        }
        const LargeBuffer again = LargeBuffer::allocate(size);
        ASSERT_FALSE(again.isNull());
        EXPECT_TRUE(allZero(again)) << size << " bytes";
    }
}

TEST(LargeBuffer, ZeroSizeGivesANullBuffer)
{
    const LargeBuffer b = LargeBuffer::allocate(0);
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(b.data(), nullptr);
    EXPECT_EQ(b.size(), 0u);
}

TEST(LargeBuffer, SizeBeyondAnyMemoryFailsWithANullBuffer)
{
    constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
    for (const std::size_t size : {kMax, kMax - 4095, kMax / 2 + 1, std::size_t{1} << 62}) {
        const LargeBuffer b = LargeBuffer::allocate(size);
        EXPECT_TRUE(b.isNull()) << size;
        EXPECT_EQ(b.size(), 0u) << size;
    }
}

TEST(LargeBuffer, MovingHandsTheMemoryOverAndLeavesTheSourceNull)
{
    constexpr std::size_t kSize = std::size_t{3} << 20;
    LargeBuffer a = LargeBuffer::allocate(kSize);
    ASSERT_FALSE(a.isNull());
    std::uint8_t* const memory = a.data();
    a.data()[kSize - 1] = 7;

    LargeBuffer b(std::move(a));
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(b.data(), memory);
    EXPECT_EQ(b.size(), kSize);

    LargeBuffer c = LargeBuffer::allocate(100);
    c = std::move(b); // c's own block is freed, b's taken over
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(c.data(), memory);
    EXPECT_EQ(c.size(), kSize);
    EXPECT_EQ(c.data()[kSize - 1], 7);
}

} // namespace
