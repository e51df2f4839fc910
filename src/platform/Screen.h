#pragma once
// The screen the program shows on: its size in twips, with a test hook that pretends another size,
// the main window kept on it and what a window shows on it.
#include <QImage>

class QWidget;

namespace platform {

/// The primary screen's size in twips (its pixel size times 15).
int screenWidthTwips();
int screenHeightTwips();

/// The screen as `window` shows it: a picture of the screen's pixel size with the window's contents
/// (child controls, the web view's page included) drawn at the window's place, black elsewhere.
/// Other programs' windows never appear in it, whatever the window stacking.
QImage screenImageOf(QWidget* window);

/// Test hook: pretend the screen has this pixel size (0, 0 restores the real screen).
void setScreenSizeOverride(int widthPx, int heightPx);

/// Gives the top-level `window` exactly the primary screen's geometry now and again whenever that
/// screen's geometry (a change of resolution) or the primary screen changes. A full-screen request
/// alone is not enough: without a window manager nobody honours it, and the window would take the
/// size of its children, some of which lie beyond the screen on purpose.
void fillScreen(QWidget* window);

} // namespace platform
