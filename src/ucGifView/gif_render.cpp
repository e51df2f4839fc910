// Drawing frames: the strip's colour table is switched to the frame's table, frames of animations
// that keep earlier frames are composed on a 24-bit canvas with a 1-bit mask of the pixels still
// transparent, disposal 2 and 3 are applied after a frame was shown, and the result is stretched
// smoothly only when the scale is not 1.
//
// Transparency is drawn in one pass with the transparent entry of the loaded table made fully
// transparent (and, for the canvas, with the mask folded into an alpha channel): wherever the GIF
// has a transparent pixel the destination is left as it was, and every other pixel is replaced,
// on any destination including a transparent one.
#include "platform/Units.h"
#include "ucGifView/OleColor.h"
#include "ucGifView/ucGifView.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr QRgb kOpaqueBlack = 0xFF000000u;

int rounded(double v)
{
    return static_cast<int>(platform::roundHalfEven(v));
}

/// Sets (white) or clears (black) the mask bits of columns [x0, x1) of one row.
void setMaskSpan(uchar* row, int x0, int x1, bool white)
{
    for (int x = x0; x < x1; ++x) {
        const uchar bit = static_cast<uchar>(0x80 >> (x & 7));
        row[x >> 3] = white ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
    }
}

/// Copies the byte range [byte0, byte0 + count) of rows [top, top + rows) of image into saved, or
/// back from saved when restore is set.
void copyRows(QImage& image, int top, int rows, int byte0, int count, std::vector<std::uint8_t>& saved, bool restore)
{
    if (rows <= 0 || count <= 0)
        return; // a frame without pixels saves nothing (and memcpy must not see the empty buffer)
    if (!restore)
        saved.resize(static_cast<std::size_t>(rows) * count);
    for (int k = 0; k < rows; ++k) {
        uchar* row = image.scanLine(top + k) + byte0;
        std::uint8_t* keep = saved.data() + static_cast<std::size_t>(k) * count;
        if (restore)
            std::memcpy(row, keep, count);
        else
            std::memcpy(keep, row, count);
    }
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
        std::vector<std::uint8_t> savedMask;
        std::vector<std::uint8_t> savedCanvas;
        ComposeCanvasFrame(Frame, false, savedMask, savedCanvas);
        {
            QPainter canvasPainter(&m_Canvas);
            BltFrame(Frame, canvasPainter, false, QRect(f.Left, f.Top, f.Width, f.Height));
        }
        BltFrame(-Frame, painter, scaled, QRect(m_OffsetX, m_OffsetY, width(), height()));
        if (f.Disposal == 2 || f.Disposal == 3)
            ComposeCanvasFrame(Frame, true, savedMask, savedCanvas);
    } else {
        // The offsets are scaled with the frame here (not on the canvas path).
        const QRect dest(rounded(info.ScaleX * double(m_OffsetX + f.Left)),
                         rounded(info.ScaleY * double(m_OffsetY + f.Top)), rounded(info.ScaleX * double(f.Width)),
                         rounded(info.ScaleY * double(f.Height)));
        BltFrame(Frame, painter, scaled, dest);
    }
    return true;
}

void ucGifView::BltFrame(int Frame, QPainter& painter, bool Scaled, const QRect& Dest)
{
    if (Dest.width() < 1 || Dest.height() < 1)
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, Scaled);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (painter.device() == this && (m_BackStyle == 1 || m_Windowed))
        fillBackground(painter);
    if (Frame < 0) {
        bltCanvas(painter, Scaled, Dest);
    } else {
        const gifcore::GifFrame& f = m_Gif.frames[Frame - 1];
        loadStripTable(f);
        const QRect source(f.stripX, 0, f.Width, f.Height);
        if (Scaled)
            painter.drawImage(Dest, m_Strip, source);
        else
            painter.drawImage(Dest.topLeft(), m_Strip, source);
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

void ucGifView::bltCanvas(QPainter& painter, bool Scaled, const QRect& Dest)
{
    const QImage& shown = canvasForDisplay();
    if (Scaled)
        painter.drawImage(Dest, shown);
    else
        painter.drawImage(Dest.topLeft(), shown, QRect(QPoint(0, 0), Dest.size()));
}

const QImage& ucGifView::canvasForDisplay()
{
    const bool masked = !m_CanvasMask.isNull();
    const QImage::Format format = masked ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (m_Shown.size() != m_Canvas.size() || m_Shown.format() != format)
        m_Shown = QImage(m_Canvas.size(), format);
    const int w = m_Canvas.width();
    for (int y = 0; y < m_Canvas.height(); ++y) {
        const uchar* rgb = m_Canvas.constScanLine(y);
        const uchar* mask = masked ? m_CanvasMask.constScanLine(y) : nullptr;
        auto* dst = reinterpret_cast<QRgb*>(m_Shown.scanLine(y));
        for (int x0 = 0; x0 < w; x0 += 8) {
            // Eight pixels per mask byte: all covered and all transparent are the common cases.
            const int bits = mask ? mask[x0 >> 3] : 0;
            const int x1 = std::min(w, x0 + 8);
            for (int x = x0; x < x1; ++x)
                dst[x] = (bits & (0x80 >> (x - x0))) ? 0u : qRgb(rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2]);
        }
    }
    return m_Shown;
}

void ucGifView::loadStripTable(const gifcore::GifFrame& f)
{
    // The strip keeps the last table loaded; an opaque frame using that table loads nothing.
    gifcore::ColorTableSet& sets = m_Gif.colorTables;
    const bool transparent = f.TransFlag == 1;
    if (!transparent && f.TableIndex == sets.Count)
        return;
    const gifcore::GifColorTable& source = sets.Table[f.TableIndex];
    // All 256 entries are set, so an index beyond the frame's table draws black.
    QList<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = kOpaqueBlack | source[i];
    if (transparent)
        table[f.TransIndex] = 0u;
    m_Strip.setColorTable(table);
    sets.Count = transparent ? -1 : f.TableIndex;
}

void ucGifView::ComposeCanvasFrame(int Frame, bool AfterDisplay, std::vector<std::uint8_t>& SavedMask,
                                   std::vector<std::uint8_t>& SavedCanvas)
{
    const gifcore::GifFrame& f = m_Gif.frames[Frame - 1];
    const bool masked = !m_CanvasMask.isNull();
    const int maskByte0 = f.Left >> 3;
    const int maskBytes = f.Width > 0 ? ((f.Left + f.Width - 1) >> 3) - maskByte0 + 1 : 0;
    if (!AfterDisplay) {
        if (Frame == 1) {
            m_Canvas.fill(0);
            if (masked)
                m_CanvasMask.fill(1);
        }
        if (f.Disposal == 3) {
            copyRows(m_Canvas, f.Top, f.Height, f.Left * 3, f.Width * 3, SavedCanvas, false);
            if (masked)
                copyRows(m_CanvasMask, f.Top, f.Height, maskByte0, maskBytes, SavedMask, false);
        }
        if (masked)
            coverMask(f);
    } else if (f.Disposal == 2) {
        for (int y = f.Top; y < f.Top + f.Height; ++y) {
            std::memset(m_Canvas.scanLine(y) + f.Left * 3, 0, static_cast<std::size_t>(f.Width) * 3);
            if (masked)
                setMaskSpan(m_CanvasMask.scanLine(y), f.Left, f.Left + f.Width, true);
        }
    } else if (f.Disposal == 3) {
        copyRows(m_Canvas, f.Top, f.Height, f.Left * 3, f.Width * 3, SavedCanvas, true);
        if (masked)
            copyRows(m_CanvasMask, f.Top, f.Height, maskByte0, maskBytes, SavedMask, true);
    }
}

void ucGifView::coverMask(const gifcore::GifFrame& f)
{
    // Every opaque pixel of the frame turns its mask bit black (covered); transparent pixels leave
    // the mask as it was.
    for (int y = 0; y < f.Height; ++y) {
        uchar* row = m_CanvasMask.scanLine(f.Top + y);
        if (f.TransFlag != 1) {
            setMaskSpan(row, f.Left, f.Left + f.Width, false);
            continue;
        }
        const uchar* indices = m_Strip.constScanLine(y) + f.stripX;
        for (int x = 0; x < f.Width; ++x)
            if (indices[x] != f.TransIndex)
                setMaskSpan(row, f.Left + x, f.Left + x + 1, false);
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
        m_Canvas.mirror(flip & 1, flip & 2);
        if (!m_CanvasMask.isNull())
            m_CanvasMask.mirror(flip & 1, flip & 2);
    }
}

bool ucGifView::CreateCanvas(bool WithMask)
{
    const gifcore::GifInfo& info = m_Gif.info;
    m_Canvas = QImage(info.Width, info.Height, QImage::Format_RGB888);
    if (m_Canvas.isNull())
        return false;
    m_Canvas.fill(0);
    if (!WithMask)
        return true;
    m_CanvasMask = QImage(info.Width, info.Height, QImage::Format_Mono);
    if (m_CanvasMask.isNull())
        return false;
    m_CanvasMask.setColorTable({kOpaqueBlack, 0xFFFFFFFFu});
    m_CanvasMask.fill(0);
    return true;
}
