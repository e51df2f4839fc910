// Fuzzes the GIF control through its public surface: load bytes, then draw every frame (with
// composition, disposal, transparency, mirroring and scaling) by stepping and grabbing the widget.

#include "ucGifView/core/GifStrip.h"
#include "ucGifView/ucGifView.h"

#include <QApplication>
#include <QByteArray>

#include <cstdint>

namespace {

// Larger images are valid but make each run slow; the control's own limits have unit tests.
constexpr std::int64_t kFuzzPixels = 1 << 16;

bool smallEnough(const std::uint8_t* data, std::size_t size)
{
    gifcore::ParsedGif gif;
    if (gifcore::ParseGifStream({data, size}, gif) == 0)
        return false;
    gifcore::StripLayout layout;
    return gifcore::LayoutFrameStrip(gif, false, layout) == gifcore::GifError::None && layout.bytes <= kFuzzPixels &&
           std::int64_t{gif.info.Width} * gif.info.Height <= kFuzzPixels && gif.frames.size() <= 16;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2 || !smallEnough(data, size))
        return 0;
    // The last byte picks the drawing settings (mirroring, stretch mode, back style, and whether
    // frames 2..n are decoded during the load or by the first step command); the parser never
    // reads past the trailer, so the seed corpus of plain GIF files serves both fuzzers.
    const std::uint8_t settings = data[size - 1];
    ucGifView view;
    view.resize(48, 32);
    view.setDelayAnimation((settings >> 6) & 1);
    view.setMirrored(settings & 3);
    view.setStretch((settings >> 2) % 5);
    view.setBackStyle((settings >> 5) & 1);
    if (!view.LoadAnimatedGIF_Array(QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size))))
        return 0;
    for (int k = 0; k < view.FrameCount(); ++k) {
        view.grab();
        view.setAction(3);
    }
    view.AnimatedGIF();
    return 0;
}
