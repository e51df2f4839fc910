// Where pictures go on the screen: full screen and natural size.
#include "pictures/show/ViewGeometry.h"
#include "platform/Units.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace show;

namespace {

// Screen 1024 x 768 pixels (15360 x 11520 twips), status label 480 twips high: the area is
// 27093 x 19473 HIMETRIC.
constexpr double kScreenW = 15360;
constexpr double kScreenH = 11520;
constexpr double kLabelH = 480;

struct FullCase {
    const char* what;
    int32_t pw, ph;
    double left, top, width, height;
};

class FullScreen : public ::testing::TestWithParam<FullCase> {};

TEST_P(FullScreen, FillsOneSideAndCentresOnTheOther)
{
    const FullCase& c = GetParam();
    const TwipsRect r = fullScreenPlacement(kScreenW, kScreenH, kLabelH, c.pw, c.ph);
    EXPECT_EQ(r.left, c.left) << c.what;
    EXPECT_EQ(r.top, c.top) << c.what;
    EXPECT_EQ(r.width, c.width) << c.what;
    EXPECT_EQ(r.height, c.height) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Screen1024x768, FullScreen,
                         ::testing::Values(
                             // Fits; slack 6093 across is less than 10473 down: fill the width, nH = 11611.
                             FullCase{"wide, fits", 21000, 9000, 0, 2229, 15360, 6583},
                             // Fits; slack 18093 across, 5473 down: fill the height, nW = 12518.
                             FullCase{"tall, fits", 9000, 14000, 4131, 0, 7097, 11040},
                             // Too wide only: fill the width, nH = 6096.
                             FullCase{"too wide", 40000, 9000, 0, 3792, 15360, 3456},
                             // Too tall only: fill the height, nW = round(9000 x 19473 / 30000) = 5842.
                             FullCase{"too tall", 9000, 30000, 6024, 0, 3312, 11040},
                             // Too wide and too tall, not wider than tall: fill the height, nW = 18845.
                             FullCase{"both, tall", 30000, 31000, 2338, 0, 10684, 11040},
                             // Too wide and too tall, wider than tall: nH = 23029 > AH, so nH = AH and
                             // nW = round(27093 / R) = 22909 with R = 23029 / 19473.
                             FullCase{"both, wide", 40000, 34000, 1186, 0, 12988, 11040},
                             // Fits, flat: filling the height overshoots (nW = 173093), so nW = AW and
                             // nH = round(19473 / R) = 3048 with R = 173093 / 27093.
                             FullCase{"flat strip", 8000, 900, 0, 4656, 15360, 1728},
                             // Exactly the area: fill the height (equal slack), nothing to centre.
                             FullCase{"exact area", 27093, 19473, 0, 0, 15360, 11040}));

TEST(FullScreen, PictureWithoutSizeGetsAnEmptyRectangle)
{
    for (const auto& [w, h] : {std::pair{0, 100}, std::pair{100, 0}, std::pair{0, 0}, std::pair{-5, 100}}) {
        const TwipsRect r = fullScreenPlacement(kScreenW, kScreenH, kLabelH, w, h);
        EXPECT_EQ(r.width, 0);
        EXPECT_EQ(r.height, 0);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
    }
}

TEST(FullScreen, TallerStatusLabelLeavesLessHeight)
{
    const TwipsRect r = fullScreenPlacement(kScreenW, kScreenH, 960, 9000, 14000);
    EXPECT_EQ(r.height, 10560);
    EXPECT_EQ(r.top, 0);
}

// Pictures in pixels on screens in pixels, the status label 4 per cent of the screen height as the
// bar lays it out: whatever side is filled or trimmed, the drawn picture keeps its proportions.
struct ProportionCase {
    const char* what;
    int screenW, screenH;
    int pw, ph;
};

void PrintTo(const ProportionCase& c, std::ostream* os)
{
    *os << c.what;
}

class Proportions : public ::testing::TestWithParam<ProportionCase> {};

TEST_P(Proportions, DrawnAspectRatioIsThePicturesWithinOnePixel)
{
    const ProportionCase& c = GetParam();
    const double labelH = platform::pixelsToTwips(c.screenH) * 0.04;
    const TwipsRect r =
        fullScreenPlacement(platform::pixelsToTwips(c.screenW), platform::pixelsToTwips(c.screenH), labelH,
                            static_cast<int32_t>(platform::roundHalfEven(platform::pixelsToHimetric(c.pw))),
                            static_cast<int32_t>(platform::roundHalfEven(platform::pixelsToHimetric(c.ph))));
    const QSize drawn = pixelSize(r);
    const double areaW = c.screenW;
    const double areaH = (platform::pixelsToTwips(c.screenH) - labelH) / platform::kTwipsPerPixel;
    ASSERT_GT(drawn.width(), 0) << c.what;
    ASSERT_GT(drawn.height(), 0) << c.what;
    // One side fills the area; the other is that side scaled by the picture's own proportions.
    const bool widthFilled = drawn.width() == c.screenW;
    if (widthFilled) {
        EXPECT_NEAR(drawn.height(), drawn.width() * double(c.ph) / c.pw, 1.0) << c.what;
        EXPECT_LE(drawn.height(), areaH + 0.5) << c.what;
    } else {
        EXPECT_NEAR(drawn.height(), areaH, 0.5) << c.what;
        EXPECT_NEAR(drawn.width(), drawn.height() * double(c.pw) / c.ph, 1.0) << c.what;
        EXPECT_LT(drawn.width(), areaW) << c.what;
    }
    EXPECT_NEAR(platform::twipsToPixels(r.left), (areaW - drawn.width()) / 2, 1.0) << c.what;
    EXPECT_NEAR(platform::twipsToPixels(r.top), (areaH - drawn.height()) / 2, 1.0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Screens, Proportions,
                         ::testing::Values(
                             // Filled to the width they overshoot the height, which brings the width back.
                             ProportionCase{"4000x3000 on 1920x1080", 1920, 1080, 4000, 3000},
                             ProportionCase{"1280x960 on 1024x768", 1024, 768, 1280, 960},
                             ProportionCase{"2000x1500 on 1024x768", 1024, 768, 2000, 1500},
                             // Filled to the height they overshoot the width, which brings the height back.
                             ProportionCase{"small 300x200 on 1024x768", 1024, 768, 300, 200},
                             ProportionCase{"small 900x400 on 1920x1080", 1920, 1080, 900, 400},
                             // No trim: filled to one side only.
                             ProportionCase{"too tall 900x2400 on 1024x768", 1024, 768, 900, 2400},
                             ProportionCase{"too wide 1600x180 on 1024x768", 1024, 768, 1600, 180},
                             ProportionCase{"small 640x480 on 1920x1080", 1920, 1080, 640, 480},
                             ProportionCase{"wide 3000x1000 on 1920x1080", 1920, 1080, 3000, 1000}));

struct NaturalCase {
    const char* what;
    int32_t pw, ph;
    double left, top, width, height;
};

class NaturalSize : public ::testing::TestWithParam<NaturalCase> {};

TEST_P(NaturalSize, CentresOnTheWholeWindowInHimetric)
{
    // Window 15360 x 11520 twips: cx = 13547, cy = 10160 HIMETRIC.
    const NaturalCase& c = GetParam();
    const TwipsRect r = naturalPlacement(kScreenW, kScreenH, c.pw, c.ph);
    EXPECT_EQ(r.left, c.left) << c.what;
    EXPECT_EQ(r.top, c.top) << c.what;
    EXPECT_EQ(r.width, c.width) << c.what;
    EXPECT_EQ(r.height, c.height) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Window15360x11520, NaturalSize,
    ::testing::Values(NaturalCase{"smaller than the window", 10000, 8000, 4846, 3492, 5669, 4535},
                      // Larger than the window: negative left and top, (13547 - 20000) and (10160 - 15000).
                      NaturalCase{"larger than the window", 40000, 30000, -3658, -2744, 22677, 17008}));

TEST(PixelSize, WholePixelsOfThePlaceRoundedHalfToEven)
{
    // "both, wide" above: 12988 x 11040 twips are 865.87 x 736 pixels.
    EXPECT_EQ(pixelSize(fullScreenPlacement(kScreenW, kScreenH, kLabelH, 40000, 34000)), QSize(866, 736));
    EXPECT_EQ(pixelSize({0, 0, 22.5, 37.5}), QSize(2, 2)); // 1.5 and 2.5 pixels
    EXPECT_EQ(pixelSize({0, 0, -30, 0}), QSize(0, 0));
}

TEST(CalcRatio, WidensBeforeDividing)
{
    EXPECT_DOUBLE_EQ(calcRatio(27093, 21000), 27093.0 / 21000.0);
    EXPECT_DOUBLE_EQ(calcRatio(1, 3), 1.0 / 3.0);
}

} // namespace
