// Downloading one picture into a show slot from a local server: decoding by extension, the
// placeholder pictures, animation frame files and the resets before a reload.
#include "pictures/GdiPlus.h"
#include "platform/Config.h"
#include "platform/Controls.h"

#include "PictureTestSupport.h"
#include "platform/PlatformTestHelpers.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFileInfo>

using namespace pictures_test;

namespace {

// Adds helpers over the picture window fixture: serve a file from the local site, check which
// placeholder a slot holds, and name frame files.
class DownloadTest : public PictureWindowTest {
protected:
    QString put(const QString& path, const QByteArray& bytes)
    {
        // Stores the bytes on the local site and returns the full address that fetches them.
        site.put(path.toStdString(), bytes);
        return site.url(path);
    }

    bool holds(int slot, const platform::ImageBox* placeholder) const
    {
        // Compares cache keys, so it is true only when the slot shares the placeholder's image
        // data, not when the pixels merely match.
        return form->catalogue.listIMAGE[slot].image().cacheKey() == placeholder->picture().image().cacheKey();
    }

    // For example, frame(2, ".jpg") gives imgFile("_ANIGIF_2.jpg").
    QString frame(int n, const QString& ext) const { return imgFile(QStringLiteral("_ANIGIF_%1%2").arg(n).arg(ext)); }
};

TEST_F(DownloadTest, PlaceholderPicturesAreLoadedWithTheWindow)
{
    FormPicture& f = window();
    // The three placeholders are already decoded when the window is created, before any download
    // runs.
    EXPECT_EQ(f.ImageNonDisponibile->picture().image().size(), QSize(800, 600));
    EXPECT_EQ(f.ErrLoadPicture->picture().image().size(), QSize(1024, 768));
    EXPECT_EQ(f.MessaggioAggiornate->picture().image().size(), QSize(488, 328));
    EXPECT_EQ(platform::Width(f.Miniatura), 5205);
    EXPECT_EQ(platform::Height(f.Miniatura), 3900);
    // The not-available picture is also present as a file in the build's application folder.
    EXPECT_TRUE(
        QFileInfo::exists(QString::fromStdString(testpaths::binaryDir() + "/App/Cirrolux/pic_not_available.gif")));
}

TEST_F(DownloadTest, JpegIsDownloadedDecodedAndShownInTheThumbnail)
{
    FormPicture& f = window();
    const QByteArray jpeg = encode(solidImage(64, 48, Qt::red), "JPG");
    // The slot is marked not loaded beforehand, so the cleared flag shows that this load set it.
    f.catalogue.listIMAGEnotLoaded[3] = true;
    f.Load_JPG_GIF_PNG_On_Array(put(QStringLiteral("/maps/radar.jpg"), jpeg), 3);

    EXPECT_FALSE(f.catalogue.listIMAGEnotLoaded[3]);
    EXPECT_EQ(f.catalogue.listImageProperties[3], KIND_LOADED);
    EXPECT_EQ(f.catalogue.listIMAGE[3].image().size(), QSize(64, 48));
    // The downloaded bytes stay in the work file named after the address extension.
    EXPECT_EQ(readBytes(imgFile(QStringLiteral(".jpg"))), jpeg);
    // The thumbnail shares the slot's image data instead of holding a separate copy.
    EXPECT_EQ(f.Miniatura->picture().image().cacheKey(), f.catalogue.listIMAGE[3].image().cacheKey());
    EXPECT_TRUE(f.Miniatura->isVisibleTo(&f));
    EXPECT_EQ(platform::Left(f.Miniatura), 0);
    EXPECT_EQ(platform::Top(f.Miniatura), 0);
    EXPECT_TRUE(f.DownloadPreview->isVisibleTo(&f));
    EXPECT_EQ(platform::Left(f.DownloadPreview), 0);
    // The caption sits directly below the thumbnail: its top equals the thumbnail's height of
    // 3900.
    EXPECT_EQ(platform::Top(f.DownloadPreview), 3900);
    // The whole caption shows, from its first letter.
    EXPECT_EQ(f.DownloadPreview->cursorPosition(), 0);
    EXPECT_GE(f.DownloadPreview->width(),
              f.DownloadPreview->fontMetrics().horizontalAdvance(QStringLiteral("Download In Progress:  Preview")));
    // The PNG buffer is used only by the bicubic path, so a JPEG load leaves it hidden.
    EXPECT_FALSE(f.PngBuffer->isVisibleTo(&f));
    EXPECT_EQ(platform::Top(f.PngBuffer), 5000);
}

struct FailureCase {
    const char* name;
    const char* path;    // served path and address tail
    const char* content; // nullptr: not served (404)
    // False when the address is refused before any request is sent.
    bool reachesServer;
    bool loadError; // false: not-available picture
};

class DownloadFailureTest : public DownloadTest, public ::testing::WithParamInterface<FailureCase> {};

// Slot 7 starts as animated. After any failure it is marked not loaded, its kind becomes loaded,
// it holds a placeholder, the frame counter stays at 1, and no frame file is written.
TEST_P(DownloadFailureTest, SlotTakesAPlaceholderAndTheCycleGoesOn)
{
    const FailureCase& c = GetParam();
    FormPicture& f = window();
    // Cases without content are never put on the site, so their request gets a 404.
    if (c.content)
        site.put(c.path, QByteArray(c.content));
    f.catalogue.listImageProperties[7] = KIND_ANIMATED;
    f.Load_JPG_GIF_PNG_On_Array(site.url(QString::fromUtf8(c.path)), 7);

    EXPECT_TRUE(f.catalogue.listIMAGEnotLoaded[7]);
    EXPECT_EQ(f.catalogue.listImageProperties[7], KIND_LOADED);
    EXPECT_TRUE(holds(7, c.loadError ? f.ErrLoadPicture : f.ImageNonDisponibile));
    // The placeholder is larger than the thumbnail's box: the thumbnail holds it at the box's size.
    EXPECT_EQ(f.Miniatura->picture().ownSize(), f.catalogue.listIMAGE[7].ownSize());
    EXPECT_EQ(f.Miniatura->picture().image().size(), f.Miniatura->size());
    // Served and 404 cases make one request; addresses refused by their extension make none.
    EXPECT_EQ(site.requests(), c.reachesServer ? 1 : 0);
    EXPECT_EQ(f.load.cntAniGifFrame, 1);
    EXPECT_FALSE(QFileInfo::exists(frame(1, QStringLiteral(".jpg"))));
}

// The first three cases reach the server: a missing file gives the not-available picture, while
// bytes that cannot be decoded give the load-error picture. The last four have extensions that are
// not plain, such as a dot-dot tail, a query, none or an empty one. They are refused before any
// request and get the not-available picture.
const FailureCase kFailures[] = {
    {"NotFound", "/missing.jpg", nullptr, true, false},
    {"NotAPicture", "/broken.jpg", "<html>this is not a picture</html>", true, true},
    {"TruncatedGif", "/cut.gif", "GIF89a", true, true},
    {"DotDotInTheExtension", "/pic.jpg/../../../../tmp/evil", "x", false, false},
    {"QueryAfterTheExtension", "/pic.jpg?v=2", "x", false, false},
    {"NoExtensionAtAll", "/radar", "x", false, false},
    {"EmptyExtension", "/radar.", "x", false, false},
};
// Each case is named by its name field, so the failing case shows in the test name.
INSTANTIATE_TEST_SUITE_P(Download, DownloadFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

void limitPictureMemory(qint64 bytes)
{
    // Copies the current configuration, changes only the picture memory budget, and installs the
    // copy.
    platform::AppConfig config = platform::appConfig();
    config.picture_memory_bytes = bytes;
    platform::setAppConfig(config);
}

struct BudgetCase {
    const char* name;
    std::vector<int> heldIn; // slots holding one 100 x 100 RGB32 picture (40000 bytes)
    int slot;                // the slot loaded
    int side;                // the downloaded JPEG is side x side
    qint64 budget;           // bytes
    bool fits;
};

// Prints just the case name, so a failure does not dump the vector and numbers.
void PrintTo(const BudgetCase& c, std::ostream* os)
{
    *os << c.name;
}

class DownloadBudgetTest : public DownloadTest, public ::testing::WithParamInterface<BudgetCase> {};

// Decoded at 32 bits a side x side picture takes side * side * 4 bytes.
TEST_P(DownloadBudgetTest, APictureBeyondTheMemoryBudgetIsAFailedDownload)
{
    const BudgetCase& c = GetParam();
    FormPicture& f = window();
    QImage held(100, 100, QImage::Format_RGB32);
    held.fill(Qt::blue);
    // Every listed slot shares the single image held, which lets the budget count it once.
    for (int slot : c.heldIn)
        f.catalogue.listIMAGE[slot] = platform::Picture(held);
    limitPictureMemory(c.budget);
    f.Load_JPG_GIF_PNG_On_Array(put(QStringLiteral("/p.jpg"), encode(solidImage(c.side, c.side, Qt::red), "JPG")),
                                c.slot);
    // A refused picture counts as a failed download: the slot keeps its not-loaded flag and gets
    // the not-available picture.
    EXPECT_EQ(f.catalogue.listIMAGEnotLoaded[c.slot], !c.fits);
    if (c.fits)
        EXPECT_EQ(f.catalogue.listIMAGE[c.slot].image().size(), QSize(c.side, c.side));
    else
        EXPECT_TRUE(holds(c.slot, f.ImageNonDisponibile));
}

// A 100 x 100 picture costs 40000 bytes. Within: 40000 ≤ 40000. One over: 40000 > 39999. Held:
// 40000 + 40000 > 70000. Two slots sharing one image: 40000 + 40000 ≤ 80000. Loading into slot 0
// replaces its own picture: 40000 ≤ 70000. When slot 5 still holds the shared copy: 80000 > 70000.
const BudgetCase kBudgets[] = {
    {"WithinTheBudget", {}, 1, 100, 40000, true},
    {"OneByteOver", {}, 1, 100, 39999, false},
    {"HeldPicturesCount", {0}, 1, 100, 70000, false},
    {"OnePictureInTwoSlotsCountsOnce", {0, 5}, 1, 100, 80000, true},
    {"TheSlotsOwnPictureIsReplaced", {0}, 0, 100, 70000, true},
    {"ItsCopyInAnotherSlotStaysHeld", {0, 5}, 0, 100, 70000, false},
};
INSTANTIATE_TEST_SUITE_P(Download, DownloadBudgetTest, ::testing::ValuesIn(kBudgets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadTest, APictureOverSixtyFourMegapixelsIsNotDecoded)
{
    FormPicture& f = window();
    // 8193 x 8193 is more than 8192 x 8192 = 67108864 pixels. Only the header is served, so a
    // refusal must come from reading that header.
    f.Load_JPG_GIF_PNG_On_Array(put(QStringLiteral("/huge.bmp"), bmpHeaderOnly(8193, 8193)), 2);
    EXPECT_TRUE(f.catalogue.listIMAGEnotLoaded[2]);
    EXPECT_TRUE(holds(2, f.ImageNonDisponibile)) << "refused from its header, not a failed decoding";
}

TEST_F(DownloadTest, ADownloadPastTheSizeCapIsAFailedDownloadWithNothingOnDisk)
{
    FormPicture& f = window();
    platform::AppConfig config = platform::appConfig();
    // The cap is set below the size of the served BMP, as the assertion that follows confirms.
    config.max_download_bytes = 100000;
    platform::setAppConfig(config);
    const QByteArray bmp = encode(solidImage(400, 300, Qt::red), "BMP");
    ASSERT_GT(bmp.size(), 100000);
    f.Load_JPG_GIF_PNG_On_Array(put(QStringLiteral("/big.bmp"), bmp), 1);
    EXPECT_TRUE(f.catalogue.listIMAGEnotLoaded[1]);
    EXPECT_TRUE(holds(1, f.ImageNonDisponibile));
    // Hidden files are listed too, so no partial download is left behind under any name.
    EXPECT_TRUE(QDir(f.paths.Cirrolux_Work_Dir).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(DownloadTest, AFullDiskLeavesNoPictureFileAndSaysWhichFile)
{
    FormPicture& f = window();
    const QByteArray bmp = encode(solidImage(40, 40, Qt::red), "BMP");
    ASSERT_GT(bmp.size(), 4096);
    const QString url = put(QStringLiteral("/small.bmp"), bmp);
    ::testing::internal::CaptureStderr();
    {
        // The size limit lasts only for this scope, which holds just the load. The BMP is larger
        // than the limit, so writing its file fails.
        platform_test::FileSizeLimit disk(4096); // leaves room for the captured report
        f.Load_JPG_GIF_PNG_On_Array(url, 3);
    }
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(holds(3, f.ImageNonDisponibile));
    EXPECT_TRUE(QDir(f.paths.Cirrolux_Work_Dir).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The report printed to standard error names the work file that could not be written.
    EXPECT_NE(report.find(imgFile(QStringLiteral(".bmp")).toStdString()), std::string::npos) << report;
}

TEST_F(DownloadTest, AnAddressWithDotDotWritesNoFileAnywhere)
{
    FormPicture& f = window();
    // The whole root is listed before and after, so a file written anywhere under it would show.
    const QStringList before = QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    f.Load_JPG_GIF_PNG_On_Array(site.url(QStringLiteral("/a.jpg/../../evil")), 0);
    EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_TRUE(QDir(f.paths.Cirrolux_Work_Dir).entryList(QDir::Files).isEmpty());
}

TEST_F(DownloadTest, UpperCaseExtensionKeepsItsCaseAndSkipsTheBicubicLoader)
{
    FormPicture& f = window();
    // A half-transparent PNG: the bicubic loader paints it over white, the platform loader keeps
    // its transparency, which tells the two paths apart.
    QImage img = solidImage(8, 8, QColor(0, 0, 0, 0));
    img.setPixelColor(0, 0, Qt::blue);
    const QByteArray png = encode(img, "PNG");
    // The session token is held across both loads and released once they are done.
    const uint32_t token = gdiplus::Gdiplus_Start();
    f.Load_JPG_GIF_PNG_On_Array(put(QStringLiteral("/a.png"), png), 0);
    // The upper-case ".PNG" names its own work file and is decoded by the platform loader.
    f.Load_JPG_GIF_PNG_On_Array(put(QStringLiteral("/b.PNG"), png), 1);
    gdiplus::Gdiplus_Stop(token);

    EXPECT_TRUE(QFileInfo::exists(imgFile(QStringLiteral(".png"))));
    EXPECT_TRUE(QFileInfo::exists(imgFile(QStringLiteral(".PNG"))));
    // A transparent pixel painted over white reads white, while the blue pixel stays blue.
    EXPECT_EQ(f.catalogue.listIMAGE[0].image().pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(f.catalogue.listIMAGE[0].image().pixel(0, 0), qRgb(0, 0, 255));
    // The bicubic result for slot 0 is also shown in the PNG buffer.
    EXPECT_EQ(f.PngBuffer->picture().image().cacheKey(), f.catalogue.listIMAGE[0].image().cacheKey());
    // The platform loader keeps the alpha channel, so the transparent pixel reads 0.
    EXPECT_EQ(qAlpha(f.catalogue.listIMAGE[1].image().pixel(5, 5)), 0);
    for (int slot : {0, 1}) {
        EXPECT_FALSE(f.catalogue.listIMAGEnotLoaded[slot]);
        EXPECT_EQ(f.catalogue.listImageProperties[slot], KIND_LOADED);
    }
}

TEST_F(DownloadTest, PngOutsideABicubicSessionGetsTheLoadErrorPicture)
{
    FormPicture& f = window();
    // No bicubic session is running, so the lower-case ".png" has no loader and gets the
    // load-error picture.
    ASSERT_FALSE(gdiplus::gdiplusRunning());
    f.Load_JPG_GIF_PNG_On_Array(put(QStringLiteral("/a.png"), encode(solidImage(8, 8, Qt::red), "PNG")), 2);
    EXPECT_TRUE(f.catalogue.listIMAGEnotLoaded[2]);
    EXPECT_TRUE(holds(2, f.ErrLoadPicture));
}

TEST_F(DownloadTest, AnimatedPicturesGetNumberedFrameFilesOfTheirOwnExtension)
{
    FormPicture& f = window();
    const QByteArray gif = sampleGif();
    const QByteArray jpg = encode(solidImage(12, 12, Qt::blue), "JPG");
    // Slots 0 and 2 are animated and slot 1 is new. Only animated slots write frame files, and
    // they are numbered by the shared counter.
    f.catalogue.listImageProperties[0] = KIND_ANIMATED;
    f.catalogue.listImageProperties[1] = KIND_NEW;
    f.catalogue.listImageProperties[2] = KIND_ANIMATED;
    f.Load_JPG_GIF_PNG_On_Array(put(QStringLiteral("/a.gif"), gif), 0);
    f.Load_JPG_GIF_PNG_On_Array(put(QStringLiteral("/still.gif"), gif), 1);
    f.Load_JPG_GIF_PNG_On_Array(put(QStringLiteral("/b.jpg"), jpg), 2);

    // The counter goes from 1 to 3: the GIF becomes frame 1 and the JPEG frame 2, while the still
    // GIF in slot 1 writes none.
    EXPECT_EQ(readBytes(frame(1, QStringLiteral(".gif"))), gif);
    EXPECT_EQ(readBytes(frame(2, QStringLiteral(".jpg"))), jpg);
    EXPECT_FALSE(QFileInfo::exists(frame(3, QStringLiteral(".gif"))));
    EXPECT_EQ(f.load.cntAniGifFrame, 3);
    EXPECT_EQ(f.catalogue.listImageProperties[0], KIND_ANIMATED);
    EXPECT_EQ(f.catalogue.listImageProperties[1], KIND_LOADED);
    EXPECT_EQ(f.catalogue.listImageProperties[2], KIND_ANIMATED);

    // The next cycle numbers its frames from 1 again.
    f.load.cntAniGifFrame = 1;
    f.Load_JPG_GIF_PNG_On_Array(put(QStringLiteral("/c.jpg"), jpg), 0);
    EXPECT_EQ(readBytes(frame(1, QStringLiteral(".jpg"))), jpg);
    EXPECT_EQ(f.load.cntAniGifFrame, 2);
}

TEST_F(DownloadTest, AFrameFileThatCannotBeWrittenGivesTheLoadErrorPicture)
{
    FormPicture& f = window();
    // A folder at the frame file's path makes writing the frame fail.
    ASSERT_TRUE(QDir().mkpath(frame(1, QStringLiteral(".gif")))); // a folder where the file would go
    f.catalogue.listImageProperties[4] = KIND_ANIMATED;
    f.Load_JPG_GIF_PNG_On_Array(put(QStringLiteral("/a.gif"), sampleGif()), 4);
    EXPECT_TRUE(f.catalogue.listIMAGEnotLoaded[4]);
    EXPECT_TRUE(holds(4, f.ErrLoadPicture));
    EXPECT_EQ(f.catalogue.listImageProperties[4], KIND_LOADED);
    // A frame that was not written does not advance the counter.
    EXPECT_EQ(f.load.cntAniGifFrame, 1);
}

TEST_F(DownloadTest, PageImageSlotTakesPhpGifWithoutDownloading)
{
    FormPicture& f = window();
    const QByteArray gif = sampleGif();
    // A page-image slot reads PHP.gif from the PHP folder instead of fetching the address.
    ASSERT_TRUE(writeBytes(f.paths.Cirrolux_PHP_Dir + QStringLiteral("/PHP.gif"), gif));
    f.load.cntAniGifFrame = 5;
    f.catalogue.listImageProperties[9] = KIND_PAGE_IMAGE;
    f.Load_JPG_GIF_PNG_On_Array(site.url(QStringLiteral("/page.html")), 9);

    EXPECT_EQ(site.requests(), 0);
    EXPECT_EQ(f.catalogue.listImageProperties[9], KIND_ANIMATED);
    EXPECT_FALSE(f.catalogue.listIMAGEnotLoaded[9]);
    EXPECT_EQ(f.catalogue.listIMAGE[9].image().size(), QSize(400, 300));
    EXPECT_EQ(readBytes(frame(5, QStringLiteral(".gif"))), gif);
    // The frame takes the counter's current value of 5 as its number, and the counter then moves
    // to 6.
    EXPECT_EQ(f.load.cntAniGifFrame, 6);
}

TEST_F(DownloadTest, PageImageSlotWithoutPhpGifGetsTheLoadErrorPicture)
{
    FormPicture& f = window();
    f.catalogue.listImageProperties[9] = KIND_PAGE_IMAGE;
    f.Load_JPG_GIF_PNG_On_Array(site.url(QStringLiteral("/page.html")), 9);
    EXPECT_TRUE(holds(9, f.ErrLoadPicture));
    // Without PHP.gif the slot gets the load-error picture and its kind becomes loaded.
    EXPECT_EQ(f.catalogue.listImageProperties[9], KIND_LOADED);
}

TEST_F(DownloadTest, PhpAddressInAPlainSlotStoresNothing)
{
    FormPicture& f = window();
    const platform::Picture before(solidImage(3, 3, Qt::red));
    f.catalogue.listIMAGE[6] = before;
    f.catalogue.listIMAGEnotLoaded[6] = true;
    // A ".php" address in a plain slot makes no request and leaves the slot's image as it was. It
    // still clears the not-loaded flag, and the kind stays KIND_NEW.
    f.Load_JPG_GIF_PNG_On_Array(site.url(QStringLiteral("/script.php")), 6);
    EXPECT_EQ(site.requests(), 0);
    EXPECT_FALSE(f.catalogue.listIMAGEnotLoaded[6]);
    EXPECT_EQ(f.catalogue.listIMAGE[6].image().cacheKey(), before.image().cacheKey());
    EXPECT_EQ(f.catalogue.listImageProperties[6], KIND_NEW);
}

TEST_F(DownloadTest, DownloadFileFetchesUnlessTheExtensionIsPhp)
{
    FormPicture& f = window();
    const QString target = imgFile(QStringLiteral(".jpg"));
    // The extension is given with spaces around ".php" and is still treated as php: the call
    // returns true without a request and writes no file.
    EXPECT_TRUE(f.DownloadFile(site.url(QStringLiteral("/x.php")), target, QStringLiteral("  .php ")));
    EXPECT_EQ(site.requests(), 0);
    EXPECT_FALSE(QFileInfo::exists(target));

    ASSERT_TRUE(writeBytes(target, "old"));
    // A 404 returns false and leaves the existing file untouched. A successful fetch replaces its
    // contents.
    EXPECT_FALSE(f.DownloadFile(site.url(QStringLiteral("/gone.jpg")), target, QStringLiteral(".jpg")));
    EXPECT_EQ(readBytes(target), QByteArray("old"));
    EXPECT_TRUE(f.DownloadFile(put(QStringLiteral("/new.jpg"), "new"), target, QStringLiteral(".jpg")));
    EXPECT_EQ(readBytes(target), QByteArray("new"));
}

TEST_F(DownloadTest, SlotsOutsideTheArraysAreRefused)
{
    FormPicture& f = window();
    const QString url = put(QStringLiteral("/a.jpg"), encode(solidImage(4, 4, Qt::red), "JPG"));
    // kCatalogueSize is one past the last slot, and -1 is before the first. Both are refused
    // before any request.
    f.Load_JPG_GIF_PNG_On_Array(url, kCatalogueSize);
    f.Load_JPG_GIF_PNG_On_Array(url, -1);
    EXPECT_EQ(site.requests(), 0);
}

TEST_F(DownloadTest, ResetImagePropsTimesClearsSlotsUpTo1999)
{
    FormPicture& f = window();
    // Every slot is filled first, so the first slot the reset skips can be seen keeping its
    // values.
    f.catalogue.listImageProperties.fill(KIND_ANIMATED);
    f.catalogue.listImageTime.fill(7);
    // Slots 0 through 1999 get KIND_NEW and a time of 100, and slot 2000 keeps what it had.
    f.Reset_Image_Props_Times();
    for (int i = 0; i <= 1999; ++i) {
        ASSERT_EQ(f.catalogue.listImageProperties[i], KIND_NEW) << i;
        ASSERT_EQ(f.catalogue.listImageTime[i], 100) << i;
    }
    EXPECT_EQ(f.catalogue.listImageProperties[2000], KIND_ANIMATED);
    EXPECT_EQ(f.catalogue.listImageTime[2000], 7);
}

TEST_F(DownloadTest, ResetAnimationFramesReplacesTheRunOfFramesFromOne)
{
    FormPicture& f = window();
    const QByteArray placeholder = readBytes(appFolder() + QStringLiteral("/pic_not_available.gif"));
    ASSERT_FALSE(placeholder.isEmpty());
    // Frames 1 to 3 form a run from 1, and frame 4 exists only as a .jpg. Frame 5 is therefore
    // past a gap and is left untouched.
    for (int n : {1, 2, 3, 5})
        ASSERT_TRUE(writeBytes(frame(n, QStringLiteral(".gif")), QByteArray("frame ") + QByteArray::number(n)));
    ASSERT_TRUE(writeBytes(frame(4, QStringLiteral(".jpg")), "other extension"));
    // The existing GIF frames are overwritten with the bytes of the not-available picture, and no
    // message box is shown.
    f.Reset_Animation_Frames();
    for (int n : {1, 2, 3})
        EXPECT_EQ(readBytes(frame(n, QStringLiteral(".gif"))), placeholder) << n;
    EXPECT_EQ(readBytes(frame(5, QStringLiteral(".gif"))), QByteArray("frame 5"));
    EXPECT_EQ(readBytes(frame(4, QStringLiteral(".jpg"))), QByteArray("other extension"));
    EXPECT_TRUE(boxPrompts().isEmpty());
}

TEST_F(DownloadTest, ResetAnimationFramesStopsAtNinetyNine)
{
    FormPicture& f = window();
    // Frames 1 to 100 all exist, yet the reset stops after frame 99.
    for (int n = 1; n <= 100; ++n)
        ASSERT_TRUE(writeBytes(frame(n, QStringLiteral(".gif")), "old"));
    f.Reset_Animation_Frames();
    EXPECT_NE(readBytes(frame(99, QStringLiteral(".gif"))), QByteArray("old"));
    EXPECT_EQ(readBytes(frame(100, QStringLiteral(".gif"))), QByteArray("old"));
}

TEST_F(DownloadTest, ResetAnimationFramesWithoutThePlaceholderSaysSoAndKeepsTheFrames)
{
    FormPicture& f = window();
    // Removing the not-available picture leaves the reset without a source for its replacement
    // bytes.
    ASSERT_TRUE(QFile::remove(appFolder() + QStringLiteral("/pic_not_available.gif")));
    ASSERT_TRUE(writeBytes(frame(1, QStringLiteral(".gif")), "frame 1"));
    f.Reset_Animation_Frames();
    ASSERT_EQ(boxPrompts().size(), 1);
    EXPECT_EQ(boxPrompts()[0], QStringLiteral("ERROR! \r\nFile ") + appFolder() +
                                   QStringLiteral("/pic_not_available.gif MISSING \r\nProgram Quit"));
    EXPECT_EQ(readBytes(frame(1, QStringLiteral(".gif"))), QByteArray("frame 1"));
    // The message is shown, but no end-process call is made and frame 1 keeps its contents.
    EXPECT_EQ(endProcessCalls, 0);
}

} // namespace
