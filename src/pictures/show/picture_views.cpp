// Showing a picture: Show_Picture places it in the picture views (PictureViews) for the display
// mode and shows it in the view its kind needs; the display mode's sizes for still pictures.
#include "shell/FormPicture.h"

#include "pictures/CatalogueRules.h"
#include "pictures/show/PictureViews.h"
#include "pictures/show/StatusBar.h"
#include "pictures/show/ViewGeometry.h"
#include "platform/Screen.h"
#include "platform/Units.h"
#include "shell/SettingsFiles.h"

using namespace platform;
using namespace pictures;
using namespace show;

void FormPicture::Show_Picture(const platform::Picture& Pic)
{
    settings.DisplayMode = fullScreenMode() ? 1 : 0;
    views->placeStill(Pic, settings.DisplayMode == 1, Height(statusBar->whoWeAre));
    statusBar->showSetupButton();
    const int16_t kind =
        slideShow.GLOBAL_IMAGE_CURRENT_POINTER >= 0 && slideShow.GLOBAL_IMAGE_CURRENT_POINTER <= kLastCatalogueIndex
            ? catalogue.listImageProperties[slideShow.GLOBAL_IMAGE_CURRENT_POINTER]
            : int16_t{KIND_NEW};
    if (kind == KIND_ANIMATED) {
        // The still picture stays in the hidden still-picture view.
        views->playAnimationFile(paths.Img_Path_Prefix + load.AniGif_Stem + QString::number(load.cntAniGifFrame) +
                                 QStringLiteral(".gif"));
        load.cntAniGifFrame = static_cast<int16_t>(load.cntAniGifFrame + 1);
        return;
    }
    if (kind == KIND_CAPTURED_PAGE) {
        views->placeCapturedPage();
        // The status label stays readable over the page.
        statusBar->whoWeAre->show();
        statusBar->whoWeAre->raise();
    }
    statusBar->showSetupButton();
    views->Show_Image_View();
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

void FormPicture::Calc_Ratio(int32_t A, int32_t B, double& R)
{
    R = calcRatio(A, B);
}
