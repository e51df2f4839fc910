/*
 * Fits pictures by converting the screen area from twips to HIMETRIC, comparing it there with the
 * picture's own HIMETRIC size, and converting the chosen place back to twips with toTwips.
 * fullScreenPlacement lets fillWidth choose the side to fill, then trims any overshoot.
 */
#include "pictures/show/ViewGeometry.h"

#include "platform/Units.h"

#include <algorithm>

namespace show {

using platform::himetricToTwips;
using platform::roundHalfEven;
using platform::twipsToHimetric;

namespace {

/// True when the picture is to fill the area's width, false for its height.
bool fillWidth(double aw, double ah, double pw, double ph)
{
    const bool tooWide = pw > aw;
    const bool tooTall = ph > ah;
    if (tooWide && tooTall)
        return pw > ph;
    if (tooWide || tooTall)
        return tooWide;
    // When neither side is too large, the side with less slack is filled. For example, a 1000 x
    // 800 area and a 900 x 600 picture leave slack of 100 and 200, so the width is filled.
    return aw - pw < ah - ph;
}

double toTwips(double himetric)
{
    return roundHalfEven(himetricToTwips(himetric));
}

} // namespace

TwipsRect fullScreenPlacement(double screenWidth, double screenHeight, double statusHeight, int32_t pictureWidth,
                              int32_t pictureHeight)
{
    // A zero or negative side would give an infinite or negative ratio, so such a picture keeps
    // the default rectangle.
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return {};
    const double aw = roundHalfEven(twipsToHimetric(screenWidth));
    const double ah = roundHalfEven(twipsToHimetric(screenHeight - statusHeight));
    const double pw = pictureWidth;
    const double ph = pictureHeight;
    double nw = aw;
    double nh = ah;
    if (fillWidth(aw, ah, pw, ph))
        nh = roundHalfEven(ph * calcRatio(aw, pw));
    else
        nw = roundHalfEven(pw * calcRatio(ah, ph));
    // A side that still overshoots is brought back to the area and the other side divided by the
    // same ratio, so the picture keeps its proportions.
    if (nw > aw) {
        nh = roundHalfEven(nh / calcRatio(nw, aw));
        nw = aw;
    } else if (nh > ah) {
        nw = roundHalfEven(nw / calcRatio(nh, ah));
        nh = ah;
    }
    TwipsRect r;
    // Only the side that is not filled gets centred: a full-width picture gets a top and keeps
    // left 0, and any other gets a left and keeps top 0.
    if (nw == aw)
        r.top = toTwips(ah / 2.0 - nh / 2.0);
    else
        r.left = toTwips(aw / 2.0 - nw / 2.0);
    r.width = toTwips(nw);
    r.height = toTwips(nh);
    return r;
}

QSize pixelSize(const TwipsRect& r)
{
    return QSize(std::max(0, platform::twipsToPixels(r.width)), std::max(0, platform::twipsToPixels(r.height)));
}

TwipsRect naturalPlacement(double windowWidth, double windowHeight, int32_t pictureWidth, int32_t pictureHeight)
{
    // The centre and the half-size are each rounded before the subtraction.
    const double cx = roundHalfEven(twipsToHimetric(windowWidth) / 2.0);
    const double cy = roundHalfEven(twipsToHimetric(windowHeight) / 2.0);
    const double w2 = roundHalfEven(pictureWidth / 2.0);
    const double h2 = roundHalfEven(pictureHeight / 2.0);
    return {toTwips(cx - w2), toTwips(cy - h2), toTwips(pictureWidth), toTwips(pictureHeight)};
}

} // namespace show
