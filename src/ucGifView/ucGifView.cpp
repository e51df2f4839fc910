// The control's surface: creation, properties with their rules and notifications, the Action
// commands, and the handlers of paint, resize, show, hide and the mouse.
#include "ucGifView/ucGifView.h"

#include "platform/Inet.h"
#include "platform/Units.h"
#include "ucGifView/OleColor.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <utility>

namespace {

enum MouseKind { kMouseDown, kMouseUp, kMouseMove };

/// Packs the flags present in `flags` into the container's bit values.
template <typename Flags, typename Flag> short packBits(Flags flags, std::initializer_list<std::pair<Flag, short>> bits)
{
    short packed = 0;
    for (const auto& [flag, bit] : bits)
        if (flags & flag)
            packed |= bit;
    return packed;
}

/// The mouse buttons as the container counts them: 1 left, 2 right, 4 middle.
short buttonBits(Qt::MouseButtons buttons)
{
    return packBits(buttons,
                    {std::pair{Qt::LeftButton, short(1)}, {Qt::RightButton, short(2)}, {Qt::MiddleButton, short(4)}});
}

/// The shift keys as the container counts them: 1 shift, 2 control, 4 alt.
short shiftBits(Qt::KeyboardModifiers modifiers)
{
    return packBits(
        modifiers,
        {std::pair{Qt::ShiftModifier, short(1)}, {Qt::ControlModifier, short(2)}, {Qt::AltModifier, short(4)}});
}

/// The cursor shape of a mouse-pointer value 1..15; false for other values.
bool cursorShapeOf(int pointer, Qt::CursorShape& shape)
{
    static constexpr Qt::CursorShape kShapes[] = {
        Qt::ArrowCursor,     Qt::ArrowCursor,   Qt::CrossCursor,     Qt::IBeamCursor,
        Qt::ArrowCursor,     Qt::SizeAllCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor,
        Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::UpArrowCursor,   Qt::WaitCursor,
        Qt::ForbiddenCursor, Qt::BusyCursor,    Qt::WhatsThisCursor, Qt::SizeAllCursor,
    };
    if (pointer < 1 || pointer > 15)
        return false;
    shape = kShapes[pointer];
    return true;
}

} // namespace

ucGifView::ucGifView(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    applyBackColor(m_BackColor);
}

ucGifView::~ucGifView()
{
    ClearGif();
    FreeCallbackThunk();
}

float ucGifView::toContainerUnits(double pixels)
{
    return static_cast<float>(std::floor(pixels * platform::kTwipsPerPixel));
}

// --- properties -------------------------------------------------------------------------------

void ucGifView::setAutoSize(bool newValue)
{
    if (newValue == AutoSize())
        return;
    m_Stretch ^= kAutoSizeFlag;
    if (newValue)
        UserControl_Resize();
    notify("AutoSize");
}

void ucGifView::setEnabled(bool enable)
{
    QWidget::setEnabled(enable);
    notify("Enabled");
}

int ucGifView::FrameCount() const
{
    return m_CurrentFrame == 0 ? 0 : static_cast<int>(m_Gif.frames.size());
}

int ucGifView::ActualWidth() const
{
    return static_cast<int>(toContainerUnits(m_Gif.info.Width));
}

int ucGifView::ActualHeight() const
{
    return static_cast<int>(toContainerUnits(m_Gif.info.Height));
}

void ucGifView::setStretch(int newScale)
{
    // Compared with the whole stored word, so with AutoSize on every valid mode is applied again.
    if (newScale < 0 || newScale > 4 || newScale == m_Stretch)
        return;
    applyStretch(newScale);
}

void ucGifView::applyStretch(int mode)
{
    const int was = m_Action;
    m_Stretch = (m_Stretch & kAutoSizeFlag) | mode;
    setAction(2);
    UserControl_Resize();
    setAction(was);
    if (was != 1)
        repaint();
    notify("Stretch");
}

void ucGifView::setMinFrameDelay(int delay)
{
    const int clamped = std::clamp(delay, 10, 32700);
    if (clamped == m_MinFrameDelay)
        return;
    m_MinFrameDelay = clamped;
    notify("Delay");
}

void ucGifView::setLoops(int count)
{
    if (count == m_Gif.info.Loops)
        return;
    const auto magnitude = std::llabs(static_cast<long long>(count));
    m_Gif.info.Loops = static_cast<int>(std::min<long long>(magnitude, std::numeric_limits<int>::max()));
    m_LoopsRemaining = m_Gif.info.Loops;
    notify("Loops");
}

int ucGifView::LoopsRemaining() const
{
    if (m_CurrentFrame == 0)
        return 0;
    return m_Gif.info.Loops == 0 ? 0x7FFFFFFF : m_LoopsRemaining;
}

void ucGifView::setMirrored(int mirrorStyle)
{
    if (mirrorStyle < 0 || mirrorStyle > 3)
        return;
    if (m_CurrentFrame == 0) {
        m_Mirrored = mirrorStyle;
        notify("Mirrored");
        return;
    }
    if (mirrorStyle == (m_Mirrored & 3))
        return;
    applyMirror(mirrorStyle);
}

void ucGifView::applyMirror(int mirrorStyle)
{
    const int was = m_Action;
    setAction(2);
    // While frames 2..n still wait for decoding only frame 1 exists to be flipped; the pending
    // decoding gives the others the new style, so the "frame 1 already mirrored" mark stays.
    const int pending = m_Mirrored & kFirstMirroredFlag;
    m_Mirrored &= ~kFirstMirroredFlag;
    MirrorFrames(mirrorStyle, !IsUserMode() || pending != 0, IsUserMode());
    m_Mirrored = mirrorStyle | pending;
    if (was == 1)
        setAction(1);
    else
        repaint();
    notify("Mirrored");
}

void ucGifView::setAction(int act)
{
    if (!IsUserMode() || m_CurrentFrame == 0 || act < 0 || act > 4)
        return;
    runActionCommand(act);
}

void ucGifView::runActionCommand(int act)
{
    // Every command but pause stops or starts the timer, which must not cost the frames still
    // waiting for decoding.
    if (act != 2)
        finishDeferredDecoding();
    const int frames = static_cast<int>(m_Gif.frames.size());
    bool viaTimer = false;
    switch (act) {
    case 0: // stop: back to frame 1, loops counted afresh
    case 4: // restart: the same, then play
        StartStopAnimation(false, false);
        m_LoopsRemaining = m_Gif.info.Loops;
        m_CurrentFrame = 1;
        repaint();
        emit FrameChanged(1, viaTimer);
        if (act == 4)
            StartStopAnimation(true, false);
        break;
    case 1: // play: a stopped animation starts from frame 1 with its loops, a paused one goes on
        if (m_Action == 0) {
            m_CurrentFrame = 1;
            m_LoopsRemaining = m_Gif.info.Loops;
        }
        StartStopAnimation(true, false);
        break;
    case 2: // pause
        if (m_Action != 0) {
            StartStopAnimation(false, false);
            m_Action = 2;
        }
        break;
    case 3: // step: one frame on, paused, loops not counted
        StartStopAnimation(false, false);
        m_CurrentFrame = m_CurrentFrame >= frames ? 1 : m_CurrentFrame + 1;
        m_Action = 2;
        repaint();
        emit FrameChanged(m_CurrentFrame, viaTimer);
        break;
    }
}

void ucGifView::setDelayAnimation(int mode)
{
    if (mode < 0 || mode > 3 || mode == m_DelayAnimation)
        return;
    m_DelayAnimation = mode;
    notify("DelayAnimation");
}

void ucGifView::setMouseIcon(const QImage& mousePic)
{
    applyMouseIcon(mousePic);
    notify("MouseIcon");
}

void ucGifView::applyMouseIcon(const QImage& mousePic)
{
    m_MouseIcon = mousePic;
    if (mousePic.isNull()) {
        m_MousePointer = 0;
        unsetCursor();
    } else if (m_MousePointer == 99) {
        setCursor(QCursor(QPixmap::fromImage(mousePic)));
    }
}

void ucGifView::setMousePointer(int pointer)
{
    applyMousePointer(pointer);
    notify("MousePointer");
}

void ucGifView::applyMousePointer(int pointer)
{
    // Values the surface does not know leave the pointer as it was.
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (pointer == 0) {
        m_MousePointer = 0;
        unsetCursor();
    } else if (pointer == 99) {
        m_MousePointer = 99;
        if (!m_MouseIcon.isNull())
            setCursor(QCursor(QPixmap::fromImage(m_MouseIcon)));
    } else if (cursorShapeOf(pointer, shape)) {
        m_MousePointer = pointer;
        setCursor(shape);
    }
}

void ucGifView::setOffsetX(int newOffset)
{
    m_OffsetX = newOffset;
    if (!(IsUserMode() && m_Action == 1))
        repaint();
    notify("OffsetX");
}

void ucGifView::setOffsetY(int newOffset)
{
    m_OffsetY = newOffset;
    if (!(IsUserMode() && m_Action == 1))
        repaint();
    notify("OffsetY");
}

void ucGifView::setBackColor(int color)
{
    if (!applyBackColor(color))
        return; // a value the surface refuses changes nothing and is not reported
    if (!IsUserMode() && (m_BackStyle == 1 || m_Windowed))
        repaint();
    notify("BackColor");
}

bool ucGifView::applyBackColor(int color)
{
    const auto qcolor = oleColorToQColor(color);
    if (!qcolor)
        return false;
    m_BackColor = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, *qcolor);
    setPalette(pal);
    return true;
}

void ucGifView::setBackStyle(int newStyle)
{
    if (newStyle != 0 && newStyle != 1)
        return;
    m_BackStyle = newStyle;
    if (!IsUserMode() && !m_Windowed)
        repaint();
    notify("BackStyle");
}

void ucGifView::setSteppedDelay(int newDelay)
{
    m_SteppedDelay = newDelay < 1 ? 0 : newDelay;
    notify("SteppedDelay");
}

void ucGifView::Refresh()
{
    repaint();
}

// --- surface handlers -------------------------------------------------------------------------

void ucGifView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    m_PaintArea = event->rect();
    RenderFrame(m_CurrentFrame, painter);
    if (!IsUserMode()) {
        // The design-time outline: dotted, in the window-frame colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setPen(QPen(oleColorToQColor(static_cast<int>(0x80000006)).value_or(Qt::black), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(0, 0, width(), height()));
    }
}

void ucGifView::resizeEvent(QResizeEvent*)
{
    UserControl_Resize();
}

void ucGifView::showEvent(QShowEvent*)
{
    UserControl_Show();
}

void ucGifView::hideEvent(QHideEvent*)
{
    UserControl_Hide();
}

void ucGifView::UserControl_Resize()
{
    // A negative height marks a resize this handler is making itself.
    if (m_CurrentFrame == 0 || m_Gif.info.Height < 0)
        return;
    int wanted_w = width();
    int wanted_h = height();
    CalcScaledSize(wanted_w, wanted_h);
    if (wanted_w == width() && wanted_h == height()) {
        repaint();
        return;
    }
    m_Gif.info.Height = -m_Gif.info.Height;
    resize(wanted_w, wanted_h);
    m_Gif.info.Height = -m_Gif.info.Height;
}

void ucGifView::UserControl_Show()
{
    if (!m_Windowed) {
        // A control with a window of its own always fills its background from now on.
        m_Windowed = true;
        setAutoFillBackground(true);
    }
    if (m_Gif.info.ScaleX == 0.0f) {
        int w = 0;
        int h = 0;
        CalcScaledSize(w, h);
    }
    if (m_Action == 2)
        StartStopAnimation(true, false);
}

void ucGifView::UserControl_Hide()
{
    setAction(2);
}

void ucGifView::mousePressEvent(QMouseEvent* event)
{
    raiseMouse(kMouseDown, event);
}

void ucGifView::mouseReleaseEvent(QMouseEvent* event)
{
    raiseMouse(kMouseUp, event);
    if (rect().contains(event->position().toPoint()))
        emit Click();
}

void ucGifView::mouseMoveEvent(QMouseEvent* event)
{
    raiseMouse(kMouseMove, event);
}

void ucGifView::raiseMouse(int kind, QMouseEvent* event)
{
    short button = kind == kMouseMove ? buttonBits(event->buttons()) : buttonBits(event->button());
    short shift = shiftBits(event->modifiers());
    float x = toContainerUnits(event->position().x());
    float y = toContainerUnits(event->position().y());
    if (kind == kMouseDown)
        emit MouseDown(button, shift, x, y);
    else if (kind == kMouseUp)
        emit MouseUp(button, shift, x, y);
    else
        emit MouseMove(button, shift, x, y);
}
