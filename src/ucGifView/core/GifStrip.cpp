/*
 * Lays a parsed GIF's frames side by side in one 8-bit strip and decodes them into it.
 * LayoutFrameStrip must run first, setting each frame's stripX and sizing the strip.
 * DecodeFramesIntoStrip then aims each frame at its own columns through DecodeFrame, which clamps
 * the data offsets before calling the shared decoder.
 */
#include "ucGifView/core/GifStrip.h"

#include <algorithm>
#include <climits>

namespace gifcore {

namespace {

void surveyFrames(const ParsedGif& gif, StripLayout& out)
{
    for (const GifFrame& f : gif.frames) {
        out.anyTransparent = out.anyTransparent || f.TransFlag == 1;
        out.allDispose2 = out.allDispose2 && f.Disposal == 2;
        out.needMask = out.needMask || f.Disposal == 2 || f.Disposal == 3;
    }
}

} // namespace

GifError LayoutFrameStrip(ParsedGif& gif, bool firstOnly, StripLayout& out)
{
    out = StripLayout{};
    if (gif.frames.empty())
        return GifError::NoFrames;
    const std::size_t count = firstOnly ? 1 : gif.frames.size();
    std::int64_t width = 0;
    std::int32_t height = 0;
    for (std::size_t k = 0; k < count; ++k) {
        GifFrame& f = gif.frames[k];
        // Each frame starts where the previous one ended: widths 5 and 10 give stripX 0 and 5.
        f.stripX = static_cast<std::int32_t>(width);
        width += f.Width;
        // The 64-bit total is tested before it could wrap the 32-bit stripX.
        if (width > INT32_MAX)
            return GifError::StripWidthOverflow;
        height = std::max(height, f.Height);
    }
    // Rows are padded to whole 32-bit units, as a device-independent bitmap has them.
    const std::int64_t bytes = ((width + 3) & ~std::int64_t{3}) * height;
    // Widths 5 and 10 give 15, padded to 16; a height of 20 then makes 320 bytes.
    if (bytes == 0) // only frames without pixels: there is no bitmap to make
        return GifError::NoFrames;
    if (bytes > kMaxStripBytes)
        return GifError::StripTooLarge;
    out.width = static_cast<std::int32_t>(width);
    out.height = height;
    out.bytes = bytes;
    // The survey covers every frame, even when firstOnly keeps just frame 1 in the strip.
    surveyFrames(gif, out);
    return GifError::None;
}

LzwStatus DecodeFrame(const GifFrame& frame, std::span<const std::uint8_t> bytes, std::uint8_t* topLeft,
                      std::ptrdiff_t stride, GifLzwDecoder& decoder)
{
    const auto size = static_cast<std::int64_t>(bytes.size());
    // Clamping keeps start <= end <= size, so the subspan stays inside bytes whatever offsets the
    // frame holds.
    const std::int64_t start = std::clamp<std::int64_t>(frame.dataStart, 0, size);
    const std::int64_t end = std::clamp<std::int64_t>(frame.dataEnd, start, size);
    const FrameTarget target{topLeft, stride, frame.Width, frame.Height, frame.interlaced};
    return decoder.decode(bytes.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)),
                          frame.minCodeSize, target);
}

void DecodeFramesIntoStrip(const ParsedGif& gif, std::span<const std::uint8_t> bytes, int firstFrame, int lastFrame,
                           std::uint8_t* stripBits, std::ptrdiff_t stride, GifLzwDecoder& decoder)
{
    const int last = std::min(lastFrame, static_cast<int>(gif.frames.size()) - 1);
    // A null strip decodes nothing; frames without pixels are skipped, and DecodeFrame's status is
    // dropped.
    for (int k = std::max(firstFrame, 0); k <= last && stripBits != nullptr; ++k) {
        const GifFrame& f = gif.frames[static_cast<std::size_t>(k)];
        if (f.Width > 0 && f.Height > 0)
            DecodeFrame(f, bytes, stripBits + f.stripX, stride, decoder);
    }
}

} // namespace gifcore
