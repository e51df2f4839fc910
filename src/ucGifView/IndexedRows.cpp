#include "ucGifView/IndexedRows.h"

#include <algorithm>
#include <cstring>

bool IndexedRows::start(const IndexedFrame& frame, const std::vector<int>& pairs)
{
    if (frame.colours == nullptr || pairs.empty())
        return false;
    frame_ = frame;
    first_ = std::max(pairs.front(), 0) & ~7;
    last_ = std::min(pairs.back() + 1, frame.size.width() - 1);
    columns_.clear();
    for (const int pair : pairs)
        for (const int column : {pair, pair + 1})
            if (column <= last_ && (columns_.empty() || column > columns_.back()))
                columns_.push_back(column);
    if (2 * columns_.size() > static_cast<std::size_t>(last_ - first_ + 1))
        columns_.clear(); // most columns are read: one run over them all is quicker
    // Room for the whole width (the sampler reads by canvas column) and a 4-byte store at the end.
    const auto width = static_cast<std::size_t>(std::max(frame.size.width(), 0));
    for (Row& row : rows_) {
        row.index = -1;
        row.rgb.resize(3 * width + 8);
        row.mask.resize(width / 8 + 8);
    }
    return true;
}

std::size_t IndexedRows::slotOf(int row, std::size_t keep)
{
    for (std::size_t s = 0; s < rows_.size(); ++s)
        if (rows_[s].index == row)
            return s;
    const std::size_t slot = keep == 0 ? 1 : 0;
    convert(row, rows_[slot]);
    return slot;
}

void IndexedRows::fetch(int top, int bottom, CanvasRow& topRow, CanvasRow& bottomRow)
{
    const std::size_t t = slotOf(top, rows_.size());
    const std::size_t b = bottom == top ? t : slotOf(bottom, t);
    topRow = {rows_[t].rgb.data(), masked() ? rows_[t].mask.data() : nullptr};
    bottomRow = {rows_[b].rgb.data(), masked() ? rows_[b].mask.data() : nullptr};
}

void IndexedRows::convert(int row, Row& out) const
{
    out.index = row;
    const uchar* src = frame_.indices + row * frame_.stride;
    const CanvasColours& colours = *frame_.colours;
    uchar* rgb = out.rgb.data();
    uchar* mask = out.mask.data();
    if (!columns_.empty()) {
        // Columns not read keep what they held: the sampler mixes them too, but uses none of it.
        for (const int x : columns_) {
            // The fourth byte lands on the next pixel: rewritten next when that one is read.
            std::memcpy(rgb + 3 * x, &colours[src[x]], 4);
            const auto bit = static_cast<uchar>(0x80 >> (x & 7));
            mask[x >> 3] = static_cast<uchar>(src[x] == frame_.transIndex ? mask[x >> 3] | bit : mask[x >> 3] & ~bit);
        }
        return;
    }
    // As a frame is drawn on a canvas row that is still wholly transparent.
    if (masked())
        std::memset(mask + (first_ >> 3), 0xFF, static_cast<std::size_t>((last_ >> 3) - (first_ >> 3) + 1));
    drawIndexRow(rgb, masked() ? mask : nullptr, colours, frame_.transIndex, src + first_, first_, last_ + 1);
}
