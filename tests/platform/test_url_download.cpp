// The blocking download to a file against a real HTTP server on 127.0.0.1.
#include "platform/UrlDownload.h"

#include "platform/Config.h"
#include "platform/HttpTransfer.h"
#include "platform/Inet.h"

#include "HttpTestServer.h"
#include "PlatformTestHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using platform::URLDownloadToFile;
using platform_test::HttpTestServer;
using platform_test::UrlCase;

namespace {

// The explicit length keeps the bytes that follow the embedded zero byte, so the check after the
// download compares the whole body byte for byte.
const std::string kPicture("\xff\xd8\xff\xe0 picture \x00 bytes \x0d\x0a", 22);

// Gives an empty array when the file cannot be opened.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class UrlDownloadTest : public ::testing::Test {
protected:
    // The transfer settings are process-wide, so they are reset first to keep a time-out or proxy
    // from an earlier test from carrying over; all routes are added before the server starts.
    void SetUp() override
    {
        platform::setTransferSettings({});
        auto& r = server.routes();
        r.Get("/pic.jpg",
              [](const httplib::Request&, httplib::Response& res) { res.set_content(kPicture, "image/jpeg"); });
        r.Get("/large.gif", [](const httplib::Request&, httplib::Response& res) {
            // This body is exactly the 200000 bytes that the cap tests use, and it is well over
            // the 50000-byte file size limit used in the write-failure test.
            res.set_content(std::string(200000, 'G'), "image/gif");
        });
        r.Get("/medium.gif", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(8000, 'M'), "image/gif");
        });
        r.Get("/missing.jpg", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not found page", "text/html");
        });
        // The pattern is a whole absolute address, which is the form a client uses in its request
        // line when it goes through a proxy; the proxy test points at this server.
        r.Get(R"(http://proxied\.invalid/.*)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("through the proxy", "image/gif");
        });
        // A body that never ends: 64 KiB pieces for as long as the client reads them.
        r.Get("/endless.gif", [](const httplib::Request&, httplib::Response& res) {
            // The result of sink.write is returned, so the provider stops once a write fails after
            // the client has gone.
            res.set_chunked_content_provider("image/gif", [](size_t, httplib::DataSink& sink) {
                const std::string piece(64 * 1024, 'E');
                return sink.write(piece.data(), piece.size());
            });
        });
        // The slow route serves the pumping test and the time-out case; the stalling route serves
        // the case that stops partway through.
        server.addSlowRoute("/slow.gif");
        server.addStallingRoute("/stalls.gif");
        server.start();
        ASSERT_TRUE(dir.isValid());
        target = dir.filePath(QStringLiteral("Cirrolux6_Img.jpg"));
    }

    void TearDown() override
    {
        platform::setTransferSettings({});
        platform::setAppConfig(platform::defaultConfig());
    }

    static void capDownloadsAt(qint64 bytes)
    {
        platform::AppConfig config = platform::defaultConfig();
        config.max_download_bytes = bytes;
        platform::setAppConfig(config);
    }

    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot would
    // also fail the checks.
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    HttpTestServer server;
    QTemporaryDir dir;
    QString target;
};

TEST_F(UrlDownloadTest, WritesTheWholeBody)
{
    ASSERT_TRUE(URLDownloadToFile(server.url("/pic.jpg"), target));
    EXPECT_EQ(readAll(target), QByteArray::fromStdString(kPicture));
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("Cirrolux6_Img.jpg")});
}

// The caller's events run while the download waits: here the event that makes the server answer,
// which a caller that did not pump would run only after the download, once the server's own ten
// seconds had let the reply go.
TEST_F(UrlDownloadTest, CallerPumpsEventsUntilTheDownloadHasEnded)
{
    QObject receiver; // drops the event if it is still queued when the test ends
    bool released = false;
    // The call is queued and nothing pumps before the download starts, so it can run in time only
    // if URLDownloadToFile processes events while it waits.
    QMetaObject::invokeMethod(
        &receiver,
        [this, &released] {
            released = true;
            server.releaseSlow();
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(URLDownloadToFile(server.url("/slow.gif"), target));
    EXPECT_TRUE(released) << "the event ran only after the download";
    EXPECT_EQ(readAll(target), QByteArray("late"));
}

TEST_F(UrlDownloadTest, ReplacesAnExistingFile)
{
    // This content is longer than the new body, so any leftover tail would show if the file were
    // overwritten without being truncated.
    writeFile(target, "older and longer content than the new picture");
    ASSERT_TRUE(URLDownloadToFile(server.url("/pic.jpg"), target));
    EXPECT_EQ(readAll(target), QByteArray::fromStdString(kPicture));
}

class UrlDownloadFailureTest : public UrlDownloadTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(UrlDownloadFailureTest, LeavesNoPartialFileAndKeepsAnExistingOne)
{
    platform::TransferSettings settings;
    // A 300 ms total limit makes the slow and stalling routes fail quickly.
    settings.totalTimeout = 300ms;
    platform::setTransferSettings(settings);
    const QString url = GetParam().url(server);

    // With no existing file, the folder must stay empty, with no temporary file left behind.
    EXPECT_FALSE(URLDownloadToFile(url, target));
    EXPECT_TRUE(filesInDir().isEmpty()) << filesInDir().join(' ').toStdString();

    // The same failure must then leave an existing file at the target exactly as it was.
    writeFile(target, "the previous picture");
    EXPECT_FALSE(URLDownloadToFile(url, target));
    EXPECT_EQ(readAll(target), QByteArray("the previous picture"));
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("Cirrolux6_Img.jpg")});
}

INSTANTIATE_TEST_SUITE_P(
    Failures, UrlDownloadFailureTest,
    ::testing::Values(UrlCase{"NotFound", [](const HttpTestServer& s) { return s.url("/missing.jpg"); }},
                      UrlCase{"SlowServerTimesOut", [](const HttpTestServer& s) { return s.url("/slow.gif"); }},
                      UrlCase{"StallsHalfway", [](const HttpTestServer& s) { return s.url("/stalls.gif"); }},
                      UrlCase{"RefusedPort",
                              [](const HttpTestServer&) {
                                  // Nothing listens on this port, so the connection is refused.
                                  return QStringLiteral("http://127.0.0.1:%1/pic.jpg").arg(platform_test::closedPort());
                              }},
                      UrlCase{"Ftp",
                              [](const HttpTestServer& s) {
                                  // The server's port is reachable, so the failure can come only
                                  // from the scheme, as it does for the file address below.
                                  return QStringLiteral("ftp://127.0.0.1:%1/pic.jpg").arg(s.port());
                              }},
                      UrlCase{"File", [](const HttpTestServer&) { return QStringLiteral("file:///etc/hostname"); }}),
    platform_test::urlCaseName);

TEST_F(UrlDownloadTest, WriteFailureHalfwayLeavesNoPartialFile)
{
    writeFile(target, "the previous picture");
    {
        // The limit lets the 200000-byte body fail partway through its writes; it ends with its
        // scope, before the file is read back.
        platform_test::FileSizeLimit limit(50000);
        EXPECT_FALSE(URLDownloadToFile(server.url("/large.gif"), target));
    }
    EXPECT_EQ(readAll(target), QByteArray("the previous picture"));
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("Cirrolux6_Img.jpg")});
}

TEST_F(UrlDownloadTest, EndlessBodyEndsAtTheCapWithNothingOnDisk)
{
    platform::TransferSettings settings;
    // With a 30 s time-out, only the byte cap can end the download within the 10 s checked below.
    settings.totalTimeout = 30s;
    platform::setTransferSettings(settings);
    // 64 KiB pieces pass 300000 bytes during the fifth piece (4 × 65536 = 262144, 5 × 65536 =
    // 327680).
    capDownloadsAt(300000);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(URLDownloadToFile(server.url("/endless.gif"), target));
    EXPECT_LT(clock.elapsed(), 10000) << "ended at the cap, not by the time-out";
    EXPECT_TRUE(filesInDir().isEmpty()) << filesInDir().join(' ').toStdString();
}

TEST_F(UrlDownloadTest, BodyUpToTheCapIsKeptOneByteMoreFails)
{
    capDownloadsAt(200000); // /large.gif has exactly 200000 bytes
    ASSERT_TRUE(URLDownloadToFile(server.url("/large.gif"), target));
    EXPECT_EQ(readAll(target).size(), 200000);
    writeFile(target, "the previous picture");
    // A body equal to the cap is kept, while one byte over it fails and leaves the old file in
    // place.
    capDownloadsAt(199999);
    EXPECT_FALSE(URLDownloadToFile(server.url("/large.gif"), target));
    EXPECT_EQ(readAll(target), QByteArray("the previous picture"));
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("Cirrolux6_Img.jpg")});
}

// A body small enough to wait in the write buffer fails only when it is flushed, as on a full disk:
// no empty or cut picture file may be left in its place.
TEST_F(UrlDownloadTest, BodyThatFailsOnlyAtTheFlushLeavesNoFileAndIsReported)
{
    ::testing::internal::CaptureStderr();
    {
        // The limit also holds for the captured report, so it leaves room for that.
        platform_test::FileSizeLimit limit(4096);
        EXPECT_FALSE(URLDownloadToFile(server.url("/medium.gif"), target));
    }
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(filesInDir().isEmpty()) << filesInDir().join(' ').toStdString();
    // The failure report on stderr must name the target path.
    EXPECT_NE(report.find(target.toStdString()), std::string::npos) << report;
}

TEST_F(UrlDownloadTest, MissingFolderFails)
{
    // The folder no/such does not exist; listing every entry, folders included, shows the download
    // did not create it.
    EXPECT_FALSE(URLDownloadToFile(server.url("/pic.jpg"), dir.filePath(QStringLiteral("no/such/Img.jpg"))));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(UrlDownloadTest, UsesTheProxySetThroughTheTransferControl)
{
    // The proxy set on this Inet object is the one URLDownloadToFile uses; it points at the test
    // server, whose absolute-address route gives the answer.
    platform::Inet inet;
    inet.setProxy(QStringLiteral("127.0.0.1:%1").arg(server.port()));
    // Names under .invalid never resolve, so a successful download shows the request went through
    // the proxy.
    ASSERT_TRUE(URLDownloadToFile(QStringLiteral("http://proxied.invalid/radar.gif"), target));
    EXPECT_EQ(readAll(target), QByteArray("through the proxy"));
}

} // namespace
