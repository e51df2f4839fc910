// Fuzzes the GIF core as the control uses it: parse, lay out the strip, decode every frame into
// it, then re-encode each frame and check that decoding the encoded file gives the same indices.

#include "ucGifView/core/GifEncoder.h"
#include "ucGifView/core/GifStrip.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace gifcore;

namespace {

// Strips beyond this are valid but make each run slow; their limits have unit tests of their own.
constexpr std::int64_t kFuzzStripBytes = 1 << 20;

void checkRoundTrip(const GifFrame& f, const std::uint8_t* topLeft, std::ptrdiff_t stride, GifLzwDecoder& decoder)
{
    GifColorTable table{};
    table[256] = 256;
    const std::vector<std::uint8_t> file = EncodeFrameAsGif({topLeft, stride, f.Width, f.Height}, table, false, 0);
    ParsedGif again;
    if (ParseGifStream(file, again) != 1)
        std::abort();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(f.Width) * static_cast<std::size_t>(f.Height));
    if (DecodeFrame(again.frames[0], file, pixels.data(), f.Width, decoder) != LzwStatus::Complete)
        std::abort();
    for (std::int32_t y = 0; y < f.Height; ++y)
        for (std::int32_t x = 0; x < f.Width; ++x)
            if (pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(f.Width) + static_cast<std::size_t>(x)] !=
                topLeft[y * stride + x])
                std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    ParsedGif gif;
    if (ParseGifStream(bytes, gif) == 0)
        return 0;
    StripLayout layout;
    if (LayoutFrameStrip(gif, false, layout) != GifError::None || layout.bytes > kFuzzStripBytes)
        return 0;
    const std::ptrdiff_t stride = (layout.width + 3) & ~3;
    std::vector<std::uint8_t> strip(static_cast<std::size_t>(layout.bytes));
    auto decoder = std::make_unique<GifLzwDecoder>();
    DecodeFramesIntoStrip(gif, bytes, 0, static_cast<int>(gif.frames.size()) - 1, strip.data(), stride, *decoder);
    for (const GifFrame& f : gif.frames)
        checkRoundTrip(f, strip.data() + f.stripX, stride, *decoder);
    return 0;
}
