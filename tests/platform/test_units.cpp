// Geometry units: twips, HIMETRIC, points, the screen size in twips, rounding halves to even.
#include "platform/Screen.h"
#include "platform/Units.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Ties go to the even neighbour for both signs, near-ties such as 2.49 and 2.51 round normally,
// and 1e9 + 0.5 is still held exactly by a double, so it must land on 1e9, which is even.
TEST(Units, RoundHalfEven)
{
    const std::pair<double, double> cases[] = {{0.5, 0},   {1.5, 2},  {2.5, 2},  {3.5, 4}, {-0.5, 0},       {-1.5, -2},
                                               {-2.5, -2}, {2.49, 2}, {2.51, 3}, {7, 7},   {1e9 + 0.5, 1e9}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(roundHalfEven(value), expected) << value;
}

TEST(Units, PixelsAndTwips)
{
    EXPECT_EQ(pixelsToTwips(0), 0);
    // A pixel is 15 twips at 96 dpi, since an inch is 1440 twips.
    EXPECT_EQ(pixelsToTwips(1), 15);
    EXPECT_EQ(pixelsToTwips(96), 1440); // one inch
    EXPECT_EQ(pixelsToTwips(-4), -60);
    // Twips that fall between pixels round half to even: 22.5 tw = 1.5 px, 37.5 tw = 2.5 px.
    const std::pair<double, int> cases[] = {{0, 0},    {15, 1},   {1440, 96}, {7, 0},      {8, 1},
                                            {22.5, 2}, {37.5, 2}, {52.5, 4},  {-22.5, -2}, {14999, 1000}};
    // Each pair is twips and the expected pixels: 7 tw is 0.47 px and gives 0, 8 tw is 0.53 px and
    // gives 1, 52.5 tw is 3.5 px and goes to the even 4, and 14999 tw is 999.93 px and gives 1000.
    for (const auto& [twips, px] : cases)
        EXPECT_EQ(twipsToPixels(twips), px) << twips;
}

TEST(Units, HimetricTwipsAndPixels)
{
    EXPECT_DOUBLE_EQ(twipsToHimetric(1440), 2540); // one inch each
    EXPECT_DOUBLE_EQ(himetricToTwips(2540), 1440);
    EXPECT_DOUBLE_EQ(pixelsToHimetric(96), 2540);
    EXPECT_DOUBLE_EQ(himetricToPixels(2540), 96);
    // 2540 HIMETRIC per inch divided by 96 pixels per inch gives 26.4583 per pixel.
    EXPECT_NEAR(pixelsToHimetric(1), 26.4583, 1e-4);    // 0.264583 mm per pixel at 96 dpi
    // 1000 HIMETRIC is one centimetre, and 96 / 2.54 gives 37.7953 pixels.
    EXPECT_NEAR(himetricToPixels(1000), 37.7953, 1e-4); // one centimetre
    for (double px : {1.0, 17.0, 640.0, 1919.0})
        EXPECT_NEAR(himetricToPixels(pixelsToHimetric(px)), px, 1e-9);
}

TEST(Units, PointsToPixels)
{
    EXPECT_DOUBLE_EQ(pointsToPixels(72), 96);
    EXPECT_DOUBLE_EQ(pointsToPixels(9), 12);
    // 72 points make 96 pixels, a factor of 4/3, so 8 pt gives 32/3 px; the result is not rounded.
    EXPECT_DOUBLE_EQ(pointsToPixels(8), 32.0 / 3);
}

class ScreenSize : public ::testing::Test {
protected:
    // Passing 0, 0 drops the override, so the next test sees the real screen again.
    void TearDown() override { setScreenSizeOverride(0, 0); }
};

TEST_F(ScreenSize, RealScreenIsItsPixelSizeTimesFifteen)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // The expected twips come from the screen's geometry in logical pixels, times 15.
    EXPECT_EQ(screenWidthTwips(), screen->geometry().width() * 15);
    EXPECT_EQ(screenHeightTwips(), screen->geometry().height() * 15);
}

TEST_F(ScreenSize, OverrideIsUsedAndCanBeRemoved)
{
    const int realW = screenWidthTwips();
    const int realH = screenHeightTwips();
    // 1920 × 15 = 28800 and 1080 × 15 = 16200.
    setScreenSizeOverride(1920, 1080);
    EXPECT_EQ(screenWidthTwips(), 28800);
    EXPECT_EQ(screenHeightTwips(), 16200);
    setScreenSizeOverride(0, 0);
    EXPECT_EQ(screenWidthTwips(), realW);
    EXPECT_EQ(screenHeightTwips(), realH);
}

} // namespace
