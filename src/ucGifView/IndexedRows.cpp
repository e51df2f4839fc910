#include "ucGifView/IndexedRows.h"

#include <algorithm>
#include <cstring>

bool IndexedRows::start(const IndexedFrame& frame, const std::vector<int>& pairs)
{
    if (frame.table == nullptr || frame.table->size() < 256 || pairs.empty())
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
    masked_ = false;
    for (std::size_t i = 0; i < 256; ++i) {
        const QRgb c = (*frame.table)[static_cast<qsizetype>(i)];
        colours_[i] = static_cast<std::uint32_t>(qRed(c)) | static_cast<std::uint32_t>(qGreen(c)) << 8 |
                      static_cast<std::uint32_t>(qBlue(c)) << 16;
        transparent_[i] = qAlpha(c) == 0 ? 1 : 0;
        masked_ = masked_ || transparent_[i] != 0;
    }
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
    topRow = {rows_[t].rgb.data(), masked_ ? rows_[t].mask.data() : nullptr};
    bottomRow = {rows_[b].rgb.data(), masked_ ? rows_[b].mask.data() : nullptr};
}

void IndexedRows::convert(int row, Row& out) const
{
    out.index = row;
    const uchar* src = frame_.indices + row * frame_.stride;
    uchar* rgb = out.rgb.data();
    if (!columns_.empty()) {
        // Columns not read keep what they held: the sampler mixes them too, but uses none of it.
        uchar* mask = out.mask.data();
        for (const int x : columns_) {
            // The fourth byte lands on the next pixel: rewritten next when that one is read.
            std::memcpy(rgb + 3 * x, &colours_[src[x]], 4);
            const auto bit = static_cast<uchar>(0x80 >> (x & 7));
            mask[x >> 3] = static_cast<uchar>(transparent_[src[x]] != 0 ? mask[x >> 3] | bit : mask[x >> 3] & ~bit);
        }
        return;
    }
    for (int x = first_; x <= last_; ++x)
        std::memcpy(rgb + 3 * x, &colours_[src[x]], 4); // the fourth byte is the next pixel's, written next
    if (!masked_)
        return;
    for (int x = first_; x <= last_; x += 8) {
        uchar bits = 0;
        for (int k = 0; k < 8 && x + k <= last_; ++k)
            bits = static_cast<uchar>(bits | transparent_[src[x + k]] << (7 - k));
        out.mask[static_cast<std::size_t>(x >> 3)] = bits;
    }
}
