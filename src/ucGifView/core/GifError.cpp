#include "ucGifView/core/GifError.h"

namespace gifcore {

const char* GifErrorText(GifError error)
{
    switch (error) {
    case GifError::None:
        return "No error";
    case GifError::EndOfFile:
        return "End of File";
    case GifError::BadSignature:
        return "Not a GIF file";
    case GifError::NoFrames:
        return "The GIF holds no complete image";
    case GifError::NoColorTable:
        return "A frame has no colour table";
    case GifError::TooManyFrames:
        return "The GIF has more than 10000 frames";
    case GifError::CanvasTooLarge:
        return "The image is larger than 64 megapixels";
    case GifError::StripTooLarge:
        return "The frame strip would be larger than 512 MiB";
    case GifError::StripWidthOverflow:
        return "The frame strip is too wide";
    case GifError::BadBlock:
        return "Malformed extension block";
    }
    return "Unknown GIF error";
}

} // namespace gifcore
