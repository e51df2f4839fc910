// Replays the regression inputs through the GIF control itself: load the bytes, then draw every
// frame (composition, disposal, transparency, mirroring) by stepping and grabbing the widget, as
// the renderer fuzzer does. A file loads exactly when the core keeps frames and can lay out a strip.

#include "ucGifView/core/GifStrip.h"
#include "ucGifView/ucGifView.h"

#include <QFile>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool coreAccepts(const QByteArray& bytes)
{
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                             static_cast<std::size_t>(bytes.size()));
    gifcore::ParsedGif gif;
    gifcore::StripLayout layout;
    return gifcore::ParseGifStream(span, gif) > 0 &&
           gifcore::LayoutFrameStrip(gif, false, layout) == gifcore::GifError::None;
}

} // namespace

TEST(GifRenderRegressions, EveryInputLoadsOrFailsCleanlyAndDraws)
{
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(CIRROLUX_TEST_DATA) / "gif" / "regressions")) {
        if (entry.path().extension() != ".gif")
            continue;
        ++inputs;
        const std::string name = entry.path().filename().string();
        QFile file(QString::fromStdString(entry.path().string()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = file.readAll();
        for (int mirror = 0; mirror < 4; ++mirror) {
            ucGifView view;
            view.resize(97, 61);
            view.setDelayAnimation(0);
            view.setMirrored(mirror);
            const bool loaded = view.LoadAnimatedGIF_Array(bytes);
            EXPECT_EQ(loaded, coreAccepts(bytes)) << name;
            EXPECT_EQ(view.CurrentFrame(), loaded ? 1 : 0) << name;
            for (int k = 0; k < view.FrameCount(); ++k) {
                EXPECT_FALSE(view.grab().isNull()) << name << " frame " << k + 1;
                view.setAction(3);
            }
        }
    }
    EXPECT_GT(inputs, 10);
}
