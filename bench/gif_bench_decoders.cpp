/*
 * Wraps three GIF decoders behind one shape for the benchmark. decodeOurs parses the stream, lays
 * out one strip for all frames, takes a fresh or caller-kept buffer, decodes every frame into it
 * and, if asked, copies each frame's rows out. decodeGiflib passes the bytes to giflib's oracle
 * and moves its images into FrameIndices. decodeStb only loads and frees stb_image's composed
 * frames, so it is timed but never compared.
 */
#include "gif_bench_decoders.h"

#include "ucGifView/core/GifStrip.h"

#include "GiflibOracle.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_GIF
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace bench {

std::size_t decodeOurs(const Bytes& file, std::vector<FrameIndices>* frames, platform::LargeBuffer* reused)
{
    gifcore::ParsedGif gif;
    if (gifcore::ParseGifStream(file, gif) == 0)
        return 0;
    gifcore::StripLayout layout;
    if (gifcore::LayoutFrameStrip(gif, false, layout) != gifcore::GifError::None)
        return 0;
    // Rows are padded to a multiple of 4 bytes; a width of 10 gives a stride of 12.
    const std::ptrdiff_t stride = (layout.width + 3) & ~3;
    // The same kind of buffer as the control's strip, allocated the same way.
    const auto bytes = static_cast<std::size_t>(layout.bytes);
    platform::LargeBuffer fresh;
    // A kept buffer is replaced only when it is too small, so one that is large enough keeps its
    // already mapped pages.
    if (reused != nullptr && reused->size() < bytes)
        *reused = platform::LargeBuffer::allocate(bytes);
    else if (reused == nullptr)
        fresh = platform::LargeBuffer::allocate(bytes);
    std::uint8_t* const strip = reused != nullptr ? reused->data() : fresh.data();
    if (strip == nullptr)
        return 0;
    auto decoder = std::make_unique<gifcore::GifLzwDecoder>();
    gifcore::DecodeFramesIntoStrip(gif, file, 0, static_cast<int>(gif.frames.size()) - 1, strip, stride, *decoder);
    for (const gifcore::GifFrame& f : gif.frames) {
        // Without an output vector nothing is copied, so timed runs measure decoding alone.
        if (frames == nullptr)
            break;
        FrameIndices out{f.Width, f.Height, {}};
        for (int y = 0; y < f.Height; ++y) {
            // Each frame sits at its own stripX column, with row y starting at y * stride.
            const std::uint8_t* row = strip + y * stride + f.stripX;
            out.pixels.insert(out.pixels.end(), row, row + f.Width);
        }
        frames->push_back(std::move(out));
    }
    return static_cast<std::size_t>(layout.bytes);
}

int decodeGiflib(const Bytes& file, std::vector<FrameIndices>* frames)
{
    // Passing nullptr keeps giflib's timed runs free of copying as well.
    if (frames == nullptr)
        return giflib_oracle::decode(file, nullptr);
    std::vector<giflib_oracle::Image> images;
    const int count = giflib_oracle::decode(file, &images);
    for (giflib_oracle::Image& img : images)
        frames->push_back({img.width, img.height, std::move(img.pixels)});
    return count;
}

int decodeStb(const Bytes& file)
{
    int* delays = nullptr;
    int w = 0, h = 0, frames = 0, channels = 0;
    // The last argument asks for 4 channels, so every frame comes back as RGBA.
    stbi_uc* pixels =
        stbi_load_gif_from_memory(file.data(), static_cast<int>(file.size()), &delays, &w, &h, &frames, &channels, 4);
    if (pixels == nullptr)
        return 0;
    stbi_image_free(pixels);
    std::free(delays);
    return frames;
}

} // namespace bench
