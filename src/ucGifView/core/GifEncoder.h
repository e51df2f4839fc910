#pragma once
// One-frame GIF encoder: writes a frame's colour indices as a GIF89a file of one image.

#include "ucGifView/core/GifParser.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gifcore {

/// Bit packer of the encoder: codes go least significant bit first into 254-byte data sub-blocks.
struct LzwPackState {
    std::vector<std::uint8_t>* out = nullptr; // the file being written
    std::int32_t Pos = 0;                     // where the next sub-block goes in *out
    std::int32_t Bits = 0;                    // bits held in Accum
    std::uint32_t Accum = 0;
    std::int32_t Fill = 1; // next free index of scratch (0 = length byte)
    std::array<std::uint8_t, 255> scratch{};
};

/// Adds Code as NBits bits; a negative Code flushes the partial byte and the pending sub-block.
/// Full sub-blocks (length byte 254 and 254 data bytes) are written at Pos as they fill; *out
/// grows as needed, so it never overflows.
void PackLzwCode(std::int32_t Code, std::int32_t NBits, LzwPackState& state);

/// The pixels of one frame: `topLeft` is its top-left pixel, rows `stride` bytes apart.
struct FramePixels {
    const std::uint8_t* topLeft = nullptr;
    std::ptrdiff_t stride = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

/// Encodes the frame as a GIF89a file: logical screen = frame size, a 256-entry global table from
/// `table` (entries past its count black), a graphic control block only when transparent, the
/// image at (0, 0), minimum code size 8, 9..12-bit codes with a clear code when the table fills.
/// A frame of zero width or height gives a valid file holding only a clear and an end code.
std::vector<std::uint8_t> EncodeFrameAsGif(const FramePixels& pixels, const GifColorTable& table, bool transparent,
                                           std::uint8_t transIndex);

} // namespace gifcore
