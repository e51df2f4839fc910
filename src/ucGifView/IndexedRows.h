#pragma once
// A frame drawn straight from the strip (no canvas) is sampled as the canvas is: the frame rows a
// surface row reads are turned into canvas-like rows (RGB888 and mask bits) one at a time, only
// over the columns read, so that drawing a large frame small costs what is shown, not the frame.
#include "ucGifView/CanvasCompose.h"
#include "ucGifView/DisplaySampler.h"

#include <QSize>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

/// A frame's colour indices as the strip holds them, and the colours they stand for.
struct IndexedFrame {
    const uchar* indices = nullptr; ///< the top-left pixel's index
    std::ptrdiff_t stride = 0;
    QSize size;
    const CanvasColours* colours = nullptr;
    int transIndex = -1; ///< the transparent index, -1 for none
};

class IndexedRows {
public:
    /// Starts reading `frame` where the sampler reads it: columns pairs[i] and pairs[i] + 1
    /// (pairs never decreasing); false without colours or pairs. Rows converted before are
    /// forgotten.
    bool start(const IndexedFrame& frame, const std::vector<int>& pairs);
    /// Whether the frame has a transparent index (the rows then carry a mask).
    bool masked() const { return frame_.transIndex >= 0; }
    /// Frame rows `top` and `bottom` as canvas rows, converted unless they are the last ones.
    void fetch(int top, int bottom, CanvasRow& topRow, CanvasRow& bottomRow);

private:
    struct Row {
        int index = -1;
        std::vector<uchar> rgb;
        std::vector<uchar> mask;
    };
    /// The slot holding frame row `row`, converted into a slot other than `keep` when not held.
    std::size_t slotOf(int row, std::size_t keep);
    void convert(int row, Row& out) const;

    IndexedFrame frame_;
    // The columns read, ascending, when they are few enough to be worth picking out (a frame
    // shown at less than half its width); else every column of [first_, last_] is converted.
    std::vector<int> columns_;
    int first_ = 0; // a multiple of 8, so that mask bytes are whole
    int last_ = -1;
    std::array<Row, 2> rows_;
};
