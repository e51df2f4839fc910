// gif-render-bench [RADAR.gif]: what the GIF control costs on screen, shown full screen (1920 x
// 1080, stretched). For an 800 x 600 and a 4000 x 3000 photo-like animation (12 frames, frames 2..n
// a quarter of the image, with transparency and disposal 2 and 3, so every frame goes through the
// canvas and its mask), an 8192 x 8192 one of 3 frames (the largest canvas, every pixel changing) and a hostile 56-byte
// file (three 8192 x 8192 frames without data, inside every limit): the load, the median and the slowest frame step
// (paint included). For RADAR, a long-running animation: the same figures, its share of one core playing at 10 frames
// per second full screen, and a reload of it against its decoding alone into memory already mapped.
#include "platform/LargeBuffer.h"
#include "ucGifView/ByteSpan.h"
#include "ucGifView/core/GifEncoder.h"
#include "ucGifView/core/GifStrip.h"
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

/// A GIF of 56 bytes inside every limit: three 8192 x 8192 frames whose data ends at once.
QByteArray hostileGif()
{
    QByteArray out("GIF89a");
    put16(out, 8192);
    put16(out, 8192);
    out.append("\x80\0\0", 3);           // a global table of two colours
    out.append("\0\0\0\xFF\xFF\xFF", 6); // black, white
    for (int k = 0; k < 3; ++k) {
        out.append('\x2C');
        put16(out, 0);
        put16(out, 0);
        put16(out, 8192);
        put16(out, 8192);
        out.append("\0\x02\0", 3); // no local table, minimum code size 2, no data
    }
    out.append('\x3B');
    return out;
}

double msSince(const QElapsedTimer& clock)
{
    return clock.nsecsElapsed() / 1e6;
}

/// A full-screen image to paint into, its memory already mapped as a window's backing store is.
QImage mappedScreen()
{
    QImage screen(kScreenW, kScreenH, QImage::Format_RGB32);
    screen.fill(Qt::black);
    return screen;
}

struct StepTimes {
    double median = 0;
    double slowest = 0;
};

/// Steps through the frames, each step drawing the new frame into a full-screen image.
StepTimes stepTimes(ucGifView& view, int rounds)
{
    QImage screen = mappedScreen();
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < rounds; ++i) {
        clock.start();
        view.setAction(3);
        view.render(&screen, QPoint(), QRegion(), QWidget::DrawChildren);
        times.push_back(msSince(clock));
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

/// Loads the GIF into a full-screen control (frames 2..n decoded during the load) and reports the
/// load and the frame steps; false when it does not load.
bool reportAnimation(const char* what, const QByteArray& gif)
{
    ucGifView view;
    view.resize(kScreenW, kScreenH);
    view.setStretch(2); // fill the screen
    view.setDelayAnimation(0);
    QElapsedTimer clock;
    clock.start();
    const bool loaded = view.LoadAnimatedGIF_Array(gif);
    const double loadMs = msSince(clock);
    if (!loaded) {
        std::fprintf(stderr, "gif-render-bench: %s does not load\n", what);
        return false;
    }
    view.setAction(0);
    QImage screen = mappedScreen();
    clock.start();
    view.render(&screen, QPoint(), QRegion(), QWidget::DrawChildren);
    const double firstPaintMs = msSince(clock);
    const StepTimes steps = stepTimes(view, std::max(24, 2 * view.FrameCount()));
    std::printf("%s: %d frames, image %d x %d px: load %.1f ms, first paint %.1f ms; frame step full screen "
                "%.2f ms median, %.2f ms slowest\n",
                what, view.FrameCount(), view.ActualWidth() / 15, view.ActualHeight() / 15, loadMs, firstPaintMs,
                steps.median, steps.slowest);
    return true;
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
    view.hide();
    return share;
}

/// Best time of `runs` calls, after one warm-up call.
template <typename Work> double bestMs(int runs, Work work)
{
    work();
    double best = 1e300;
    QElapsedTimer clock;
    for (int i = 0; i < runs; ++i) {
        clock.start();
        work();
        best = std::min(best, msSince(clock));
    }
    return best;
}

/// The core's decoding of every frame into a strip mapped once beforehand: what a reload can at
/// best cost.
double decodingAloneMs(const QByteArray& gif)
{
    gifcore::ParsedGif parsed;
    gifcore::StripLayout layout;
    if (gifcore::ParseGifStream(byteSpan(gif), parsed) == 0 ||
        gifcore::LayoutFrameStrip(parsed, false, layout) != gifcore::GifError::None)
        return 0;
    platform::LargeBuffer strip = platform::LargeBuffer::allocate(static_cast<std::size_t>(layout.bytes));
    auto decoder = std::make_unique<gifcore::GifLzwDecoder>();
    return bestMs(5, [&] {
        gifcore::ParsedGif g;
        gifcore::ParseGifStream(byteSpan(gif), g);
        gifcore::LayoutFrameStrip(g, false, layout);
        gifcore::DecodeFramesIntoStrip(g, byteSpan(gif), 0, static_cast<int>(g.frames.size()) - 1, strip.data(),
                                       (layout.width + 3) & ~3, *decoder);
    });
}

void reportLongAnimation(const QByteArray& gif)
{
    ucGifView view;
    view.resize(kScreenW, kScreenH);
    view.setStretch(2);
    view.setDelayAnimation(0);
    const double reload = bestMs(5, [&] { view.LoadAnimatedGIF_Array(gif); });
    const double alone = decodingAloneMs(gif);
    std::printf("long animation: reload %.2f ms, decoding alone into a mapped strip %.2f ms (reload / decoding "
                "%.2f)\n",
                reload, alone, reload / alone);
    std::printf("long animation at 10 fps full screen: %.1f %% of one core\n", 100.0 * playingCpuShare(view, 5));
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    std::printf("screen %d x %d px\n", kScreenW, kScreenH);
    bool ok = reportAnimation("800 x 600 animation", benchGif(800, 600, 12));
    ok = reportAnimation("4000 x 3000 animation", benchGif(4000, 3000, 12)) && ok;
    ok = reportAnimation("8192 x 8192 animation", benchGif(8192, 8192, 3)) && ok;
    ok = reportAnimation("hostile 56-byte file", hostileGif()) && ok;
    ok = reportAnimation("8192 x 8192 still picture", benchGif(8192, 8192, 1)) && ok;
    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "gif-render-bench: cannot read %s\n", argv[1]);
            return 1;
        }
        const QByteArray gif = file.readAll();
        ok = reportAnimation("long animation", gif) && ok;
        reportLongAnimation(gif);
    }
    return ok ? 0 : 1;
}
