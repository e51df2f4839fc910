// A server that drips bytes freezes the window for at most about fifteen seconds: every transfer
// that blocks the user-interface thread (the version page at start-up, the collections extractor
// of the setup button, the image of a page-image entry) ends at the transfer's speed floor instead
// of running to its total time-out.
#include "platform/Config.h"
#include "platform/Files.h"
#include "platform/HttpTestServer.h"
#include "support/MainWindowFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

using platform_test::HttpTestServer;

namespace {

class SlowServer;

/// A blocking call of the window; `block` sets the window up, times the call alone and returns the
/// milliseconds it held the thread (the window's creation is not the transfer's doing).
struct BlockingCase {
    const char* name;
    qint64 (*block)(SlowServer& test);
};

class SlowServer : public MainWindowFixture, public ::testing::WithParamInterface<BlockingCase> {
public:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        for (const char* path : {"/currentversion.html", "/collections.exe", "/radar.gif"})
            server.addPacedRoute(path, 1, 0); // 20 bytes a second, without end
        server.start();
    }

    /// Points the maker's site, which the command word LOCALHOST selects, at the dripping server,
    /// with an extractor key configured.
    void useDrippingSite()
    {
        platform::AppConfig config = loopbackConfig();
        config.local_site_url = server.url(QString());
        config.extractor_public_key = QByteArray(32, 'k'); // without a key the extractor is never fetched
        platform::setAppConfig(config);
    }

    /// Creates the window with the LOCALHOST command word; start() also runs its load handler.
    FormPicture& createWindow() { return create(QStringLiteral("-LOCALHOST")); }
    FormPicture& start() { return load(QStringLiteral("-LOCALHOST")); }

    /// Milliseconds that `call` takes.
    template <typename Call> static qint64 timed(Call call)
    {
        QElapsedTimer clock;
        clock.start();
        call();
        return clock.elapsed();
    }

    HttpTestServer server;
};

TEST_P(SlowServer, FreezesTheWindowForAtMostFifteenSeconds)
{
    EXPECT_LT(GetParam().block(*this), 15000);
    EXPECT_GE(server.requestCount(), 1);
}

qint64 versionPageAtStartUp(SlowServer& t)
{
    t.useDrippingSite();
    FormPicture& f = t.createWindow();
    const qint64 held = SlowServer::timed([&] { f.Form_Load(); });
    EXPECT_TRUE(f.slideShow.Aggiornare.isEmpty()); // no page: nothing learnt
    return held;
}

qint64 extractorOfTheSetupButton(SlowServer& t)
{
    FormPicture& f = t.start();
    EXPECT_TRUE(QDir().mkpath(QFileInfo(f.extractorPath()).path()));
    t.useDrippingSite();
    f.server.flagCollectionsUpdate = true;
    const qint64 held = SlowServer::timed([&] { f.Update_Collections_Extractor(); });
    EXPECT_FALSE(platform::fileExists(f.extractorPath()));
    return held;
}

qint64 imageOfAPageImageEntry(SlowServer& t)
{
    FormPicture& f = t.start();
    QString error;
    bool saved = true;
    const qint64 held = SlowServer::timed([&] {
        saved = f.Save_Image_By_Url(f.paths.Cirrolux_PHP_Dir + u'/', t.server.url(QStringLiteral("/radar.gif")), error);
    });
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.isEmpty());
    return held;
}

INSTANTIATE_TEST_SUITE_P(BlockingTransfers, SlowServer,
                         ::testing::Values(BlockingCase{"VersionPageAtStartUp", &versionPageAtStartUp},
                                           BlockingCase{"ExtractorOfTheSetupButton", &extractorOfTheSetupButton},
                                           BlockingCase{"ImageOfAPageImageEntry", &imageOfAPageImageEntry}),
                         [](const ::testing::TestParamInfo<BlockingCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
