// Fuzzes the GIF control through its public surface: load bytes, then draw every frame (with
// composition, disposal, transparency, mirroring, scaling and a resize) by stepping and grabbing
// the widget.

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
    // The last byte picks the drawing settings (mirroring, stretch mode, back style, whether
    // frames 2..n are decoded during the load or by the first step command, and whether the
    // control starts small and grows halfway, so that canvas rows left out are brought up to
    // date); the parser never reads past the trailer, so the seed corpus of plain GIF files
    // serves both fuzzers.
    const std::uint8_t settings = data[size - 1];
    const bool grows = (settings & 0x80) != 0;
    ucGifView view;
    view.resize(grows ? QSize(23, 7) : QSize(48, 32));
    view.setDelayAnimation((settings >> 6) & 1);
    view.setMirrored(settings & 3);
    view.setStretch((settings >> 2) % 5);
    view.setBackStyle((settings >> 5) & 1);
    if (!view.LoadAnimatedGIF_Array(QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size))))
        return 0;
    for (int k = 0; k < view.FrameCount(); ++k) {
        if (grows && k == view.FrameCount() / 2)
            view.resize(48, 32);
        view.grab();
        view.setAction(3);
    }
    view.AnimatedGIF();
    return 0;
}
