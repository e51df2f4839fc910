// Replays the regression inputs and the small GIF fixtures through the GIF control itself: load
// the bytes, then draw every frame (composition, disposal, transparency, mirroring) by stepping,
// as the renderer fuzzer does. A file loads exactly when the core keeps frames and can lay out a
// strip, and each drawn frame matches a plain per-pixel model of the control's composition rules
// built on the core's decoded colour indices.
#include "GifViewTestSupport.h"

#include "support/TestPaths.h"
#include "ucGifView/core/GifStrip.h"

#include <QFile>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace fs = std::filesystem;
using namespace gifview_test;

namespace {

constexpr QSize kSurface(97, 61);

std::span<const std::uint8_t> spanOf(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

/// The frames as the core decodes them, the reference for the model.
struct Decoded {
    gifcore::ParsedGif gif;
    std::vector<std::uint8_t> strip;
    std::ptrdiff_t stride = 0;
};

std::optional<Decoded> decode(const QByteArray& bytes)
{
    Decoded d;
    gifcore::StripLayout layout;
    if (gifcore::ParseGifStream(spanOf(bytes), d.gif) == 0 ||
        gifcore::LayoutFrameStrip(d.gif, false, layout) != gifcore::GifError::None)
        return std::nullopt;
    d.stride = (layout.width + 3) & ~3;
    d.strip.assign(static_cast<std::size_t>(layout.bytes), 0);
    auto decoder = std::make_unique<gifcore::GifLzwDecoder>();
    gifcore::DecodeFramesIntoStrip(d.gif, spanOf(bytes), 0, static_cast<int>(d.gif.frames.size()) - 1, d.strip.data(),
                                   d.stride, *decoder);
    return d;
}

/// The control's composition, pixel by pixel over the top-left kSurface of the image, at scale 1:
/// without a canvas each frame alone; with one, frame 1 clears it, opaque pixels cover it,
/// disposal 2 clears the frame's rectangle and 3 restores it after the frame was shown, and a
/// canvas without a mask shows black where nothing was drawn.
class CompositionModel {
public:
    CompositionModel(const Decoded& d, int mirror) : d_(d), mirror_(mirror)
    {
        const auto& frames = d.gif.frames;
        const gifcore::GifFrame& f1 = frames.front();
        bool allDispose2 = true, needMask = false, anyTransparent = false;
        for (const gifcore::GifFrame& f : frames) {
            allDispose2 = allDispose2 && f.Disposal == 2;
            needMask = needMask || f.Disposal == 2 || f.Disposal == 3;
            anyTransparent = anyTransparent || f.TransFlag == 1;
        }
        canvas_ = frames.size() > 1 && !allDispose2;
        const bool covers = f1.Width == d.gif.info.Width && f1.Height == d.gif.info.Height;
        masked_ = canvas_ && (needMask || f1.TransFlag == 1 || (anyTransparent && !covers));
        pixels_.assign(static_cast<std::size_t>(kSurface.width()) * kSurface.height(), 0);
    }

    /// The frame k (0-based) as drawn, as 0xAARRGGBB over the surface (0 = nothing drawn).
    QImage show(int k)
    {
        const gifcore::GifFrame& f = d_.gif.frames[static_cast<std::size_t>(k)];
        if (!canvas_ || k == 0)
            std::fill(pixels_.begin(), pixels_.end(), canvas_ && !masked_ ? 0xFF000000u : 0u);
        const std::vector<std::uint32_t> before = pixels_;
        forFramePixels(f, [&](std::uint32_t& px, std::optional<std::uint32_t> colour) {
            if (colour)
                px = *colour;
        });
        QImage shown(kSurface, QImage::Format_ARGB32);
        for (int y = 0; y < kSurface.height(); ++y)
            for (int x = 0; x < kSurface.width(); ++x)
                shown.setPixel(x, y, insideImage(x, y) ? pixels_[index(x, y)] : 0u);
        if (canvas_ && f.Disposal == 3)
            pixels_ = before;
        if (canvas_ && f.Disposal == 2)
            forFramePixels(f, [&](std::uint32_t& px, auto) { px = masked_ ? 0u : 0xFF000000u; });
        return shown;
    }

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * kSurface.width() + x; }
    bool insideImage(int x, int y) const { return !canvas_ || (x < d_.gif.info.Width && y < d_.gif.info.Height); }

    /// Calls visit(pixel, colour) for every surface pixel under frame f (mirrored as the control
    /// mirrors it), colour empty where the frame is transparent.
    template <typename Visit> void forFramePixels(const gifcore::GifFrame& f, Visit visit)
    {
        const gifcore::GifInfo& info = d_.gif.info;
        const int left = (mirror_ & 1) ? info.Width - (f.Left + f.Width) : f.Left;
        const int top = (mirror_ & 2) ? info.Height - (f.Top + f.Height) : f.Top;
        const gifcore::GifColorTable& table = d_.gif.colorTables.Table[static_cast<std::size_t>(f.TableIndex)];
        for (int y = std::max(top, 0); y < std::min(top + f.Height, kSurface.height()); ++y)
            for (int x = std::max(left, 0); x < std::min(left + f.Width, kSurface.width()); ++x) {
                const int fx = (mirror_ & 1) ? f.Width - 1 - (x - left) : x - left;
                const int fy = (mirror_ & 2) ? f.Height - 1 - (y - top) : y - top;
                const std::uint8_t i = d_.strip[static_cast<std::size_t>(fy * d_.stride + f.stripX + fx)];
                const bool transparent = f.TransFlag == 1 && i == f.TransIndex;
                visit(pixels_[index(x, y)],
                      transparent ? std::nullopt : std::optional<std::uint32_t>(0xFF000000u | table[i]));
            }
    }

    const Decoded& d_;
    int mirror_;
    bool canvas_ = false;
    bool masked_ = false;
    std::vector<std::uint32_t> pixels_;
};

std::vector<fs::path> replayedInputs()
{
    std::vector<fs::path> inputs;
    const fs::path data = fs::path(testpaths::testDataDir()) / "gif";
    for (const fs::path& dir : {data, data / "regressions"})
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".gif")
                inputs.push_back(entry.path());
    return inputs;
}

} // namespace

TEST(GifRenderRegressions, EveryInputLoadsOrFailsCleanlyAndDrawsAsComposed)
{
    int inputs = 0;
    for (const fs::path& path : replayedInputs()) {
        ++inputs;
        const std::string name = path.filename().string();
        QFile file(QString::fromStdString(path.string()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = file.readAll();
        const std::optional<Decoded> decoded = decode(bytes);
        for (int mirror = 0; mirror < 4; ++mirror) {
            ucGifView view;
            view.resize(kSurface);
            view.setStretch(0); // scale 1: the surface shows the top-left of the image
            view.setDelayAnimation(0);
            view.setMirrored(mirror);
            const bool loaded = view.LoadAnimatedGIF_Array(bytes);
            ASSERT_EQ(loaded, decoded.has_value()) << name;
            EXPECT_EQ(view.CurrentFrame(), loaded ? 1 : 0) << name;
            if (!loaded)
                continue;
            CompositionModel model(*decoded, mirror);
            for (int k = 0; k < view.FrameCount(); ++k) {
                EXPECT_EQ(renderControl(view), model.show(k)) << name << " mirror " << mirror << " frame " << k + 1;
                view.setAction(3);
            }
        }
    }
    EXPECT_GT(inputs, 25);
}

TEST(GifRenderRegressions, RowsLeftOutWhileShownSmallDrawAsComposedAfterAResize)
{
    // Shown squeezed into a few rows first (only the canvas rows read are composed), up to the
    // middle frame; then at scale 1 over the whole surface, where every frame, the middle one
    // painted again included, must match the model that composes every pixel.
    for (const fs::path& path : replayedInputs()) {
        const std::string name = path.filename().string();
        QFile file(QString::fromStdString(path.string()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = file.readAll();
        const std::optional<Decoded> decoded = decode(bytes);
        if (!decoded)
            continue;
        ucGifView view;
        view.resize(kSurface.width(), 9);
        view.setStretch(2);
        view.setOffsetY(2);
        view.setDelayAnimation(0);
        ASSERT_TRUE(view.LoadAnimatedGIF_Array(bytes)) << name;
        CompositionModel model(*decoded, 0);
        const int middle = (view.FrameCount() + 1) / 2;
        for (int k = 0; k < middle; ++k) {
            renderControl(view);
            model.show(k);
            if (k + 1 < middle)
                view.setAction(3);
        }
        view.setStretch(0);
        view.setOffsetY(0);
        view.resize(kSurface);
        EXPECT_EQ(renderControl(view), model.show(middle - 1)) << name << " frame " << middle << " again";
        for (int k = middle; k < view.FrameCount(); ++k) {
            view.setAction(3);
            EXPECT_EQ(renderControl(view), model.show(k)) << name << " frame " << k + 1;
        }
    }
}
