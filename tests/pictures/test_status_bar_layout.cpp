// The status bar's arithmetic.
#include "pictures/show/StatusBarLayout.h"

#include <gtest/gtest.h>

using namespace show;

namespace {

// barHeight = 18000 / 100 x 4 = 720 and scale = ratio / 1.6. iconWidth = 720 x scale = 600,
// setupWidth = 600 / 32 x 94 = 1762.5, and the label takes the rest of the 24000.
TEST(StatusBarLayout, Screen24000x18000AtFourToThree)
{
    const StatusBarLayout b = layOutStatusBar(24000, 18000, 4.0 / 3.0);
    EXPECT_FLOAT_EQ(b.barHeight, 720);
    EXPECT_DOUBLE_EQ(b.scale, 4.0 / 3.0 / 1.6);
    EXPECT_NEAR(b.iconWidth, 600, 1e-9);
    EXPECT_NEAR(b.setupWidth, 1762.5, 1e-9);
    EXPECT_NEAR(b.logoWidth, 3937.5, 1e-9);
    EXPECT_NEAR(b.labelWidth, 24000 - 1762.5 - 600 - 3937.5 - 600, 1e-9);
    EXPECT_EQ(b.setupLeft, 0);
    EXPECT_NEAR(b.iconLeft, 1762.5, 1e-9);
    EXPECT_NEAR(b.labelLeft, 2362.5, 1e-9);
    EXPECT_NEAR(b.logoLeft, 2362.5 + b.labelWidth, 1e-9);
    EXPECT_NEAR(b.connectLeft, 24000 - 600, 1e-9);
    EXPECT_EQ(b.barTop, 17280);
    EXPECT_EQ(b.timerflagTop, 16560);
    EXPECT_NEAR(b.fontPoints, 5.76, 1e-9);
}

// At ratio 1.6 the scale is exactly 1. The bar is 16200 / 100 x 4 = 648 high, so icons are 648
// square and the setup button is 648 / 32 x 94 wide.
TEST(StatusBarLayout, SixteenToTenGivesSquareIcons)
{
    const StatusBarLayout b = layOutStatusBar(25920, 16200, 1.6);
    EXPECT_DOUBLE_EQ(b.scale, 1.0);
    EXPECT_FLOAT_EQ(b.barHeight, 648);
    EXPECT_DOUBLE_EQ(b.iconWidth, 648);
    EXPECT_DOUBLE_EQ(b.setupWidth, 648.0 / 32 * 94);
    // The bar fills the screen width exactly.
    EXPECT_NEAR(b.connectLeft + b.iconWidth, 25920, 1e-9);
}

// At ratio 40 the scale is 25 and an icon is 460.8 x 25 = 11520 wide, so the fixed parts exceed
// 15360. The label width is clamped to 0 and the logo and connection icon follow on directly.
TEST(StatusBarLayout, HugeRatioLeavesTheLabelZeroWide)
{
    const StatusBarLayout b = layOutStatusBar(15360, 11520, 40.0);
    EXPECT_EQ(b.labelWidth, 0);
    EXPECT_DOUBLE_EQ(b.logoLeft, b.labelLeft);
    EXPECT_DOUBLE_EQ(b.connectLeft, b.logoLeft + b.logoWidth);
}

TEST(StatusBarLayout, BarHeightIsSinglePrecision)
{
    // 11111 / 100 x 4 = 444.44 is not a single-precision number; the bar keeps the float value.
    const StatusBarLayout b = layOutStatusBar(15000, 11111, 1.6);
    // EXPECT_EQ, not FLOAT_EQ: the height must be the exact float rounding. barTop is then taken
    // in double from that float.
    EXPECT_EQ(b.barHeight, static_cast<float>(444.44));
    EXPECT_DOUBLE_EQ(b.barTop, 11111 - static_cast<double>(static_cast<float>(444.44)));
}

} // namespace
