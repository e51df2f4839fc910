#pragma once
// The three decoders the benchmark compares, each decoding every frame of a GIF held in memory.

#include "platform/LargeBuffer.h"

#include <cstdint>
#include <vector>

namespace bench {

using Bytes = std::vector<std::uint8_t>;

/// One frame's colour indices, top-down rows of its own width.
struct FrameIndices {
    int width = 0, height = 0;
    Bytes pixels;
};

/// Our core: parse, lay out and allocate the strip as the control does, decode every frame into it.
/// Returns the strip size in bytes (0 on failure); with `frames` it also copies each frame out for
/// comparison. With `reused` the strip is that buffer instead, allocated once and kept between
/// calls, which leaves the system's cost of mapping fresh memory out of the time.
std::size_t decodeOurs(const Bytes& file, std::vector<FrameIndices>* frames, platform::LargeBuffer* reused = nullptr);

/// giflib's DGifSlurp over the bytes in memory; the number of frames, 0 on failure.
int decodeGiflib(const Bytes& file, std::vector<FrameIndices>* frames);

/// stb_image's animated-GIF loader (composed RGBA frames); the number of frames, 0 on failure.
int decodeStb(const Bytes& file);

} // namespace bench
