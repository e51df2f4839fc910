/*
 * Runs the sampler's step across on AVX2. Eight column pairs at a time are gathered from the
 * mixed-down row and rearranged into left and right QRgb pixels. Alpha comes from the alpha bytes,
 * or is set opaque. Both halves then go through the same per-channel mix as the portable path, so
 * the two paths give the same pixels. This is built only on x86-64; elsewhere the wide path
 * reports itself unavailable and does nothing.
 */
#include "ucGifView/DisplayWide.h"

#include "ucGifView/DisplayMix.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace {

using displaymix::kBlock;

template <bool Masked>
__attribute__((target("avx2"))) void sampleBlock(const uchar* rgb, const uchar* alpha, const int* columns, int from,
                                                 const std::uint16_t* weights, std::uint32_t* out)
{
    alignas(32) displaymix::Block left;
    alignas(32) displaymix::Block right;
    const __m256i origin = _mm256_set1_epi32(from);
    // Per 128-bit lane, the 8 bytes read for two column pairs (red, green, blue of each column)
    // become the two left pixels, then the two right ones, blue lowest and alpha 0.
    const __m256i order = _mm256_setr_epi8(2, 1, 0, -1, 10, 9, 8, -1, 5, 4, 3, -1, 13, 12, 11, -1, 2, 1, 0, -1, 10, 9,
                                           8, -1, 5, 4, 3, -1, 13, 12, 11, -1);
    const __m256i alphaByte = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const auto* base = reinterpret_cast<const long long*>(rgb);
    for (std::size_t i = 0; i < kBlock; i += 8) {
        const __m256i x = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i)), origin);
        // Each canvas column takes three bytes, so x + 2x is the byte offset: column 5 past `from`
        // starts at byte 15.
        const __m256i offsets = _mm256_add_epi32(x, _mm256_add_epi32(x, x));
        // Each 64-bit gather (scale 1) reads the RGB of x and x + 1 plus two spare bytes, which is
        // why `rgb` must be readable 8 bytes on. lo covers pairs 0..3 and hi covers pairs 4..7.
        const __m256i lo = _mm256_shuffle_epi8(_mm256_i32gather_epi64(base, _mm256_castsi256_si128(offsets), 1), order);
        const __m256i hi =
            _mm256_shuffle_epi8(_mm256_i32gather_epi64(base, _mm256_extracti128_si256(offsets, 1), 1), order);
        // Pairs of pixels in the order 0 1 4 5 2 3 6 7, put back in order.
        __m256i l = _mm256_permute4x64_epi64(_mm256_unpacklo_epi64(lo, hi), 0xD8);
        __m256i r = _mm256_permute4x64_epi64(_mm256_unpackhi_epi64(lo, hi), 0xD8);
        if (Masked) {
            // Four alpha bytes are read from x. The lowest, alpha[x], is shifted to the top byte
            // of the left pixel. The next, alpha[x + 1], is shifted to the top of the right pixel,
            // and the bytes above it are masked off.
            const __m256i a = _mm256_i32gather_epi32(reinterpret_cast<const int*>(alpha), x, 1);
            l = _mm256_or_si256(l, _mm256_slli_epi32(a, 24));
            r = _mm256_or_si256(r, _mm256_and_si256(_mm256_slli_epi32(a, 16), alphaByte));
        } else {
            l = _mm256_or_si256(l, alphaByte);
            r = _mm256_or_si256(r, alphaByte);
        }
        _mm256_store_si256(reinterpret_cast<__m256i*>(left + i), l);
        _mm256_store_si256(reinterpret_cast<__m256i*>(right + i), r);
    }
    // The aligned blocks now match what readPairs builds, so the shared portable mix finishes the
    // job.
    displaymix::mixBlockAcross(left, right, weights, out);
}

} // namespace

bool wideSamplingAvailable()
{
    // This is checked at run time, so the same binary still runs without AVX2. Callers test it
    // before calling mixBlockAcrossWide.
    return __builtin_cpu_supports("avx2");
}

void mixBlockAcrossWide(const uchar* rgb, const uchar* alpha, const int* columns, int from,
                        const std::uint16_t* weights, std::uint32_t* out)
{
    if (alpha)
        sampleBlock<true>(rgb, alpha, columns, from, weights, out);
    else
        sampleBlock<false>(rgb, alpha, columns, from, weights, out);
}

#else

bool wideSamplingAvailable()
{
    return false;
}

void mixBlockAcrossWide(const uchar*, const uchar*, const int*, int, const std::uint16_t*, std::uint32_t*) {}

#endif
