// Show_Picture on the main window: both display modes, captured pages, animations, and the three
// view operations.
#include "pictures/show/PictureViews.h"
#include "pictures/show/StatusBar.h"
#include "platform/Screen.h"
#include "platform/Units.h"
#include "platform/WebBrowser.h"
#include "shell/setup/SetupPanel.h"
#include "support/MainWindowFixture.h"
#include "support/TestPaths.h"
#include "ucGifView/ucGifView.h"

#include <QDir>
#include <QFile>

using namespace platform;

namespace {

// A solid picture of the given pixel size.
Picture pictureOf(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    return Picture(img);
}

class Views : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // At 15 twips per pixel, 1024 x 768 pixels is 15360 x 11520 twips.
        setScreenSizeOverride(1024, 768); // 15360 x 11520 twips
        FormPicture& f = create();
        Move(&f, 0, 0, 15360, 11520);
        // With a 480-twip status label, the area above it is 11520 - 480 = 11040 twips high.
        setHeight(f.statusBar->whoWeAre, 480);
        f.paths.Img_Path_Prefix = QDir(root()).filePath(QStringLiteral("Cirrolux6_Img"));
        // Frame files are named prefix + stem + n + ".gif".
        f.load.AniGif_Stem = QStringLiteral("_ANIGIF_");
        f.panel->txtDisplay->setText(QStringLiteral("Full_Screen"));
        // The buttons start the opposite of what a still picture shows, so expectStillPictureShown
        // proves Show_Picture switched them.
        f.statusBar->btSetup->hide();
        f.statusBar->btWait->show();
        f.statusBar->btHelp->hide();
    }
    void TearDown() override
    {
        setScreenSizeOverride(0, 0);
        MainWindowFixture::TearDown();
    }

    void expectRect(const QWidget* w, double left, double top, double width, double height)
    {
        EXPECT_EQ(Left(w), left);
        EXPECT_EQ(Top(w), top);
        EXPECT_EQ(Width(w), width);
        EXPECT_EQ(Height(w), height);
    }

    /// Copies a GIF fixture to animation-frame file n.
    void putFrameFile(int n, const char* fixture)
    {
        const QString target =
            form->paths.Img_Path_Prefix + form->load.AniGif_Stem + QString::number(n) + QStringLiteral(".gif");
        QFile::remove(target);
        ASSERT_TRUE(
            QFile::copy(QString::fromStdString(testpaths::testDataDir() + "/gif/") + QLatin1String(fixture), target));
    }

    void expectStillPictureShown()
    {
        FormPicture& f = *form;
        EXPECT_FALSE(f.views->fotoBrowser->isHidden());
        EXPECT_TRUE(f.views->ucGifView1->isHidden());
        EXPECT_TRUE(f.views->webvis->isHidden());
        EXPECT_FALSE(f.statusBar->btSetup->isHidden());
        EXPECT_TRUE(f.statusBar->btWait->isHidden());
        EXPECT_FALSE(f.statusBar->btHelp->isHidden());
    }
};

TEST_F(Views, FullScreenFitsTheAreaAboveTheStatusLabel)
{
    FormPicture& f = *form;
    // Full screen fills the 11040-twip height, so 4:3 gives a width of 14720, centred at (15360 -
    // 14720) / 2 = 320.
    const Picture pic = pictureOf(800, 600); // 21167 x 15875 HIMETRIC: fill the height
    f.Show_Picture(pic);
    EXPECT_EQ(f.settings.DisplayMode, 1);
    EXPECT_TRUE(f.views->fotoBrowser->Stretch());
    expectRect(f.views->fotoBrowser, 320, 0, 14720, 11040);
    EXPECT_EQ(f.views->fotoBrowser->picture().image(), pic.image());
    expectStillPictureShown();
}

TEST_F(Views, NaturalSizeCentresThePictureOnTheWholeWindow)
{
    FormPicture& f = *form;
    // The word is compared exactly: other letter case means natural size.
    f.panel->txtDisplay->setText(QStringLiteral("full_screen"));
    // 378 x 302 pixels is 5670 x 4530 twips; the top is (11520 - 4530) / 2 = 3495, centred on the
    // whole window height and not on the area above the label.
    const Picture pic = pictureOf(378, 302); // 10001 x 7990 HIMETRIC
    f.Show_Picture(pic);
    EXPECT_EQ(f.settings.DisplayMode, 0);
    EXPECT_FALSE(f.views->fotoBrowser->Stretch());
    expectRect(f.views->fotoBrowser, 4846, 3495, 5670, 4530);
    expectStillPictureShown();
}

TEST_F(Views, NaturalSizeOfALargerPictureStartsLeftOfAndAboveTheWindow)
{
    FormPicture& f = *form;
    f.panel->txtDisplay->setText(QStringLiteral("Normal"));
    // 2048 x 1536 pixels is 30720 x 23040 twips, so centring gives (15360 - 30720) / 2 = -7680 and
    // (11520 - 23040) / 2 = -5760.
    f.Show_Picture(pictureOf(2048, 1536));
    EXPECT_EQ(Left(f.views->fotoBrowser), -7680);
    EXPECT_EQ(Top(f.views->fotoBrowser), -5760);
}

TEST_F(Views, CapturedPageCoversTheScreenUnstretchedUnderTheStatusLabel)
{
    FormPicture& f = *form;
    f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER = 3;
    // The current picture is marked as a captured page.
    f.catalogue.listImageProperties[3] = KIND_CAPTURED_PAGE;
    // The hidden label must be shown again by Show_Picture.
    f.statusBar->whoWeAre->hide();
    for (const char* mode : {"Full_Screen", "Normal"}) {
        f.panel->txtDisplay->setText(QLatin1String(mode));
        f.Show_Picture(pictureOf(1024, 2000));
        EXPECT_FALSE(f.views->fotoBrowser->Stretch()) << mode;
        // In both modes the page covers the whole screen, ignoring the label's height.
        expectRect(f.views->fotoBrowser, 0, 0, 15360, 11520);
        EXPECT_FALSE(f.statusBar->whoWeAre->isHidden()) << mode;
        expectStillPictureShown();
    }
}

TEST_F(Views, AnimationPlaysInTheRectangleOfTheStillPicture)
{
    FormPicture& f = *form;
    putFrameFile(1, "disposal-0.gif");     // 24 x 18 pixels
    putFrameFile(2, "still-gradient.gif"); // 40 x 30 pixels
    f.catalogue.listImageProperties[0] = KIND_ANIMATED;
    f.load.cntAniGifFrame = 1;
    f.Show_Picture(pictureOf(800, 600));
    expectRect(f.views->ucGifView1, Left(f.views->fotoBrowser), Top(f.views->fotoBrowser), Width(f.views->fotoBrowser),
               Height(f.views->fotoBrowser));
    // The same rectangle a full-screen still picture of 800 x 600 gets.
    expectRect(f.views->ucGifView1, 320, 0, 14720, 11040);
    EXPECT_EQ(f.views->ucGifView1->DelayAnimation(), 1);
    // The 24-pixel frame file is 360 twips wide.
    EXPECT_EQ(f.views->ucGifView1->ActualWidth(), 24 * 15);
    EXPECT_EQ(f.load.cntAniGifFrame, 2);
    EXPECT_FALSE(f.views->ucGifView1->isHidden());
    EXPECT_TRUE(f.views->fotoBrowser->isHidden());
    EXPECT_TRUE(f.views->webvis->isHidden());
    // The second animation of the sequence takes frame file 2.
    f.Show_Picture(pictureOf(400, 300));
    EXPECT_EQ(f.views->ucGifView1->ActualWidth(), 40 * 15);
    EXPECT_EQ(f.load.cntAniGifFrame, 3);
}

TEST_F(Views, MissingFrameFileShowsTheEmptyGifControl)
{
    FormPicture& f = *form;
    f.catalogue.listImageProperties[0] = KIND_ANIMATED;
    // No frame file 7 exists; the control is shown empty, and the counter still advances.
    f.load.cntAniGifFrame = 7;
    f.Show_Picture(pictureOf(800, 600));
    EXPECT_EQ(f.views->ucGifView1->CurrentFrame(), 0);
    EXPECT_FALSE(f.views->ucGifView1->isHidden());
    EXPECT_EQ(f.load.cntAniGifFrame, 8);
}

TEST_F(Views, PictureWithoutSizeDoesNotBreakTheView)
{
    FormPicture& f = *form;
    // A picture without a size gives a zero rectangle and still shows the still-picture controls.
    f.Show_Picture(Picture());
    expectRect(f.views->fotoBrowser, 0, 0, 0, 0);
    expectStillPictureShown();
}

TEST_F(Views, EachViewOperationShowsExactlyOneControl)
{
    FormPicture& f = *form;
    struct Case {
        // Each operation is called through a member pointer on the window's views.
        void (PictureViews::*op)();
        bool foto, web, gif;
    };
    for (const Case& c : {Case{&PictureViews::Show_Image_View, true, false, false},
                          Case{&PictureViews::Show_Web_View, false, true, false},
                          Case{&PictureViews::Show_AniGif_View, false, false, true}}) {
        (*f.views.*c.op)();
        EXPECT_EQ(!f.views->fotoBrowser->isHidden(), c.foto);
        EXPECT_EQ(!f.views->webvis->isHidden(), c.web);
        EXPECT_EQ(!f.views->ucGifView1->isHidden(), c.gif);
    }
}

TEST_F(Views, AutoStartOffAndRatio)
{
    form->views->Disable_AniGif_AutoStart();
    // After auto-start is disabled the delay reads 2, where a fresh animation above reads 1.
    EXPECT_EQ(form->views->ucGifView1->DelayAnimation(), 2);
    double r = 0;
    // The ratio comes back through r as width over height.
    FormPicture::Calc_Ratio(27093, 21000, r);
    EXPECT_DOUBLE_EQ(r, 27093.0 / 21000.0);
}

} // namespace
