// Slow servers and the window: every transfer the window waits for (the version page at start-up,
// the collections extractor of the setup button, a picture, the image of a page-image entry) leaves
// the window answering while it waits; a server that drips bytes is still ended by the transfer's
// speed floor, a server that is silent before it sends its picture (before its headers or after
// them) is waited for, and the program's exit ends a running transfer at once.
#include "pictures/PictureTestSupport.h"
#include "platform/Config.h"
#include "platform/Files.h"
#include "platform/HttpTestServer.h"
#include "platform/HttpTransfer.h"
#include "platform/PlatformTestHelpers.h"
#include "support/MainWindowFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

using namespace std::chrono_literals;
using platform_test::HttpTestServer;
using platform_test::LargestTickGap;

namespace {

class SlowServer;

/// A call the window waits for: `prepare` sets the window up, `call` makes the call the test watches
/// and checks what it left, with the speed floor's stretch set to `stretch`. Were the transfer not
/// ended by the floor, the call would take `unended`.
struct WaitCase {
    const char* name;
    void (*prepare)(SlowServer& test);
    void (*call)(SlowServer& test);
    std::chrono::milliseconds stretch;
    std::chrono::milliseconds unended;
};

/// The stretch of the program's own settings, 10 s.
const std::chrono::milliseconds kProgramsStretch = platform::TransferSettings{}.lowSpeedTime;
/// The total time-out of the program's own settings, 60 s: what bounds a transfer the floor does not end.
const std::chrono::milliseconds kTotalTimeOut = platform::TransferSettings{}.totalTimeout;
/// The version check's own bound, 10 s.
constexpr std::chrono::milliseconds kVersionCheckBound = std::chrono::seconds(10);

class SlowServer : public MainWindowFixture {
public:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        for (const char* path : {"/currentversion.html", "/collections.exe", "/radar.gif"})
            server.addPacedRoute(path, 1, 0);                             // 20 bytes a second, without end
        server.addPacedContent("/steady.jpg", picture.toStdString(), 60); // 1200 bytes a second
        server.addSilentRoute("/made.jpg", 12000ms, picture.toStdString());
        server.addLateBodyRoute("/answered.jpg", 12000ms, picture.toStdString());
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

    /// Creates the window with the LOCALHOST command word; start() also runs its load handler and
    /// then stops the start-up wait, whose dialogs would run inside the waits under test.
    FormPicture& createWindow() { return create(QStringLiteral("-LOCALHOST")); }
    FormPicture& start() { return loadWithoutStartupWait(QStringLiteral("-LOCALHOST")); }
    /// The window made by createWindow() or start().
    FormPicture& window() const { return *form; }

    /// Milliseconds that `call` takes.
    template <typename Call> static qint64 timed(Call call)
    {
        QElapsedTimer clock;
        clock.start();
        call();
        return clock.elapsed();
    }

    bool showsNotAvailable(int slot) const
    {
        return form->catalogue.listIMAGEnotLoaded[slot] && form->catalogue.listIMAGE[slot].image().cacheKey() ==
                                                               form->ImageNonDisponibile->picture().image().cacheKey();
    }

    /// The slot holds the served picture (square, at the size it is shown at), not a placeholder.
    bool holdsThePicture(int slot) const
    {
        const QImage& held = form->catalogue.listIMAGE[slot].image();
        return !form->catalogue.listIMAGEnotLoaded[slot] && !held.isNull() && held.width() == held.height() &&
               held.cacheKey() != form->ImageNonDisponibile->picture().image().cacheKey();
    }

    const QByteArray picture = pictures_test::noiseJpeg(48);
    HttpTestServer server;
};

class DrippingServer : public SlowServer, public ::testing::WithParamInterface<WaitCase> {};

// 20 bytes a second: the window answers throughout, and the floor ends the transfer about one
// stretch after its first byte, far sooner than the total time-out of 60 s (and, for the version
// page, than its own bound of 10 s). The picture waits through the program's own stretch of 10 s;
// the other calls take the same path with a stretch of 2 s.
TEST_P(DrippingServer, WindowAnswersWhileItWaitsAndTheFloorEndsTheTransfer)
{
    const WaitCase& c = GetParam();
    platform::TransferSettings settings;
    settings.lowSpeedTime = c.stretch;
    platform::setTransferSettings(settings);
    c.prepare(*this);
    LargestTickGap gap;
    const qint64 waited = timed([&] { c.call(*this); });
    EXPECT_TRUE(gap.answeredThroughout());
    EXPECT_GE(waited, c.stretch.count() * 9 / 10);
    EXPECT_LT(waited, c.unended.count() / 2);
    EXPECT_GE(server.requestCount(), 1);
}

void windowWithTheDrippingSite(SlowServer& t)
{
    t.useDrippingSite();
    t.createWindow();
}

void versionPageAtStartUp(SlowServer& t)
{
    t.window().Form_Load();
    EXPECT_TRUE(t.window().slideShow.Aggiornare.isEmpty()); // no page: nothing learnt
}

void loadedWindow(SlowServer& t)
{
    t.start();
}

void loadedWindowWithTheDrippingSite(SlowServer& t)
{
    FormPicture& f = t.start();
    EXPECT_TRUE(QDir().mkpath(QFileInfo(f.extractorPath()).path()));
    t.useDrippingSite();
    f.server.flagCollectionsUpdate = true;
}

void extractorOfTheSetupButton(SlowServer& t)
{
    t.window().Update_Collections_Extractor();
    EXPECT_FALSE(platform::fileExists(t.window().extractorPath()));
}

void imageOfAPageImageEntry(SlowServer& t)
{
    FormPicture& f = t.window();
    QString error;
    EXPECT_FALSE(
        f.Save_Image_By_Url(f.paths.Cirrolux_PHP_Dir + u'/', t.server.url(QStringLiteral("/radar.gif")), error));
    EXPECT_FALSE(error.isEmpty());
}

void plainPicture(SlowServer& t)
{
    t.window().Load_JPG_GIF_PNG_On_Array(t.server.url(QStringLiteral("/radar.gif")), 0);
    EXPECT_TRUE(t.showsNotAvailable(0));
}

INSTANTIATE_TEST_SUITE_P(
    Transfers, DrippingServer,
    ::testing::Values(WaitCase{"PlainPicture", &loadedWindow, &plainPicture, kProgramsStretch, kTotalTimeOut},
                      WaitCase{"VersionPageAtStartUp", &windowWithTheDrippingSite, &versionPageAtStartUp, 2s,
                               kVersionCheckBound},
                      WaitCase{"ExtractorOfTheSetupButton", &loadedWindowWithTheDrippingSite,
                               &extractorOfTheSetupButton, 2s, kTotalTimeOut},
                      WaitCase{"ImageOfAPageImageEntry", &loadedWindow, &imageOfAPageImageEntry, 2s, kTotalTimeOut}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

TEST_F(SlowServer, PictureAtTwelveHundredBytesASecondLoadsWhileTheWindowAnswers)
{
    FormPicture& f = start();
    LargestTickGap gap;
    f.Load_JPG_GIF_PNG_On_Array(server.url(QStringLiteral("/steady.jpg")), 0);
    EXPECT_TRUE(gap.answeredThroughout());
    EXPECT_TRUE(holdsThePicture(0));
}

// A server script that takes twelve seconds to make its picture, with the program's own settings:
// before the picture's first byte only the total time-out of 60 s bounds the wait, whether the
// script keeps its headers back until then or sends them at once, so the picture is shown.
struct LateCase {
    const char* name;
    const char* path;
};

class LatePicture : public SlowServer, public ::testing::WithParamInterface<LateCase> {};

TEST_P(LatePicture, IsLoadedAndShown)
{
    FormPicture& f = start();
    f.catalogue.listIMAGEnotLoaded[0] = true;
    LargestTickGap gap;
    const qint64 waited =
        timed([&] { f.Load_JPG_GIF_PNG_On_Array(server.url(QString::fromLatin1(GetParam().path)), 0); });
    EXPECT_GE(waited, 12000);
    EXPECT_TRUE(gap.answeredThroughout());
    EXPECT_TRUE(holdsThePicture(0));
}

INSTANTIATE_TEST_SUITE_P(Servers, LatePicture,
                         ::testing::Values(LateCase{"SilentBeforeItsHeaders", "/made.jpg"},
                                           LateCase{"SilentAfterItsHeaders", "/answered.jpg"}),
                         [](const ::testing::TestParamInfo<LateCase>& info) { return std::string(info.param.name); });

// The window closed by the system while a picture drips: the transfer ends at once (a transfer the
// close left running would drip on until the floor ended it, one stretch of 10 s after its first
// byte), the slot gets the not-available picture, and no later transfer of the ending program
// reaches the network.
TEST_F(SlowServer, ClosingTheWindowDuringATransferEndsItAtOnce)
{
    FormPicture& f = start();
    QTimer::singleShot(500, &f, [&f] { f.close(); });
    const qint64 waited = timed([&] { f.Load_JPG_GIF_PNG_On_Array(server.url(QStringLiteral("/radar.gif")), 0); });
    EXPECT_LT(waited, kProgramsStretch.count() / 2);
    EXPECT_TRUE(f.modes.ExitToProgram);
    EXPECT_TRUE(showsNotAvailable(0));

    const int before = server.requestCount();
    f.Load_JPG_GIF_PNG_On_Array(server.url(QStringLiteral("/steady.jpg")), 1);
    EXPECT_TRUE(showsNotAvailable(1));
    EXPECT_EQ(server.requestCount(), before);
}

} // namespace
