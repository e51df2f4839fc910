// The picture views: the still-picture control, the GIF control and the web view lie over the
// whole screen, one visible at a time; Show_Picture places a picture for the display mode and
// shows it in the view its kind needs.
#include "shell/FormPicture.h"

#include "pictures/CatalogueRules.h"
#include "pictures/show/StatusBar.h"
#include "pictures/show/ViewGeometry.h"
#include "platform/Screen.h"
#include "platform/Units.h"
#include "platform/WebBrowser.h"
#include "shell/SettingsFiles.h"
#include "ucGifView/ucGifView.h"

using namespace platform;
using namespace pictures;
using namespace show;

void FormPicture::Show_Picture(const platform::Picture& Pic)
{
    fotoBrowser->hide();
    settings.DisplayMode = fullScreenMode() ? 1 : 0;
    fotoBrowser->setStretch(settings.DisplayMode == 1);
    showSetupButtonLook();
    if (settings.DisplayMode == 0)
        placeAtNaturalSize(Pic);
    else
        placeFullScreen(Pic);
    const int16_t kind =
        slideShow.GLOBAL_IMAGE_CURRENT_POINTER >= 0 && slideShow.GLOBAL_IMAGE_CURRENT_POINTER <= kLastCatalogueIndex
            ? catalogue.listImageProperties[slideShow.GLOBAL_IMAGE_CURRENT_POINTER]
            : int16_t{KIND_NEW};
    if (kind == KIND_ANIMATED) {
        showAnimationFrameFile();
        return;
    }
    if (kind == KIND_CAPTURED_PAGE)
        placeCapturedPage();
    showSetupButtonLook();
    Show_Image_View();
}

bool FormPicture::fullScreenMode() const
{
    return settings.modeWord == settings_files::kFullScreen;
}

QSizeF FormPicture::stillPictureArea() const
{
    if (!fullScreenMode())
        return {};
    return QSizeF(screenWidthTwips(), screenHeightTwips() - Height(statusBar->whoWeAre));
}

QSize FormPicture::shownStillSize(QSize own) const
{
    if (own.isEmpty() || !fullScreenMode())
        return own;
    return pixelSize(fullScreenPlacement(screenWidthTwips(), screenHeightTwips(), Height(statusBar->whoWeAre),
                                         pixelsToHimetricRounded(own.width()), pixelsToHimetricRounded(own.height())));
}

void FormPicture::showSetupButtonLook()
{
    statusBar->btSetup->show();
    statusBar->btWait->hide();
    statusBar->btHelp->setVisible(!statusBar->btSetup->isHidden());
}

void FormPicture::placeAtNaturalSize(const platform::Picture& Pic)
{
    // The control takes the picture's own size, then is centred on the whole window (the status
    // bar is not subtracted).
    fotoBrowser->setPicture(Pic);
    const TwipsRect r = naturalPlacement(Width(this), Height(this), Pic.Width(), Pic.Height());
    setWidth(fotoBrowser, r.width);
    setHeight(fotoBrowser, r.height);
    setLeft(fotoBrowser, r.left);
    setTop(fotoBrowser, r.top);
}

void FormPicture::placeFullScreen(const platform::Picture& Pic)
{
    const TwipsRect r = fullScreenPlacement(screenWidthTwips(), screenHeightTwips(), Height(statusBar->whoWeAre),
                                            Pic.Width(), Pic.Height());
    Move(fotoBrowser, r.left, r.top, r.width, r.height);
    fotoBrowser->setPicture(Pic);
}

void FormPicture::placeCapturedPage()
{
    // A captured page is drawn at its own size from the top-left corner, under the status label.
    fotoBrowser->setStretch(false);
    Move(fotoBrowser, 0, 0, screenWidthTwips(), screenHeightTwips());
    statusBar->whoWeAre->show();
    statusBar->whoWeAre->raise();
}

void FormPicture::showAnimationFrameFile()
{
    ucGifView1->setDelayAnimation(1);
    setHeight(ucGifView1, Height(fotoBrowser));
    setWidth(ucGifView1, Width(fotoBrowser));
    setTop(ucGifView1, Top(fotoBrowser));
    setLeft(ucGifView1, Left(fotoBrowser));
    // A frame file that cannot be loaded leaves the control blank; it is shown all the same.
    ucGifView1->LoadAnimatedGIF_File(paths.Img_Path_Prefix + load.AniGif_Stem + QString::number(load.cntAniGifFrame) +
                                     QStringLiteral(".gif"));
    Show_AniGif_View();
    load.cntAniGifFrame = static_cast<int16_t>(load.cntAniGifFrame + 1);
}

void FormPicture::Calc_Ratio(int32_t A, int32_t B, double& R)
{
    R = calcRatio(A, B);
}

void FormPicture::Show_Image_View()
{
    fotoBrowser->setVisible(true);
    webvis->setVisible(false);
    ucGifView1->setVisible(false);
}

void FormPicture::Show_AniGif_View()
{
    fotoBrowser->setVisible(false);
    webvis->setVisible(false);
    ucGifView1->setVisible(true);
}

void FormPicture::Show_Web_View()
{
    fotoBrowser->setVisible(false);
    webvis->setVisible(true);
    ucGifView1->setVisible(false);
}

void FormPicture::Disable_AniGif_AutoStart()
{
    ucGifView1->setDelayAnimation(2);
}
