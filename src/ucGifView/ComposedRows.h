#pragma once
// Which canvas rows composition keeps up to date. A canvas shown smaller than it is has few of its
// rows read (two a surface row at most), so only those are composed. The frames drawn since frame
// 1 last was (frame 1 starts every row afresh) are remembered, so that rows read later, after a
// resize, are brought up to date by drawing those frames again over them alone. Composition works
// pixel by pixel, so the rows kept hold exactly what composing every row would have left there.
#include <cstdint>
#include <vector>

class ComposedRows {
public:
    /// A fresh canvas of `rows` rows: none kept, nothing drawn on it yet.
    void reset(int rows);
    /// The rows to be kept from now on, to be flagged by the caller: every flag clear.
    std::vector<std::uint8_t>& startWanting();
    /// Keeps the rows flagged since startWanting() (every row while the record of frames is full).
    /// Returns the rows kept now that were not before, which the frames of drawn() must be drawn
    /// over, or null when there are none or nothing was drawn yet.
    const std::vector<std::uint8_t>* keepWanted();
    /// The rows kept, to compose on.
    const std::vector<std::uint8_t>* kept() const { return &kept_; }
    /// Frame `frame` of `frames` was drawn (and disposed of) over the kept rows.
    void frameDrawn(int frame, int frames);
    /// The frames drawn since frame 1 last was, frame 1 first, in order.
    const std::vector<int>& drawn() const { return drawn_; }
    /// The canvas was turned upside down: so are its rows.
    void flipRows();

private:
    std::vector<std::uint8_t> kept_;
    std::vector<std::uint8_t> wanted_;
    std::vector<std::uint8_t> fresh_;
    std::vector<int> drawn_;
    // Set once the record of frames reaches its bound (frames drawn out of order, again and
    // again): every row is then kept, and nothing recorded, until frame 1 comes round again.
    bool keepAll_ = false;
};
