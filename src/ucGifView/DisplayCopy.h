#pragma once
// The canvas as it goes on screen: a copy at the size it is shown (the canvas's mask as alpha,
// scaled smoothly when the scale is not 1), kept from paint to paint and brought up to date only
// where the canvas changed. It never exceeds one screen's worth of pixels: a larger area to paint
// is converted and drawn band by band.
#include "platform/LargeBuffer.h"
#include "ucGifView/CanvasCompose.h"

#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

class QPainter;

/// A rectangle on the surface whose corners may lie far outside the 32-bit range of QRect.
struct WideRect {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

class DisplayCopy {
public:
    /// Canvas rows changed since the copy was last brought up to date; composition marks them.
    DirtyRows& dirty() { return dirty_; }
    /// A canvas of this size was made, mirrored or cleared: everything is to be converted again.
    void canvasReplaced(const QImage& canvas);
    /// Frees the record and forgets the copy (the GIF is cleared); the copy's memory, one screen
    /// at most, stays for the next GIF.
    void release();

    /// Draws the canvas over `dest` (stretched over it when `scaled`, else its top-left part at
    /// dest's corner), the mask's white pixels left transparent, within `area` of the surface.
    /// `maxPixels` bounds the copy kept between paints.
    void draw(QPainter& painter, const QImage& canvas, const QImage& mask, const WideRect& dest, bool scaled,
              const QRect& area, std::int64_t maxPixels);

    /// The copy as last drawn (for tests).
    const QImage& image() const { return shown_; }

private:
    struct Geometry {
        WideRect dest;
        bool scaled = false;
        QRect area;
        QSize canvas;
        bool masked = false;
        bool operator==(const Geometry& o) const;
    };
    struct Source {
        const QImage& canvas;
        const QImage& mask;
    };

    /// Makes the copy an image of this size and format over the kept memory; false when the
    /// memory cannot be had.
    bool reshape(const QSize& size, QImage::Format format);
    void prepareColumns(const Geometry& g);
    /// Canvas row y, to be read four bytes at a time: the last row comes from a copy of it with
    /// one byte more.
    const uchar* canvasRow(const QImage& canvas, int y) const;
    void convertSpan(const Source& src, const Geometry& g, int surfaceY, int x0, int x1, QRgb* out) const;
    /// Surface pixels sampled at a time.
    static constexpr std::size_t kBlock = 64;
    using Block = std::uint32_t[kBlock];

    /// Samples `count` surface pixels from column index `first` of the area, between two canvas
    /// rows (the second weighted wy / 256).
    template <bool Masked>
    void sampleRow(const uchar* rgb0, const uchar* rgb1, const uchar* mask0, const uchar* mask1, int wy,
                   std::size_t first, std::size_t count, QRgb* out) const;
    /// The two canvas pixels of `n` columns from column index `from` of the area on one canvas row
    /// (red in the lowest byte, alpha 0 where masked out); the rest of the blocks is 0.
    template <bool Masked>
    void gatherColumns(const uchar* rgb, const uchar* mask, std::size_t from, std::size_t n, Block& left,
                       Block& right) const;
    /// left and right mixed by each column's weight (four per column, one per byte).
    static void blendAcross(const Block& left, const Block& right, const std::uint16_t* weights, Block& out);
    /// top and bottom mixed by one weight.
    static void blendDown(const Block& top, const Block& bottom, std::uint16_t weight, Block& out);
    void convertAll(const Source& src, const Geometry& g, const QRect& rows, QImage& out) const;
    void convertChanged(const Source& src, const Geometry& g);
    /// The surface columns [first, last) whose pixels read canvas columns [begin, end).
    void affectedColumns(const Geometry& g, int begin, int end, int& first, int& last) const;
    /// Canvas rows read by surface row y (the same row twice when unscaled).
    void sourceRows(const Geometry& g, int y, int& row0, int& row1, int& weight) const;

    platform::LargeBuffer memory_; // the copy's pixels, kept from GIF to GIF
    QImage shown_;                 // over memory_
    Geometry geometry_;
    bool valid_ = false;
    DirtyRows dirty_;
    // Per surface column of the area: the two canvas columns read and the weight of the second.
    std::vector<int> col0_;
    std::vector<int> col1_;
    std::vector<std::uint16_t> columnWeights_; // the second column's weight, four times each
    mutable std::vector<uchar> lastRow_;       // the canvas's last row with a spare byte
};
