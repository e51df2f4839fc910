/*
 * Builds the three picture views on the window and switches among them, so that at most one is
 * visible after any of the Show_* calls. The still-picture view is the one that gets placed, from
 * rectangles in twips computed by the ViewGeometry helpers. The GIF control only copies the still
 * view's rectangle, so the still view has to be placed before an animation is played for the
 * animation to land in the same spot.
 */
#include "pictures/show/PictureViews.h"

#include "pictures/show/ViewGeometry.h"
#include "platform/Controls.h"
#include "platform/Picture.h"
#include "platform/Screen.h"
#include "platform/Units.h"
#include "platform/WebBrowser.h"
#include "ucGifView/ucGifView.h"

using namespace platform;
using namespace show;

PictureViews::PictureViews(QWidget* window)
    : QObject(window), fotoBrowser(new ImageBox(window)), ucGifView1(new ucGifView(window)),
      webvis(new WebBrowser(window)), window_(window)
{
    ucGifView1->hide();
    webvis->hide();
}

void PictureViews::Show_Image_View()
{
    showOnly(fotoBrowser);
}

void PictureViews::Show_AniGif_View()
{
    showOnly(ucGifView1);
}

void PictureViews::Show_Web_View()
{
    showOnly(webvis);
}

void PictureViews::showOnly(QWidget* view)
{
    // The casts give the braced list a single element type; without them the three different
    // pointer types could not form one initializer list.
    for (QWidget* w :
         {static_cast<QWidget*>(fotoBrowser), static_cast<QWidget*>(webvis), static_cast<QWidget*>(ucGifView1)})
        w->setVisible(w == view);
}

void PictureViews::Disable_AniGif_AutoStart()
{
    // Lasts only until the next playAnimationFile, which sets the delay back to 1 before every
    // load.
    ucGifView1->setDelayAnimation(2);
}

void PictureViews::placeStill(const platform::Picture& Pic, bool fullScreen, double statusHeight)
{
    // Nothing here shows the view again, so a caller still needs Show_Image_View once the picture
    // is placed.
    fotoBrowser->hide();
    fotoBrowser->setStretch(fullScreen);
    if (fullScreen)
        placeFullScreen(Pic, statusHeight);
    else
        placeAtNaturalSize(Pic);
}

void PictureViews::placeAtNaturalSize(const platform::Picture& Pic)
{
    // The control takes the picture's own size, then is centred on the whole window (the status
    // bar is not subtracted).
    fotoBrowser->setPicture(Pic);
    // Takes the window's size rather than the screen's, so a window smaller than the screen
    // centres the picture within the window.
    const TwipsRect r = naturalPlacement(Width(window_), Height(window_), Pic.Width(), Pic.Height());
    setWidth(fotoBrowser, r.width);
    setHeight(fotoBrowser, r.height);
    setLeft(fotoBrowser, r.left);
    setTop(fotoBrowser, r.top);
}

void PictureViews::placeFullScreen(const platform::Picture& Pic, double statusHeight)
{
    const TwipsRect r =
        fullScreenPlacement(screenWidthTwips(), screenHeightTwips(), statusHeight, Pic.Width(), Pic.Height());
    Move(fotoBrowser, r.left, r.top, r.width, r.height);
    fotoBrowser->setPicture(Pic);
}

void PictureViews::placeCapturedPage()
{
    // Stretch is off, so the page is drawn at its own size while the control covers the whole
    // screen.
    fotoBrowser->setStretch(false);
    Move(fotoBrowser, 0, 0, screenWidthTwips(), screenHeightTwips());
}

void PictureViews::playAnimationFile(const QString& file)
{
    ucGifView1->setDelayAnimation(1);
    // Copies whatever rectangle the still view last had; if it was never placed, the GIF control
    // takes that view's default geometry.
    setHeight(ucGifView1, Height(fotoBrowser));
    setWidth(ucGifView1, Width(fotoBrowser));
    setTop(ucGifView1, Top(fotoBrowser));
    setLeft(ucGifView1, Left(fotoBrowser));
    ucGifView1->LoadAnimatedGIF_File(file);
    Show_AniGif_View();
}
