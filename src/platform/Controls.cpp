/*
 * Keeps each widget's place and size in twips as four dynamic properties and turns them into pixel
 * geometry after every write. read prefers a stored property and otherwise converts the current
 * pixel geometry. write stores all four values before changing one, while Move writes all four at
 * once. The colour helpers pack and unpack red in the low byte, and ImageBox and ClickLabel turn
 * left clicks on an enabled control into clicked().
 */
#include "platform/Controls.h"

#include "platform/Units.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariant>

namespace platform {
namespace {

// Index order 0 to 3 is left, top, width, height, shared by read, write and Move.
constexpr const char* kProps[4] = {"twipsLeft", "twipsTop", "twipsWidth", "twipsHeight"};

double read(const QWidget* w, int which)
{
    const QVariant v = w->property(kProps[which]);
    if (v.isValid())
        return v.toDouble();
    const QRect g = w->geometry();
    const int px[4] = {g.x(), g.y(), g.width(), g.height()};
    return pixelsToTwips(px[which]);
}

// A negative width or height becomes 0 pixels, while the stored twips keep the negative value for
// reading back.
void apply(QWidget* w)
{
    w->setGeometry(twipsToPixels(Left(w)), twipsToPixels(Top(w)), std::max(0, twipsToPixels(Width(w))),
                   std::max(0, twipsToPixels(Height(w))));
}

void write(QWidget* w, int which, double twips)
{
    // Fix all four first, so an untouched value keeps its exact twips rather than a pixel round trip.
    for (int i = 0; i < 4; ++i)
        if (!w->property(kProps[i]).isValid())
            w->setProperty(kProps[i], read(w, i));
    w->setProperty(kProps[which], twips);
    apply(w);
}

} // namespace

double Left(const QWidget* w)
{
    return read(w, 0);
}
double Top(const QWidget* w)
{
    return read(w, 1);
}
double Width(const QWidget* w)
{
    return read(w, 2);
}
double Height(const QWidget* w)
{
    return read(w, 3);
}
void setLeft(QWidget* w, double twips)
{
    write(w, 0, twips);
}
void setTop(QWidget* w, double twips)
{
    write(w, 1, twips);
}
void setWidth(QWidget* w, double twips)
{
    write(w, 2, twips);
}
void setHeight(QWidget* w, double twips)
{
    write(w, 3, twips);
}

void Move(QWidget* w, double left, double top, double width, double height)
{
    const double values[4] = {left, top, width, height};
    for (int i = 0; i < 4; ++i)
        w->setProperty(kProps[i], values[i]);
    apply(w);
}

// 0x0000FF gives pure red and 0xFF0000 gives pure blue; bits above the low 24 are ignored.
void setBackColor(QWidget* w, quint32 bgr)
{
    const QColor colour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour); // labels and frames
    pal.setColor(QPalette::Base, colour);   // text boxes
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Only the Window role is read back, repacked into the same 0x00BBGGRR layout; alpha is dropped.
quint32 BackColor(const QWidget* w)
{
    const QColor c = w->palette().color(QPalette::Window);
    return static_cast<quint32>(c.red()) | static_cast<quint32>(c.green()) << 8 | static_cast<quint32>(c.blue()) << 16;
}

ImageBox::ImageBox(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ImageBox::setPicture(const Picture& pic)
{
    picture_ = pic;
    update();
}

void ImageBox::setStretch(bool on)
{
    stretch_ = on;
    update();
}

// Only a left press on an enabled control emits clicked(), and the event still goes on to QLabel.
void ImageBox::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && isEnabled())
        emit clicked();
    QLabel::mousePressEvent(e);
}

void ImageBox::paintEvent(QPaintEvent*)
{
    // An empty picture paints nothing, so the translucent background shows through.
    if (picture_.isNothing())
        return;
    // Stretched, the picture fills the control; otherwise it takes its own size from the corner,
    // whatever size its pixels are held at.
    const QRect target = stretch_ ? rect() : QRect(QPoint(0, 0), picture_.ownSize());
    const QImage& img = picture_.image();
    QPainter p(this);
    if (img.size() == target.size()) {
        p.drawImage(QPoint(0, 0), img); // held at the size shown: a plain copy
        return;
    }
    // Smoothing is used only when the image has to be scaled to the target.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, img);
}

void ClickLabel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && isEnabled())
        emit clicked();
    QLabel::mousePressEvent(e);
}

} // namespace platform
