/*
 * Turns the RGB888 canvas and its Mono mask into the 32-bit image a QPainter draws on the surface,
 * scaled by bilinear sampling or one to one. geometryOf() fixes which surface pixels are painted;
 * prepareColumns() gives the sampler one canvas column pair per surface column, and sourceRows()
 * gives the two canvas rows per surface row. draw() keeps shown_ between paints while the geometry
 * stays the same, reconverting only the surface pixels that read columns recorded in dirty_.
 * Anything larger than maxPixels is painted band by band, and nothing is kept. drawIndexed()
 * paints a frame straight from its indices in the same memory, so the canvas's copy must then be
 * rebuilt.
 */
#include "ucGifView/DisplayCopy.h"

#include "ucGifView/LargeImage.h"

#include <QPainter>
#include <algorithm>

namespace {

/// The surface columns (or rows) [lo, hi) that `dest` covers within [areaLo, areaHi).
void overlap(std::int64_t destLo, std::int64_t destSize, int areaLo, int areaHi, int& lo, int& hi)
{
    // Example: dest at -50 of 200 pixels and area [0, 100) give [0, 100); the 64-bit sums cannot
    // overflow before the clamp.
    lo = static_cast<int>(std::clamp<std::int64_t>(destLo, areaLo, areaHi));
    hi = static_cast<int>(std::clamp<std::int64_t>(destLo + destSize, areaLo, areaHi));
}

/// Where the centre of surface pixel `rel` (counted from the destination's edge) falls on the
/// canvas, in 1/256 pixel, the centre of canvas pixel 0 being 0: a destination of `size` pixels
/// spans `canvasSize` canvas pixels.
std::int64_t samplePosition(std::int64_t rel, std::int64_t size, std::int64_t canvasSize)
{
    // Example: canvas 100 pixels wide, destination 200 pixels, rel 0: 1 * 100 * 256 / 400 - 128 =
    // -64, a quarter pixel left of canvas pixel 0's centre; rel 1 gives 64.
    return (2 * rel + 1) * canvasSize * 256 / (2 * size) - 128;
}

/// The two canvas pixels read for a sample position and the weight of the second (0..255).
void samplePixels(std::int64_t pos, int canvasSize, int& first, int& second, int& weight)
{
    // Rounds towards minus infinity, so the weight is always 0..255: pos -64 gives whole -1 and
    // weight 192, and both pixels clamp to 0.
    const std::int64_t whole = pos >= 0 ? pos / 256 : -((-pos + 255) / 256);
    weight = static_cast<int>(pos - whole * 256);
    first = static_cast<int>(std::clamp<std::int64_t>(whole, 0, canvasSize - 1));
    second = static_cast<int>(std::clamp<std::int64_t>(whole + 1, 0, canvasSize - 1));
}

/// The pair of neighbouring canvas columns that gives canvas columns `first` and `second` (the
/// second weighted `weight`) as the sampler reads them: a single column (clamped at an edge) is
/// read with weight 0, and the last column as the second of its pair (weight 256), so that no
/// pair reaches past a canvas of two columns or more.
void neighbourPair(int first, int second, int weight, int canvasSize, int& column, std::uint16_t& pairWeight)
{
    // With first == second nothing is blended, so weight 0 reads the pair's first column alone.
    column = first;
    pairWeight = static_cast<std::uint16_t>(weight);
    if (first != second)
        return;
    pairWeight = 0;
    // Example: canvas of 100 columns, both pixels 99, read as pair 98 with all the weight on 99; a
    // one-column canvas keeps column 0 with weight 0.
    if (first == canvasSize - 1 && first > 0) {
        column = first - 1;
        pairWeight = 256;
    }
}

} // namespace

bool DisplayCopy::Geometry::operator==(const Geometry& o) const
{
    // Compared field by field: a cached copy is reused only when everything that decides its
    // pixels is equal.
    return dest.x == o.dest.x && dest.y == o.dest.y && dest.width == o.dest.width && dest.height == o.dest.height &&
           scaled == o.scaled && area == o.area && canvas == o.canvas && masked == o.masked;
}

void DisplayCopy::canvasReplaced(const QImage& canvas)
{
    // A new canvas size makes every recorded column stale, so every column is marked changed and
    // the copy rebuilt.
    dirty_.reset(canvas.height());
    dirty_.markAll(canvas.width());
    valid_ = false;
}

void DisplayCopy::release()
{
    shown_ = QImage();
    dirty_ = DirtyRows();
    valid_ = false;
    sampler_.release();
}

void DisplayCopy::prepare(std::int64_t pixels)
{
    shown_ = QImage();
    valid_ = false;
    // The memory sized here holds 32-bit display pixels; a negative count is taken as zero.
    const auto bytes = static_cast<std::size_t>(std::max<std::int64_t>(pixels, 0)) * sizeof(QRgb);
    if (bytes > 0)
        pages_.fit(memory_, bytes);
}

bool DisplayCopy::geometryOf(const QSize& canvas, bool masked, const WideRect& dest, bool scaled, const QRect& area,
                             Geometry& g)
{
    // Fails for an empty canvas or destination, and below when the painted pixels miss `area`.
    if (canvas.isEmpty() || dest.width < 1 || dest.height < 1)
        return false;
    g = Geometry{dest, scaled, {}, canvas, masked};
    // Unscaled, only the canvas's own pixels are drawn; scaled, the whole destination.
    const std::int64_t w = scaled ? dest.width : std::min<std::int64_t>(dest.width, canvas.width());
    const std::int64_t h = scaled ? dest.height : std::min<std::int64_t>(dest.height, canvas.height());
    int left = 0, right = 0, top = 0, bottom = 0;
    overlap(dest.x, w, area.left(), area.right() + 1, left, right);
    overlap(dest.y, h, area.top(), area.bottom() + 1, top, bottom);
    // g.area is then the surface rectangle painted, in surface coordinates.
    if (left >= right || top >= bottom)
        return false;
    g.area = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    return true;
}

bool DisplayCopy::reshape(const QSize& size, QImage::Format format)
{
    pages_.wait();
    // The copy is kept when size and format match, so the pixels it holds are still there for
    // convertChanged().
    if (shown_.size() == size && shown_.format() == format)
        return true;
    // shown_ is dropped before memory_ is refitted, because it lies over that memory.
    shown_ = QImage();
    if (!memory_.fit(imageBytes(size.width(), size.height(), format)))
        return false;
    shown_ = imageOver(memory_, size.width(), size.height(), format);
    return !shown_.isNull();
}

void DisplayCopy::prepareColumns(const Geometry& g)
{
    const auto n = static_cast<std::size_t>(g.area.width());
    std::vector<int> columns(n);
    std::vector<std::uint16_t> weights(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t rel = g.area.left() + static_cast<std::int64_t>(i) - g.dest.x;
        // Unscaled, surface column rel reads canvas column rel alone; geometryOf() kept rel below
        // the canvas width.
        int first = static_cast<int>(rel), second = first, weight = 0;
        if (g.scaled)
            samplePixels(samplePosition(rel, g.dest.width, g.canvas.width()), g.canvas.width(), first, second, weight);
        neighbourPair(first, second, weight, g.canvas.width(), columns[i], weights[i]);
    }
    sampler_.setColumns(std::move(columns), weights, g.canvas.width());
}

void DisplayCopy::sourceRows(const Geometry& g, int y, int& row0, int& row1, int& weight)
{
    const std::int64_t rel = y - g.dest.y;
    if (!g.scaled) {
        // Unscaled rows map one to one, as columns do in prepareColumns().
        row0 = row1 = static_cast<int>(rel);
        weight = 0;
        return;
    }
    samplePixels(samplePosition(rel, g.dest.height, g.canvas.height()), g.canvas.height(), row0, row1, weight);
    if (weight == 0)
        row1 = row0; // a row of weight 0 is not read at all, so it need not be composed
}

void DisplayCopy::flagRowsRead(const QSize& canvas, const WideRect& dest, bool scaled, const QRect& surface,
                               std::vector<std::uint8_t>& rows)
{
    Geometry g;
    if (!geometryOf(canvas, false, dest, scaled, surface, g))
        return;
    for (int y = g.area.top(); y <= g.area.bottom(); ++y) {
        int row0 = 0, row1 = 0, weight = 0;
        sourceRows(g, y, row0, row1, weight);
        // `rows` must have one flag per canvas row; both rows a surface row reads are flagged, so
        // composition keeps them up to date.
        rows[static_cast<std::size_t>(row0)] = 1;
        rows[static_cast<std::size_t>(row1)] = 1;
    }
}

void DisplayCopy::convertSpan(const Source& src, const Geometry& g, int surfaceY, int x0, int x1, QRgb* out)
{
    int row0 = 0, row1 = 0, wy = 0;
    sourceRows(g, surfaceY, row0, row1, wy);
    auto row = [&](int y) {
        return CanvasRow{src.canvas.constScanLine(y), g.masked ? src.mask.constScanLine(y) : nullptr};
    };
    // The sampler's columns are counted from g.area's left edge, so x0 is made relative to it.
    sampler_.sample(row(row0), row(row1), wy, static_cast<std::size_t>(x0 - g.area.left()),
                    static_cast<std::size_t>(x1 - x0), out);
}

void DisplayCopy::convertAll(const Source& src, const Geometry& g, const QRect& rows, QImage& out)
{
    for (int y = rows.top(); y <= rows.bottom(); ++y)
        convertSpan(src, g, y, g.area.left(), g.area.right() + 1,
                    reinterpret_cast<QRgb*>(out.scanLine(y - rows.top())));
}

void DisplayCopy::affectedColumns(const Geometry& g, int begin, int end, int& first, int& last) const
{
    // The pairs read grow with the surface column, so the affected columns are contiguous.
    const std::vector<int>& pairs = sampler_.firstColumns();
    // A pair starting at column c reads c and c + 1, so changed columns [begin, end) reach the
    // pairs with begin - 1 <= c < end: for [10, 12) the pairs at 9, 10 and 11.
    first = static_cast<int>(std::lower_bound(pairs.begin(), pairs.end(), begin - 1) - pairs.begin());
    last = static_cast<int>(std::lower_bound(pairs.begin(), pairs.end(), end) - pairs.begin());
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
        // A surface row blends two canvas rows, so a change in either makes it convert the union
        // of their changed columns.
        const int begin = std::min(dirty_.begin(row0), dirty_.begin(row1));
        const int end = std::max(dirty_.end(row0), dirty_.end(row1));
        if (begin >= end)
            continue;
        int first = 0, last = 0;
        affectedColumns(g, begin, end, first, last);
        if (first < last)
            convertSpan(src, g, y, first, last,
                        reinterpret_cast<QRgb*>(shown_.scanLine(y - g.area.top())) + (first - g.area.left()));
    }
}

template <typename ConvertRow>
void DisplayCopy::drawBands(QPainter& painter, const Geometry& g, QImage::Format format, std::int64_t maxPixels,
                            ConvertRow convertRow)
{
    // Example: maxPixels 1,000,000 over an area 2000 wide gives bands of 500 rows, at least one
    // row and at most the whole area.
    const int band = static_cast<int>(std::clamp<std::int64_t>(maxPixels / g.area.width(), 1, g.area.height()));
    for (int top = g.area.top(); top <= g.area.bottom(); top += band) {
        const QRect rows(g.area.left(), top, g.area.width(), std::min(band, g.area.bottom() + 1 - top));
        // Without memory for a band the remaining bands are left unpainted.
        if (!reshape(rows.size(), format))
            return;
        for (int y = rows.top(); y <= rows.bottom(); ++y)
            convertRow(y, reinterpret_cast<QRgb*>(shown_.scanLine(y - rows.top())));
        painter.drawImage(rows.topLeft(), shown_);
    }
}

void DisplayCopy::drawIndexed(QPainter& painter, const IndexedFrame& frame, const WideRect& dest, bool scaled,
                              const QRect& area, std::int64_t maxPixels)
{
    Geometry g;
    if (frame.indices == nullptr || !geometryOf(frame.size, false, dest, scaled, area, g))
        return;
    valid_ = false; // the copy's memory is used for the frame: the canvas's copy is gone
    prepareColumns(g);
    if (!indexed_.start(frame, sampler_.firstColumns()))
        return;
    // The indexed frame says whether it has transparent pixels; only then is the premultiplied
    // format with alpha used.
    g.masked = indexed_.masked();
    const QImage::Format format = g.masked ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    drawBands(painter, g, format, maxPixels, [&](int y, QRgb* out) {
        int row0 = 0, row1 = 0, wy = 0;
        sourceRows(g, y, row0, row1, wy);
        CanvasRow upper, lower;
        indexed_.fetch(row0, row1, upper, lower);
        sampler_.sample(upper, lower, wy, 0, static_cast<std::size_t>(g.area.width()), out);
    });
}

void DisplayCopy::draw(QPainter& painter, const QImage& canvas, const QImage& mask, const WideRect& dest, bool scaled,
                       const QRect& area, std::int64_t maxPixels)
{
    Geometry g;
    if (canvas.isNull() || !geometryOf(canvas.size(), !mask.isNull(), dest, scaled, area, g))
        return;
    // A canvas of a different height needs a dirty record of its rows before any row is looked up.
    if (dirty_.rows() != canvas.height())
        canvasReplaced(canvas);
    const Source src{canvas, mask};
    const QImage::Format format = g.masked ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const std::int64_t pixels = std::int64_t{g.area.width()} * g.area.height();
    if (pixels > maxPixels) {
        // More than a screen to paint: band by band, and nothing kept for the next paint.
        prepareColumns(g);
        drawBands(painter, g, format, maxPixels,
                  [&](int y, QRgb* out) { convertSpan(src, g, y, g.area.left(), g.area.right() + 1, out); });
        valid_ = false;
        dirty_.clear();
        return;
    }
    // A geometry change or an invalid copy converts every painted pixel; otherwise only columns
    // changed since the last paint.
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
    // The changes now shown are forgotten; convertChanged() read them before this point.
    dirty_.clear();
    painter.drawImage(g.area.topLeft(), shown_);
}
