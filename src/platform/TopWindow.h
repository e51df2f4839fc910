#pragma once
// Stacking of top-level windows: keeping a window above the others, and the desktop's task bar,
// which has no counterpart here.
class QWidget;

namespace platform {

/// Keeps the top-level window of `w` above all other windows (onTop true) or ends that; its place,
/// size and visibility stay as they are. A window already shown is raised.
void setWindowTopmost(QWidget* w, bool onTop);

/// True while the top-level window of `w` is kept above the others.
bool isWindowTopmost(const QWidget* w);

/// The desktop's task bar cannot be shown or hidden by a program here: does nothing.
void showTaskBar(bool show);

} // namespace platform
