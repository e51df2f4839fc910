// A load cycle of 100 pictures (1280 x 960 JPEGs) from a server on 127.0.0.1, measured in one run:
//  - the program's own time per picture (download, decode, thumbnail), measured per call, and the
//    same figure taken from a whole load cycle run with the time scale set low, its scaled waits
//    (calibrated in the same run) subtracted;
//  - the designed waits of the cycle, printed apart;
//  - plain QImageReader decoding of the same bytes, the well-known baseline;
//  - resident memory while the 100 pictures are held by the show.
// Usage: load_bench [pictures=100]
#include "pictures/GdiPlus.h"
#include "platform/Events.h"
#include "platform/MsgBox.h"
#include "platform/UrlDownload.h"
#include "shell/FormPicture.h"
#include "shell/setup/SetupPanel.h"

#include <httplib.h>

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

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kDistinctPictures = 10;
constexpr double kTimeScale = 0.001; // Sleep(10) becomes the 1 ms floor

// A weather-map-like 1280 x 960 picture: gradients, shapes and noise, so the JPEG has a realistic
// size (a few hundred kilobytes).
QByteArray makeJpeg(int seed)
{
    QImage img(1280, 960, QImage::Format_RGB32);
    QRandomGenerator rng(static_cast<quint32>(seed) + 1);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int n = static_cast<int>(rng.bounded(40));
            line[x] = qRgb((x / 5 + n + seed * 20) & 255, (y / 4 + n) & 255, ((x + y) / 9 + n) & 255);
        }
    }
    QPainter p(&img);
    for (int k = 0; k < 40; ++k) {
        p.setBrush(QColor::fromHsv(static_cast<int>(rng.bounded(360)), 200, 220));
        p.drawEllipse(QPoint(static_cast<int>(rng.bounded(1280)), static_cast<int>(rng.bounded(960))), 60, 40);
    }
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
        server_.Get(R"(/p/(\d+)\.jpg)", [this](const httplib::Request& req, httplib::Response& res) {
            const std::size_t n = std::stoul(req.matches[1].str());
            res.set_content(bodies_[n % bodies_.size()], "image/jpeg");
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
    QString url(int n) const { return QStringLiteral("http://127.0.0.1:%1/p/%2.jpg").arg(port_).arg(n); }

private:
    httplib::Server server_;
    std::vector<std::string> bodies_;
    int port_ = 0;
    std::thread thread_;
};

// Resident and peak resident memory in megabytes.
std::pair<double, double> residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    double rss = 0, hwm = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            const QList<QByteArray> f = line.simplified().split(' ');
            if (f.size() >= 2 && f[0] == "VmRSS:")
                rss = f[1].toDouble() / 1024.0;
            if (f.size() >= 2 && f[0] == "VmHWM:")
                hwm = f[1].toDouble() / 1024.0;
        }
    }
    return {rss, hwm};
}

// A main window in a throw-away portable install, shown (offscreen) so the thumbnail is painted.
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
    f->panel->SSTCfg_timeRefresh->setText(QStringLiteral("4"));
    f->resize(1280, 960);
    f->show();
    return *f;
}

struct PerCall {
    double loadMs = 0;  // download and decode
    double paintMs = 0; // thumbnail drawn by the event loop
};

// Loads every picture straight into its slot, timing the call and the repaint that follows.
PerCall measurePerCall(FormPicture& f, const LocalServer& server, int count)
{
    PerCall total;
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        clock.start();
        f.Load_JPG_GIF_PNG_On_Array(server.url(i), i);
        total.loadMs += clock.nsecsElapsed() / 1e6;
        clock.start();
        f.Miniatura->repaint();
        platform::DoEvents();
        total.paintMs += clock.nsecsElapsed() / 1e6;
    }
    return {total.loadMs / count, total.paintMs / count};
}

// The real cost of one scaled wait round (10 ms sleep, then pumping) in this process.
double waitRoundMs(int rounds)
{
    QElapsedTimer clock;
    clock.start();
    for (int r = 0; r < rounds; ++r) {
        platform::Sleep(10);
        platform::DoEvents();
    }
    return clock.nsecsElapsed() / 1e6 / rounds;
}

struct Parts {
    double downloadMs = 0;
    double decodeMs = 0;
};

// The two halves of a picture load, each on its own: the blocking download to the work file and
// the platform decoder on that file.
Parts measureParts(const LocalServer& server, const QString& file, int count)
{
    Parts total;
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        clock.start();
        platform::URLDownloadToFile(server.url(i), file);
        total.downloadMs += clock.nsecsElapsed() / 1e6;
        clock.start();
        const platform::Picture pic = platform::LoadPicture(file);
        total.decodeMs += clock.nsecsElapsed() / 1e6;
    }
    return {total.downloadMs / count, total.decodeMs / count};
}

double measureBaseline(const std::vector<QByteArray>& pictures, int count)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        QByteArray bytes = pictures[static_cast<std::size_t>(i) % pictures.size()];
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "JPG");
        const QImage img = reader.read();
        if (img.isNull())
            std::fprintf(stderr, "baseline decode failed\n");
    }
    return clock.nsecsElapsed() / 1e6 / count;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The window holds an embedded browser, which refuses its sandbox as root.
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox", 0);
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::min(2000, std::atoi(argv[1]))) : 100;
    platform::setMsgBoxHook([](const platform::MsgBoxCall&) { return platform::vbOK; });

    std::vector<QByteArray> pictures;
    qint64 bytes = 0;
    for (int k = 0; k < kDistinctPictures; ++k) {
        pictures.push_back(makeJpeg(k));
        bytes += pictures.back().size();
    }
    LocalServer server(pictures);
    QTemporaryDir dir;
    FormPicture& f = makeWindow(dir);

    std::printf("Load cycle of %d pictures, 1280 x 960 JPEG (average %lld KB) from 127.0.0.1\n\n", count,
                bytes / kDistinctPictures / 1024);
    const auto [rssEmpty, hwmEmpty] = residentMb();
    const Parts parts = measureParts(server, f.paths.Img_Path_Prefix + QStringLiteral(".jpg"), count);
    const PerCall perCall = measurePerCall(f, server, count);
    const double baseline = measureBaseline(pictures, count);

    platform::setTimeScale(kTimeScale);
    const double round = waitRoundMs(500);
    for (int i = 0; i < count; ++i)
        f.catalogue.listURL[i] = server.url(i);
    QElapsedTimer clock;
    clock.start();
    bool ok = false;
    f.Load_Selected_Pictures(LOAD_SAVED_SELECTION, ok);
    const double cycleMs = clock.nsecsElapsed() / 1e6;
    // 200 rounds at the start, 100 per fetched slot, the 3 s notice and the 100 ms pause after it.
    const double waitRounds = 200.0 + 100.0 * count;
    const double scaledWaits = waitRounds * round + platform::scaledMs(3000) + platform::scaledMs(100);
    const double ownPerPicture = (cycleMs - scaledWaits) / count;
    platform::setTimeScale(1.0);
    const auto [rss, hwm] = residentMb();

    std::printf("%-58s %10s\n", "figure", "ms/picture");
    std::printf("%-58s %10.2f\n", "part: download to the work file", parts.downloadMs);
    std::printf("%-58s %10.2f\n", "part: decode the work file", parts.decodeMs);
    std::printf("%-58s %10.2f\n", "program, per call: download + decode", perCall.loadMs);
    std::printf("%-58s %10.2f\n", "program, per call: thumbnail repaint", perCall.paintMs);
    std::printf("%-58s %10.2f   (goal < 15)\n", "program, per call: own time", perCall.loadMs + perCall.paintMs);
    std::printf("%-58s %10.2f   (goal < 15)\n", "program, whole cycle less its scaled waits", ownPerPicture);
    std::printf("%-58s %10.2f\n", "baseline: QImageReader decode of the same bytes", baseline);
    std::printf("\nwhole cycle at time scale %.3f: %.0f ms, of which scaled waits %.0f ms (%.3f ms a round)\n",
                kTimeScale, cycleMs, scaledWaits, round);
    std::printf("designed waits of the cycle at full time: 2 s start + %d x 1 s per fetched slot + 3 s notice "
                "= %d s\n",
                count, 2 + count + 3);
    std::printf("\nmemory before loading: resident %.0f MB\n", rssEmpty);
    std::printf("memory with %d pictures held: resident %.0f MB, peak %.0f MB (goal < 600 MB)\n", count, rss, hwm);
    std::printf("cycle result: ok=%d, pictures=%d\n", ok ? 1 : 0, f.load.cntPictures);
    delete &f;
    return 0;
}
