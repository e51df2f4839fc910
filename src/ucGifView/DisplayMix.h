#pragma once
// The per-channel mix of the display sampler, shared by its portable and its wide paths: loops of
// a fixed length, the form the compiler's vectoriser takes at -O2 (and with wider registers in
// a function built for them).
#include <cstddef>
#include <cstdint>

namespace displaymix {

/// Surface pixels mixed across at a time.
constexpr std::size_t kBlock = 64;
using Block = std::uint32_t[kBlock];

/// Per byte (each channel of a pixel): (x * (256 - w) + y * w) / 256, which never leaves 16 bits.
inline std::uint8_t mixBytes(std::uint8_t x, std::uint8_t y, std::uint16_t w)
{
    return static_cast<std::uint8_t>(static_cast<std::uint16_t>(x * (256 - w) + y * w) >> 8);
}

/// A block of left and right pixels mixed by each column's weight (four per column, one per byte).
inline void mixBlockAcross(const std::uint32_t* __restrict left, const std::uint32_t* __restrict right,
                           const std::uint16_t* __restrict weights, std::uint32_t* __restrict out)
{
    const auto* l = reinterpret_cast<const std::uint8_t*>(left);
    const auto* r = reinterpret_cast<const std::uint8_t*>(right);
    auto* o = reinterpret_cast<std::uint8_t*>(out);
    for (std::size_t j = 0; j < 4 * kBlock; ++j)
        o[j] = mixBytes(l[j], r[j], weights[j]);
}

} // namespace displaymix
