// Still pictures held at the size they are shown at: in full-screen mode a slot holds its picture
// fitted to the view, which draws it 1:1, and what the screen shows stays a smooth scale of the whole
// decode; in "Normal" mode pictures keep their own size; a change of mode or screen takes effect
// through the next load; the memory budget counts what is held; the preview and the placeholders
// follow the same rule.
#include "pictures/GdiPlus.h"
#include "pictures/show/PictureViews.h"
#include "platform/Config.h"
#include "platform/Controls.h"
#include "platform/Screen.h"
#include "support/ImageCompare.h"

#include "PictureTestSupport.h"
#include "pictures/show/StatusBar.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

using namespace pictures_test;
using namespace image_compare;

namespace {

constexpr int kAreaHeight = 736; // a 1024 x 768 screen less the 32-pixel status label

class StillSizes : public PictureWindowTest {
protected:
    void SetUp() override
    {
        PictureWindowTest::SetUp();
        useScreen(1024, 768);
        FormPicture& f = window();
        platform::setHeight(f.statusBar->whoWeAre, 480);
        f.panel->txtDisplay->setText(QStringLiteral("Full_Screen"));
        f.panel->SSTCfg->hide();
        f.panel->SSTCfg_timeRefresh->setText(QStringLiteral("4"));
    }
    void TearDown() override
    {
        platform::setScreenSizeOverride(0, 0);
        PictureWindowTest::TearDown();
    }

    void useScreen(int w, int h)
    {
        platform::setScreenSizeOverride(w, h);
        platform::Move(form.get(), 0, 0, platform::screenWidthTwips(), platform::screenHeightTwips());
    }

    /// Serves `image` in `format` at /<name> and returns the decoded file's whole picture.
    QString serve(const QString& name, const QImage& image, const char* format)
    {
        const QByteArray bytes = encode(image, format);
        site.put("/" + name.toStdString(), bytes);
        writeBytes(root() + u'/' + name, bytes);
        return site.url(u'/' + name);
    }
    QImage wholeDecode(const QString& name) const { return QImageReader(root() + u'/' + name).read(); }

    void loadInto(int slot, const QString& url)
    {
        form->catalogue.listImageProperties[slot] = KIND_NEW;
        form->Load_JPG_GIF_PNG_On_Array(url, slot);
    }

    /// The screen above the status label while slot `slot` is shown, as the end of a load cycle
    /// leaves it (no preview).
    QImage screenShowing(int slot)
    {
        FormPicture& f = window();
        f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER = static_cast<int16_t>(slot);
        f.Show_Picture(f.catalogue.listIMAGE[slot]);
        f.Miniatura->hide();
        f.DownloadPreview->hide();
        return grabArea();
    }

    QImage grabArea() const
    {
        return form->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(0, 0, 1024, kAreaHeight);
    }

    /// The same screen with the view showing `whole` smoothly scaled to its rectangle instead.
    QImage referenceScreen(const QImage& whole)
    {
        FormPicture& f = window();
        const platform::Picture shown = f.views->fotoBrowser->picture();
        f.views->fotoBrowser->setPicture(platform::Picture(
            whole.scaled(f.views->fotoBrowser->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
            shown.ownSize()));
        const QImage screen = grabArea();
        f.views->fotoBrowser->setPicture(shown);
        return screen;
    }

    /// The same screen without the view.
    QImage screenWithoutTheView()
    {
        form->views->fotoBrowser->hide();
        const QImage screen = grabArea();
        form->views->fotoBrowser->show();
        return screen;
    }

    int requests() const { return site.requests(); }
};

struct ShownCase {
    const char* name;
    const char* format;
    QSize own;
    QRect place; // where the view shows it, in pixels
};

void PrintTo(const ShownCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShownPixels : public StillSizes, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(ShownPixels, TheViewDrawsThePictureHeldAtItsSizeAsASmoothScaleOfTheWholeDecode)
{
    const ShownCase& c = GetParam();
    FormPicture& f = window();
    const QString name = QStringLiteral("shown.") + QString::fromLatin1(c.format).toLower();
    const uint32_t session = gdiplus::Gdiplus_Start(); // PNG files load through the bicubic loader
    loadInto(4, serve(name, weatherLike(c.own.width(), c.own.height()), c.format));
    gdiplus::Gdiplus_Stop(session);
    ASSERT_FALSE(f.catalogue.listIMAGEnotLoaded[4]);

    const QImage screen = screenShowing(4);
    const QRect place = f.views->fotoBrowser->geometry();
    EXPECT_EQ(place, c.place);
    EXPECT_EQ(f.catalogue.listIMAGE[4].ownSize(), c.own);
    EXPECT_EQ(f.catalogue.listIMAGE[4].image().size(), place.size()) << "held at the size shown";
    const QImage reference = referenceScreen(wholeDecode(name));
    const Difference inside = difference(screen.copy(place), reference.copy(place));
    EXPECT_TRUE(closeToSmoothScale(inside)) << describe(inside);
    // The bands the fit leaves show exactly what they show without the picture.
    QImage outside = screen;
    QImage referenceOutside = screenWithoutTheView();
    for (QImage* img : {&outside, &referenceOutside})
        QPainter(img).fillRect(place, Qt::magenta);
    EXPECT_EQ(outside, referenceOutside);
}

const ShownCase kShown[] = {
    // 3000 x 1000 fits the width: 1024 x 341 with bands above and below.
    {"WideJpeg", "JPG", {3000, 1000}, QRect(0, 197, 1024, 341)},
    // 900 x 2400 fits the height: 276 x 736 with bands left and right.
    {"TallJpeg", "JPG", {900, 2400}, QRect(374, 0, 276, 736)},
    // 1800 x 1350 overshoots the height when fitted to the width: brought back to 981 x 736, its
    // own proportions. (Held below half its width, a JPEG is DCT-scaled by the decoder first, which
    // blurs one-pixel lines past this comparison's tolerance.)
    {"TrimmedJpeg", "JPG", {1800, 1350}, QRect(21, 0, 981, 736)},
    // Smaller than the area: enlarged to fill its height.
    {"SmallJpegEnlarged", "JPG", {400, 300}, QRect(21, 0, 981, 736)},
    {"PngThroughTheBicubicLoader", "PNG", {1600, 600}, QRect(0, 176, 1024, 384)},
    {"Bmp", "BMP", {1200, 1600}, QRect(236, 0, 552, 736)},
};
INSTANTIATE_TEST_SUITE_P(FullScreen, ShownPixels, ::testing::ValuesIn(kShown),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StillSizes, NormalModeHoldsPicturesAtTheirOwnSizeAndShowsThemSo)
{
    FormPicture& f = window();
    f.panel->txtDisplay->setText(QStringLiteral("Normal"));
    loadInto(1, serve(QStringLiteral("own.jpg"), weatherLike(1600, 1000), "JPG"));
    const QImage whole = wholeDecode(QStringLiteral("own.jpg"));
    EXPECT_EQ(f.catalogue.listIMAGE[1].image(), whole);
    screenShowing(1);
    EXPECT_EQ(f.views->fotoBrowser->size(), QSize(1600, 1000));
    EXPECT_EQ(f.views->fotoBrowser->grab().toImage().convertToFormat(QImage::Format_RGB32), whole);
}

TEST_F(StillSizes, TheBudgetCountsWhatIsHeldAndTheHeaderLimitStillRefuses)
{
    FormPicture& f = window();
    platform::AppConfig config = platform::appConfig();
    config.picture_memory_bytes = 981 * 736 * 4; // the 2000 x 1500 picture held fitted, to the byte
    platform::setAppConfig(config);
    const QString url = serve(QStringLiteral("large.jpg"), weatherLike(2000, 1500), "JPG");
    loadInto(0, url);
    EXPECT_FALSE(f.catalogue.listIMAGEnotLoaded[0]) << "12 MB whole, 3 MB held";
    EXPECT_EQ(f.catalogue.listIMAGE[0].image().size(), QSize(981, 736));
    // Held at its own size the same picture does not fit.
    f.panel->txtDisplay->setText(QStringLiteral("Normal"));
    loadInto(0, url);
    EXPECT_TRUE(f.catalogue.listIMAGEnotLoaded[0]);
    // Over 64 megapixels by its header: refused, although it would be held at screen size.
    f.panel->txtDisplay->setText(QStringLiteral("Full_Screen"));
    config.picture_memory_bytes = 1LL << 40;
    platform::setAppConfig(config);
    site.put("/huge.bmp", bmpHeaderOnly(8193, 8193));
    loadInto(2, site.url(QStringLiteral("/huge.bmp")));
    EXPECT_TRUE(f.catalogue.listIMAGEnotLoaded[2]);
    EXPECT_EQ(f.catalogue.listIMAGE[2].ownSize(), f.ImageNonDisponibile->picture().ownSize())
        << "the not-available picture: refused from the header, not a failed decoding";
}

TEST_F(StillSizes, PlaceholdersAreHeldAtTheSizeShownOnceForEverySlot)
{
    FormPicture& f = window();
    loadInto(0, site.url(QStringLiteral("/missing-a.jpg")));
    loadInto(1, site.url(QStringLiteral("/missing-b.jpg")));
    const platform::Picture& held = f.catalogue.listIMAGE[0];
    EXPECT_EQ(held.ownSize(), QSize(800, 600));
    EXPECT_EQ(held.image().size(), f.shownStillSize(QSize(800, 600)));
    EXPECT_EQ(held.image().size(), QSize(981, 736));
    EXPECT_EQ(f.catalogue.listIMAGE[1].image().cacheKey(), held.image().cacheKey()) << "one copy for both";
    const QImage whole = f.ImageNonDisponibile->picture().image();
    const Difference d =
        difference(held.image(), whole.scaled(held.image().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    EXPECT_EQ(d.max, 0) << describe(d);
}

TEST_F(StillSizes, ThePreviewHoldsALargerPictureAtItsBoxsSize)
{
    FormPicture& f = window();
    for (const char* mode : {"Full_Screen", "Normal"}) {
        f.panel->txtDisplay->setText(QLatin1String(mode));
        loadInto(0, serve(QStringLiteral("preview.jpg"), weatherLike(1800, 1200), "JPG"));
        const platform::Picture& preview = f.Miniatura->picture();
        EXPECT_EQ(f.Miniatura->size(), QSize(347, 260));
        EXPECT_EQ(preview.image().size(), QSize(347, 260)) << mode;
        EXPECT_EQ(preview.ownSize(), QSize(1800, 1200)) << mode;
        const Difference d =
            difference(preview.image(), wholeDecode(QStringLiteral("preview.jpg"))
                                            .scaled(347, 260, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        EXPECT_TRUE(closeToSmoothScale(d)) << mode << ": " << describe(d);
    }
}

TEST_F(StillSizes, AChangeOfDisplayModeTakesEffectThroughTheRunLoad)
{
    FormPicture& f = window();
    addServedRows(2); // JPEGs 10 x 8 and 20 x 8
    for (int row : {0, 1})
        f.panel->Tabella_Mappe_Selezionate->item(row)->setCheckState(Qt::Checked);
    f.settings.User_Image_Path = root() + QStringLiteral("/mine.bmp");
    ASSERT_TRUE(writeBytes(f.settings.User_Image_Path, encode(weatherLike(300, 200), "BMP")));
    bool ok = false;
    struct Step {
        const char* mode;
        int fetched; // pictures the cycle fetched
    } steps[] = {{"Normal", 2}, {"Normal", 0}, {"Full_Screen", 2}, {"Full_Screen", 0}, {"Normal", 2}};
    for (const Step& step : steps) {
        f.panel->txtDisplay->setText(QLatin1String(step.mode));
        const int before = requests();
        f.Load_Selected_Pictures(LOAD_RUN_BUTTON, ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(requests() - before, step.fetched) << step.mode;
        const QSize owns[] = {{10, 8}, {20, 8}, {300, 200}};
        for (int slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(f.catalogue.listIMAGE[slot].ownSize(), owns[slot]) << step.mode << " slot " << slot;
            EXPECT_EQ(f.catalogue.listIMAGE[slot].image().size(), f.shownStillSize(owns[slot]))
                << step.mode << " slot " << slot;
        }
    }
    EXPECT_EQ(f.catalogue.listIMAGE[2].image().size(), QSize(300, 200));
    f.panel->txtDisplay->setText(QStringLiteral("Full_Screen"));
    // Fitted to the height it overshoots the width, and is brought back to it, proportions kept.
    EXPECT_EQ(f.shownStillSize(QSize(300, 200)), QSize(1024, 683));
}

TEST_F(StillSizes, ARunLoadAfterTheSlotsForgotTheirKindsFetchesThemAgain)
{
    // A tab change with an unsaved change resets every slot's kind; a slot left at kind 0 would be
    // shown as a still picture, an animation as its first frame only.
    FormPicture& f = window();
    addServedRows(2);
    for (int row : {0, 1})
        f.panel->Tabella_Mappe_Selezionate->item(row)->setCheckState(Qt::Checked);
    bool ok = false;
    f.Load_Selected_Pictures(LOAD_RUN_BUTTON, ok);
    ASSERT_TRUE(ok);
    int before = requests();
    f.Load_Selected_Pictures(LOAD_RUN_BUTTON, ok);
    EXPECT_EQ(requests() - before, 0) << "the same list with its kinds known is not fetched again";
    f.Reset_Image_Props_Times();
    before = requests();
    f.Load_Selected_Pictures(LOAD_RUN_BUTTON, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(requests() - before, 2);
    for (int slot : {0, 1})
        EXPECT_EQ(f.catalogue.listImageProperties[slot], KIND_LOADED) << "slot " << slot;
}

TEST_F(StillSizes, AfterTheScreenChangesPicturesAreDrawnScaledUntilTheNextLoad)
{
    FormPicture& f = window();
    site.put("/cat/shot.jpg", encode(weatherLike(1600, 1200), "JPG"));
    writeBytes(root() + QStringLiteral("/shot.jpg"), encode(weatherLike(1600, 1200), "JPG"));
    f.catalogue.listURL[0] = site.url(QStringLiteral("/cat/shot.jpg"));
    auto* row = new QListWidgetItem(QStringLiteral("row 0"), f.panel->Tabella_Mappe_Selezionate);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(Qt::Checked);
    bool ok = false;
    f.Load_Selected_Pictures(LOAD_RUN_BUTTON, ok);
    const QSize heldFor1024 = f.catalogue.listIMAGE[0].image().size();
    EXPECT_EQ(heldFor1024, QSize(981, 736));

    useScreen(800, 600);
    f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER = 0;
    f.Show_Picture(f.catalogue.listIMAGE[0]);
    EXPECT_EQ(f.views->fotoBrowser->size(), QSize(757, 568)) << "placed for the new screen";
    EXPECT_EQ(f.catalogue.listIMAGE[0].image().size(), heldFor1024) << "nothing decoded on a paint";
    const Difference scaled = difference(
        f.views->fotoBrowser->grab().toImage(),
        wholeDecode(QStringLiteral("shot.jpg")).scaled(757, 568, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    EXPECT_LE(scaled.mean, 4.0) << describe(scaled);

    const int before = requests();
    f.Load_Selected_Pictures(LOAD_RUN_BUTTON, ok);
    EXPECT_EQ(requests() - before, 1) << "the same list, fetched again for the new screen";
    EXPECT_EQ(f.catalogue.listIMAGE[0].image().size(), QSize(757, 568));
}

} // namespace
