#pragma once
// The smooth sampling behind the display copy. Every surface column reads a pair of neighbouring
// canvas columns; a canvas row is first mixed across (each pair by its column's weight), then two
// such rows are mixed down by the surface row's weight. A row mixed across is kept for the next
// surface row that reads it, so that a copy scaled up mixes each canvas row across only once.
#include <QRgb>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <vector>

/// One canvas row as the sampler reads it.
struct CanvasRow {
    int y = 0;
    /// The colours (RGB888), readable 8 bytes at a time from any pixel but the last.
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
    /// Forgets the rows mixed across so far: the canvas may have changed.
    void forgetRows();
    void release();

    /// Surface columns [first, first + count) of a surface row reading canvas rows `top` and
    /// `bottom`, the second weighted wy / 256, as QRgb (premultiplied, alpha from the mask).
    void sample(const CanvasRow& top, const CanvasRow& bottom, int wy, std::size_t first, std::size_t count, QRgb* out);

private:
    struct MixedRow {
        int y = -1;
        std::size_t first = 0;
        std::size_t count = 0;
        std::vector<QRgb> pixels; // whole blocks
    };

    /// The slot holding `row` mixed across over the columns asked, mixed now unless kept; the
    /// slot `keep` (or -1) is not reused for it.
    int mixedAcross(const CanvasRow& row, std::size_t first, std::size_t count, int keep);
    template <bool Masked>
    void mixAcross(const uchar* rgb, const uchar* alpha, std::size_t first, std::size_t count, QRgb* out) const;
    /// The mask bits of canvas columns [from, to] as alpha bytes (0 or 255) in alpha_, by column.
    const uchar* expandMask(const uchar* bits, int from, int to);

    std::vector<int> first_;
    int canvasWidth_ = 0;
    std::vector<std::uint16_t> weights_; // four per column (one per channel), whole blocks
    std::vector<uchar> alpha_;           // one per canvas column and a spare block
    MixedRow rows_[2];
};
