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

std::uint64_t load64(const uchar* p)
{
    std::uint64_t v = 0;
    std::memcpy(&v, p, 8);
    return v;
}

void store64(uchar* p, std::uint64_t v)
{
    std::memcpy(p, &v, 8);
}

/// The 24 bytes of eight opaque pixels (their indices packed in memory order), in three 64-bit
/// words; written out in full, so that the pixels stay in registers.
inline void packEight(std::uint64_t indices, const std::uint32_t* colours, std::uint64_t* w)
{
    auto colour = [&](int k) -> std::uint64_t { return colours[(indices >> (8 * k)) & 0xFF]; };
    const std::uint64_t p0 = colour(0), p1 = colour(1), p2 = colour(2), p3 = colour(3);
    const std::uint64_t p4 = colour(4), p5 = colour(5), p6 = colour(6), p7 = colour(7);
    w[0] = p0 | p1 << 24 | p2 << 48;
    w[1] = p2 >> 16 | p3 << 8 | p4 << 32 | p5 << 56;
    w[2] = p5 >> 8 | p6 << 16 | p7 << 40;
}

/// Per mask byte of eight pixels (bit 0x80 the first), the 24 pixel bytes it selects, as three
/// 64-bit words.
struct ByteSelect {
    std::uint64_t word[256][3];
    constexpr ByteSelect() : word{}
    {
        for (int bits = 0; bits < 256; ++bits)
            for (int k = 0; k < 8; ++k)
                if (bits & (0x80 >> k))
                    for (int b = 3 * k; b < 3 * k + 3; ++b)
                        word[bits][b / 8] |= std::uint64_t{0xFF} << (8 * (b % 8));
    }
};
constexpr ByteSelect kByteSelect;

/// One row of a frame being composed: the canvas row, its mask row (null without a mask), the
/// colours and the transparent index (-1 for a frame without one), and the columns changed so far.
struct RowTarget {
    uchar* rgb;
    uchar* mask;
    const std::uint32_t* colours;
    int transIndex;
    int first = INT_MAX;
    int end = 0;

    void changed(int from, int to)
    {
        first = std::min(first, from);
        end = to; // columns are composed left to right
    }

    /// One pixel, outside the groups of eight.
    void pixel(int x, std::uint8_t index)
    {
        if (index == transIndex)
            return;
        uchar* d = rgb + 3 * x;
        bool differs = std::memcmp(d, &colours[index], 3) != 0;
        if (differs)
            std::memcpy(d, &colours[index], 3);
        const auto bit = static_cast<uchar>(0x80 >> (x & 7));
        if (mask != nullptr && (mask[x >> 3] & bit)) {
            mask[x >> 3] = static_cast<uchar>(mask[x >> 3] & ~bit);
            differs = true;
        }
        if (differs)
            changed(x, x + 1);
    }
};

/// Composes the opaque pixels of columns [x0, x1) of one canvas row from their indices (`src`
/// holds column x0's): eight pixels at a time where they share a mask byte, each group's new
/// bytes built beside the old ones (transparent pixels keep theirs) and written only when they
/// differ, so that an unchanged area costs one read. The mask bits of opaque pixels are cleared.
void drawRow(RowTarget& row, const std::uint8_t* src, int x0, int x1)
{
    int x = x0;
    for (; x < x1 && (x & 7) != 0; ++x)
        row.pixel(x, src[x - x0]);
    // The last eight indices packed: a run of them (a flat area, or a frame whose data ended
    // early) is packed once.
    std::uint64_t packedIndices = 0;
    std::uint64_t packed[3] = {};
    bool havePacked = false;
    const bool transparent = row.transIndex >= 0;
    const auto trans = static_cast<std::uint8_t>(row.transIndex);
    for (; x + 8 <= x1; x += 8) {
        const std::uint8_t* s = src + (x - x0);
        const std::uint64_t indices = load64(s);
        const uchar opaque = transparent && hasByte(indices, trans) ? differingBits(indices, trans) : 0xFF;
        if (opaque == 0)
            continue;
        if (!havePacked || indices != packedIndices) {
            packEight(indices, row.colours, packed);
            packedIndices = indices;
            havePacked = true;
        }
        uchar* d = row.rgb + 3 * x;
        const std::uint64_t old0 = load64(d), old1 = load64(d + 8), old2 = load64(d + 16);
        std::uint64_t new0 = packed[0], new1 = packed[1], new2 = packed[2];
        if (opaque != 0xFF) {
            const std::uint64_t* keep = kByteSelect.word[opaque];
            new0 = (new0 & keep[0]) | (old0 & ~keep[0]);
            new1 = (new1 & keep[1]) | (old1 & ~keep[1]);
            new2 = (new2 & keep[2]) | (old2 & ~keep[2]);
        }
        bool differs = ((old0 ^ new0) | (old1 ^ new1) | (old2 ^ new2)) != 0;
        if (differs) {
            store64(d, new0);
            store64(d + 8, new1);
            store64(d + 16, new2);
        }
        if (row.mask != nullptr && (row.mask[x >> 3] & opaque)) {
            row.mask[x >> 3] = static_cast<uchar>(row.mask[x >> 3] & ~opaque);
            differs = true;
        }
        if (differs)
            row.changed(x, x + 8);
    }
    for (; x < x1; ++x)
        row.pixel(x, src[x - x0]);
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

void DirtyRows::clear()
{
    if (!any_)
        return;
    std::fill(begin_.begin(), begin_.end(), INT_MAX);
    std::fill(end_.begin(), end_.end(), 0);
    any_ = false;
}

CanvasColours canvasColours(const gifcore::GifColorTable& table)
{
    CanvasColours colours{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = packedRgb(table[i]);
    return colours;
}

void drawIndexRow(uchar* rgb, uchar* mask, const CanvasColours& colours, int transIndex, const std::uint8_t* src,
                  int x0, int x1)
{
    RowTarget row{rgb, mask, colours.data(), transIndex};
    drawRow(row, src, x0, x1);
}

void drawFrameOnCanvas(CanvasLayers layers, const std::uint8_t* indices, std::ptrdiff_t stride,
                       const gifcore::GifFrame& f, const gifcore::GifColorTable& table)
{
    const QRect area = clipped(layers.canvas, QRect(f.Left, f.Top, f.Width, f.Height));
    if (area.isEmpty())
        return;
    const CanvasColours colours = canvasColours(table);
    const int x0 = area.left();
    const int x1 = area.right() + 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (!layers.touches(y))
            continue;
        RowTarget row{layers.canvas.scanLine(y), layers.mask.isNull() ? nullptr : layers.mask.scanLine(y),
                      colours.data(), f.TransFlag == 1 ? f.TransIndex : -1};
        drawRow(row, indices + (y - f.Top) * stride + (x0 - f.Left), x0, x1);
        layers.dirty.mark(y, row.first, row.end);
    }
}

void clearCanvasRect(CanvasLayers layers, const QRect& rect)
{
    const QRect area = clipped(layers.canvas, rect);
    if (area.isEmpty())
        return;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (!layers.touches(y))
            continue;
        std::memset(layers.canvas.scanLine(y) + 3 * area.left(), 0, static_cast<std::size_t>(area.width()) * 3);
        if (!layers.mask.isNull())
            setMaskSpan(layers.mask.scanLine(y), area.left(), area.right() + 1, true);
        layers.dirty.mark(y, area.left(), area.right() + 1);
    }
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

/// Copies `count` bytes from byte0 of the chosen rows among [top, top + rows) of the layer image
/// into saved, one after the other, or back.
void copyRows(const CanvasLayers& layers, QImage& image, int top, int rows, int byte0, int count, SavedRows& saved,
              bool restore)
{
    std::size_t chosen = 0;
    for (int k = 0; k < rows; ++k)
        chosen += layers.touches(top + k) ? 1 : 0;
    if (chosen == 0 || count <= 0)
        return; // a frame without pixels saves nothing
    const std::size_t size = chosen * static_cast<std::size_t>(count);
    if (!restore)
        saved.size = saved.memory.fit(size) ? size : 0;
    if (saved.size != size)
        return;
    std::uint8_t* keep = saved.memory.data();
    for (int k = 0; k < rows; ++k) {
        if (!layers.touches(top + k))
            continue;
        uchar* row = image.scanLine(top + k) + byte0;
        if (restore)
            std::memcpy(row, keep, count);
        else
            std::memcpy(keep, row, count);
        keep += count;
    }
}

} // namespace

void saveCanvasRect(CanvasLayers layers, const QRect& rect, SavedRows& savedCanvas, SavedRows& savedMask, bool restore)
{
    const QRect area = clipped(layers.canvas, rect);
    if (area.isEmpty())
        return;
    copyRows(layers, layers.canvas, area.top(), area.height(), area.left() * 3, area.width() * 3, savedCanvas, restore);
    if (!layers.mask.isNull()) {
        // The mask bytes that hold the rectangle's columns.
        const int byte0 = area.left() >> 3;
        copyRows(layers, layers.mask, area.top(), area.height(), byte0, (area.right() >> 3) - byte0 + 1, savedMask,
                 restore);
    }
    if (!restore)
        return;
    for (int y = area.top(); y <= area.bottom(); ++y)
        if (layers.touches(y))
            layers.dirty.mark(y, area.left(), area.right() + 1);
}
