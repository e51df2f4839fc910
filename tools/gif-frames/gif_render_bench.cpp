// gif-render-bench [FILE]: how long the GIF control takes to draw one composed frame full screen
// (1920 x 1080, scaled), and what share of one core an animation playing at 10 frames per second
// full screen uses. Without FILE it builds an 800 x 600, 12-frame photo-like animation with
// transparency and disposal 2 and 3, so every frame goes through the canvas and its mask.
#include "ucGifView/core/GifEncoder.h"
#include "ucGifView/ucGifView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kScreenW = 1920;
constexpr int kScreenH = 1080;

void put16(QByteArray& out, int v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

/// One frame's pixels: smooth colour gradients that move from frame to frame, with a band of the
/// transparent index.
std::vector<std::uint8_t> photoLike(int w, int h, int k)
{
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double v = 96 + 80 * std::sin((x + 7 * k) / 37.0) * std::cos((y - 5 * k) / 29.0);
            px[static_cast<std::size_t>(y) * w + x] =
                (y / 40) % 5 == 2 && x % 3 == 0 ? 255 : static_cast<std::uint8_t>(v);
        }
    return px;
}

/// Builds the animation from one-frame GIFs of the control's own encoder: the first file's header
/// and colour table, then each frame's own graphic control block and image.
QByteArray benchGif(int w, int h, int frames)
{
    gifcore::GifColorTable table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint32_t>((i << 16) | ((255 - i) << 8) | (i / 2));
    table[256] = 256;
    QByteArray out;
    for (int k = 0; k < frames; ++k) {
        const int fw = k == 0 ? w : w / 2;
        const int fh = k == 0 ? h : h / 2;
        const std::vector<std::uint8_t> px = photoLike(fw, fh, k);
        const std::vector<std::uint8_t> one = gifcore::EncodeFrameAsGif({px.data(), fw, fw, fh}, table, true, 255);
        if (k == 0)
            out.append(reinterpret_cast<const char*>(one.data()), 13 + 768);
        const int disposal = k % 3 == 1 ? 2 : (k % 3 == 2 ? 3 : 1);
        out.append("\x21\xF9\x04", 3);
        out.append(static_cast<char>((disposal << 2) | 1));
        put16(out, 10);
        out.append('\xFF');
        out.append('\0');
        QByteArray image(reinterpret_cast<const char*>(one.data()) + 789, static_cast<qsizetype>(one.size()) - 790);
        image[1] = static_cast<char>((k * 37) % (w - fw + 1) & 0xFF);
        image[2] = static_cast<char>(((k * 37) % (w - fw + 1)) >> 8);
        image[3] = static_cast<char>((k * 23) % (h - fh + 1) & 0xFF);
        image[4] = static_cast<char>(((k * 23) % (h - fh + 1)) >> 8);
        out.append(image);
    }
    out.append('\x3B');
    return out;
}

/// Lets the event loop run (timers, paints) for ms milliseconds.
void runEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

/// Median time of drawing one composed frame into a full-screen image.
double renderMs(ucGifView& view, int rounds)
{
    QImage screen(kScreenW, kScreenH, QImage::Format_RGB32);
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < rounds; ++i) {
        view.setAction(3);
        clock.start();
        view.render(&screen, QPoint(), QRegion(), QWidget::DrawChildren);
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

/// Processor share of one core while the animation plays at 10 frames per second on screen.
double playingCpuShare(ucGifView& view, int seconds)
{
    view.setSteppedDelay(100);
    view.show();
    view.setAction(4);
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runEventLoopFor(seconds * 1000);
    const double share = (cpuSeconds() - cpu0) / (wall.nsecsElapsed() / 1e9);
    view.setAction(0);
    return share;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QByteArray gif;
    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "gif-render-bench: cannot read %s\n", argv[1]);
            return 1;
        }
        gif = file.readAll();
    } else {
        gif = benchGif(800, 600, 12);
    }
    ucGifView view;
    view.resize(kScreenW, kScreenH);
    view.setStretch(2); // fill the screen
    view.setDelayAnimation(2);
    if (!view.LoadAnimatedGIF_Array(gif)) {
        std::fprintf(stderr, "gif-render-bench: the GIF does not load\n");
        return 1;
    }
    runEventLoopFor(200); // the deferred decoding of frames 2..n
    std::printf("frames %d, image %d x %d px, screen %d x %d px\n", view.FrameCount(), view.ActualWidth() / 15,
                view.ActualHeight() / 15, kScreenW, kScreenH);
    std::printf("render one composed frame full screen: %.2f ms (median of 60)\n", renderMs(view, 60));
    std::printf("animation at 10 fps full screen: %.1f %% of one core\n", 100.0 * playingCpuShare(view, 3));
    return 0;
}
