#pragma once
// The frame strip: every frame's colour indices side by side in one 8-bit bitmap.

#include "ucGifView/core/GifError.h"
#include "ucGifView/core/GifLzwDecoder.h"
#include "ucGifView/core/GifParser.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace gifcore {

/// Size of the strip and the facts about the frames that decide whether a canvas is needed.
struct StripLayout {
    std::int32_t width = 0;      // sum of the frame widths (frame 1's width when firstOnly)
    std::int32_t height = 0;     // largest frame height (frame 1's height when firstOnly)
    std::int64_t bytes = 0;      // width rounded up to 4 bytes, times height
    bool anyTransparent = false; // some frame has a transparent colour
    bool allDispose2 = true;     // every frame restores to the background
    bool needMask = false;       // some frame has disposal 2 or 3
};

/// Places the frames side by side from column 0 in frame order (sets each frame's stripX) and
/// sizes the strip; with firstOnly (one frame, or design time) the strip holds frame 1 alone.
/// Fails with StripWidthOverflow when the widths do not add up within 32 bits, StripTooLarge when
/// the strip exceeds kMaxStripBytes, NoFrames without frames or when the strip would have no
/// pixels (zero width or height); allocates nothing.
GifError LayoutFrameStrip(ParsedGif& gif, bool firstOnly, StripLayout& out);

/// Decodes frames [firstFrame, lastFrame] (0-based, inclusive; clamped to the frames present) of
/// `gif` from `bytes` (the file the gif was parsed from) into the strip whose top row starts at
/// `stripBits`, rows `stride` bytes apart. Each frame fills columns stripX..stripX+Width-1 of rows
/// 0..Height-1; a frame whose data is corrupt keeps what was decoded and is 0 elsewhere.
void DecodeFramesIntoStrip(const ParsedGif& gif, std::span<const std::uint8_t> bytes, int firstFrame, int lastFrame,
                           std::uint8_t* stripBits, std::ptrdiff_t stride, GifLzwDecoder& decoder);

/// Decodes one frame into the bitmap whose pixel at the frame's top-left corner is `topLeft`, rows
/// `stride` bytes apart; size and interlacing come from the frame record.
LzwStatus DecodeFrame(const GifFrame& frame, std::span<const std::uint8_t> bytes, std::uint8_t* topLeft,
                      std::ptrdiff_t stride, GifLzwDecoder& decoder);

} // namespace gifcore
