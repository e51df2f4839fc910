#pragma once
// Where a picture goes on the screen. Picture sizes are in HIMETRIC (0.01 mm), places on the
// screen in twips; every conversion result is rounded half to even.
#include <QSize>
#include <cstdint>

namespace show {

/// A control's place and size in twips.
struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

/// a / b in double precision (whole numbers widened first, so no integer division happens).
inline double calcRatio(double a, double b)
{
    return a / b;
}

/// Full screen: the picture scaled into the screen less the status line (statusHeight twips high),
/// filling one side and centred on the other. Which side is filled: both sides too large, the width
/// when the picture is wider than tall; one side too large, that side; neither, the side with the
/// smaller slack. When the other side still comes out too large it is trimmed to the area and the
/// filled side divided by the same ratio, so the proportions hold. A picture without width or
/// height gets an empty rectangle at the top-left corner.
TwipsRect fullScreenPlacement(double screenWidth, double screenHeight, double statusHeight, int32_t pictureWidth,
                              int32_t pictureHeight);

/// The size in whole pixels a control placed at `r` takes (twips rounded half to even, never below
/// 0): the size a picture drawn 1:1 there has to be held at.
QSize pixelSize(const TwipsRect& r);

/// Natural size: the left and top (twips) that centre a picture of its own size on a window of
/// windowWidth x windowHeight twips, measured in HIMETRIC; a picture larger than the window gets a
/// negative left or top. width and height of the result are the picture's size in twips.
TwipsRect naturalPlacement(double windowWidth, double windowHeight, int32_t pictureWidth, int32_t pictureHeight);

} // namespace show
