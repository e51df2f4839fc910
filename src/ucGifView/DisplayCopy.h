#pragma once
// The canvas as it goes on screen: a copy at the size it is shown (the canvas's mask as alpha,
// scaled smoothly when the scale is not 1), kept from paint to paint and brought up to date only
// where the canvas changed. It never exceeds one screen's worth of pixels: a larger area to paint
// is converted and drawn band by band.
#include "platform/LargeBuffer.h"
#include "platform/PageToucher.h"
#include "ucGifView/CanvasCompose.h"
#include "ucGifView/DisplaySampler.h"
#include "ucGifView/IndexedRows.h"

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
    /// Readies the copy's memory for `pixels` pixels before the first paint (at a load): a fresh
    /// block has its pages mapped on a thread of its own meanwhile, so that the paint does not
    /// pay for them. Forgets the copy.
    void prepare(std::int64_t pixels);
    /// Frees the record and forgets the copy (the GIF is cleared); the copy's memory, one screen
    /// at most, stays for the next GIF.
    void release();

    /// Draws the canvas over `dest` (stretched over it when `scaled`, else its top-left part at
    /// dest's corner), the mask's white pixels left transparent, within `area` of the surface.
    /// `maxPixels` bounds the copy kept between paints.
    void draw(QPainter& painter, const QImage& canvas, const QImage& mask, const WideRect& dest, bool scaled,
              const QRect& area, std::int64_t maxPixels);

    /// Draws a frame straight from its colour indices over `dest`, as draw() draws the canvas
    /// (transparent colours left transparent), converting only the frame rows and columns read,
    /// band by band; nothing is kept for the next paint.
    void drawIndexed(QPainter& painter, const IndexedFrame& frame, const WideRect& dest, bool scaled, const QRect& area,
                     std::int64_t maxPixels);

    /// Flags in `rows` (one entry per row of `canvas`) the canvas rows that drawing it over `dest`
    /// reads anywhere on `surface`; the others need not be composed.
    static void flagRowsRead(const QSize& canvas, const WideRect& dest, bool scaled, const QRect& surface,
                             std::vector<std::uint8_t>& rows);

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

    /// The geometry of drawing a canvas of size `canvas` over `dest` within `area`; false when
    /// nothing of it lies there.
    static bool geometryOf(const QSize& canvas, bool masked, const WideRect& dest, bool scaled, const QRect& area,
                           Geometry& g);
    /// Makes the copy an image of this size and format over the kept memory; false when the
    /// memory cannot be had.
    bool reshape(const QSize& size, QImage::Format format);
    void prepareColumns(const Geometry& g);
    /// Draws the area band by band through the copy, at most maxPixels at a time, each surface
    /// row y converted by convertRow(y, out).
    template <typename ConvertRow>
    void drawBands(QPainter& painter, const Geometry& g, QImage::Format format, std::int64_t maxPixels,
                   ConvertRow convertRow);
    void convertSpan(const Source& src, const Geometry& g, int surfaceY, int x0, int x1, QRgb* out);
    void convertAll(const Source& src, const Geometry& g, const QRect& rows, QImage& out);
    void convertChanged(const Source& src, const Geometry& g);
    /// The surface columns [first, last) whose pixels read canvas columns [begin, end).
    void affectedColumns(const Geometry& g, int begin, int end, int& first, int& last) const;
    /// Canvas rows read by surface row y: the second weighted `weight` / 256, the same row twice
    /// when that weight is 0.
    static void sourceRows(const Geometry& g, int y, int& row0, int& row1, int& weight);

    platform::LargeBuffer memory_; // the copy's pixels, kept from GIF to GIF
    QImage shown_;                 // over memory_
    Geometry geometry_;
    bool valid_ = false;
    DirtyRows dirty_;
    DisplaySampler sampler_;      // the canvas columns read by each surface column of the area
    IndexedRows indexed_;         // the frame rows read, when a frame is drawn from its indices
    platform::PageToucher pages_; // maps a fresh block of memory_ after prepare; goes before it
};
