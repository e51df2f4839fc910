/*
 * Feeds a GIF held in a byte vector to giflib through a read callback and copies each decoded
 * image into the Image records. decode opens the reader over a MemoryInput cursor, lets DGifSlurp
 * read the whole file, and then, only if the caller passed a vector, has imageOf copy the pixels
 * and the colour table that applies to each saved image. The giflib handle is closed before decode
 * returns.
 */
#include "GiflibOracle.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace giflib_oracle {

namespace {

// Read cursor handed to giflib as UserData; pos starts at 0 and readFromMemory never moves it past
// bytes->size().
struct MemoryInput {
    const std::vector<std::uint8_t>* bytes;
    std::size_t pos;
};

int readFromMemory(GifFileType* gif, GifByteType* buf, int len)
{
    auto* in = static_cast<MemoryInput*>(gif->UserData);
    // Clamps the request to the bytes left, so near the end it returns a short count and at the
    // end 0, never reading past the vector.
    const std::size_t n = std::min(static_cast<std::size_t>(len), in->bytes->size() - in->pos);
    std::memcpy(buf, in->bytes->data() + in->pos, n);
    in->pos += n;
    return static_cast<int>(n);
}

Image imageOf(const GifFileType* gif, const SavedImage& s)
{
    const GifImageDesc& d = s.ImageDesc;
    Image img{d.Left, d.Top, d.Width, d.Height, d.Interlace, {}, {}};
    img.pixels.assign(s.RasterBits, s.RasterBits + static_cast<std::size_t>(d.Width) * d.Height);
    // An image's own table takes precedence over the global one; with neither, colors stays empty.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    for (int e = 0; map && e < map->ColorCount; ++e)
        img.colors.push_back((std::uint32_t{map->Colors[e].Red} << 16) | (map->Colors[e].Green << 8) |
                             map->Colors[e].Blue);
    return img;
}

} // namespace

int decode(const std::vector<std::uint8_t>& file, std::vector<Image>* images)
{
    MemoryInput in{&file, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&in, readFromMemory, &error);
    if (gif == nullptr)
        return 0;
    const int count = DGifSlurp(gif) == GIF_OK ? gif->ImageCount : 0;
    for (int i = 0; images != nullptr && i < count; ++i)
        images->push_back(imageOf(gif, gif->SavedImages[i]));
    DGifCloseFile(gif, &error);
    return count;
}

} // namespace giflib_oracle
