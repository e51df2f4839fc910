// Still pictures on a 1920 x 1080 screen in full-screen mode, side by side in one run (medians of
// interleaved rounds, so that the load of a shared machine moves both sides of a ratio alike):
//  - painting the still-picture view per source size (1280 x 960, 1920 x 1080, 4000 x 3000 JPEG,
//    loaded by the program) against the same view holding the picture scaled once beforehand to
//    the size it is shown at, drawn 1:1;
//  - a new picture on screen (the program's download, decoding, placing and first paint) against a
//    download followed by QImageReader's scaled decode (setScaledSize, which scales the JPEG's DCT
//    and finishes smoothly) and by libjpeg-turbo's scaled decode with the same smooth finish;
//  - resident memory per held picture, each size loaded into several slots.
// Usage: still_bench [paint rounds=300] [new-picture rounds=21]
#include "pictures/show/PictureViews.h"
#include "pictures/show/StatusBar.h"
#include "platform/Controls.h"
#include "platform/Screen.h"
#include "platform/UrlDownload.h"
#include "shell/FormPicture.h"
#include "shell/setup/SetupPanel.h"

#include <httplib.h>
#include <jpeglib.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <string>
#include <thread>
#include <vector>

namespace {

const QSize kSources[] = {{1280, 960}, {1920, 1080}, {4000, 3000}};
constexpr int kSourceCount = 3;
constexpr int kHeldCopies = 6;

// A weather-picture-like JPEG: smooth gradients, fronts and blobs, fine noise and a grid of thin
// lines, so that it has a realistic size and no drawing or decoding path can skip work.
QByteArray makeJpeg(QSize size, int seed)
{
    QImage img(size, QImage::Format_RGB32);
    QRandomGenerator rng(static_cast<quint32>(seed) + 7);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int n = static_cast<int>(rng.bounded(24));
            line[x] = qRgb((x * 255 / size.width() + n) & 255, (y * 255 / size.height() + n) & 255,
                           ((x + y) / 7 + n + seed * 30) & 255);
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < 60; ++k) {
        p.setBrush(QColor::fromHsv(static_cast<int>(rng.bounded(360)), 180, 230, 200));
        p.setPen(Qt::NoPen);
        const int r = size.width() / 40 + static_cast<int>(rng.bounded(size.width() / 20));
        p.drawEllipse(QPoint(static_cast<int>(rng.bounded(size.width())), static_cast<int>(rng.bounded(size.height()))),
                      r, r * 2 / 3);
    }
    p.setPen(QPen(QColor(255, 255, 255, 160), 1));
    for (int x = 0; x < size.width(); x += size.width() / 24)
        p.drawLine(x, 0, x, size.height());
    for (int y = 0; y < size.height(); y += size.height() / 16)
        p.drawLine(0, y, size.width(), y);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPG");
    writer.setQuality(85);
    writer.write(img);
    return bytes;
}

class LocalServer {
public:
    explicit LocalServer(const std::vector<QByteArray>& pictures)
    {
        for (const QByteArray& p : pictures)
            bodies_.push_back(p.toStdString());
        // /p/<source>/<n>.jpg: every n gives the same bytes, so each load is a fresh address.
        server_.Get(R"(/p/(\d+)/\d+\.jpg)", [this](const httplib::Request& req, httplib::Response& res) {
            res.set_content(bodies_[std::stoul(req.matches[1].str()) % bodies_.size()], "image/jpeg");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer()
    {
        server_.stop();
        thread_.join();
    }
    QString url(int source, int n) const
    {
        return QStringLiteral("http://127.0.0.1:%1/p/%2/%3.jpg").arg(port_).arg(source).arg(n);
    }

private:
    httplib::Server server_;
    std::vector<std::string> bodies_;
    int port_ = 0;
    std::thread thread_;
};

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.simplified().split(' ').value(1).toDouble() / 1024.0;
    return 0;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double timeMs(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

// A main window in a throw-away portable install, full screen on the 1920 x 1080 screen, in
// full-screen mode with its status bar laid out.
FormPicture& makeWindow(const QTemporaryDir& dir)
{
    const QString app = dir.path() + QStringLiteral("/App/Cirrolux");
    QDir().mkpath(app);
    auto* f = new FormPicture(app, QString());
    f->Check_Portable_Path();
    f->Init_Work_Dirs();
    f->paths.Work_Path = f->paths.Cirrolux_Work_Dir + u'/';
    f->paths.Img_Path_Prefix = f->paths.Cirrolux_Work_Dir + QStringLiteral("/Cirrolux6_Img");
    f->load.AniGif_Stem = QStringLiteral("_ANIGIF_");
    f->panel->txtDisplay->setText(QStringLiteral("Full_Screen"));
    f->statusBar->Ratio_X_Y = 1920.0 / 1080.0;
    f->Disegna_Barra2();
    platform::Move(f, 0, 0, platform::screenWidthTwips(), platform::screenHeightTwips());
    f->show();
    return *f;
}

// The window's backing store: a mapped screen image the views paint into.
QImage& surface()
{
    static QImage s = [] {
        QImage img(1920, 1080, QImage::Format_RGB32);
        img.fill(Qt::black);
        return img;
    }();
    return s;
}

void paintView(QWidget* view)
{
    view->render(&surface(), view->pos());
}

// Loads source s into slot `slot` as the program does and shows it there.
void loadAndShow(FormPicture& f, const LocalServer& server, int s, int n, int slot)
{
    f.catalogue.listImageProperties[slot] = KIND_NEW;
    f.Load_JPG_GIF_PNG_On_Array(server.url(s, n), slot);
    f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER = slot;
    f.Show_Picture(f.catalogue.listIMAGE[slot]);
}

QImage decodeWhole(const QByteArray& jpeg)
{
    QByteArray bytes = jpeg;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "JPG");
    return reader.read();
}

QImage qtScaledDecode(const QString& file, QSize shown)
{
    QImageReader reader(file);
    reader.setScaledSize(shown);
    return reader.read();
}

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg-turbo: the DCT scaled by the smallest M/8 whose output covers `shown`, decoded straight
// into 32-bit pixels, then a smooth finish to the exact size.
QImage turboScaledDecode(const QString& file, QSize shown)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = in.readAll();
    jpeg_decompress_struct info{};
    JpegError err{};
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); };
    QImage out;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
    info.scale_denom = 8;
    for (info.scale_num = 1; info.scale_num < 8; ++info.scale_num)
        if (info.image_width * info.scale_num >= 8u * shown.width() &&
            info.image_height * info.scale_num >= 8u * shown.height())
            break;
    jpeg_start_decompress(&info);
    out = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB32);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out.size() == shown ? out : out.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

struct Source {
    QSize size;
    QByteArray jpeg;
    QSize shown;                        // the still-picture view's size in pixels
    platform::ImageBox* prescaled = {}; // the anchor view: the picture scaled once to `shown`
    std::vector<double> paint, anchor;
    std::vector<double> fresh, freshLessDownload, download, qtScaled, turboScaled;
};

void printPaint(const std::vector<Source>& sources)
{
    std::printf("\nPaint of the still-picture view (ms, median)\n");
    std::printf("%-12s %-11s %12s %12s %8s\n", "source", "shown at", "pre-scaled", "program", "ratio");
    for (const Source& s : sources) {
        const double a = median(s.anchor);
        const double p = median(s.paint);
        std::printf("%4dx%-7d %4dx%-6d %12.2f %12.2f %8.2f   (goal <= 1.2)\n", s.size.width(), s.size.height(),
                    s.shown.width(), s.shown.height(), a, p, p / a);
    }
}

void printFresh(const std::vector<Source>& sources)
{
    std::printf("\nA new picture on screen (ms, median; the download is over 127.0.0.1)\n");
    std::printf("%-12s %10s %10s %10s %10s %10s %8s %8s\n", "source", "download", "program", "less dl", "setScaled",
                "turbo", "/setSc.", "/turbo");
    for (const Source& s : sources) {
        const double less = median(s.freshLessDownload);
        const double q = median(s.qtScaled);
        const double t = median(s.turboScaled);
        std::printf("%4dx%-7d %10.2f %10.2f %10.2f %10.2f %10.2f %8.2f %8.2f%s\n", s.size.width(), s.size.height(),
                    median(s.download), median(s.fresh), less, q, t, less / q, less / t,
                    s.size.width() == 4000 ? "   (goal <= 1.3)" : "");
    }
    std::printf("program: download, decode, place and first paint; less dl: the same less the download of the\n"
                "same round; setScaled, turbo: the scaled decode alone (QImageReader / libjpeg-turbo, smooth "
                "finish)\n");
}

// Resident memory per held picture: kHeldCopies loads of each source held in slots at once.
void measureMemory(FormPicture& f, const LocalServer& server, std::vector<Source>& sources)
{
    std::printf("\nResident memory per held picture (MB; %d held at once)\n", kHeldCopies);
    std::printf("%-12s %10s %12s\n", "source", "held", "shown size");
    std::vector<double> perPicture;
    for (int s = 0; s < kSourceCount; ++s) {
        malloc_trim(0);
        const double before = residentMb();
        for (int k = 0; k < kHeldCopies; ++k)
            loadAndShow(f, server, s, 9000 + k, 100 + k);
        malloc_trim(0);
        perPicture.push_back((residentMb() - before) / kHeldCopies);
        const QSize shown = sources[static_cast<std::size_t>(s)].shown;
        std::printf("%4dx%-7d %10.1f %12.1f\n", kSources[s].width(), kSources[s].height(), perPicture.back(),
                    shown.width() * shown.height() * 4 / 1048576.0);
        for (int k = 0; k < kHeldCopies; ++k)
            f.catalogue.listIMAGE[100 + k] = platform::Picture();
        f.views->fotoBrowser->setPicture(platform::Picture());
    }
    std::printf("held 4000x3000 / held 1920x1080: %.2f   (goal <= 1.15)\n", perPicture[2] / perPicture[1]);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The window holds an embedded browser, which refuses its sandbox as root.
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QApplication app(argc, argv);
    const int paintRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const int freshRounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
    platform::setScreenSizeOverride(1920, 1080);

    std::vector<QByteArray> jpegs;
    std::vector<Source> sources(kSourceCount);
    for (int s = 0; s < kSourceCount; ++s) {
        sources[static_cast<std::size_t>(s)].size = kSources[s];
        sources[static_cast<std::size_t>(s)].jpeg = makeJpeg(kSources[s], s);
        jpegs.push_back(sources[static_cast<std::size_t>(s)].jpeg);
    }
    LocalServer server(jpegs);
    QTemporaryDir dir;
    FormPicture& f = makeWindow(dir);
    const QString file = dir.path() + QStringLiteral("/anchor.jpg");

    std::printf("Still pictures on a %dx%d screen, full-screen mode, status bar %d px high\n", 1920, 1080,
                f.statusBar->whoWeAre->height());
    for (int s = 0; s < kSourceCount; ++s) {
        Source& src = sources[static_cast<std::size_t>(s)];
        loadAndShow(f, server, s, 0, s);
        src.shown = f.views->fotoBrowser->size();
        src.prescaled = new platform::ImageBox(&f);
        src.prescaled->setStretch(true);
        src.prescaled->setGeometry(f.views->fotoBrowser->geometry());
        src.prescaled->setPicture(platform::Picture(
            decodeWhole(src.jpeg).scaled(src.shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        src.prescaled->show();
        std::printf("  %4dx%-5d JPEG %6lld KB, shown at %dx%d\n", src.size.width(), src.size.height(),
                    static_cast<long long>(src.jpeg.size() / 1024), src.shown.width(), src.shown.height());
    }

    for (int r = 0; r < paintRounds; ++r)
        for (int s = 0; s < kSourceCount; ++s) {
            Source& src = sources[static_cast<std::size_t>(s)];
            f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER = s;
            f.Show_Picture(f.catalogue.listIMAGE[s]);
            src.paint.push_back(timeMs([&] { paintView(f.views->fotoBrowser); }));
            src.anchor.push_back(timeMs([&] { paintView(src.prescaled); }));
        }
    printPaint(sources);

    for (int r = 0; r < freshRounds; ++r)
        for (int s = 0; s < kSourceCount; ++s) {
            Source& src = sources[static_cast<std::size_t>(s)];
            const double dl = timeMs([&] { platform::URLDownloadToFile(server.url(s, 1000 + r), file); });
            const double prog = timeMs([&] {
                loadAndShow(f, server, s, 2000 + r, s);
                paintView(f.views->fotoBrowser);
            });
            src.download.push_back(dl);
            src.fresh.push_back(prog);
            src.freshLessDownload.push_back(prog - dl);
            src.qtScaled.push_back(timeMs([&] { qtScaledDecode(file, src.shown); }));
            src.turboScaled.push_back(timeMs([&] { turboScaledDecode(file, src.shown); }));
        }
    printFresh(sources);

    measureMemory(f, server, sources);
    delete &f;
    return 0;
}
