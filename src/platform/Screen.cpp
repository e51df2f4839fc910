/*
 * Reports the screen's size from the test override when both sides are positive, else from the
 * primary screen, else 1024x768; the twip functions and screenImageOf all go through screenPixels.
 * fillScreen ties the main window's geometry to the primary screen through signal connections.
 */
#include "platform/Screen.h"
#include "platform/Units.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace platform {
namespace {
int g_overrideW = 0;
int g_overrideH = 0;

QSize screenPixels()
{
    if (g_overrideW > 0 && g_overrideH > 0)
        return {g_overrideW, g_overrideH};
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}
} // namespace

int screenWidthTwips()
{
    return pixelsToTwips(screenPixels().width());
}
int screenHeightTwips()
{
    return pixelsToTwips(screenPixels().height());
}

QImage screenImageOf(QWidget* window)
{
    QImage image(screenPixels(), QImage::Format_RGB32);
    image.fill(Qt::black);
    const QScreen* screen = window->screen();
    // Global widget coordinates minus the screen's top-left give the place in the image: a window
    // at global (1920, 0) on a screen starting there lands at (0, 0).
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    QPainter painter(&image);
    // The grab renders the widget tree itself, so it works offscreen and without a window manager.
    painter.drawPixmap(QRect(window->mapToGlobal(QPoint(0, 0)) - origin, window->size()), window->grab());
    return image;
}

void setScreenSizeOverride(int widthPx, int heightPx)
{
    g_overrideW = widthPx;
    g_overrideH = heightPx;
}

void fillScreen(QWidget* window)
{
    const auto follow = [window](QScreen* screen) {
        if (!screen)
            return;
        window->setGeometry(screen->geometry());
        // The connection has window as its context, so it ends when the window is destroyed.
        QObject::connect(screen, &QScreen::geometryChanged, window,
                         [window](const QRect& geometry) { window->setGeometry(geometry); });
    };
    follow(QGuiApplication::primaryScreen());
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, window, follow);
}

} // namespace platform
