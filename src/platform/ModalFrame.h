#pragma once
// Frames of the main window that wait for the user (the program pumps events until the frame's own
// button ends the wait). A test hook hears of each such frame as its wait begins, so that a test can
// answer it and no test ever waits on a frame.
#include <functional>

class QWidget;

namespace platform {

/// Tells the test hook, if one is installed, that `frame` is now shown and waited for.
void frameShown(QWidget* frame);

using FrameHook = std::function<void(QWidget* frame)>;

/// Installs (or, with an empty function, removes) the test hook.
void setFrameHook(FrameHook hook);

} // namespace platform
