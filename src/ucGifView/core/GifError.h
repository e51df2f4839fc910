#pragma once
// Errors of the GIF core. The loader never throws: every function reports one of these values.

namespace gifcore {

enum class GifError {
    None = 0,
    EndOfFile,          // the data ended inside a block; frames complete before the cut are kept
    BadSignature,       // the first six bytes are not GIF87a / GIF89a in any case
    NoFrames,           // no complete image in the data
    NoColorTable,       // a frame has neither a local nor a global colour table
    TooManyFrames,      // more than kMaxFrames image descriptors
    CanvasTooLarge,     // the bounding box of the frames exceeds kMaxCanvasPixels
    StripTooLarge,      // the frame strip would exceed kMaxStripBytes
    StripWidthOverflow, // the frame widths do not add up within 32 bits
    BadBlock,           // an application extension of size 0; frames before it are kept
};

/// The readers' end-of-data error keeps the number and source the control has always used.
inline constexpr int kEndOfFileErrorNumber = 53;
inline constexpr const char* kEndOfFileErrorSource = "ReadGifFile";

/// A short English text for each error ("End of File" for EndOfFile); never null.
const char* GifErrorText(GifError error);

} // namespace gifcore
