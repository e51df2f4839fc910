#pragma once
// LZW decoder for GIF image data, writing colour indices straight into a caller's 8-bit bitmap.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace gifcore {

/// How a frame's decoding ended. Every outcome other than Complete leaves the pixels decoded so
/// far in place and sets the rest of the frame to index 0.
enum class LzwStatus {
    Complete,       // every pixel written (an end code, if any, was reached or not needed)
    EndCodeEarly,   // the end code came before the last pixel
    DataEnded,      // the sub-blocks ended before the last pixel
    InvalidCode,    // a code beyond the next free code, or a string referring to itself
    BadMinCodeSize, // the minimum code size is not 2..8; nothing decoded
};

/// The geometry of a frame in the destination bitmap: `pixels` points at the frame's top-left
/// pixel, rows are `stride` bytes apart (negative for a bottom-up bitmap).
struct FrameTarget {
    std::uint8_t* pixels = nullptr;
    std::ptrdiff_t stride = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool interlaced = false;
};

/// Decoder state: one fixed 4096-entry string table, reused for every frame. Heavy (about
/// 100 KiB): create one per load, not per frame. Not thread-safe; no globals.
class GifLzwDecoder {
public:
    /// Decodes the data sub-blocks in `subBlocks` (starting at the first block's length byte) with
    /// the given minimum code size into `target`, de-interlacing when asked. Writes exactly
    /// width x height bytes of the target, never anything outside it, and runs in time linear in
    /// the input and the frame size whatever the data holds.
    LzwStatus decode(std::span<const std::uint8_t> subBlocks, int minCodeSize, const FrameTarget& target);

private:
    friend class LzwRun;
    // What only a string longer than eight bytes has; set (and read) for those alone.
    struct LongString {
        const std::uint8_t* src; // where the string was written, its first length-1 bytes in one row; or null
        std::uint16_t prefix;    // code of the string without its last byte
        std::uint16_t srcRoom;   // bytes from src to the end of its row
        std::uint8_t suffix;     // last byte
    };
    // The string table, one array per field so that the short strings' fields, read and written
    // for almost every code, sit close together. Entry 4096 is a spare that a full table keeps
    // writing instead of testing for the end.
    struct Table {
        // The string's first eight bytes (all of it when shorter), first in the low byte.
        std::array<std::uint64_t, 4097> head;
        std::array<std::uint16_t, 4097> length; // bytes in the string
        std::array<LongString, 4097> more;
    };
    Table table_{};
    std::array<std::uint8_t, 4096> spill_{}; // a string that crosses a row end is built here
    bool literalsDominate_ = false;          // most codes since the last clear code were literals
};

} // namespace gifcore
