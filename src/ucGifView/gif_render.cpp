// Drawing frames: frames of animations that keep earlier frames are composed, in the colours of
// their own tables, on a 24-bit canvas with a 1-bit mask of the pixels still transparent, disposal
// 2 and 3 are applied after a frame was shown; other frames are drawn straight from the strip's
// indices. Either is stretched smoothly only when the scale is not 1.
//
// Transparency is drawn in one pass, the mask (or the frame's transparent index) folded into an
// alpha channel: wherever the GIF has a transparent pixel the destination is left as it was, and
// every other pixel is replaced, on any destination including a transparent one.
#include "platform/Units.h"
#include "ucGifView/LargeImage.h"
#include "ucGifView/OleColor.h"
#include "ucGifView/ucGifView.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr QRgb kOpaqueBlack = 0xFF000000u;

int rounded(double v)
{
    return static_cast<int>(platform::roundHalfEven(v));
}

/// v rounded (halves to even) to a whole number, kept far inside 64 bits.
std::int64_t roundedWide(double v)
{
    constexpr double kLimit = 4.5e15; // beyond this nothing can be on any surface anyway
    return static_cast<std::int64_t>(platform::roundHalfEven(std::clamp(v, -kLimit, kLimit)));
}

/// Pixels of the largest screen, and at least those of a 1920 x 1080 one: the most the display
/// copy keeps between paints.
std::int64_t screenPixels()
{
    std::int64_t most = 1920 * 1080;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QSize size = screen->size() * screen->devicePixelRatio();
        most = std::max(most, std::int64_t{size.width()} * size.height());
    }
    return most;
}

} // namespace

bool ucGifView::RenderFrame(int Frame, QPainter& painter)
{
    if (Frame < 1 || Frame > static_cast<int>(m_Gif.frames.size()))
        return false;
    const gifcore::GifInfo& info = m_Gif.info;
    const bool scaled = info.ScaleX != 1.0f || info.ScaleY != 1.0f;
    const gifcore::GifFrame f = m_Gif.frames[Frame - 1];
    if (!m_Canvas.isNull()) {
        const WideRect dest{m_OffsetX, m_OffsetY, width(), height()};
        keepRowsRead(dest, scaled);
        ComposeCanvasFrame(Frame, false);
        BltFrame(-Frame, painter, scaled, dest);
        if (f.Disposal == 2 || f.Disposal == 3)
            ComposeCanvasFrame(Frame, true);
        m_ComposedRows.frameDrawn(Frame, static_cast<int>(m_Gif.frames.size()));
    } else {
        // The offsets are scaled with the frame here (not on the canvas path); 64-bit, since an
        // offset near the 32-bit limit plus the frame's place leaves that range.
        const WideRect dest{roundedWide(info.ScaleX * (double(m_OffsetX) + f.Left)),
                            roundedWide(info.ScaleY * (double(m_OffsetY) + f.Top)),
                            roundedWide(info.ScaleX * double(f.Width)), roundedWide(info.ScaleY * double(f.Height))};
        BltFrame(Frame, painter, scaled, dest);
    }
    return true;
}

void ucGifView::BltFrame(int Frame, QPainter& painter, bool Scaled, const WideRect& Dest)
{
    if (Dest.width < 1 || Dest.height < 1)
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, Scaled);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (m_BackStyle == 1 || m_Windowed)
        fillBackground(painter);
    const QRect area = m_PaintArea.isEmpty() ? rect() : m_PaintArea.intersected(rect());
    if (Frame < 0) {
        m_Shown.draw(painter, m_Canvas, m_CanvasMask, Dest, Scaled, area, screenPixels());
    } else {
        // Sampled like the canvas, from the rows and columns of the frame that are shown alone.
        const gifcore::GifFrame& f = m_Gif.frames[Frame - 1];
        const CanvasColours colours = canvasColours(m_Gif.colorTables.Table[static_cast<std::size_t>(f.TableIndex)]);
        const IndexedFrame frame{m_Strip.constBits() + f.stripX, m_Strip.bytesPerLine(), QSize(f.Width, f.Height),
                                 &colours, f.TransFlag == 1 ? f.TransIndex : -1};
        m_Shown.drawIndexed(painter, frame, Dest, Scaled, area, screenPixels());
    }
    painter.restore();
}

void ucGifView::fillBackground(QPainter& painter)
{
    const gifcore::GifInfo& info = m_Gif.info;
    const QRect area(0, 0, rounded(info.ScaleX * double(info.Width)),
                     rounded(info.ScaleY * double(std::abs(info.Height))));
    painter.fillRect(area, oleColorToQColor(m_BackColor).value_or(Qt::black));
}

void ucGifView::keepRowsRead(const WideRect& dest, bool scaled)
{
    DisplayCopy::flagRowsRead(m_Canvas.size(), dest, scaled, rect(), m_ComposedRows.startWanting());
    const std::vector<std::uint8_t>* fresh = m_ComposedRows.keepWanted();
    if (fresh == nullptr)
        return;
    // Rows read from now on that were left out so far: the frames drawn since frame 1 are drawn
    // again over them alone, and they hold what they would had they been kept all along.
    for (const int k : m_ComposedRows.drawn()) {
        composeCanvasRows(k, false, fresh);
        composeCanvasRows(k, true, fresh);
    }
}

void ucGifView::ComposeCanvasFrame(int Frame, bool AfterDisplay)
{
    composeCanvasRows(Frame, AfterDisplay, m_ComposedRows.kept());
}

void ucGifView::composeCanvasRows(int Frame, bool AfterDisplay, const std::vector<std::uint8_t>* rows)
{
    waitForPages(); // a paint during the load (a resize repaints) may come first
    const gifcore::GifFrame& f = m_Gif.frames[Frame - 1];
    const QRect frameRect(f.Left, f.Top, f.Width, f.Height);
    const CanvasLayers layers{m_Canvas, m_CanvasMask, m_Shown.dirty(), rows};
    if (m_Shown.dirty().rows() != m_Canvas.height())
        m_Shown.canvasReplaced(m_Canvas);
    if (!AfterDisplay) {
        // Frame 1 starts from a black canvas with an all-transparent mask; what an opaque frame 1
        // covers need not be cleared first.
        if (Frame == 1)
            clearCanvasOutside(layers, f.TransFlag == 1 ? QRect() : frameRect);
        if (f.Disposal == 3)
            saveCanvasRect(layers, frameRect, m_SavedCanvas, m_SavedMask, false);
        drawFrameOnCanvas(layers, m_Strip.constBits() + f.stripX, m_Strip.bytesPerLine(), f,
                          m_Gif.colorTables.Table[static_cast<std::size_t>(f.TableIndex)]);
    } else if (f.Disposal == 2) {
        clearCanvasRect(layers, frameRect);
    } else if (f.Disposal == 3) {
        saveCanvasRect(layers, frameRect, m_SavedCanvas, m_SavedMask, true);
    }
}

void ucGifView::CalcScaledSize(int& W, int& H)
{
    if (m_CurrentFrame == 0)
        return;
    gifcore::GifInfo& info = m_Gif.info;
    const int imageW = info.Width;
    const int imageH = std::abs(info.Height);
    const int sw = width();
    const int sh = height();
    const int mode = m_Stretch & ~kAutoSizeFlag;
    if (mode == 0 || mode == 4 || imageW <= 0 || imageH <= 0) {
        // No scaling; an image without area cannot be scaled either.
        info.ScaleX = info.ScaleY = 1.0f;
        W = mode == 4 ? imageW : sw;
        H = mode == 4 ? imageH : sh;
        return;
    }
    float sx = static_cast<float>(sw) / static_cast<float>(imageW);
    float sy = static_cast<float>(sh) / static_cast<float>(imageH);
    if (mode == 3 && sx > 1.0f && sy > 1.0f)
        sx = sy = 1.0f;
    else if (mode != 2)
        sx = sy = std::min(sx, sy);
    info.ScaleX = sx;
    info.ScaleY = sy;
    W = AutoSize() ? rounded(double(sx) * imageW) : sw;
    H = AutoSize() ? rounded(double(sy) * imageH) : sh;
}

void ucGifView::MirrorFrames(int NewMirror, bool FirstOnly, bool IncludeCanvas)
{
    int first = 1;
    if (m_Mirrored & kFirstMirroredFlag) {
        m_Mirrored &= ~kFirstMirroredFlag;
        first = 2;
    }
    const int flip = (NewMirror ^ m_Mirrored) & 3;
    if (flip == 0)
        return;
    const int last = FirstOnly ? 1 : static_cast<int>(m_Gif.frames.size());
    const gifcore::GifInfo& info = m_Gif.info;
    for (int k = first; k <= last; ++k) {
        gifcore::GifFrame& f = m_Gif.frames[k - 1];
        if (flip & 1) {
            for (int y = 0; y < f.Height; ++y) {
                uchar* row = m_Strip.scanLine(y) + f.stripX;
                std::reverse(row, row + f.Width);
            }
            f.Left = info.Width - (f.Left + f.Width);
        }
        if (flip & 2) {
            for (int y = 0; y < f.Height / 2; ++y)
                std::swap_ranges(m_Strip.scanLine(y) + f.stripX, m_Strip.scanLine(y) + f.stripX + f.Width,
                                 m_Strip.scanLine(f.Height - 1 - y) + f.stripX);
            f.Top = info.Height - (f.Top + f.Height);
        }
    }
    if (IncludeCanvas && !m_Canvas.isNull()) {
        waitForPages();
        m_Canvas.mirror(flip & 1, flip & 2);
        if (!m_CanvasMask.isNull())
            m_CanvasMask.mirror(flip & 1, flip & 2);
        if (flip & 2)
            m_ComposedRows.flipRows();
        m_Shown.canvasReplaced(m_Canvas);
    }
}

void ucGifView::prepareDisplayCopy()
{
    // Mapped while the frames decode: the control's size, one screen at most.
    m_Shown.prepare(std::min(std::int64_t{width()} * height(), screenPixels()));
}

void ucGifView::prepareSavedRows()
{
    // At most two canvas rows are read a surface row, so the copy holds at most that many rows of
    // the largest restoring frame; mapped while the frames decode, like the canvas.
    const QRect canvas(0, 0, m_Gif.info.Width, m_Gif.info.Height);
    const std::int64_t rowsRead = 2 * std::int64_t{height()};
    std::int64_t bytes = 0;
    for (const gifcore::GifFrame& f : m_Gif.frames) {
        const QRect area = QRect(f.Left, f.Top, f.Width, f.Height).intersected(canvas);
        if (f.Disposal == 3 && !area.isEmpty())
            bytes = std::max(bytes, std::min<std::int64_t>(area.height(), rowsRead) * area.width() * 3);
    }
    if (bytes > 0)
        m_SavedPages.fit(m_SavedCanvas.memory, static_cast<std::size_t>(bytes));
}

void ucGifView::waitForPages()
{
    m_CanvasPages.wait();
    m_SavedPages.wait();
}

bool ucGifView::CreateCanvas(bool WithMask)
{
    const gifcore::GifInfo& info = m_Gif.info;
    // The canvas's memory stays from load to load while it fits, like the strip's; what it holds
    // never shows, since frame 1 clears all it does not cover and writes all it does. A fresh
    // block has its pages mapped while the frames decode (BuildFrameStrip waits for it), not at
    // the first paint.
    const std::size_t bytes = imageBytes(info.Width, info.Height, QImage::Format_RGB888);
    if (bytes == 0 || !m_CanvasPages.fit(m_CanvasMemory, bytes))
        return false;
    m_Canvas = imageOver(m_CanvasMemory, info.Width, info.Height, QImage::Format_RGB888);
    if (m_Canvas.isNull())
        return false;
    prepareDisplayCopy();
    prepareSavedRows();
    m_Shown.canvasReplaced(m_Canvas);
    m_ComposedRows.reset(m_Canvas.height());
    if (!WithMask)
        return true;
    m_CanvasMask = QImage(info.Width, info.Height, QImage::Format_Mono);
    if (m_CanvasMask.isNull())
        return false;
    m_CanvasMask.setColorTable({kOpaqueBlack, 0xFFFFFFFFu});
    m_CanvasMask.fill(0);
    return true;
}
