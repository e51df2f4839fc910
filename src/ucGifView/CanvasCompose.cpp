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

/// The 24 bytes of eight opaque pixels, in three 64-bit words; a run of one colour needs one
/// look-up.
void packEight(const std::uint8_t* src, std::uint64_t indices, const std::uint32_t* colours, std::uint64_t* w)
{
    std::uint64_t p[8];
    if (indices == 0x0101010101010101ull * (indices & 0xFF))
        std::fill_n(p, 8, colours[src[0]]);
    else
        for (int k = 0; k < 8; ++k)
            p[k] = colours[src[k]];
    w[0] = p[0] | p[1] << 24 | p[2] << 48;
    w[1] = p[2] >> 16 | p[3] << 8 | p[4] << 32 | p[5] << 56;
    w[2] = p[5] >> 8 | p[6] << 16 | p[7] << 40;
}

/// Composes the opaque pixels of columns [x0, x1) of one canvas row from their indices (`src`
/// holds column x0's), eight at a time: each group's new bytes are built beside the old ones and
/// written only when they differ, so that an unchanged area costs one read; widens [first, end)
/// by the columns of the groups written. `transIndex` is -1 for a frame without one.
void drawRow(uchar* row, const std::uint8_t* src, int x0, int x1, const std::uint32_t* colours, int transIndex,
             int& first, int& end)
{
    // The last eight opaque indices packed: a run of them (a flat area, or a frame whose data
    // ended early) is packed once.
    std::uint64_t packedIndices = 0;
    std::uint64_t packed[3];
    bool havePacked = false;
    int x = x0;
    for (; x + 8 <= x1; x += 8, src += 8) {
        std::uint64_t indices = 0;
        std::memcpy(&indices, src, 8);
        uchar* d = row + 3 * x;
        std::uint64_t now[3], next[3];
        std::memcpy(now, d, 24);
        if (transIndex < 0 || !hasByte(indices, static_cast<std::uint8_t>(transIndex))) {
            if (!havePacked || indices != packedIndices) {
                packEight(src, indices, colours, packed);
                packedIndices = indices;
                havePacked = true;
            }
            std::memcpy(next, packed, 24);
        } else {
            if (indices == 0x0101010101010101ull * static_cast<std::uint8_t>(transIndex))
                continue; // nothing opaque
            std::memcpy(next, now, 24);
            for (int k = 0; k < 8; ++k)
                if (src[k] != transIndex)
                    std::memcpy(reinterpret_cast<uchar*>(next) + 3 * k, &colours[src[k]], 3);
        }
        if (((now[0] ^ next[0]) | (now[1] ^ next[1]) | (now[2] ^ next[2])) != 0) {
            std::memcpy(d, next, 24);
            first = std::min(first, x);
            end = x + 8;
        }
    }
    for (; x < x1; ++x, ++src) {
        uchar* d = row + 3 * x;
        if (*src == transIndex || std::memcmp(d, &colours[*src], 3) == 0)
            continue;
        std::memcpy(d, &colours[*src], 3);
        first = std::min(first, x);
        end = x + 1;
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
