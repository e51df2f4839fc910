// The display copy: the canvas stretched smoothly (or not) with the mask as alpha, against a
// pixel-by-pixel reference, and brought up to date where the canvas changed exactly as a fresh
// conversion would draw it.
#include "ucGifView/DisplayCopy.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>

namespace {

/// A canvas whose every byte differs from its neighbours, and a mask with scattered holes in all
/// rows but two bands of two: one wholly transparent, one wholly opaque.
struct Layers {
    QImage canvas;
    QImage mask;
};

Layers makeLayers(int w, int h, bool masked)
{
    Layers l{QImage(w, h, QImage::Format_RGB888), {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 3 * w; ++x)
            l.canvas.scanLine(y)[x] = static_cast<uchar>(x * 37 + y * 101 + (x >> 2));
    if (masked) {
        l.mask = QImage(w, h, QImage::Format_Mono);
        l.mask.setColorTable({0xFF000000u, 0xFFFFFFFFu});
        l.mask.fill(0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                l.mask.setPixel(x, y,
                                y % 8 == 2 || y % 8 == 3 || (y % 8 != 5 && y % 8 != 6 && (x * 7 + y * 3) % 5 == 0));
    }
    return l;
}

/// The canvas pixel as premultiplied ARGB: 0 where the mask leaves it transparent.
std::uint32_t canvasPixel(const Layers& l, int x, int y)
{
    if (!l.mask.isNull() && l.mask.pixelIndex(x, y) == 1)
        return 0;
    const uchar* p = l.canvas.constScanLine(y) + 3 * x;
    return 0xFF000000u | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
}

std::uint32_t mix(std::uint32_t a, std::uint32_t b, int w)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t ca = (a >> shift) & 0xFF;
        const std::uint32_t cb = (b >> shift) & 0xFF;
        out |= ((ca * (256 - w) + cb * w) >> 8) << shift;
    }
    return out;
}

/// The canvas pixels read for surface offset `rel` of a destination `size` long over `n` canvas
/// pixels (pixel centres matched, clamped at the edges), and the second one's weight in 1/256.
void reference(int rel, int size, int n, int& a, int& b, int& w)
{
    const std::int64_t pos = (2 * std::int64_t{rel} + 1) * n * 256 / (2 * std::int64_t{size}) - 128;
    const std::int64_t whole = pos >= 0 ? pos / 256 : -1;
    w = static_cast<int>(pos - whole * 256);
    a = static_cast<int>(std::clamp<std::int64_t>(whole, 0, n - 1));
    b = static_cast<int>(std::clamp<std::int64_t>(whole + 1, 0, n - 1));
}

/// What the surface pixel (x, y) of the canvas stretched over w x h at the origin reads: the
/// canvas pixels [row][column] and the weights of the second column and row.
struct Corners {
    std::uint32_t p[2][2];
    int wx, wy;
};

Corners corners(const Layers& l, int x, int y, int w, int h)
{
    int x0 = 0, x1 = 0, wx = 0, y0 = 0, y1 = 0, wy = 0;
    reference(x, w, l.canvas.width(), x0, x1, wx);
    reference(y, h, l.canvas.height(), y0, y1, wy);
    return {
        {{canvasPixel(l, x0, y0), canvasPixel(l, x1, y0)}, {canvasPixel(l, x0, y1), canvasPixel(l, x1, y1)}}, wx, wy};
}

/// The surface pixel: the two canvas rows mixed down first, then the two columns across (each mix
/// rounding down).
std::uint32_t expected(const Corners& c)
{
    return mix(mix(c.p[0][0], c.p[1][0], c.wy), mix(c.p[0][1], c.p[1][1], c.wy), c.wx);
}

/// The same pixel mixed across first, then down: the order differs from the copy's by at most 1 a
/// channel, as both lose less than 2 to rounding.
std::uint32_t acrossFirst(const Corners& c)
{
    return mix(mix(c.p[0][0], c.p[0][1], c.wx), mix(c.p[1][0], c.p[1][1], c.wx), c.wy);
}

bool withinOne(std::uint32_t a, std::uint32_t b)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1)
            return false;
    return true;
}

/// The surface the copy draws on, the copy keeping at most maxPixels.
QImage drawnSurface(DisplayCopy& copy, const Layers& l, int w, int h, bool scaled, std::int64_t maxPixels)
{
    QImage surface(w, h, QImage::Format_ARGB32_Premultiplied);
    surface.fill(0);
    QPainter painter(&surface);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    copy.draw(painter, l.canvas, l.mask, WideRect{0, 0, w, h}, scaled, surface.rect(), maxPixels);
    return surface;
}

QImage drawOnce(DisplayCopy& copy, const Layers& l, int w, int h, bool scaled)
{
    drawnSurface(copy, l, w, h, scaled, std::int64_t{w} * h);
    return copy.image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

/// The sampler's wide instructions allowed (where the processor has them) or not, for one test.
class WideSampling {
public:
    explicit WideSampling(bool allowed) { DisplaySampler::allowWide(allowed); }
    ~WideSampling() { DisplaySampler::allowWide(true); }
    WideSampling(const WideSampling&) = delete;
    WideSampling& operator=(const WideSampling&) = delete;
};

struct Case {
    int canvasW, canvasH, destW, destH;
    bool masked;
};

class DisplayCopyScaling : public ::testing::TestWithParam<std::tuple<Case, bool>> {};

TEST_P(DisplayCopyScaling, EveryPixelMatchesTheReferenceSampling)
{
    const auto [c, wide] = GetParam();
    const WideSampling sampling(wide);
    const Layers l = makeLayers(c.canvasW, c.canvasH, c.masked);
    const bool scaled = c.destW != c.canvasW || c.destH != c.canvasH;
    DisplayCopy copy;
    const QImage shown = drawOnce(copy, l, c.destW, c.destH, scaled);
    ASSERT_EQ(shown.size(), QSize(c.destW, c.destH));
    for (int y = 0; y < c.destH; ++y)
        for (int x = 0; x < c.destW; ++x) {
            const Corners read = corners(l, x, y, c.destW, c.destH);
            ASSERT_EQ(shown.pixel(x, y), expected(read)) << "at " << x << ", " << y;
            ASSERT_TRUE(withinOne(shown.pixel(x, y), acrossFirst(read))) << "at " << x << ", " << y;
        }
}

// Widths around the sampler's block of 64, odd sizes, up and down, with and without a mask; the
// cases read the canvas's last column and row, which have no byte after them. Canvases one and
// two columns wide read pairs clamped at both edges. Each case with and without wide instructions.
INSTANTIATE_TEST_SUITE_P(
    Sizes, DisplayCopyScaling,
    ::testing::Combine(::testing::Values(Case{7, 5, 7, 5, false}, Case{7, 5, 7, 5, true}, Case{64, 3, 64, 3, true},
                                         Case{20, 15, 131, 47, true}, Case{20, 15, 131, 47, false},
                                         Case{203, 150, 65, 33, true}, Case{203, 150, 129, 200, false},
                                         Case{1, 1, 70, 3, true}, Case{1, 40, 3, 7, false}, Case{2, 9, 5, 4, true},
                                         Case{2, 9, 1, 2, false}),
                       ::testing::Bool()));

class DisplayCopyUpdate : public ::testing::TestWithParam<std::tuple<bool, bool>> {};

TEST_P(DisplayCopyUpdate, ChangedCanvasRowsDrawAsAFreshConversion)
{
    const auto [masked, wide] = GetParam();
    const WideSampling sampling(wide);
    Layers l = makeLayers(150, 90, masked);
    for (const auto& [w, h] : {std::pair{301, 77}, std::pair{150, 90}, std::pair{64, 200}}) {
        const bool scaled = w != 150 || h != 90;
        DisplayCopy kept;
        drawOnce(kept, l, w, h, scaled);
        // A rectangle of the canvas and of the mask changes, and one pixel at the bottom-right corner.
        for (int y = 20; y < 50; ++y) {
            for (int x = 30; x < 97; ++x) {
                l.canvas.scanLine(y)[3 * x] ^= 0x5A;
                if (masked)
                    l.mask.setPixel(x, y, (x + y) % 3 == 0 ? 1 : 0);
            }
            kept.dirty().mark(y, 30, 97);
        }
        l.canvas.scanLine(89)[3 * 149 + 2] ^= 0xFF;
        kept.dirty().mark(89, 149, 150);
        const QImage updated = drawOnce(kept, l, w, h, scaled);
        DisplayCopy fresh;
        EXPECT_EQ(updated, drawOnce(fresh, l, w, h, scaled)) << w << " x " << h;
    }
}

TEST(DisplayCopyBands, AnAreaLargerThanTheCopyIsDrawnBandByBandAsAWhole)
{
    const Layers l = makeLayers(203, 150, true);
    DisplayCopy whole;
    drawOnce(whole, l, 131, 47, true);
    DisplayCopy banded;
    // Bands of 5 rows (the last one 2 rows), none kept after the paint.
    EXPECT_EQ(drawnSurface(banded, l, 131, 47, true, 131 * 5), whole.image());
    EXPECT_EQ(banded.image().height(), 2);
}

TEST(DisplayCopyPrepare, APreparedCopyDrawsAsAFreshOne)
{
    // Prepared for more than it had (a fresh block, its pages mapped on a thread), for less (the
    // block kept), for nothing, and twice in a row: each draw after it equals a fresh copy's, even
    // when the canvas changed unmarked in between, since preparing forgets the copy.
    Layers l = makeLayers(203, 150, true);
    DisplayCopy prepared;
    drawOnce(prepared, l, 131, 47, true);
    for (const std::int64_t pixels :
         {std::int64_t{1920} * 1080, std::int64_t{100}, std::int64_t{0}, std::int64_t{-5}, std::int64_t{640} * 480}) {
        l.canvas.scanLine(10)[30] ^= 0x77;
        prepared.prepare(pixels);
        if (pixels == 0)
            prepared.prepare(std::int64_t{3} << 20);
        DisplayCopy fresh;
        EXPECT_EQ(drawOnce(prepared, l, 131, 47, true), drawOnce(fresh, l, 131, 47, true)) << pixels;
    }
}

TEST(DisplayCopyRowsRead, AStretchedCanvasReadsTwoRowsASurfaceRow)
{
    // 16 canvas rows over 4 surface rows: surface row r reads canvas rows 4r + 1 and 4r + 2, half
    // and half. Unscaled at y = -5 on 8 surface rows: canvas rows 5..12.
    std::vector<std::uint8_t> rows(16, 0);
    DisplayCopy::flagRowsRead(QSize(9, 16), WideRect{0, 0, 9, 4}, true, QRect(0, 0, 9, 4), rows);
    EXPECT_EQ(rows, (std::vector<std::uint8_t>{0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0}));
    rows.assign(16, 0);
    DisplayCopy::flagRowsRead(QSize(9, 16), WideRect{0, -5, 9, 30}, false, QRect(0, 0, 9, 8), rows);
    EXPECT_EQ(rows, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}));
}

TEST(DisplayCopyRowsRead, RowsNotFlaggedNeverReachTheSurface)
{
    // Whatever an unflagged canvas row holds, the surface is drawn the same: down, up, unscaled
    // with an offset, a destination partly off the surface, and one whose rows fall exactly on
    // canvas rows (weight 0, the second row not read).
    struct Geometry {
        WideRect dest;
        bool scaled;
    };
    const QSize surface(40, 30);
    const std::vector<Geometry> cases = {{{0, 0, 40, 30}, true},    {{0, 0, 40, 11}, true},  {{3, -7, 40, 90}, true},
                                         {{-4, -9, 70, 70}, false}, {{0, 5, 40, 200}, true}, {{0, 0, 40, 25}, true}};
    const Layers l = makeLayers(61, 75, true);
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const Geometry& g = cases[c];
        std::vector<std::uint8_t> rows(75, 0);
        DisplayCopy::flagRowsRead(l.canvas.size(), g.dest, g.scaled, QRect(QPoint(0, 0), surface), rows);
        auto draw = [&](const Layers& layers) {
            QImage out(surface, QImage::Format_ARGB32_Premultiplied);
            out.fill(0);
            QPainter painter(&out);
            DisplayCopy copy;
            copy.draw(painter, layers.canvas, layers.mask, g.dest, g.scaled, out.rect(), 40 * 30);
            return out;
        };
        const QImage reference = draw(l);
        Layers spoiled{l.canvas.copy(), l.mask.copy()};
        int flagged = 0;
        for (int y = 0; y < 75; ++y) {
            flagged += rows[static_cast<std::size_t>(y)];
            if (rows[static_cast<std::size_t>(y)] != 0)
                continue;
            std::memset(spoiled.canvas.scanLine(y), 0xA5, static_cast<std::size_t>(spoiled.canvas.bytesPerLine()));
            std::memset(spoiled.mask.scanLine(y), 0x3C, static_cast<std::size_t>(spoiled.mask.bytesPerLine()));
        }
        EXPECT_EQ(draw(spoiled), reference) << "case " << c;
        EXPECT_GT(flagged, 0) << "case " << c;
        EXPECT_LE(flagged, 2 * surface.height()) << "case " << c;
    }
}

TEST(DisplayCopyIndexed, AFrameDrawnFromItsIndicesMatchesTheCanvasHoldingItsColours)
{
    // Indices varying by row and column (with a stride wider than the frame and a frame starting
    // inside its strip row), entry 7 transparent or not; the same pixels as a canvas and mask
    // must draw the same surface, whatever the geometry: down, down to less than half the width
    // (only the columns read are converted), up, unscaled with an offset, partly off the surface,
    // a frame a column wide, and band by band.
    struct Geometry {
        WideRect dest;
        bool scaled;
        std::int64_t maxPixels;
    };
    const QSize surface(50, 40);
    const std::vector<Geometry> cases = {{{0, 0, 50, 40}, true, 2000},    {{3, 2, 29, 13}, true, 2000},
                                         {{-6, -3, 140, 90}, true, 2000}, {{5, -9, 300, 300}, false, 2000},
                                         {{0, 0, 50, 40}, true, 50 * 3},  {{-20, 4, 50, 17}, true, 2000},
                                         {{1, 1, 17, 30}, true, 2000}};
    for (const QSize frameSize : {QSize(83, 67), QSize(1, 9)})
        for (const bool transparent : {false, true}) {
            const int stride = frameSize.width() + 13;
            std::vector<uchar> strip(static_cast<std::size_t>(stride * frameSize.height()));
            for (std::size_t i = 0; i < strip.size(); ++i)
                strip[i] = static_cast<uchar>((i * 7 + i / 11) % 12);
            gifcore::GifColorTable table{};
            for (std::size_t i = 0; i < 256; ++i)
                table[i] =
                    qRgb(static_cast<int>(i) * 20, 255 - static_cast<int>(i) * 9, static_cast<int>(i) * 31) & 0xFFFFFFu;
            table[256] = 256;
            const CanvasColours colours = canvasColours(table);
            const int transIndex = transparent ? 7 : -1;
            const uchar* first = strip.data() + 5;
            Layers l{QImage(frameSize, QImage::Format_RGB888), {}};
            if (transparent) {
                l.mask = QImage(frameSize, QImage::Format_Mono);
                l.mask.setColorTable({0xFF000000u, 0xFFFFFFFFu});
            }
            for (int y = 0; y < frameSize.height(); ++y)
                for (int x = 0; x < frameSize.width(); ++x) {
                    const uchar index = first[y * stride + x];
                    l.canvas.setPixel(x, y, table[index] | 0xFF000000u);
                    if (transparent)
                        l.mask.setPixel(x, y, index == transIndex ? 1 : 0);
                }
            const IndexedFrame frame{first, stride, frameSize, &colours, transIndex};
            for (std::size_t c = 0; c < cases.size(); ++c) {
                const Geometry& g = cases[c];
                auto surfaceImage = [&] {
                    QImage out(surface, QImage::Format_ARGB32_Premultiplied);
                    out.fill(0x40302010u);
                    return out;
                };
                QImage fromIndices = surfaceImage();
                QImage fromCanvas = surfaceImage();
                {
                    QPainter painter(&fromIndices);
                    DisplayCopy copy;
                    copy.drawIndexed(painter, frame, g.dest, g.scaled, fromIndices.rect(), g.maxPixels);
                }
                {
                    QPainter painter(&fromCanvas);
                    DisplayCopy copy;
                    copy.draw(painter, l.canvas, l.mask, g.dest, g.scaled, fromCanvas.rect(), 1);
                }
                EXPECT_EQ(fromIndices, fromCanvas)
                    << frameSize.width() << " wide, transparent " << transparent << ", case " << c;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(MaskedOrNotWideOrNot, DisplayCopyUpdate,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()));

} // namespace
