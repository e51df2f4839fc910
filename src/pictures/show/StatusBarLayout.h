#pragma once

namespace show {
// The status bar's arithmetic: every place and size (twips) of the bar along the bottom edge of the
// screen, from the screen size and the screen ratio. From the left: the setup button (the waiting
// sign in its place), the quit button (the help button in its place), the status label (the
// animation sign over its left end), the logo, the connection icon.
struct StatusBarLayout {
    float barHeight = 0;   ///< H: 4 per cent of the screen height, single precision
    double scale = 0;      ///< K: screen ratio / 1.6 (1 on a 16:10 screen)
    double iconWidth = 0;  ///< quit, help, animation sign and connection icon
    double setupWidth = 0; ///< setup button and waiting sign
    double logoWidth = 0;
    double labelWidth = 0; ///< the status label: what the other controls leave, never below 0
    double setupLeft = 0;  ///< setup button and waiting sign
    double iconLeft = 0;   ///< quit and help buttons
    double labelLeft = 0;  ///< status label and animation sign
    double logoLeft = 0;
    double connectLeft = 0;
    double barTop = 0;       ///< top of every bar control and of the background
    double timerflagTop = 0; ///< the mode indicator sits one bar height above the bar
    double fontPoints = 0;   ///< font size of the status label
};

/// Lays the bar out for a screen of screenWidth x screenHeight twips and the ratio. A ratio so large
/// that the fixed widths pass the screen width leaves the status label 0 wide (a label cannot take
/// a negative width); the controls to its right then follow the others without a gap.
StatusBarLayout layOutStatusBar(double screenWidth, double screenHeight, double ratioXY);

} // namespace show
