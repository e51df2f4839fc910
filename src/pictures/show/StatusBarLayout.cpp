/*
 * Computes every width from the bar height and the scale first, then each left as a running sum of
 * the widths before it, so each control starts where the previous one ends.
 */
#include "pictures/show/StatusBarLayout.h"

#include <algorithm>

namespace show {

StatusBarLayout layOutStatusBar(double screenWidth, double screenHeight, double ratioXY)
{
    StatusBarLayout b;
    b.barHeight = static_cast<float>(screenHeight / 100.0 * 4.0);
    const double h = b.barHeight;
    b.scale = ratioXY / 1.6;
    b.iconWidth = h * b.scale;
    b.setupWidth = h / 32.0 * 94.0 * b.scale;
    b.logoWidth = h / 32.0 * 210.0 * b.scale;
    // Example: a 19200 x 12000 twip screen at ratio 1.6 gives H 480, setup 1410, logo 3150, icons
    // 480 each, and a label 13680 wide.
    b.labelWidth = std::max(0.0, screenWidth - b.setupWidth - b.iconWidth - b.logoWidth - b.iconWidth);
    b.setupLeft = 0;
    b.iconLeft = b.setupWidth;
    b.labelLeft = b.iconWidth + b.setupWidth;
    b.logoLeft = b.labelLeft + b.labelWidth;
    b.connectLeft = b.logoLeft + b.logoWidth;
    b.barTop = screenHeight - h;
    b.timerflagTop = b.barTop - h;
    // The label's height less a fifth, in points (20 twips each), times 0.2.
    b.fontPoints = 0.8 * h / 20.0 * 0.2;
    return b;
}

} // namespace show
