#pragma once
// giflib (libgif-dev) as the outside oracle: decodes a GIF held in memory with DGifSlurp. Used by
// the GIF core tests and by the benchmark, which times it against our decoder.

#include <cstdint>
#include <vector>

namespace giflib_oracle {

/// One image as giflib reads it (pixels de-interlaced, top-down rows of its own width).
struct Image {
    int left, top, width, height;
    bool interlaced;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint32_t> colors; // the image's own table, else the global one; 0x00RRGGBB
};

/// Decodes every image of `file`; returns how many, 0 when giflib refuses the file. With
/// `images` null only the decoding itself is done (for timing).
int decode(const std::vector<std::uint8_t>& file, std::vector<Image>* images);

} // namespace giflib_oracle
