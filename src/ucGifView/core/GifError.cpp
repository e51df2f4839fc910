/*
 * Maps each GifError to a fixed English text through an array indexed by enum value.
 */
#include "ucGifView/core/GifError.h"

#include <iterator>

namespace gifcore {

namespace {

// In the order of the enum.
constexpr const char* kTexts[] = {
    "No error",
    "End of File",
    "Not a GIF file",
    "The GIF holds no complete image",
    "A frame has no colour table",
    "The GIF has more than 10000 frames",
    "The image is larger than 64 megapixels",
    "The frame strip would be larger than 512 MiB",
    "The frame strip is too wide",
    "Malformed extension block",
};
// Breaks the build if the texts and enum values up to BadBlock differ in count.
static_assert(std::size(kTexts) == static_cast<std::size_t>(GifError::BadBlock) + 1);

} // namespace

const char* GifErrorText(GifError error)
{
    const auto index = static_cast<std::size_t>(error);
    // A value outside the array gets a generic text instead of reading past it.
    return index < std::size(kTexts) ? kTexts[index] : "Unknown GIF error";
}

} // namespace gifcore
