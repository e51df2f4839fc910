#pragma once
// The screen the program shows on: its size in twips, with a test hook that pretends another size.

namespace platform {

/// The primary screen's size in twips (its pixel size times 15).
int screenWidthTwips();
int screenHeightTwips();

/// Test hook: pretend the screen has this pixel size (0, 0 restores the real screen).
void setScreenSizeOverride(int widthPx, int heightPx);

} // namespace platform
