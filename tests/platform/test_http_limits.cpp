// What a hostile or broken server can cost a transfer: endless and stalled bodies, redirect loops
// and redirects to other protocols, compressed bombs. Every case must end in bounded time and
// memory with the transfer's ordinary failure.
#include "platform/HttpTransfer.h"
#include "platform/Inet.h"
#include "platform/UrlDownload.h"

#include "HttpTestServer.h"
#include "MemoryPeaks.h"
#include "PlatformTestHelpers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

using namespace std::chrono_literals;
using platform::TransferStatus;
using platform_test::expectPeakBelow;
using platform_test::HttpTestServer;
using platform_test::resetPeakMemory;
using platform_test::residentMemoryMb;

namespace {

/// gzip of `zeros` zero bytes: a small body that would inflate to `zeros` bytes.
std::string gzipOfZeros(std::size_t zeros)
{
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY); // 15 + 16: gzip wrapper
    const std::string block(1 << 20, '\0');
    std::string out;
    char buffer[1 << 16];
    for (std::size_t left = zeros; left > 0 || z.avail_in > 0;) {
        const std::size_t take = std::min(left, block.size());
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data()));
        z.avail_in = static_cast<uInt>(take);
        left -= take;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int rc = Z_OK;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            rc = deflate(&z, flush);
            out.append(buffer, sizeof buffer - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
        if (flush == Z_FINISH)
            break;
    }
    deflateEnd(&z);
    return out;
}

const std::string kBombBody = gzipOfZeros(std::size_t{256} << 20);

class HttpLimits : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setTransferSettings({});
        auto& r = server.routes();
        r.Get("/endless", [this](const httplib::Request&, httplib::Response& res) { endless(res, 0ms); });
        r.Get("/endless-paced", [this](const httplib::Request&, httplib::Response& res) { endless(res, 10ms); });
        r.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        r.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1]);
            if (left == 0)
                res.set_content("arrived", "text/plain");
            else
                res.set_redirect("/hop/" + std::to_string(left - 1));
        });
        r.Get(R"(/to/(\w+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_redirect(req.matches[1].str() + "://127.0.0.1/etc/hostname");
        });
        r.Get("/bomb", [this](const httplib::Request& req, httplib::Response& res) {
            acceptEncoding = req.get_header_value("Accept-Encoding");
            res.set_header("Content-Encoding", "gzip");
            res.set_content(kBombBody, "image/gif");
        });
        r.Get("/stalls", [this](const httplib::Request&, httplib::Response& res) { stall(res, 1000); });
        r.Get("/fast-then-silent", [this](const httplib::Request&, httplib::Response& res) { stall(res, 64 * 1024); });
        r.Get("/silent-then-drip", [this](const httplib::Request&, httplib::Response& res) {
            pause(1500ms);
            res.set_chunked_content_provider("image/gif", [this](size_t, httplib::DataSink& sink) {
                std::this_thread::sleep_for(50ms);
                return !stopping && sink.write("P", 1);
            });
        });
        r.Get("/headers-then-drip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("image/gif", [this](size_t offset, httplib::DataSink& sink) {
                if (offset == 0)
                    pause(1500ms);
                else
                    std::this_thread::sleep_for(50ms);
                return !stopping && sink.write("P", 1);
            });
        });
        server.addSilentRoute("/silent-then-whole", 2000ms, std::string(6000, 'P'));
        server.addLateBodyRoute("/headers-then-whole", 2000ms, std::string(6000, 'P'));
        server.addPacedContent("/paced/1200", std::string(3600, 'P'), 60);
        server.addPacedRoute("/drip", 1, 0);
        server.addPacedRoute("/paced/500", 25, 0);
        server.addPacedRoute("/paced/2000", 100, 60);
        server.start();
    }

    void TearDown() override
    {
        stopping = true;
        platform::setTransferSettings({});
        platform::reopenTransfers();
    }

    // Sends 64 KiB blocks, `pace` apart, until the client goes away.
    void endless(httplib::Response& res, std::chrono::milliseconds pace)
    {
        res.set_chunked_content_provider("application/octet-stream", [this, pace](size_t, httplib::DataSink& sink) {
            static const std::string block(64 * 1024, 'E');
            std::this_thread::sleep_for(pace);
            return !stopping && sink.write(block.data(), block.size());
        });
    }

    // Waits `time`, or until the test ends.
    void pause(std::chrono::milliseconds time)
    {
        for (auto left = time; left > 0ms && !stopping; left -= 20ms)
            std::this_thread::sleep_for(20ms);
    }

    // Sends a first `size` bytes, then nothing until the test ends.
    void stall(httplib::Response& res, std::size_t size)
    {
        res.set_chunked_content_provider("image/gif", [this, size](size_t offset, httplib::DataSink& sink) {
            if (offset == 0)
                return sink.write(std::string(size, 'S').data(), size);
            for (int i = 0; i < 600 && !stopping; ++i)
                std::this_thread::sleep_for(50ms);
            return false;
        });
    }

    /// httpGet of `path` into memory with `settings`; the body lands in `body`.
    TransferStatus get(const std::string& path, const platform::TransferSettings& settings = {})
    {
        body.clear();
        return platform::httpGet(server.url(QString::fromStdString(path)), settings, [this](QByteArrayView chunk) {
            body.append(chunk);
            return body.size() <= 16 * 1024 * 1024;
        });
    }

    std::atomic<bool> stopping{false}; // read by the server's thread until the server is gone
    std::string acceptEncoding;
    HttpTestServer server;
    QByteArray body;
};

TEST_F(HttpLimits, StalledTransferEndsAtTheLowSpeedLimitLongBeforeTheTotalTimeOut)
{
    platform::TransferSettings settings;
    settings.lowSpeedTime = 1s;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(get("/stalls", settings), TransferStatus::TimedOut);
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_GE(clock.elapsed(), 1000);
}

// The floor is an average over each stretch of its time, counted from the first byte of the body: a
// steady slow transfer above it completes, one below it ends after the first stretch, a fast start
// earns no credit for the silence that follows it, and a server that is silent before its body,
// with or without its headers sent, is waited for (only the total time-out bounds that silence) and
// then held to the floor. A transfer the floor failed to end runs to the total time-out of 20 s here;
// every case ends within a few stretches of 1 s.
TEST_F(HttpLimits, SpeedFloorHoldsForEveryStretchOfTheTransfer)
{
    const struct {
        const char* path;
        TransferStatus status;
        qint64 minMs;
    } cases[] = {
        {"/paced/2000", TransferStatus::Ok, 3000},
        {"/paced/500", TransferStatus::TimedOut, 1000},
        {"/fast-then-silent", TransferStatus::TimedOut, 2000},
        {"/silent-then-whole", TransferStatus::Ok, 2000},
        {"/silent-then-drip", TransferStatus::TimedOut, 2400},
        {"/headers-then-whole", TransferStatus::Ok, 2000},
        {"/headers-then-drip", TransferStatus::TimedOut, 2400},
    };
    platform::TransferSettings settings;
    settings.lowSpeedBytes = 1024;
    settings.lowSpeedTime = 1s;
    settings.totalTimeout = 20s;
    for (const auto& c : cases) {
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(get(c.path, settings), c.status) << c.path;
        EXPECT_GE(clock.elapsed(), c.minMs) << c.path;
        EXPECT_LT(clock.elapsed(), settings.totalTimeout.count() / 2) << c.path;
        if (c.status == TransferStatus::Ok) {
            EXPECT_EQ(body, QByteArray(6000, 'P'));
        }
    }
}

// A server that drips 20 bytes a second, with the program's own settings: every transfer path ends
// at the floor's first stretch of 10 s, not at the total time-out of 60 s.
struct PathCase {
    const char* name;
    bool (*fetch)(const QString& url);
};

class DrippingServer : public HttpLimits, public ::testing::WithParamInterface<PathCase> {};

TEST_P(DrippingServer, EndsTheTransferWithinTheFloorsStretch)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(GetParam().fetch(server.url("/drip")));
    EXPECT_GE(clock.elapsed(), 9000);
    EXPECT_LT(clock.elapsed(), 15000);
}

bool fetchByExecute(const QString& url)
{
    platform::Inet inet;
    std::vector<int> states;
    QObject::connect(&inet, &platform::Inet::StateChanged, [&states](int s) { states.push_back(s); });
    inet.Execute(url);
    return platform_test::waitUntil([&] { return !states.empty(); }, 70000) &&
           states == std::vector<int>{platform::Inet::icResponseCompleted};
}

bool fetchByOpenUrl(const QString& url)
{
    platform::Inet inet;
    bool ok = false;
    inet.OpenURL(url, &ok);
    return ok;
}

bool fetchToFile(const QString& url)
{
    QTemporaryDir dir;
    return platform::URLDownloadToFile(url, dir.filePath(QStringLiteral("radar.gif")));
}

// The caller of a transfer that waits for it (the window's thread) goes on answering while a server
// sends 1200 bytes a second for three seconds, and the call still returns the whole body.
struct PumpingCase {
    const char* name;
    QByteArray (*fetch)(const QString& url);
};

class PumpingWait : public HttpLimits, public ::testing::WithParamInterface<PumpingCase> {};

TEST_P(PumpingWait, CallerAnswersEverySecondAndGetsTheWholeBody)
{
    platform_test::LargestTickGap gap;
    const QByteArray fetched = GetParam().fetch(server.url("/paced/1200"));
    EXPECT_TRUE(gap.answeredThroughout());
    EXPECT_EQ(fetched, QByteArray(3600, 'P'));
}

INSTANTIATE_TEST_SUITE_P(Paths, PumpingWait,
                         ::testing::Values(PumpingCase{"OpenURL",
                                                       [](const QString& url) {
                                                           platform::Inet inet;
                                                           return inet.OpenURL(url);
                                                       }},
                                           PumpingCase{"URLDownloadToFile",
                                                       [](const QString& url) {
                                                           QTemporaryDir dir;
                                                           const QString file =
                                                               dir.filePath(QStringLiteral("radar.gif"));
                                                           if (!platform::URLDownloadToFile(url, file))
                                                               return QByteArray();
                                                           QFile f(file);
                                                           return f.open(QIODevice::ReadOnly) ? f.readAll()
                                                                                              : QByteArray();
                                                       }}),
                         [](const ::testing::TestParamInfo<PumpingCase>& info) {
                             return std::string(info.param.name);
                         });

// The program's exit ends every transfer at once, the ones waited for by the window and the
// control's own, and no later one reaches the network until transfers are reopened.
TEST_F(HttpLimits, ClosingTransfersEndsTheRunningOnesAtOnceAndRefusesLaterOnes)
{
    platform::Inet control;
    std::vector<int> states;
    QObject::connect(&control, &platform::Inet::StateChanged, [&states](int s) { states.push_back(s); });
    control.Execute(server.url("/drip"));
    QTimer::singleShot(300, [] { platform::closeTransfers(); });
    platform::Inet inet;
    QElapsedTimer clock;
    clock.start();
    bool ok = true;
    EXPECT_TRUE(inet.OpenURL(server.url("/drip"), &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(platform::transfersClosed());
    ASSERT_TRUE(platform_test::waitUntil([&] { return !states.empty(); }, 2000));
    EXPECT_EQ(states, std::vector<int>{platform::Inet::icError});

    const int before = server.requestCount();
    QTemporaryDir dir;
    EXPECT_FALSE(platform::URLDownloadToFile(server.url("/hop/0"), dir.filePath(QStringLiteral("a.gif"))));
    EXPECT_EQ(server.requestCount(), before);

    platform::reopenTransfers();
    EXPECT_EQ(inet.OpenURL(server.url("/hop/0"), &ok), QByteArray("arrived"));
    EXPECT_TRUE(ok);
}

INSTANTIATE_TEST_SUITE_P(Paths, DrippingServer,
                         ::testing::Values(PathCase{"Execute", &fetchByExecute}, PathCase{"OpenURL", &fetchByOpenUrl},
                                           PathCase{"URLDownloadToFile", &fetchToFile}),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST_F(HttpLimits, RedirectsAreFollowedAtMostFiveTimes)
{
    EXPECT_EQ(get("/hop/5"), TransferStatus::Ok);
    EXPECT_EQ(body, QByteArray("arrived"));
    const int before = server.requestCount();
    EXPECT_EQ(get("/hop/6"), TransferStatus::Failed);
    EXPECT_EQ(server.requestCount() - before, 6);
    EXPECT_TRUE(body.isEmpty());

    const int beforeLoop = server.requestCount();
    EXPECT_EQ(get("/loop"), TransferStatus::Failed);
    EXPECT_EQ(server.requestCount() - beforeLoop, 6);
}

TEST_F(HttpLimits, RedirectToAnotherProtocolIsRefused)
{
    for (const char* scheme : {"ftp", "file", "gopher", "dict", "scp", "smb", "ldap", "telnet", "javascript"}) {
        const int before = server.requestCount();
        const TransferStatus status = get(std::string("/to/") + scheme);
        EXPECT_TRUE(status == TransferStatus::NotHttp || status == TransferStatus::Failed) << scheme;
        EXPECT_EQ(server.requestCount() - before, 1) << scheme;
        EXPECT_TRUE(body.isEmpty()) << scheme;
    }
}

TEST_F(HttpLimits, CompressedBodyIsNeverInflated)
{
    resetPeakMemory();
    const long before = residentMemoryMb();
    ASSERT_EQ(get("/bomb"), TransferStatus::Ok);
    EXPECT_EQ(acceptEncoding, "") << "compressed replies are never asked for";
    EXPECT_EQ(body.size(), static_cast<qsizetype>(kBombBody.size()));
    expectPeakBelow(before, 64);
}

TEST_F(HttpLimits, EndlessBodyEndsTheControlsTransferAtItsMemoryLimit)
{
    platform::Inet inet;
    std::vector<int> states;
    QObject::connect(&inet, &platform::Inet::StateChanged, [&states](int s) { states.push_back(s); });
    resetPeakMemory();
    const long before = residentMemoryMb();
    inet.Execute(server.url("/endless"));
    ASSERT_TRUE(platform_test::waitUntil([&] { return !states.empty(); }, 30000));
    EXPECT_EQ(states, std::vector<int>{platform::Inet::icError});
    EXPECT_TRUE(inet.ResponseBytes().isEmpty());
    expectPeakBelow(before, 3 * platform::Inet::kMaxResponseBytes / (1024 * 1024));

    bool ok = true;
    EXPECT_TRUE(inet.OpenURL(server.url("/endless"), &ok).isEmpty());
    EXPECT_FALSE(ok);
}

TEST_F(HttpLimits, EndlessBodyToAFileEndsAtTheTotalTimeOutAndLeavesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("radar.gif"));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the previous picture");
    }
    platform::TransferSettings settings;
    settings.totalTimeout = 1500ms;
    platform::setTransferSettings(settings);
    resetPeakMemory();
    const long before = residentMemoryMb();
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(platform::URLDownloadToFile(server.url("/endless-paced"), target));
    EXPECT_LT(clock.elapsed(), 5000);
    expectPeakBelow(before, 32); // the body goes to disk, not to memory
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the previous picture"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("radar.gif")});
}

} // namespace
