#include "platform/TopWindow.h"

#include <QWidget>
#include <QWindow>

namespace platform {

void setWindowTopmost(QWidget* w, bool onTop)
{
    QWidget* top = w->window();
    // Once the native window exists, its own flag is changed: changing the widget's flags would
    // hide the window and make it again.
    if (QWindow* handle = top->windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, onTop);
    else
        top->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (onTop && top->isVisible())
        top->raise();
}

bool isWindowTopmost(const QWidget* w)
{
    const QWidget* top = w->window();
    if (const QWindow* handle = top->windowHandle())
        return handle->flags().testFlag(Qt::WindowStaysOnTopHint);
    return top->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void showTaskBar(bool) {}

} // namespace platform
