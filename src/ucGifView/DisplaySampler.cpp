#include "ucGifView/DisplaySampler.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

/// Surface pixels mixed at a time: the mixing loops have this fixed length, the form the
/// compiler's vectoriser takes at -O2.
constexpr std::size_t kBlock = 64;
using Block = std::uint32_t[kBlock];

std::size_t wholeBlocks(std::size_t n)
{
    return (n + kBlock - 1) / kBlock * kBlock;
}

/// Per mask byte, the alpha bytes of its eight pixels (the first in the lowest byte): 0 where
/// the bit is set, 255 where it is clear.
constexpr std::array<std::uint64_t, 256> alphaTable()
{
    std::array<std::uint64_t, 256> table{};
    for (unsigned bits = 0; bits < 256; ++bits)
        for (unsigned i = 0; i < 8; ++i)
            if (!(bits & (0x80u >> i)))
                table[bits] |= std::uint64_t{0xFF} << (8 * i);
    return table;
}
constexpr std::array<std::uint64_t, 256> kAlpha = alphaTable();

/// Per byte (each channel of a pixel): (x * (256 - w) + y * w) / 256, which never leaves 16 bits.
inline std::uint8_t mixBytes(std::uint8_t x, std::uint8_t y, std::uint16_t w)
{
    return static_cast<std::uint8_t>(static_cast<std::uint16_t>(x * (256 - w) + y * w) >> 8);
}

/// A block of left and right pixels mixed by each column's weight (four per column, one per byte).
void mixBlockAcross(const std::uint32_t* __restrict left, const std::uint32_t* __restrict right,
                    const std::uint16_t* __restrict weights, std::uint32_t* __restrict out)
{
    const auto* l = reinterpret_cast<const std::uint8_t*>(left);
    const auto* r = reinterpret_cast<const std::uint8_t*>(right);
    auto* o = reinterpret_cast<std::uint8_t*>(out);
    for (std::size_t j = 0; j < 4 * kBlock; ++j)
        o[j] = mixBytes(l[j], r[j], weights[j]);
}

/// A block of top and bottom pixels mixed by one weight.
void mixBlockDown(const std::uint32_t* __restrict top, const std::uint32_t* __restrict bottom, std::uint16_t weight,
                  std::uint32_t* __restrict out)
{
    const auto* t = reinterpret_cast<const std::uint8_t*>(top);
    const auto* b = reinterpret_cast<const std::uint8_t*>(bottom);
    auto* o = reinterpret_cast<std::uint8_t*>(out);
    for (std::size_t j = 0; j < 4 * kBlock; ++j)
        o[j] = mixBytes(t[j], b[j], weight);
}

/// Canvas pixels x and x + 1 as opaque QRgb: one 8-byte read, byte-swapped so that blue ends
/// lowest.
inline void loadPair(const uchar* rgb, int x, std::uint32_t& first, std::uint32_t& second)
{
    std::uint64_t v = 0;
    std::memcpy(&v, rgb + 3 * static_cast<std::ptrdiff_t>(x), 8);
    v = __builtin_bswap64(v); // red, green, blue of x in the top three bytes, then those of x + 1
    first = static_cast<std::uint32_t>(v >> 40) | 0xFF000000u;
    second = static_cast<std::uint32_t>(v >> 16) | 0xFF000000u;
}

/// All bits set for alpha 255, none for 0: a masked-out pixel becomes 0, fully transparent.
inline std::uint32_t keepMask(uchar alpha)
{
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(alpha)));
}

} // namespace

void DisplaySampler::setColumns(std::vector<int> first, const std::vector<std::uint16_t>& weight, int canvasWidth)
{
    first_ = std::move(first);
    weights_.assign(4 * wholeBlocks(first_.size()), 0);
    for (std::size_t i = 0; i < weight.size(); ++i)
        std::fill_n(weights_.begin() + static_cast<std::ptrdiff_t>(4 * i), 4, weight[i]);
    canvasWidth_ = canvasWidth;
    alpha_.resize(static_cast<std::size_t>(canvasWidth) + 2 * 8);
    forgetRows();
}

void DisplaySampler::forgetRows()
{
    for (MixedRow& row : rows_)
        row.y = -1;
}

void DisplaySampler::release()
{
    first_ = {};
    weights_ = {};
    alpha_ = {};
    for (MixedRow& row : rows_)
        row = MixedRow();
}

void DisplaySampler::sample(const CanvasRow& top, const CanvasRow& bottom, int wy, std::size_t first, std::size_t count,
                            QRgb* out)
{
    const int t = mixedAcross(top, first, count, -1);
    const QRgb* upper = rows_[t].pixels.data();
    if (wy == 0 || bottom.y == top.y) {
        std::memcpy(out, upper, count * sizeof(QRgb));
        return;
    }
    const QRgb* lower = rows_[mixedAcross(bottom, first, count, t)].pixels.data();
    const auto w = static_cast<std::uint16_t>(wy);
    std::size_t done = 0;
    for (; done + kBlock <= count; done += kBlock)
        mixBlockDown(upper + done, lower + done, w, out + done);
    if (done < count) {
        Block last;
        mixBlockDown(upper + done, lower + done, w, last);
        std::memcpy(out + done, last, (count - done) * sizeof(QRgb));
    }
}

int DisplaySampler::mixedAcross(const CanvasRow& row, std::size_t first, std::size_t count, int keep)
{
    for (int s = 0; s < 2; ++s)
        if (rows_[s].y == row.y && rows_[s].first == first && rows_[s].count == count)
            return s;
    // Surface rows go down the canvas: the slot of the upper row is the one to reuse.
    const int s = keep >= 0 ? 1 - keep : (rows_[0].y <= rows_[1].y ? 0 : 1);
    MixedRow& slot = rows_[s];
    slot.pixels.resize(wholeBlocks(count));
    if (row.mask) {
        const uchar* alpha = expandMask(row.mask, first_[first], first_[first + count - 1] + 1);
        mixAcross<true>(row.rgb, alpha, first, count, slot.pixels.data());
    } else {
        mixAcross<false>(row.rgb, nullptr, first, count, slot.pixels.data());
    }
    slot.y = row.y;
    slot.first = first;
    slot.count = count;
    return s;
}

const uchar* DisplaySampler::expandMask(const uchar* bits, int from, int to)
{
    // Whole mask bytes; `to` may be one column past the canvas (read with weight 0), whose alpha
    // byte is left as it is.
    const int lastByte = std::min(to, canvasWidth_ - 1) >> 3;
    for (int b = from >> 3; b <= lastByte; ++b)
        std::memcpy(alpha_.data() + 8 * b, &kAlpha[bits[b]], 8);
    return alpha_.data();
}

template <bool Masked>
void DisplaySampler::mixAcross(const uchar* rgb, const uchar* alpha, std::size_t first, std::size_t count,
                               QRgb* out) const
{
    Block left, right;
    for (std::size_t done = 0; done < count; done += kBlock) {
        const std::size_t n = std::min(kBlock, count - done);
        const int* columns = first_.data() + first + done;
        for (std::size_t i = 0; i < n; ++i) {
            const int x = columns[i];
            loadPair(rgb, x, left[i], right[i]);
            if (Masked) {
                std::uint16_t pair = 0;
                std::memcpy(&pair, alpha + x, 2);
                left[i] &= keepMask(static_cast<uchar>(pair));
                right[i] &= keepMask(static_cast<uchar>(pair >> 8));
            }
        }
        std::fill(left + n, left + kBlock, 0u);
        std::fill(right + n, right + kBlock, 0u);
        mixBlockAcross(left, right, weights_.data() + 4 * (first + done), out + done);
    }
}
