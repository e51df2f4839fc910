#pragma once
// The GIF parser: reads the block structure of a GIF87a/GIF89a file held in memory into frame
// records and colour tables. The LZW data is only located here; GifLzwDecoder decodes it.

#include "ucGifView/core/GifError.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace gifcore {

/// Limits checked (with 64-bit arithmetic) before anything that depends on them is allocated.
inline constexpr int kMaxFrames = 10000;
inline constexpr std::int64_t kMaxCanvasPixels = 64LL * 1024 * 1024;
inline constexpr std::int64_t kMaxStripBytes = 512LL * 1024 * 1024;

/// Size, loop count and drawing scale of a loaded GIF. The parser sets Width, Height (the bounding
/// box of all frames measured from (0, 0)) and Loops (0 = endless); the renderer sets the scales.
struct GifInfo {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t Loops = 0;
    float ScaleX = 0.0f;
    float ScaleY = 0.0f;
};

/// Where a frame's image lies in the file: Start is the offset of its 0x2C byte, Length the number
/// of bytes from there through the zero-length terminator of its image data.
struct GifBlock {
    std::int32_t Length = 0;
    std::int32_t Start = 0;
};

/// One frame. All byte positions are 0-based offsets into the file bytes.
struct GifFrame {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t Delay = 0;      // milliseconds (graphic control delay x 10), 0 without that block
    std::int32_t TableIndex = 0; // 0 = global colour table, k = local table k
    std::int32_t BlockStart = 0; // offset of the frame's graphic control block, else of its 0x2C
    std::uint8_t TransIndex = 0; // only meaningful when TransFlag = 1
    std::uint8_t TransFlag = 0;
    std::uint8_t Disposal = 0; // 0..3; 3 on the first frame is stored as 0
    GifBlock Block;
    bool interlaced = false;
    std::uint8_t minCodeSize = 0; // as stored in the file; the decoder accepts 2..8
    std::int32_t dataStart = 0;   // offset of the first data sub-block's length byte
    std::int32_t dataEnd = 0;     // offset just past the image data's zero-length terminator
    std::int32_t stripX = 0;      // left edge of the frame in the frame strip (set by LayoutFrameStrip)
};

/// One colour table: entries 0..255 as 0x00RRGGBB (red in bits 16-23), entry 256 = number of
/// entries (2..256, 0 for a missing global table). Entries past the count are 0.
using GifColorTable = std::array<std::uint32_t, 257>;

/// The colour tables of a GIF: Table[0] is the global table (all zero when the file has none),
/// Table[1..t] the local tables in file order. After parsing, Count is the number of the last
/// local table read (0 when none); the renderer may reuse it afterwards.
struct ColorTableSet {
    std::int32_t Count = 0;
    std::vector<GifColorTable> Table;
};

/// Everything the parser learned about one GIF.
struct ParsedGif {
    GifInfo info;
    std::vector<GifFrame> frames;
    ColorTableSet colorTables;
    bool hasGlobalTable = false;
    /// Why the parse stopped before a trailer: None after a clean end, EndOfFile when the data was
    /// cut (the complete frames are kept), or the reason the whole GIF was refused (frames empty).
    GifError error = GifError::None;
};

/// Parses the whole GIF in `bytes` into `out` (cleared first). Returns the number of frames kept,
/// 0 when the GIF is refused: bad signature, no complete frame, a frame without any colour table,
/// more than kMaxFrames frames, or an image larger than kMaxCanvasPixels. Data that ends inside a
/// block ends the parse (error EndOfFile) keeping the frames complete before the cut. Never throws;
/// allocates at most one record per frame and 1 KiB per colour table present in the data.
int ParseGifStream(std::span<const std::uint8_t> bytes, ParsedGif& out);

} // namespace gifcore
