#pragma once
// Units of the program's geometry: twips (1440 per inch, 15 per pixel at the logical 96 dpi) for
// windows and controls, HIMETRIC (0.01 mm, 2540 per inch) for picture sizes, points for fonts.
// Whole-number results round halves to the even neighbour, as the program's numeric rules ask.
#include <cmath>
#include <cstdint>

namespace platform {

inline constexpr int kTwipsPerPixel = 15;
inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kHimetricPerInch = 2540.0;

/// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline double roundHalfEven(double v)
{
    return std::nearbyint(v);
}

inline int pixelsToTwips(int px)
{
    return px * kTwipsPerPixel;
}
/// Twips to whole pixels, rounded half to even.
inline int twipsToPixels(double twips)
{
    return static_cast<int>(roundHalfEven(twips / kTwipsPerPixel));
}
inline double twipsToHimetric(double twips)
{
    return twips * kHimetricPerInch / kTwipsPerInch;
}
inline double himetricToTwips(double himetric)
{
    return himetric * kTwipsPerInch / kHimetricPerInch;
}
inline double pixelsToHimetric(double px)
{
    return twipsToHimetric(px * kTwipsPerPixel);
}
inline double himetricToPixels(double himetric)
{
    return himetricToTwips(himetric) / kTwipsPerPixel;
}
/// Points (1/72 inch) to pixels at 96 dpi.
inline double pointsToPixels(double pt)
{
    return pt * 96.0 / 72.0;
}

} // namespace platform
