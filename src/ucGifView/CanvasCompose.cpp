#include "ucGifView/CanvasCompose.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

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

/// True when one of the eight bytes of v equals `byte`.
bool hasByte(std::uint64_t v, std::uint8_t byte)
{
    const std::uint64_t x = v ^ (0x0101010101010101ull * byte);
    return ((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) != 0;
}

/// Bit 7 - k set where byte k of v (in memory order) differs from `byte`: the order of a mask
/// byte, whose bit 0x80 is its first column.
uchar differingBits(std::uint64_t v, std::uint8_t byte)
{
    const std::uint64_t x = v ^ (0x0101010101010101ull * byte);
    const std::uint64_t nonzero = (((x & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | x) & 0x8080808080808080ull;
    return static_cast<uchar>(((nonzero >> 7) * 0x8040201008040201ull) >> 56);
}

/// Pixels composed through the scratch row at a time.
constexpr int kPiece = 512;

/// Writes the colours of the opaque ones among `n` indices over `rgb` (three bytes a pixel);
/// transparent pixels keep what `rgb` holds. `transIndex` is -1 for a frame without one.
void paintPixels(uchar* rgb, const std::uint8_t* src, int n, const std::uint32_t* colours, int transIndex)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t indices = 0;
        std::memcpy(&indices, src + i, 8);
        if (transIndex < 0 || !hasByte(indices, static_cast<std::uint8_t>(transIndex))) {
            // Eight opaque pixels are 24 bytes: three 64-bit words; a run of one colour needs
            // one look-up.
            std::uint64_t p[8];
            if (indices == 0x0101010101010101ull * (indices & 0xFF))
                std::fill_n(p, 8, colours[src[i]]);
            else
                for (int k = 0; k < 8; ++k)
                    p[k] = colours[src[i + k]];
            const std::uint64_t w[3] = {p[0] | p[1] << 24 | p[2] << 48,
                                        p[2] >> 16 | p[3] << 8 | p[4] << 32 | p[5] << 56,
                                        p[5] >> 8 | p[6] << 16 | p[7] << 40};
            std::memcpy(rgb + 3 * i, w, 24);
            continue;
        }
        for (int k = i; k < i + 8; ++k)
            if (src[k] != transIndex)
                std::memcpy(rgb + 3 * k, &colours[src[k]], 3);
    }
    for (; i < n; ++i)
        if (src[i] != transIndex)
            std::memcpy(rgb + 3 * i, &colours[src[i]], 3);
}

/// The bytes [first, last) outside which a and b (n bytes each) agree; first == last when equal.
void differingSpan(const uchar* a, const uchar* b, std::size_t n, std::size_t& first, std::size_t& last)
{
    auto word = [](const uchar* p) {
        std::uint64_t v = 0;
        std::memcpy(&v, p, 8);
        return v;
    };
    first = 0;
    while (first + 8 <= n && word(a + first) == word(b + first))
        first += 8;
    while (first < n && a[first] == b[first])
        ++first;
    last = n;
    while (last >= first + 8 && word(a + last - 8) == word(b + last - 8))
        last -= 8;
    while (last > first && a[last - 1] == b[last - 1])
        --last;
}

/// Composes the opaque pixels of columns [x0, x1) of one canvas row from their indices (`src`
/// holds column x0's) through a scratch row, writing back only the bytes that change; returns
/// the changed columns as [first, end).
void drawRow(uchar* row, const std::uint8_t* src, int x0, int x1, const std::uint32_t* colours, int transIndex,
             int& first, int& end)
{
    uchar scratch[3 * kPiece];
    first = INT_MAX;
    end = 0;
    for (int x = x0; x < x1; x += kPiece) {
        const int n = std::min(kPiece, x1 - x);
        uchar* d = row + 3 * x;
        const auto bytes = static_cast<std::size_t>(3 * n);
        if (transIndex >= 0)
            std::memcpy(scratch, d, bytes);
        paintPixels(scratch, src + (x - x0), n, colours, transIndex);
        std::size_t lo = 0, hi = 0;
        differingSpan(scratch, d, bytes, lo, hi);
        if (lo == hi)
            continue;
        std::memcpy(d + lo, scratch + lo, hi - lo);
        first = std::min(first, x + static_cast<int>(lo / 3));
        end = x + static_cast<int>((hi + 2) / 3);
    }
}

/// Marks the frame's opaque pixels of columns [x0, x1) of one mask row covered (bit 0); widens
/// [first, end) by the columns whose bit changed.
void coverMaskRow(uchar* mask, const std::uint8_t* src, int x0, int x1, std::uint8_t transIndex, int& first, int& end)
{
    auto changed = [&](int from, int to) {
        first = std::min(first, from);
        end = std::max(end, to);
    };
    for (int x = x0; x < x1;) {
        const std::uint8_t* s = src + (x - x0);
        if ((x & 7) == 0 && x + 8 <= x1) {
            std::uint64_t indices = 0;
            std::memcpy(&indices, s, 8);
            const uchar opaque = differingBits(indices, transIndex);
            uchar& m = mask[x >> 3];
            if (m & opaque) {
                m = static_cast<uchar>(m & ~opaque);
                changed(x, x + 8);
            }
            x += 8;
            continue;
        }
        const uchar bit = static_cast<uchar>(0x80 >> (x & 7));
        if (*s != transIndex && (mask[x >> 3] & bit)) {
            mask[x >> 3] = static_cast<uchar>(mask[x >> 3] & ~bit);
            changed(x, x + 1);
        }
        ++x;
    }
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
    const int x0 = area.left();
    const int x1 = area.right() + 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const std::uint8_t* src = indices + (y - f.Top) * stride + (x0 - f.Left);
        int first = INT_MAX, end = 0;
        drawRow(layers.canvas.scanLine(y), src, x0, x1, colours, transparent ? f.TransIndex : -1, first, end);
        if (masked) {
            uchar* mask = layers.mask.scanLine(y);
            if (transparent) {
                coverMaskRow(mask, src, x0, x1, f.TransIndex, first, end);
            } else if (anyMaskBitSet(mask, x0, x1)) {
                setMaskSpan(mask, x0, x1, false);
                first = x0;
                end = x1;
            }
        }
        layers.dirty.mark(y, first, end);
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
void copyRows(QImage& image, int top, int rows, int byte0, int count, SavedRows& saved, bool restore)
{
    if (rows <= 0 || count <= 0)
        return; // a frame without pixels saves nothing
    const std::size_t size = static_cast<std::size_t>(rows) * static_cast<std::size_t>(count);
    if (!restore) {
        saved.bytes.reset(new (std::nothrow) std::uint8_t[size]);
        saved.size = saved.bytes ? size : 0;
    }
    if (saved.size != size)
        return;
    for (int k = 0; k < rows; ++k) {
        uchar* row = image.scanLine(top + k) + byte0;
        std::uint8_t* keep = saved.bytes.get() + static_cast<std::size_t>(k) * count;
        if (restore)
            std::memcpy(row, keep, count);
        else
            std::memcpy(keep, row, count);
    }
}

} // namespace

void saveCanvasRect(CanvasLayers layers, const QRect& rect, SavedRows& savedCanvas, SavedRows& savedMask, bool restore)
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
