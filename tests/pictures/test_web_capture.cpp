// Web pages captured as pictures: a type "2" page shown full screen is saved as the captured-page
// bitmap and shown as a picture of kind 2; a type "3" entry asks for the address with the town
// parameters filled in; a page that never finishes loading is captured after the bound; the main
// window is kept topmost only while the capture copies the screen.
#include "WebPictureSupport.h"

#include "pictures/show/PictureViews.h"
#include "pictures/show/StatusBar.h"
#include "platform/ChildProcesses.h"
#include "platform/Config.h"
#include "platform/MemoryPeaks.h"
#include "platform/Screen.h"
#include "platform/TopWindow.h"
#include "platform/WebBrowser.h"
#include "ucGifView/ucGifView.h"

#include <QElapsedTimer>
#include <QImageReader>
#include <QPushButton>
#include <QTimer>

using namespace pictures_test;
using namespace web_test;
using platform::LoadPicture;
using platform::screenImageOf;

namespace {

class WebCapture : public WebPictureTest {
protected:
    QString capturePath() const { return imgFile(QStringLiteral("HTTP_IMG.bmp")); }

    /// Checks the corners and the middle of a captured colour page of the screen's size.
    static void expectColourPage(const QImage& shot, const QColor& background)
    {
        const QSize size = screenSize();
        ASSERT_EQ(shot.size(), size);
        EXPECT_EQ(shot.pixelColor(100, 50), QColor(Qt::red));
        EXPECT_EQ(shot.pixelColor(size.width() / 2, size.height() / 2), background);
        // The bottom-right corner lies where the status bar is drawn: the page shows there instead.
        EXPECT_EQ(shot.pixelColor(size.width() - 100, size.height() - 5), QColor(Qt::green));
        EXPECT_EQ(shot.pixelColor(5, size.height() - 5), background);
    }

    /// Holds every web page to `mib` MiB.
    static void setPageBudget(qint64 mib)
    {
        platform::AppConfig config = platform::appConfig();
        config.page_memory_bytes = mib * 1024 * 1024;
        platform::setAppConfig(config);
    }

    /// The slot is a failed one and shows the not-available picture.
    void expectNotAvailable(int slot)
    {
        FormPicture& f = window();
        EXPECT_TRUE(f.catalogue.listIMAGEnotLoaded[slot]) << slot;
        EXPECT_EQ(f.catalogue.listIMAGE[slot].image().cacheKey(), f.ImageNonDisponibile->picture().image().cacheKey())
            << slot;
    }
};

TEST_F(WebCapture, PageIsCapturedFullScreenWithoutTheStatusBarAndShownAsAPictureOfKind2)
{
    FormPicture& f = window();
    serve(QStringLiteral("pages/blue.html"), colourPage("#0000ff"));
    f.CheckVersion(); // the status caption on its opaque dark background
    f.statusBar->whoWeAre->show();
    f.statusBar->btSetup->hide();
    const QPoint caption = f.statusBar->whoWeAre->geometry().center();
    ASSERT_NE(screenImageOf(&f).pixelColor(caption), QColor(Qt::blue));
    loadEntries({entry(u'2', QStringLiteral("pages/blue.html"))});

    EXPECT_EQ(f.catalogue.listImageProperties[0], KIND_CAPTURED_PAGE);
    EXPECT_FALSE(f.catalogue.listIMAGEnotLoaded[0]);
    EXPECT_EQ(f.webPages.Capture_Url, QStringLiteral("http://127.0.0.1:%1/pages/blue.html").arg(server.port()));
    EXPECT_EQ(requestsFor("/pages/blue.html").size(), 1);
    ASSERT_TRUE(QFile::exists(root() + QStringLiteral("/Data/Cirrolux6_Work/Cirrolux6_ImgHTTP_IMG.bmp")));
    expectColourPage(LoadPicture(capturePath()).image(), Qt::blue);
    EXPECT_EQ(LoadPicture(capturePath()).image().pixelColor(caption), QColor(Qt::blue)) << "status bar captured";
    expectColourPage(f.catalogue.listIMAGE[0].image(), Qt::blue);
    EXPECT_EQ(QImageReader(capturePath()).format(), "bmp");

    // After the capture: the page view hidden, the status bar as it was, the window no longer on top.
    EXPECT_EQ(f.load.Http2BmpRunning, 0);
    EXPECT_EQ(f.load.WebPageToImgEnd, -1);
    EXPECT_TRUE(f.views->webvis->isHidden());
    EXPECT_FALSE(f.statusBar->whoWeAre->isHidden());
    EXPECT_TRUE(f.statusBar->btSetup->isHidden() ||
                f.statusBar->btWait->isHidden()); // the cycle's own stamp may change them
    EXPECT_FALSE(platform::isWindowTopmost(&f));
    EXPECT_FALSE(f.Timer4000.Enabled());

    // Shown as the slot's picture, the page fills the screen above the status label.
    f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER = 0;
    f.Show_Picture(f.catalogue.listIMAGE[0]);
    EXPECT_FALSE(f.views->fotoBrowser->isHidden());
    EXPECT_TRUE(f.views->ucGifView1->isHidden());
    const QImage shown = screenImageOf(&f);
    EXPECT_EQ(shown.pixelColor(100, 50), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(screenSize().width() / 2, screenSize().height() / 2), QColor(Qt::blue));
}

TEST_F(WebCapture, PageCoversTheSetupPanelAndTheDownloadPreview)
{
    FormPicture& f = window();
    serve(QStringLiteral("pages/teal.html"), colourPage("#008080"));
    platform::Move(f.panel->SSTCfg, 0, 0, 15 * 600, 15 * 500);
    f.panel->SSTCfg->show();
    f.panel->SSTCfg->raise();
    loadEntries({entry(u'2', QStringLiteral("pages/teal.html"))});
    expectColourPage(f.catalogue.listIMAGE[0].image(), QColor(0, 0x80, 0x80));
}

TEST_F(WebCapture, TownTemplateEntryAsksForTheAddressWithTheTownParameters)
{
    FormPicture& f = window();
    serve(QStringLiteral("pages/town.html"), colourPage("#ffff00"));
    loadEntries({entry(u'3', QStringLiteral("pages/town.html?t=<p01>&p=<p02>&s=<p03>&c=<p04>&x=<p99>&o=<p14>"))});
    const QString expected = QStringLiteral("/pages/town.html?t=Courmayeur&p=New+York&s=ny&c=us&x=us&o=OPTION8");
    EXPECT_EQ(requestsFor("/pages/town.html"), QStringList{expected});
    EXPECT_EQ(f.webPages.Capture_Url, QStringLiteral("http://127.0.0.1:%1").arg(server.port()) + expected);
    EXPECT_EQ(f.catalogue.listImageProperties[0], KIND_CAPTURED_PAGE);
    expectColourPage(f.catalogue.listIMAGE[0].image(), Qt::yellow);
}

TEST_F(WebCapture, PageThatNeverFinishesLoadingIsCapturedAfterTheBound)
{
    FormPicture& f = window();
    platform_test::HttpTestServer slowSite;
    const std::string page = colourPage("#ff00ff", "<img src=\"/hang.gif\">").toStdString();
    slowSite.routes().Get(
        "/slow.html", [page](const httplib::Request&, httplib::Response& res) { res.set_content(page, "text/html"); });
    slowSite.addSlowRoute("/hang.gif"); // answers only when released
    slowSite.start();
    f.webPages.Capture_Url = slowSite.url(QStringLiteral("/slow.html"));
    QElapsedTimer clock;
    clock.start();
    f.Capture_WebPage();
    const qint64 elapsed = clock.elapsed();
    slowSite.releaseSlow();

    EXPECT_EQ(f.load.WebPageToImgEnd, 0) << "the page reported its end";
    // 2000 rounds of at least 2 ms (10 ms at the tests' time scale of 0.2).
    EXPECT_GE(elapsed, 4000);
    expectColourPage(LoadPicture(capturePath()).image(), Qt::magenta);
}

TEST_F(WebCapture, HostilePageCostsOnlyItsOwnSlot)
{
    FormPicture& f = window();
    serve(QStringLiteral("pages/blue.html"), colourPage("#0000ff"));
    serve(QStringLiteral("pictures/first.gif"), sampleGif());
    serve(QStringLiteral("pages/image.html"), imagesPage({"../pictures/first.gif"}));
    const QString phpFile = f.paths.Cirrolux_PHP_Dir + QStringLiteral("/PHP.gif");
    const QPoint middle(screenSize().width() / 2, screenSize().height() / 2);
    struct Case {
        const char* name;
        QByteArray page;
    };
    const Case cases[] = {
        {"endless script", "<html><body><script>while (true) {}</script></body></html>"},
        {"endless windows", "<html><body><script>for (;;) window.open('blue.html');</script></body></html>"},
        {"endless script after the load",
         "<html><body onload=\"setTimeout(function () { for (;;) {} }, 0)\"><p>loaded</p></body></html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serve(QStringLiteral("pages/hostile.html"), c.page);
        QFile::remove(phpFile);
        platform::clearMsgBoxLog();
        // Three pages of one site: the hostile one, a page captured after it, a page image.
        loadEntries({entry(u'2', QStringLiteral("pages/hostile.html")), entry(u'2', QStringLiteral("pages/blue.html")),
                     entry(u'6', QStringLiteral("pages/image.html"))});
        EXPECT_TRUE(boxPrompts().isEmpty()) << boxPrompts().join(u'|').toStdString();
        EXPECT_EQ(f.catalogue.listImageProperties[1], KIND_CAPTURED_PAGE);
        EXPECT_EQ(f.catalogue.listIMAGE[1].image().pixelColor(middle).name(), QColor(Qt::blue).name());
        EXPECT_EQ(readBytes(phpFile), sampleGif());
        EXPECT_EQ(f.catalogue.listImageProperties[2], KIND_ANIMATED);
        EXPECT_FALSE(f.catalogue.listIMAGEnotLoaded[2]);
        EXPECT_TRUE(platform_test::descendantsSettle(50, 5)) << "the web engine still works after the cycle";
    }
}

TEST_F(WebCapture, PageOverItsMemoryBudgetGetsTheNotAvailablePicture)
{
    FormPicture& f = window();
    setPageBudget(200);
    // 384 MiB of arrays kept by the page, which also shows an image.
    serve(QStringLiteral("pages/hog.html"),
          colourPage("#ff00ff", "<img src=\"../pictures/first.gif\"><script>var keep = [];"
                                " for (var i = 0; i < 24; i++) keep.push(new Uint8Array(16 << 20).fill(7));</script>"));
    serve(QStringLiteral("pictures/first.gif"), sampleGif());
    serve(QStringLiteral("pages/blue.html"), colourPage("#0000ff"));
    loadEntries({entry(u'2', QStringLiteral("pages/hog.html")), entry(u'6', QStringLiteral("pages/hog.html")),
                 entry(u'2', QStringLiteral("pages/blue.html"))});
    for (int slot : {0, 1})
        expectNotAvailable(slot);
    // Like a page without an image: no box stops an unattended show, whatever the page saved first.
    EXPECT_TRUE(boxPrompts().isEmpty()) << boxPrompts().join(u'|').toStdString();
    EXPECT_EQ(f.catalogue.listImageProperties[2], KIND_CAPTURED_PAGE);
    expectColourPage(f.catalogue.listIMAGE[2].image(), Qt::blue);
}

TEST_F(WebCapture, PageStoringBlobsOverItsBudgetGetsTheNotAvailablePictureAndItsMemoryGoesBack)
{
    FormPicture& f = window();
    setPageBudget(300);
    // A blob of 64 MiB every 100 ms, eight in all: the engine keeps their bytes in this process.
    serve(QStringLiteral("pages/blobs.html"),
          colourPage("#ff00ff",
                     "<script>var keep = [], chunk = new Uint8Array(1 << 20).fill(7); function more() {"
                     " keep.push(new Blob(Array(64).fill(chunk))); if (keep.length < 8) setTimeout(more, 100);"
                     " } more();</script>"));
    serve(QStringLiteral("pages/blue.html"), colourPage("#0000ff"));
    const qint64 before = platform_test::residentMemoryMb();
    // The capture's waits are scaled down, and a busy machine stores the blobs slowly: the capture
    // is held, from inside its first wait, until the page has passed its budget, as it does well
    // within the real waits.
    bool passedBudget = false;
    QTimer hold;
    QObject::connect(&hold, &QTimer::timeout, [&] {
        if (f.load.Http2BmpRunning != -1 || !f.webPages.Capture_Url.endsWith(u"blobs.html"))
            return;
        hold.stop();
        passedBudget = platform_test::waitUntil([&] { return f.views->webvis->OverMemoryBudget(); }, 60000);
    });
    hold.start(1);
    loadEntries({entry(u'2', QStringLiteral("pages/blobs.html")), entry(u'2', QStringLiteral("pages/blue.html"))});
    ASSERT_TRUE(passedBudget) << "the page never passed its budget";
    expectNotAvailable(0);
    EXPECT_TRUE(boxPrompts().isEmpty()) << boxPrompts().join(u'|').toStdString();
    EXPECT_EQ(f.catalogue.listImageProperties[1], KIND_CAPTURED_PAGE);
    expectColourPage(f.catalogue.listIMAGE[1].image(), Qt::blue);
    if (platform_test::kPeaksMeasurable) {
        EXPECT_TRUE(platform_test::waitUntil([&] { return platform_test::residentMemoryMb() < before + 150; }, 5000))
            << "the page's blobs were kept: " << platform_test::residentMemoryMb() - before << " MiB more than before";
    }
}

TEST_F(WebCapture, CaptureThatCannotBeSavedLeavesNoOlderPageAndTheSlotShowsNotAvailable)
{
    FormPicture& f = window();
    serve(QStringLiteral("pages/blue.html"), colourPage("#0000ff"));
    ASSERT_TRUE(writeBytes(capturePath(), encode(solidImage(8, 8, Qt::black), "BMP")));
    // A folder in the way of the temporary file makes the save fail.
    f.paths.Img_Path_Prefix = root() + QStringLiteral("/no-such-folder/Cirrolux6_Img");
    loadEntries({entry(u'2', QStringLiteral("pages/blue.html"))});
    expectNotAvailable(0);
}

TEST_F(WebCapture, SampleCatalogueWebRowsLoadAsCapturedPagesAndAnAnimation)
{
    FormPicture& f = window();
    server.stop(); // from here on the server serves the sample catalogue
    ASSERT_TRUE(serveSampleCatalogue());
    f.server.Server_Script_Url = scriptUrl();
    bool ok = false;
    f.QueryServer(f.server.Server_Script_Url + QStringLiteral("p=1&x00=y2222[_7_9_8_]"), QUERY_ADDRESSES, ok);
    ASSERT_TRUE(ok);
    loadEntries({});
    EXPECT_EQ(f.load.cntPictures, 3);
    EXPECT_EQ(f.catalogue.listImageProperties[0], KIND_CAPTURED_PAGE);
    EXPECT_EQ(f.catalogue.listImageProperties[1], KIND_CAPTURED_PAGE);
    EXPECT_EQ(f.catalogue.listImageProperties[2], KIND_ANIMATED);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_FALSE(f.catalogue.listIMAGEnotLoaded[slot]) << slot;
    EXPECT_EQ(f.catalogue.listIMAGE[1].image().size(), screenSize());
    const auto requests = server.requests();
    EXPECT_NE(std::find(requests.begin(), requests.end(),
                        "/pages/town.html?town=Courmayeur&place=New+York&state=ny&country=us"),
              requests.end());
    EXPECT_EQ(readBytes(f.paths.Cirrolux_PHP_Dir + QStringLiteral("/PHP.gif")),
              readBytes(QString::fromStdString(
                  (picture_server::PictureServer::sampleCatalogueDir() / "pictures/cloud_top.gif").string())));
}

TEST_F(WebCapture, DownloadNoticeCountsOnlyDuringACapture)
{
    FormPicture& f = window();
    f.webvis_DownloadComplete();
    EXPECT_EQ(f.load.WebPageToImgEnd, 0);
    f.load.Http2BmpRunning = -1;
    f.webvis_DownloadComplete();
    EXPECT_EQ(f.load.WebPageToImgEnd, -1);
}

TEST_F(WebCapture, OneShotWaitLastsItsIntervalAndLeavesTheTimerOff)
{
    FormPicture& f = window();
    QElapsedTimer clock;
    clock.start();
    f.oneShotWait(2000); // 400 ms at the tests' time scale
    EXPECT_GE(clock.elapsed(), 390);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_FALSE(f.Timer4000.Enabled());
    EXPECT_EQ(f.Timer4000.Interval(), 2000);
}

TEST_F(WebCapture, TopmostTwiceStaysOnTopAndOneClearEndsIt)
{
    FormPicture& f = window();
    const QRect before = f.geometry();
    f.Set_Main_Always_On_Top();
    f.Main_On_Top();
    EXPECT_TRUE(platform::isWindowTopmost(&f));
    f.Clear_Main_Always_On_Top();
    EXPECT_FALSE(platform::isWindowTopmost(&f));
    f.Main_On_Top();
    f.Main_Not_On_Top();
    EXPECT_FALSE(platform::isWindowTopmost(&f));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.geometry(), before);
}

TEST_F(WebCapture, PrepareReplacesTheCodeAndMovesTheAnimationOutOfTheWay)
{
    FormPicture& f = window();
    f.load.tmpStrUrl = QStringLiteral("2ttp://h/p.html");
    f.Prepare_Web_Page_View();
    EXPECT_EQ(f.load.tmpStrUrl, QStringLiteral("http://h/p.html"));
    EXPECT_EQ(platform::Left(f.views->ucGifView1), 100);
    EXPECT_EQ(platform::Top(f.views->ucGifView1), 100);
    EXPECT_EQ(platform::Width(f.views->ucGifView1), 0);
    EXPECT_EQ(platform::Height(f.views->ucGifView1), 0);
    EXPECT_TRUE(f.LoadPictureWebSite(QStringLiteral("http://h/p.html")).isNothing());
}

} // namespace
