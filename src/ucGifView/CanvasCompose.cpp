#include "ucGifView/CanvasCompose.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

/// Sets (white) or clears (black) the mask bits of columns [x0, x1) of one row, whole bytes at once.
void setMaskSpan(uchar* row, int x0, int x1, bool white)
{
    while (x0 < x1 && (x0 & 7) != 0) {
        const uchar bit = static_cast<uchar>(0x80 >> (x0 & 7));
        row[x0 >> 3] = white ? (row[x0 >> 3] | bit) : (row[x0 >> 3] & ~bit);
        ++x0;
    }
    const int whole = (x1 - x0) >> 3;
    if (whole > 0) {
        std::memset(row + (x0 >> 3), white ? 0xFF : 0x00, static_cast<std::size_t>(whole));
        x0 += whole * 8;
    }
    for (; x0 < x1; ++x0) {
        const uchar bit = static_cast<uchar>(0x80 >> (x0 & 7));
        row[x0 >> 3] = white ? (row[x0 >> 3] | bit) : (row[x0 >> 3] & ~bit);
    }
}

/// True when some mask bit of columns [x0, x1) is set (transparent).
bool anyMaskBitSet(const uchar* row, int x0, int x1)
{
    for (int x = x0; x < x1; ++x) {
        if ((x & 7) == 0 && x + 8 <= x1) {
            if (row[x >> 3] != 0)
                return true;
            x += 7;
        } else if (row[x >> 3] & (0x80 >> (x & 7))) {
            return true;
        }
    }
    return false;
}

/// The canvas's pixel bytes in the order RGB888 keeps them, red first, as one little-endian value.
std::uint32_t packedRgb(std::uint32_t rrggbb)
{
    return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}

QRect clipped(const QImage& canvas, const QRect& rect)
{
    return rect.intersected(canvas.rect());
}

/// One pixel of drawFrameOnCanvas written byte by byte.
void changed3(uchar* p, std::uint32_t colour, uchar* mask, int x, bool transparent, int& first, int& last)
{
    const uchar rgb[3] = {uchar(colour), uchar(colour >> 8), uchar(colour >> 16)};
    bool changed = std::memcmp(p, rgb, 3) != 0;
    if (mask && transparent && (mask[x >> 3] & (0x80 >> (x & 7)))) {
        mask[x >> 3] = static_cast<uchar>(mask[x >> 3] & ~(0x80 >> (x & 7)));
        changed = true;
    }
    if (!changed)
        return;
    std::memcpy(p, rgb, 3);
    first = std::min(first, x);
    last = x;
}

} // namespace

void DirtyRows::reset(int rows)
{
    begin_.assign(static_cast<std::size_t>(std::max(rows, 0)), INT_MAX);
    end_.assign(static_cast<std::size_t>(std::max(rows, 0)), 0);
    any_ = false;
}

void DirtyRows::markAll(int columns)
{
    std::fill(begin_.begin(), begin_.end(), 0);
    std::fill(end_.begin(), end_.end(), columns);
    any_ = !begin_.empty() && columns > 0;
}

void DirtyRows::mark(int row, int begin, int end)
{
    if (begin >= end || row < 0 || row >= rows())
        return;
    auto r = static_cast<std::size_t>(row);
    begin_[r] = std::min(begin_[r], begin);
    end_[r] = std::max(end_[r], end);
    any_ = true;
}

void DirtyRows::markRect(const QRect& rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        mark(y, rect.left(), rect.right() + 1);
}

void DirtyRows::clear()
{
    if (!any_)
        return;
    std::fill(begin_.begin(), begin_.end(), INT_MAX);
    std::fill(end_.begin(), end_.end(), 0);
    any_ = false;
}

void drawFrameOnCanvas(CanvasLayers layers, const std::uint8_t* indices, std::ptrdiff_t stride,
                       const gifcore::GifFrame& f, const gifcore::GifColorTable& table)
{
    const QRect area = clipped(layers.canvas, QRect(f.Left, f.Top, f.Width, f.Height));
    if (area.isEmpty())
        return;
    std::uint32_t colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = packedRgb(table[static_cast<std::size_t>(i)]);
    const bool transparent = f.TransFlag == 1;
    const bool masked = !layers.mask.isNull();
    const int dx = area.left() - f.Left;
    const uchar* const end = layers.canvas.constBits() + layers.canvas.sizeInBytes();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const std::uint8_t* src = indices + (y - f.Top) * stride + dx;
        uchar* dst = layers.canvas.scanLine(y);
        uchar* mask = masked ? layers.mask.scanLine(y) : nullptr;
        int first = INT_MAX;
        int last = -1;
        if (mask && !transparent && anyMaskBitSet(mask, area.left(), area.right() + 1)) {
            setMaskSpan(mask, area.left(), area.right() + 1, false);
            first = area.left();
            last = area.right();
        }
        for (int x = area.left(); x <= area.right(); ++x) {
            const std::uint8_t index = src[x - area.left()];
            if (transparent && index == f.TransIndex)
                continue;
            // Four bytes at a time: the fourth belongs to the next pixel or the row's padding and
            // is written back unchanged; the canvas's very last pixel goes byte by byte.
            uchar* p = dst + 3 * x;
            if (p + 4 > end) {
                changed3(p, colours[index], mask, x, transparent, first, last);
                continue;
            }
            std::uint32_t old;
            std::memcpy(&old, p, 4);
            bool changed = (old & 0xFFFFFFu) != colours[index];
            if (mask && transparent && (mask[x >> 3] & (0x80 >> (x & 7)))) {
                mask[x >> 3] = static_cast<uchar>(mask[x >> 3] & ~(0x80 >> (x & 7)));
                changed = true;
            }
            if (!changed)
                continue;
            const std::uint32_t v = colours[index] | (old & 0xFF000000u);
            std::memcpy(p, &v, 4);
            first = std::min(first, x);
            last = x;
        }
        layers.dirty.mark(y, first, last + 1);
    }
}

void clearCanvasRect(CanvasLayers layers, const QRect& rect)
{
    const QRect area = clipped(layers.canvas, rect);
    if (area.isEmpty())
        return;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        std::memset(layers.canvas.scanLine(y) + 3 * area.left(), 0, static_cast<std::size_t>(area.width()) * 3);
        if (!layers.mask.isNull())
            setMaskSpan(layers.mask.scanLine(y), area.left(), area.right() + 1, true);
    }
    layers.dirty.markRect(area);
}

void clearCanvasOutside(CanvasLayers layers, const QRect& keep)
{
    const QRect all = layers.canvas.rect();
    const QRect k = keep.intersected(all);
    if (k.isEmpty()) {
        clearCanvasRect(layers, all);
        return;
    }
    clearCanvasRect(layers, QRect(QPoint(0, 0), QPoint(all.right(), k.top() - 1)));
    clearCanvasRect(layers, QRect(QPoint(0, k.bottom() + 1), all.bottomRight()));
    clearCanvasRect(layers, QRect(QPoint(0, k.top()), QPoint(k.left() - 1, k.bottom())));
    clearCanvasRect(layers, QRect(QPoint(k.right() + 1, k.top()), QPoint(all.right(), k.bottom())));
}

namespace {

/// Copies `count` bytes from byte0 of rows [top, top + rows) of image into saved, or back.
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

void saveCanvasRect(CanvasLayers layers, const QRect& rect, std::vector<std::uint8_t>& savedCanvas,
                    std::vector<std::uint8_t>& savedMask, bool restore)
{
    const QRect area = clipped(layers.canvas, rect);
    if (area.isEmpty())
        return;
    copyRows(layers.canvas, area.top(), area.height(), area.left() * 3, area.width() * 3, savedCanvas, restore);
    if (!layers.mask.isNull()) {
        // The mask bytes that hold the rectangle's columns.
        const int byte0 = area.left() >> 3;
        copyRows(layers.mask, area.top(), area.height(), byte0, (area.right() >> 3) - byte0 + 1, savedMask, restore);
    }
    if (restore)
        layers.dirty.markRect(area);
}
