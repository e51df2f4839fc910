// Page images: a type "6" entry opens its page, saves the page's first image as PHP.gif byte for
// byte and plays it as an animation; failures show the navigation error and the cycle goes on;
// PHPDownloadToFile saves every image of a page in turn.
#include "WebPictureSupport.h"

#include "pictures/show/PictureViews.h"
#include "platform/Config.h"
#include "platform/HttpTransfer.h"
#include "platform/WebBrowser.h"
#include "ucGifView/ucGifView.h"

#include <QElapsedTimer>
#include <QPushButton>

using namespace pictures_test;
using namespace web_test;

namespace {

class PageImages : public WebPictureTest {
protected:
    void SetUp() override
    {
        WebPictureTest::SetUp();
        serve(QStringLiteral("pictures/first.gif"), sampleGif());
        serve(QStringLiteral("pictures/second.gif"), otherGif());
        serve(QStringLiteral("pictures/third.png"), encode(solidImage(30, 20, Qt::cyan), "PNG"));
        serve(QStringLiteral("pages/two.html"), imagesPage({"../pictures/first.gif", "../pictures/second.gif"}));
    }

    QString phpFile() const { return form->paths.Cirrolux_PHP_Dir + QStringLiteral("/PHP.gif"); }
    bool showsNotAvailable(int slot) const
    {
        return form->catalogue.listIMAGEnotLoaded[slot] && form->catalogue.listIMAGE[slot].image().cacheKey() ==
                                                               form->ImageNonDisponibile->picture().image().cacheKey();
    }
};

TEST_F(PageImages, FirstImageOfThePageIsSavedAsPhpGifAndPlayedAsAnAnimation)
{
    FormPicture& f = window();
    // The page arrives late: its image is taken only once it has loaded.
    server.setReplyDelay(std::chrono::milliseconds(800));
    loadEntries({entry(u'6', QStringLiteral("pages/two.html"))});

    EXPECT_TRUE(boxPrompts().isEmpty()) << boxPrompts().join(u'|').toStdString();
    EXPECT_EQ(readBytes(phpFile()), sampleGif());
    EXPECT_EQ(f.catalogue.listImageProperties[0], KIND_ANIMATED);
    EXPECT_FALSE(f.catalogue.listIMAGEnotLoaded[0]);
    EXPECT_EQ(f.catalogue.listIMAGE[0].image().size(), QSize(400, 300));
    EXPECT_EQ(readBytes(imgFile(QStringLiteral("_ANIGIF_1.gif"))), sampleGif());
    EXPECT_TRUE(f.views->webvis->isHidden());

    f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER = 0;
    f.Show_Picture(f.catalogue.listIMAGE[0]);
    EXPECT_FALSE(f.views->ucGifView1->isHidden());
    EXPECT_TRUE(f.views->fotoBrowser->isHidden());
    EXPECT_EQ(f.views->ucGifView1->ActualWidth(), 400 * 15);
}

TEST_F(PageImages, LocalServerShowsThePageAndTheTwoTestAids)
{
    FormPicture& f = window();
    f.server.Server_Script_Url = platform::appConfig().local_server_script_url;
    QList<bool> pageShown;
    platform::setMsgBoxHook([&](const platform::MsgBoxCall&) {
        pageShown << !f.views->webvis->isHidden();
        return platform::vbOK;
    });
    loadEntries({entry(u'6', QStringLiteral("pages/two.html"))});
    EXPECT_EQ(boxPrompts(),
              (QStringList{QStringLiteral("attendi fine caricamento"), QStringLiteral("controlla file in phpdir")}));
    EXPECT_EQ(pageShown, (QList<bool>{true, true}));
    EXPECT_EQ(platform::msgBoxLog().front().title, platform::kProgramTitle);
    EXPECT_EQ(readBytes(phpFile()), sampleGif());
    EXPECT_TRUE(f.views->webvis->isHidden());
}

TEST_F(PageImages, FailuresShowTheNavigationErrorAndTheCycleGoesOn)
{
    serve(QStringLiteral("pages/missing.html"), imagesPage({"../pictures/missing.gif", "../pictures/first.gif"}));
    serve(QStringLiteral("pictures/plain.png"), encode(solidImage(24, 12, Qt::red), "PNG"));
    struct Case {
        const char* name;
        QString entry;
        QString reason;
    };
    const QString closed = QStringLiteral("6ttp://127.0.0.1:%1/p.html").arg(platform_test::closedPort());
    const Case cases[] = {
        {"unreachable", closed, QStringLiteral("The page cannot be opened")},
        {"missing image", entry(u'6', QStringLiteral("pages/missing.html")),
         QStringLiteral("The image http://127.0.0.1:%1/pictures/missing.gif cannot be downloaded").arg(server.port())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormPicture& f = window();
        // An image saved by an earlier entry must not stand in for this one.
        ASSERT_TRUE(writeBytes(phpFile(), sampleGif()));
        platform::clearMsgBoxLog();
        loadEntries({c.entry, entry(u'h', QStringLiteral("pictures/plain.png"))});
        ASSERT_EQ(platform::msgBoxLog().size(), 1u);
        const platform::MsgBoxCall& box = platform::msgBoxLog().front();
        EXPECT_EQ(box.title, QStringLiteral("Navigation Error"));
        EXPECT_EQ(box.buttons, platform::vbOKOnly | platform::vbExclamation);
        EXPECT_EQ(box.prompt, QStringLiteral("Error navigating to web site ") + f.webPages.txturl->text() +
                                  QStringLiteral("\r\n") + c.reason);
        EXPECT_TRUE(showsNotAvailable(0));
        EXPECT_TRUE(f.views->webvis->isHidden());
        EXPECT_EQ(f.catalogue.listIMAGE[1].image().size(), QSize(24, 12));
        EXPECT_EQ(f.load.cntPictures, 2);
    }
}

TEST_F(PageImages, PageWithoutAnImageGetsTheNotAvailablePictureWithoutABox)
{
    FormPicture& f = window();
    serve(QStringLiteral("pages/none.html"), "<html><body><p>no image here</p></body></html>");
    serve(QStringLiteral("pictures/plain.png"), encode(solidImage(24, 12, Qt::red), "PNG"));
    ASSERT_TRUE(writeBytes(phpFile(), sampleGif())); // an earlier entry's image
    loadEntries({entry(u'6', QStringLiteral("pages/none.html")), entry(u'h', QStringLiteral("pictures/plain.png"))});
    EXPECT_TRUE(boxPrompts().isEmpty()) << boxPrompts().join(u'|').toStdString();
    EXPECT_TRUE(showsNotAvailable(0));
    EXPECT_FALSE(QFile::exists(imgFile(QStringLiteral("_ANIGIF_1.gif"))));
    EXPECT_TRUE(f.views->webvis->isHidden());
    EXPECT_EQ(f.catalogue.listIMAGE[1].image().size(), QSize(24, 12));
}

// The page's memory budget is watched while its image is fetched: a page whose script allocates
// memory while the image drips is ended at its budget, its image transfer with it, and the slot
// gets the not-available picture without a box; nothing of the ended page is used afterwards.
TEST_F(PageImages, PageEndedForItsMemoryWhileItsImageDripsGetsTheNotAvailablePicture)
{
    FormPicture& f = window();
    platform::AppConfig config = platform::appConfig();
    config.page_memory_bytes = 200LL * 1024 * 1024;
    platform::setAppConfig(config);
    // The speed floor is off, so only the page's end (or the total time-out of 60 s) ends the image's
    // transfer, however long a busy machine takes the page to reach its budget.
    platform::TransferSettings floorOff;
    floorOff.lowSpeedBytes = 0;
    platform::setTransferSettings(floorOff);
    platform_test::HttpTestServer drip;
    drip.addPacedRoute("/drip.gif", 1, 0); // 20 bytes a second, without end
    drip.start();
    // The image is added once the page has loaded, so the load notice comes at once; half a second
    // later, while the image transfer drips, the page starts taking 32 MiB more every 50 ms.
    serve(QStringLiteral("pages/grows.html"),
          "<html><body><script>window.onload = function () { var img = new Image(); img.src = '" +
              drip.url(QStringLiteral("/drip.gif")).toUtf8() +
              "'; document.body.appendChild(img); var keep = []; setTimeout(function () { setInterval(function ()"
              " { keep.push(new Uint8Array(32 << 20).fill(7)); }, 50); }, 500); };</script></body></html>");
    serve(QStringLiteral("pictures/plain.png"), encode(solidImage(24, 12, Qt::red), "PNG"));
    ASSERT_TRUE(writeBytes(phpFile(), sampleGif())); // an earlier entry's image
    QElapsedTimer clock;
    clock.start();
    loadEntries({entry(u'6', QStringLiteral("pages/grows.html")), entry(u'h', QStringLiteral("pictures/plain.png"))});
    EXPECT_LT(clock.elapsed(), platform::transferSettings().totalTimeout.count() / 2)
        << "the image transfer ran on after its page was ended";
    EXPECT_TRUE(f.views->webvis->OverMemoryBudget());
    EXPECT_TRUE(boxPrompts().isEmpty()) << boxPrompts().join(u'|').toStdString();
    EXPECT_TRUE(showsNotAvailable(0));
    EXPECT_TRUE(f.views->webvis->isHidden());
    EXPECT_EQ(f.catalogue.listIMAGE[1].image().size(), QSize(24, 12));
    EXPECT_GE(drip.requestCount(), 1);
}

TEST_F(PageImages, PageImageOverTheDownloadCapIsRefusedAndNothingOfItStaysOnDisk)
{
    FormPicture& f = window();
    constexpr qint64 kCap = 1024 * 1024;
    platform::AppConfig config = platform::appConfig();
    config.max_download_bytes = kCap;
    platform::setAppConfig(config);
    serve(QStringLiteral("pictures/big.gif"), sampleGif() + QByteArray(3 * kCap, '\0'));
    serve(QStringLiteral("pages/big.html"), imagesPage({"../pictures/big.gif"}));
    loadEntries({entry(u'6', QStringLiteral("pages/big.html"))});
    EXPECT_TRUE(showsNotAvailable(0));
    EXPECT_EQ(boxPrompts(), QStringList{QStringLiteral("Error navigating to web site ") + f.webPages.txturl->text() +
                                        QStringLiteral("\r\nThe image http://127.0.0.1:%1/pictures/big.gif cannot be "
                                                       "downloaded")
                                            .arg(server.port())});
    for (const QString& folder : {f.paths.Cirrolux_PHP_Dir, f.paths.Cirrolux_Work_Dir})
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
            EXPECT_LE(file.size(), kCap) << file.filePath().toStdString();
    EXPECT_FALSE(QFile::exists(phpFile()));

    // Within the cap the page image loads.
    loadEntries({entry(u'6', QStringLiteral("pages/two.html"))});
    EXPECT_EQ(readBytes(phpFile()), sampleGif());
    EXPECT_FALSE(f.catalogue.listIMAGEnotLoaded[0]);
}

TEST_F(PageImages, DownloadToFileSavesEveryImageInTurnIntoTheEmptiedFolder)
{
    FormPicture& f = window();
    serve(QStringLiteral("pages/three.html"),
          imagesPage({"../pictures/first.gif", "../pictures/second.gif", "../pictures/third.png"}));
    ASSERT_TRUE(writeBytes(f.paths.Cirrolux_PHP_Dir + QStringLiteral("/old.txt"), "old"));
    const QString page = entry(u'h', QStringLiteral("pages/three.html"));
    EXPECT_FALSE(f.PHPDownloadToFile(page)); // exactly one file at the end
    EXPECT_EQ(readBytes(phpFile()), encode(solidImage(30, 20, Qt::cyan), "PNG"));
    EXPECT_EQ(requestsFor("/pictures/").size(), 6); // each image by the page and by the saver
    EXPECT_EQ(f.webPages.cmdSaveImages->text(), QStringLiteral("Save"));
    EXPECT_TRUE(f.webPages.cmdGo->isEnabled());
    EXPECT_FALSE(f.load.flagSavingImages);
    EXPECT_TRUE(f.views->webvis->isHidden());
    EXPECT_EQ(platform::Top(f.views->webvis), 500);
    EXPECT_EQ(platform::Left(f.views->webvis), 300);
}

TEST_F(PageImages, DownloadToFileAfterAFailedImageGivesTrueAndCanRunAgain)
{
    FormPicture& f = window();
    serve(QStringLiteral("pages/broken.html"), imagesPage({"../pictures/first.gif", "../pictures/missing.gif"}));
    EXPECT_TRUE(f.PHPDownloadToFile(entry(u'h', QStringLiteral("pages/broken.html"))));
    EXPECT_EQ(readBytes(phpFile()), sampleGif());
    EXPECT_EQ(f.webPages.cmdSaveImages->text(), QStringLiteral("Save"));
    EXPECT_TRUE(f.webPages.cmdGo->isEnabled());
    EXPECT_FALSE(f.load.flagSavingImages);
    EXPECT_FALSE(f.PHPDownloadToFile(entry(u'h', QStringLiteral("pages/two.html"))));
    EXPECT_EQ(readBytes(phpFile()), otherGif());
}

TEST_F(PageImages, DownloadToFileWhileAWalkRunsStopsThatWalk)
{
    FormPicture& f = window();
    f.webPages.cmdSaveImages->setText(QStringLiteral("Stop"));
    f.load.flagSavingImages = true;
    EXPECT_TRUE(f.PHPDownloadToFile(entry(u'h', QStringLiteral("pages/two.html")))); // the folder is empty
    EXPECT_FALSE(f.load.flagSavingImages);
    EXPECT_FALSE(QFile::exists(phpFile()));
}

} // namespace
