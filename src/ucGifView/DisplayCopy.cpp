#include "ucGifView/DisplayCopy.h"

#include "ucGifView/LargeImage.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {

/// The surface columns (or rows) [lo, hi) that `dest` covers within [areaLo, areaHi).
void overlap(std::int64_t destLo, std::int64_t destSize, int areaLo, int areaHi, int& lo, int& hi)
{
    lo = static_cast<int>(std::clamp<std::int64_t>(destLo, areaLo, areaHi));
    hi = static_cast<int>(std::clamp<std::int64_t>(destLo + destSize, areaLo, areaHi));
}

/// Where the centre of surface pixel `rel` (counted from the destination's edge) falls on the
/// canvas, in 1/256 pixel, the centre of canvas pixel 0 being 0: a destination of `size` pixels
/// spans `canvasSize` canvas pixels.
std::int64_t samplePosition(std::int64_t rel, std::int64_t size, std::int64_t canvasSize)
{
    return (2 * rel + 1) * canvasSize * 256 / (2 * size) - 128;
}

/// The two canvas pixels read for a sample position and the weight of the second (0..255).
void samplePixels(std::int64_t pos, int canvasSize, int& first, int& second, int& weight)
{
    const std::int64_t whole = pos >= 0 ? pos / 256 : -((-pos + 255) / 256);
    weight = static_cast<int>(pos - whole * 256);
    first = static_cast<int>(std::clamp<std::int64_t>(whole, 0, canvasSize - 1));
    second = static_cast<int>(std::clamp<std::int64_t>(whole + 1, 0, canvasSize - 1));
}

/// Per byte (each channel of a pixel): (x * (256 - w) + y * w) / 256, which never leaves 16 bits.
inline std::uint8_t mixBytes(std::uint8_t x, std::uint8_t y, std::uint16_t w)
{
    return static_cast<std::uint8_t>(static_cast<std::uint16_t>(x * (256 - w) + y * w) >> 8);
}

/// A pixel sampled in the canvas's byte order (red lowest) as a QRgb (blue lowest).
inline QRgb swapRedBlue(std::uint32_t v)
{
    return (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
}

/// One block of pixels as bytes.
const std::uint8_t* bytesOf(const std::uint32_t* pixels)
{
    return reinterpret_cast<const std::uint8_t*>(pixels);
}

} // namespace

void DisplayCopy::blendAcross(const Block& left, const Block& right, const std::uint16_t* weights, Block& out)
{
    // Fixed-length loops over bytes: the form the compiler's vectoriser takes at -O2.
    std::uint8_t mixed[4 * kBlock];
    for (std::size_t j = 0; j < 4 * kBlock; ++j)
        mixed[j] = mixBytes(bytesOf(left)[j], bytesOf(right)[j], weights[j]);
    std::memcpy(out, mixed, sizeof mixed);
}

void DisplayCopy::blendDown(const Block& top, const Block& bottom, std::uint16_t weight, Block& out)
{
    std::uint8_t mixed[4 * kBlock];
    for (std::size_t j = 0; j < 4 * kBlock; ++j)
        mixed[j] = mixBytes(bytesOf(top)[j], bytesOf(bottom)[j], weight);
    std::memcpy(out, mixed, sizeof mixed);
}

bool DisplayCopy::Geometry::operator==(const Geometry& o) const
{
    return dest.x == o.dest.x && dest.y == o.dest.y && dest.width == o.dest.width && dest.height == o.dest.height &&
           scaled == o.scaled && area == o.area && canvas == o.canvas && masked == o.masked;
}

void DisplayCopy::canvasReplaced(const QImage& canvas)
{
    dirty_.reset(canvas.height());
    dirty_.markAll(canvas.width());
    valid_ = false;
}

void DisplayCopy::release()
{
    shown_ = QImage();
    dirty_ = DirtyRows();
    valid_ = false;
    col0_ = {};
    col1_ = {};
    columnWeights_ = {};
    lastRow_ = {};
}

bool DisplayCopy::reshape(const QSize& size, QImage::Format format)
{
    if (shown_.size() == size && shown_.format() == format)
        return true;
    shown_ = QImage();
    if (!memory_.fit(imageBytes(size.width(), size.height(), format)))
        return false;
    shown_ = imageOver(memory_, size.width(), size.height(), format);
    return !shown_.isNull();
}

void DisplayCopy::prepareColumns(const Geometry& g)
{
    const auto n = static_cast<std::size_t>(g.area.width());
    col0_.resize(n);
    col1_.resize(n);
    // A whole block past the last column, so that blocks are blended whole.
    columnWeights_.assign(4 * (n + kBlock), 0);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t rel = g.area.left() + static_cast<std::int64_t>(i) - g.dest.x;
        int weight = 0;
        if (g.scaled)
            samplePixels(samplePosition(rel, g.dest.width, g.canvas.width()), g.canvas.width(), col0_[i], col1_[i],
                         weight);
        else
            col0_[i] = col1_[i] = static_cast<int>(rel);
        std::fill_n(columnWeights_.begin() + static_cast<std::ptrdiff_t>(4 * i), 4, static_cast<std::uint16_t>(weight));
    }
}

void DisplayCopy::sourceRows(const Geometry& g, int y, int& row0, int& row1, int& weight) const
{
    const std::int64_t rel = y - g.dest.y;
    if (!g.scaled) {
        row0 = row1 = static_cast<int>(rel);
        weight = 0;
        return;
    }
    samplePixels(samplePosition(rel, g.dest.height, g.canvas.height()), g.canvas.height(), row0, row1, weight);
}

const uchar* DisplayCopy::canvasRow(const QImage& canvas, int y) const
{
    if (y < canvas.height() - 1)
        return canvas.constScanLine(y); // the next row follows it
    const auto bytes = static_cast<std::size_t>(canvas.width()) * 3;
    lastRow_.resize(bytes + 1);
    std::memcpy(lastRow_.data(), canvas.constScanLine(y), bytes);
    return lastRow_.data();
}

void DisplayCopy::convertSpan(const Source& src, const Geometry& g, int surfaceY, int x0, int x1, QRgb* out) const
{
    int row0 = 0, row1 = 0, wy = 0;
    sourceRows(g, surfaceY, row0, row1, wy);
    const uchar* rgb0 = canvasRow(src.canvas, row0);
    const uchar* rgb1 = canvasRow(src.canvas, row1);
    const uchar* mask0 = g.masked ? src.mask.constScanLine(row0) : nullptr;
    const uchar* mask1 = g.masked ? src.mask.constScanLine(row1) : nullptr;
    const auto first = static_cast<std::size_t>(x0 - g.area.left());
    const auto count = static_cast<std::size_t>(x1 - x0);
    if (g.masked)
        sampleRow<true>(rgb0, rgb1, mask0, mask1, wy, first, count, out);
    else
        sampleRow<false>(rgb0, rgb1, mask0, mask1, wy, first, count, out);
}

template <bool Masked>
void DisplayCopy::sampleRow(const uchar* rgb0, const uchar* rgb1, const uchar* mask0, const uchar* mask1, int wy,
                            std::size_t first, std::size_t count, QRgb* out) const
{
    // Per block: the two canvas pixels of every column gathered from each row, then blended
    // across and down a whole block at a time in loops the compiler turns into vector code.
    Block left, right, top, bottom;
    for (std::size_t done = 0; done < count; done += kBlock) {
        const std::size_t n = std::min(kBlock, count - done);
        const std::size_t from = first + done;
        const std::uint16_t* weights = columnWeights_.data() + 4 * from;
        gatherColumns<Masked>(rgb0, mask0, from, n, left, right);
        blendAcross(left, right, weights, top);
        if (wy != 0) {
            gatherColumns<Masked>(rgb1, mask1, from, n, left, right);
            blendAcross(left, right, weights, bottom);
            blendDown(top, bottom, static_cast<std::uint16_t>(wy), top);
        }
        for (std::size_t i = 0; i < kBlock; ++i)
            top[i] = swapRedBlue(top[i]);
        std::memcpy(out + done, top, n * sizeof(QRgb));
    }
}

template <bool Masked>
void DisplayCopy::gatherColumns(const uchar* rgb, const uchar* mask, std::size_t from, std::size_t n, Block& left,
                                Block& right) const
{
    // Four bytes read at once (rows come from canvasRow, which leaves a byte after each); a
    // masked-out pixel is 0, fully transparent.
    auto fetch = [rgb, mask](int x) -> std::uint32_t {
        std::uint32_t v = 0;
        std::memcpy(&v, rgb + 3 * x, 4);
        v |= 0xFF000000u;
        if (Masked)
            v &= ((mask[x >> 3] << (x & 7)) & 0x80u) ? 0u : ~0u;
        return v;
    };
    const int* c0 = col0_.data() + from;
    const int* c1 = col1_.data() + from;
    for (std::size_t i = 0; i < n; ++i) {
        left[i] = fetch(c0[i]);
        right[i] = fetch(c1[i]);
    }
    std::fill(left + n, left + kBlock, 0u);
    std::fill(right + n, right + kBlock, 0u);
}

void DisplayCopy::convertAll(const Source& src, const Geometry& g, const QRect& rows, QImage& out) const
{
    for (int y = rows.top(); y <= rows.bottom(); ++y)
        convertSpan(src, g, y, g.area.left(), g.area.right() + 1,
                    reinterpret_cast<QRgb*>(out.scanLine(y - rows.top())));
}

void DisplayCopy::affectedColumns(const Geometry& g, int begin, int end, int& first, int& last) const
{
    // Both columns read grow with the surface column, so the affected ones are contiguous.
    first = static_cast<int>(std::lower_bound(col1_.begin(), col1_.end(), begin) - col1_.begin());
    last = static_cast<int>(std::lower_bound(col0_.begin(), col0_.end(), end) - col0_.begin());
    first += g.area.left();
    last += g.area.left();
}

void DisplayCopy::convertChanged(const Source& src, const Geometry& g)
{
    if (!dirty_.any())
        return;
    for (int y = g.area.top(); y <= g.area.bottom(); ++y) {
        int row0 = 0, row1 = 0, wy = 0;
        sourceRows(g, y, row0, row1, wy);
        const int begin = std::min(dirty_.begin(row0), wy ? dirty_.begin(row1) : dirty_.begin(row0));
        const int end = std::max(dirty_.end(row0), wy ? dirty_.end(row1) : dirty_.end(row0));
        if (begin >= end)
            continue;
        int first = 0, last = 0;
        affectedColumns(g, begin, end, first, last);
        if (first < last)
            convertSpan(src, g, y, first, last,
                        reinterpret_cast<QRgb*>(shown_.scanLine(y - g.area.top())) + (first - g.area.left()));
    }
}

void DisplayCopy::draw(QPainter& painter, const QImage& canvas, const QImage& mask, const WideRect& dest, bool scaled,
                       const QRect& area, std::int64_t maxPixels)
{
    if (canvas.isNull() || dest.width < 1 || dest.height < 1)
        return;
    Geometry g{dest, scaled, {}, canvas.size(), !mask.isNull()};
    // Unscaled, only the canvas's own pixels are drawn; scaled, the whole destination.
    const std::int64_t w = scaled ? dest.width : std::min<std::int64_t>(dest.width, canvas.width());
    const std::int64_t h = scaled ? dest.height : std::min<std::int64_t>(dest.height, canvas.height());
    int left = 0, right = 0, top = 0, bottom = 0;
    overlap(dest.x, w, area.left(), area.right() + 1, left, right);
    overlap(dest.y, h, area.top(), area.bottom() + 1, top, bottom);
    if (left >= right || top >= bottom)
        return;
    g.area = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    if (dirty_.rows() != canvas.height())
        canvasReplaced(canvas);
    const Source src{canvas, mask};
    const QImage::Format format = g.masked ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const std::int64_t pixels = std::int64_t{g.area.width()} * g.area.height();
    if (pixels > maxPixels) {
        // More than a screen to paint: band by band, and nothing kept for the next paint.
        const int band = static_cast<int>(std::max<std::int64_t>(1, maxPixels / g.area.width()));
        prepareColumns(g);
        for (int y = g.area.top(); y <= g.area.bottom(); y += band) {
            const QRect rows(g.area.left(), y, g.area.width(), std::min(band, g.area.bottom() + 1 - y));
            if (!reshape(rows.size(), format))
                return;
            convertAll(src, g, rows, shown_);
            painter.drawImage(rows.topLeft(), shown_);
        }
        valid_ = false;
        dirty_.clear();
        return;
    }
    if (!valid_ || !(g == geometry_)) {
        if (!reshape(g.area.size(), format))
            return;
        prepareColumns(g);
        convertAll(src, g, g.area, shown_);
        geometry_ = g;
        valid_ = true;
    } else {
        convertChanged(src, g);
    }
    dirty_.clear();
    painter.drawImage(g.area.topLeft(), shown_);
}
