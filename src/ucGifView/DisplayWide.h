#pragma once
// The display sampler's step across with AVX2 (eight column pairs read by two gathers), for
// processors that have it; the sampler falls back to its portable loop elsewhere.
#include <QtGlobal>
#include <cstdint>

/// Whether this processor runs mixBlockAcrossWide.
bool wideSamplingAvailable();

/// One block of surface pixels (displaymix::kBlock) mixed across as the portable loop does:
/// column pair i starts at canvas column columns[i] - from of the row mixed down (`rgb`, RGB888,
/// readable 8 bytes from any of those columns) with alpha bytes from `alpha` (readable 4 bytes
/// from any of them), or opaque when `alpha` is null.
void mixBlockAcrossWide(const uchar* rgb, const uchar* alpha, const int* columns, int from,
                        const std::uint16_t* weights, std::uint32_t* out);
