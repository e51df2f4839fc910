#include "ucGifView/DisplaySampler.h"

#include "ucGifView/DisplayMix.h"
#include "ucGifView/DisplayWide.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using displaymix::Block;
using displaymix::kBlock;
using displaymix::mixBlockAcross;
using displaymix::mixBytes;

/// Bytes mixed down at a time (a loop of fixed length, as the blocks across).
constexpr std::size_t kRun = 64;

bool wideAllowed = true;

/// Per mask byte, what its eight pixels keep (the first pixel first): 255 where the bit is clear,
/// 0 where it is set; once per byte (Width 1: alpha) or per colour byte (Width 3).
template <std::size_t Width> constexpr std::array<std::array<std::uint8_t, 8 * Width>, 256> keepTable()
{
    std::array<std::array<std::uint8_t, 8 * Width>, 256> table{};
    for (unsigned bits = 0; bits < 256; ++bits)
        for (unsigned i = 0; i < 8 * Width; ++i)
            table[bits][i] = (bits & (0x80u >> (i / Width))) ? 0 : 0xFF;
    return table;
}
constexpr auto kAlpha = keepTable<1>();
constexpr auto kKeepColour = keepTable<3>();

/// n bytes of top and bottom (each ANDed with its mask when Masked) mixed by one weight.
template <bool Masked>
inline void mixRun(const std::uint8_t* __restrict top, const std::uint8_t* __restrict bottom,
                   const std::uint8_t* __restrict keepTop, const std::uint8_t* __restrict keepBottom,
                   std::uint16_t weight, std::size_t n, std::uint8_t* __restrict out)
{
    for (std::size_t j = 0; j < n; ++j) {
        std::uint8_t x = top[j];
        std::uint8_t y = bottom[j];
        if (Masked) {
            x &= keepTop[j];
            y &= keepBottom[j];
        }
        out[j] = mixBytes(x, y, weight);
    }
}

/// mixRun over any length: whole runs of the fixed length, then the rest.
template <bool Masked>
void mixRuns(const std::uint8_t* top, const std::uint8_t* bottom, const std::uint8_t* keepTop,
             const std::uint8_t* keepBottom, std::uint16_t weight, std::size_t n, std::uint8_t* out)
{
    auto runFrom = [&](std::size_t done, std::size_t length) {
        mixRun<Masked>(top + done, bottom + done, Masked ? keepTop + done : nullptr,
                       Masked ? keepBottom + done : nullptr, weight, length, out + done);
    };
    std::size_t done = 0;
    for (; done + kRun <= n; done += kRun) {
        // The rows come from memory far larger than the caches: ask for them well ahead (a
        // hint, harmless past the row's end).
        __builtin_prefetch(top + done + 2048);
        __builtin_prefetch(bottom + done + 2048);
        runFrom(done, kRun);
    }
    runFrom(done, n - done);
}

/// Whether all n bytes from p are v; eight at a time.
bool allBytesAre(const uchar* p, std::size_t n, uchar v)
{
    const std::uint64_t pattern = v * 0x0101010101010101ull;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, p + i, 8);
        if (bytes != pattern)
            return false;
    }
    return std::all_of(p + i, p + n, [v](uchar b) { return b == v; });
}

} // namespace

void DisplaySampler::setColumns(std::vector<int> first, const std::vector<std::uint16_t>& weight, int canvasWidth)
{
    first_ = std::move(first);
    // Whole blocks from any column on.
    weights_.assign(4 * (first_.size() + kBlock), 0);
    for (std::size_t i = 0; i < weight.size(); ++i)
        std::fill_n(weights_.begin() + static_cast<std::ptrdiff_t>(4 * i), 4, weight[i]);
    canvasWidth_ = canvasWidth;
    const auto w = static_cast<std::size_t>(canvasWidth);
    rgb_.assign(3 * (w + 8) + 8, 0);
    alpha_.assign(w + 16, 0);
}

void DisplaySampler::release()
{
    *this = DisplaySampler();
}

void DisplaySampler::sample(const CanvasRow& top, const CanvasRow& bottom, int wy, std::size_t first, std::size_t count,
                            QRgb* out)
{
    const int from = first_[first] & ~7;
    // A pair reaching past the canvas reads that column with weight 0: it is not needed.
    const int to = std::min(first_[first + count - 1] + 1, canvasWidth_ - 1);
    const Cover cover = coverOf(top, bottom, from, to);
    if (cover == Cover::None) {
        std::fill_n(out, count, 0u);
        return;
    }
    mixDown(top, bottom, wy, from, to, cover == Cover::Partly);
    if (cover == Cover::Partly)
        mixAcross<true>(from, first, count, out);
    else
        mixAcross<false>(from, first, count, out);
}

DisplaySampler::Cover DisplaySampler::coverOf(const CanvasRow& top, const CanvasRow& bottom, int from, int to)
{
    if (!top.mask)
        return Cover::Whole;
    // Whole mask bytes: a bit of the last one past `to` can only make the answer Partly.
    const auto first = static_cast<std::size_t>(from >> 3);
    const auto n = static_cast<std::size_t>((to >> 3) + 1) - first;
    if (allBytesAre(top.mask + first, n, 0) && allBytesAre(bottom.mask + first, n, 0))
        return Cover::Whole;
    if (allBytesAre(top.mask + first, n, 0xFF) && allBytesAre(bottom.mask + first, n, 0xFF))
        return Cover::None;
    return Cover::Partly;
}

void DisplaySampler::mixDown(const CanvasRow& top, const CanvasRow& bottom, int wy, int from, int to, bool masked)
{
    const auto columns = static_cast<std::size_t>(to + 1 - from);
    const uchar* t = top.rgb + 3 * from;
    const uchar* b = bottom.rgb + 3 * from;
    const auto w = static_cast<std::uint16_t>(wy);
    if (!masked) {
        mixRuns<false>(t, b, nullptr, nullptr, w, 3 * columns, rgb_.data());
        return;
    }
    // A chunk at a time, so that the masks expanded stay in the nearest cache.
    for (int c = from; c <= to; c += kMaskChunk) {
        const int last = std::min(to, c + kMaskChunk - 1);
        const auto n = static_cast<std::size_t>(last + 1 - c);
        const auto done = static_cast<std::size_t>(c - from);
        expandMask(top.mask, c, last, keepTop_.data(), alphaTop_.data());
        expandMask(bottom.mask, c, last, keepBottom_.data(), alphaBottom_.data());
        mixRuns<true>(t + 3 * done, b + 3 * done, keepTop_.data(), keepBottom_.data(), w, 3 * n,
                      rgb_.data() + 3 * done);
        mixRuns<false>(alphaTop_.data(), alphaBottom_.data(), nullptr, nullptr, w, n, alpha_.data() + done);
    }
}

void DisplaySampler::expandMask(const uchar* bits, int from, int to, uchar* keep, uchar* alpha) const
{
    for (int k = from >> 3; k <= to >> 3; ++k, keep += 24, alpha += 8) {
        std::memcpy(keep, kKeepColour[bits[k]].data(), 24);
        std::memcpy(alpha, kAlpha[bits[k]].data(), 8);
    }
}

void DisplaySampler::allowWide(bool allowed)
{
    wideAllowed = allowed;
}

template <bool Masked> void DisplaySampler::mixAcross(int from, std::size_t first, std::size_t count, QRgb* out) const
{
    static const bool wideAvailable = wideSamplingAvailable();
    const bool wide = wideAvailable && wideAllowed;
    for (std::size_t done = 0; done < count; done += kBlock) {
        const std::size_t n = std::min(kBlock, count - done);
        const int* columns = first_.data() + first + done;
        const std::uint16_t* weights = weights_.data() + 4 * (first + done);
        if (wide && n == kBlock) {
            mixBlockAcrossWide(rgb_.data(), Masked ? alpha_.data() : nullptr, columns, from, weights, out + done);
            continue;
        }
        Block left, right;
        readPairs<Masked>(columns, n, from, left, right);
        if (n == kBlock) {
            mixBlockAcross(left, right, weights, out + done);
        } else {
            std::fill(left + n, left + kBlock, 0u);
            std::fill(right + n, right + kBlock, 0u);
            Block last;
            mixBlockAcross(left, right, weights, last);
            std::memcpy(out + done, last, n * sizeof(QRgb));
        }
    }
}

template <bool Masked>
void DisplaySampler::readPairs(const int* columns, std::size_t n, int from, std::uint32_t* left,
                               std::uint32_t* right) const
{
    for (std::size_t i = 0; i < n; ++i) {
        const int x = columns[i] - from;
        // Both pixels in one read, byte-swapped: red, green, blue of x in the top three bytes,
        // then those of x + 1.
        std::uint64_t v = 0;
        std::memcpy(&v, rgb_.data() + 3 * x, 8);
        v = __builtin_bswap64(v);
        std::uint32_t l = static_cast<std::uint32_t>(v >> 40);
        std::uint32_t r = static_cast<std::uint32_t>(v >> 16) & 0xFFFFFFu;
        if (Masked) {
            l |= std::uint32_t{alpha_[x]} << 24;
            r |= std::uint32_t{alpha_[x + 1]} << 24;
        } else {
            l |= 0xFF000000u;
            r |= 0xFF000000u;
        }
        left[i] = l;
        right[i] = r;
    }
}
