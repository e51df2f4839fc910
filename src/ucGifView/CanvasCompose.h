#pragma once
// Composition on the canvas (RGB888, the image composed so far) and its mask (Mono, bit 1 = no
// opaque pixel drawn there): every operation works on a frame's own rectangle only, and on the
// canvas rows chosen (those the display reads), and records the columns of each canvas row it
// changed (a frame's pixels by groups of eight), so that the display copy converts just those.
#include "platform/LargeBuffer.h"
#include "ucGifView/core/GifParser.h"

#include <QImage>
#include <QRect>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

/// Per canvas row, the columns [begin, end) changed since the last clear (empty when begin >= end).
class DirtyRows {
public:
    /// Sizes the record for a canvas of `rows` rows, nothing changed.
    void reset(int rows);
    /// Every column of every row (up to `columns`) changed.
    void markAll(int columns);
    void mark(int row, int begin, int end);
    void clear();
    int rows() const { return static_cast<int>(begin_.size()); }
    int begin(int row) const { return begin_[static_cast<std::size_t>(row)]; }
    int end(int row) const { return end_[static_cast<std::size_t>(row)]; }
    bool any() const { return any_; }

private:
    std::vector<int> begin_;
    std::vector<int> end_;
    bool any_ = false;
};

/// The canvas, its mask (null without one), the record of changed columns and the rows to work
/// on: those whose flag is set, every row when null.
struct CanvasLayers {
    QImage& canvas;
    QImage& mask;
    DirtyRows& dirty;
    const std::vector<std::uint8_t>* rows = nullptr;

    bool touches(int row) const { return rows == nullptr || (*rows)[static_cast<std::size_t>(row)] != 0; }
};

/// The canvas's pixel bytes for each of the 256 entries of `table`: red, green and blue as one
/// little-endian value (an entry beyond the table's colours is black).
using CanvasColours = std::array<std::uint32_t, 256>;
CanvasColours canvasColours(const gifcore::GifColorTable& table);

/// Turns columns [x0, x1) of one canvas row (`rgb`, and `mask` unless null) into the colours of
/// their indices (`src` holds column x0's): pixels of index `transIndex` (-1: none) are left as
/// they are, the others written and their mask bits cleared.
void drawIndexRow(uchar* rgb, uchar* mask, const CanvasColours& colours, int transIndex, const std::uint8_t* src,
                  int x0, int x1);

/// Draws frame f's opaque pixels at (f.Left, f.Top) in the colours of `table`; `indices` is the
/// frame's top-left colour index in the strip, rows `stride` bytes apart. With a mask, the pixels
/// drawn are marked covered. Pixels outside the canvas are left out.
void drawFrameOnCanvas(CanvasLayers layers, const std::uint8_t* indices, std::ptrdiff_t stride,
                       const gifcore::GifFrame& f, const gifcore::GifColorTable& table);

/// The rectangle becomes black on the canvas and transparent (white) in the mask.
void clearCanvasRect(CanvasLayers layers, const QRect& rect);

/// Clears the whole canvas and mask as clearCanvasRect does, except `keep`, which the caller
/// is about to cover with opaque pixels anyway.
void clearCanvasOutside(CanvasLayers layers, const QRect& keep);

/// Bytes of some rows kept for a while (written before read). The block stays from one save to
/// the next while it fits: a fresh block for every frame would have its pages mapped every time.
struct SavedRows {
    platform::LargeBuffer memory;
    std::size_t size = 0; ///< bytes saved, 0 when nothing is
};

/// Copies the canvas bytes (and the mask bytes) of the chosen rows under `rect` into the two
/// buffers, or back from them with restore (the same rows chosen both times); a restore marks the
/// rectangle changed. When the memory for a copy cannot be had nothing is saved, and the restore
/// leaves the canvas as it is.
void saveCanvasRect(CanvasLayers layers, const QRect& rect, SavedRows& savedCanvas, SavedRows& savedMask, bool restore);
