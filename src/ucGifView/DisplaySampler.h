#pragma once
// The smooth sampling behind the display copy. Every surface column reads a pair of neighbouring
// canvas columns, every surface row a pair of canvas rows. The two rows are mixed down first, by
// the row's weight, over the canvas columns the surface row reads (long runs of bytes, which the
// compiler turns into vector code); then each column pair of that mixed row is mixed across by
// the column's weight. Each mix rounds down per channel: (a * (256 - w) + b * w) / 256, w in
// 1/256. Colours are premultiplied: a pixel the mask leaves out is 0 before any mixing.
#include <QRgb>
#include <QtGlobal>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

/// One canvas row as the sampler reads it.
struct CanvasRow {
    /// The colours (RGB888).
    const uchar* rgb = nullptr;
    /// The mask's bits (bit 1 = transparent), or null when the canvas has no mask.
    const uchar* mask = nullptr;
};

class DisplaySampler {
public:
    /// Surface column i reads canvas columns first[i] and first[i] + 1 (the second weighted
    /// weight[i] / 256, 0..256) of a canvas `canvasWidth` pixels wide; first[] never decreases.
    /// A pair may reach one column past the canvas only with weight 0.
    void setColumns(std::vector<int> first, const std::vector<std::uint16_t>& weight, int canvasWidth);
    const std::vector<int>& firstColumns() const { return first_; }
    void release();
    /// Lets samplers use the processor's wide instructions where it has them (the default);
    /// tests turn them off to check the portable path.
    static void allowWide(bool allowed);

    /// Surface columns [first, first + count) of a surface row reading canvas rows `top` and
    /// `bottom`, the second weighted wy / 256, as QRgb (premultiplied, alpha from the mask).
    void sample(const CanvasRow& top, const CanvasRow& bottom, int wy, std::size_t first, std::size_t count, QRgb* out);

private:
    /// How much of canvas columns [from, to] of both rows the mask leaves in.
    enum class Cover { Whole, Partly, None };
    static Cover coverOf(const CanvasRow& top, const CanvasRow& bottom, int from, int to);
    /// Mixes the rows down over canvas columns [from, to] into rgb_, and when `masked` the
    /// alpha into alpha_ (indexed from `from`, a multiple of 8).
    void mixDown(const CanvasRow& top, const CanvasRow& bottom, int wy, int from, int to, bool masked);
    /// The mask bits of canvas columns [from, to] as byte masks of the colours (0 or 255, three
    /// per pixel) and alpha bytes, indexed from `from`.
    void expandMask(const uchar* bits, int from, int to, uchar* keep, uchar* alpha) const;
    /// Mixes the column pairs of surface columns [first, first + count) across, from the row
    /// mixed down over canvas columns from `from` on.
    template <bool Masked> void mixAcross(int from, std::size_t first, std::size_t count, QRgb* out) const;
    /// The pixels of n column pairs of the row mixed down (alpha 255 unless Masked).
    template <bool Masked>
    void readPairs(const int* columns, std::size_t n, int from, std::uint32_t* left, std::uint32_t* right) const;

    std::vector<int> first_;
    std::vector<std::uint16_t> weights_; // four per column (one per channel), whole blocks
    int canvasWidth_ = 0;
    // Canvas columns of one surface row, with room for whole blocks and 8-byte reads at the end.
    std::vector<uchar> rgb_; // mixed down
    std::vector<uchar> alpha_;
    // The rows' masks expanded, a chunk of columns (a multiple of 8) at a time.
    static constexpr int kMaskChunk = 256;
    std::array<uchar, 3 * kMaskChunk> keepTop_;
    std::array<uchar, 3 * kMaskChunk> keepBottom_;
    std::array<uchar, kMaskChunk> alphaTop_;
    std::array<uchar, kMaskChunk> alphaBottom_;
};
