#pragma once
// The main window's three picture views: the still-picture control, the GIF control and the web
// view lie over the whole window, one visible at a time. They are children of the window itself
// (not of a container), so that each stacks among the window's other controls: the capture raises
// the web view over the setup panel, the captured page lies under the status label.
#include <QObject>
#include <QString>

class QWidget;
class ucGifView;
namespace platform {
class ImageBox;
class Picture;
class WebBrowser;
} // namespace platform

class PictureViews : public QObject {
public:
    /// Creates the three views on `window`, in this stacking order, the GIF control and the web view
    /// hidden; the window owns them and this object.
    explicit PictureViews(QWidget* window);

    platform::ImageBox* fotoBrowser; ///< still pictures and captured pages
    ucGifView* ucGifView1;           ///< animations
    platform::WebBrowser* webvis;    ///< web pages while they are captured or their image taken

    /// Shows the still-picture view only.
    void Show_Image_View();
    /// Shows the GIF control only.
    void Show_AniGif_View();
    /// Shows the web view only.
    void Show_Web_View();
    /// GIF files loaded into the GIF control from now on do not start animating by themselves.
    void Disable_AniGif_AutoStart();

    /// Hides the still-picture view, gives it the picture and places it: filling the screen less the
    /// status line (statusHeight twips) when `fullScreen`, else at the picture's own size centred
    /// on the whole window.
    void placeStill(const platform::Picture& Pic, bool fullScreen, double statusHeight);
    /// A captured page: the still-picture view over the whole screen, the page drawn at its own size
    /// from the top-left corner.
    void placeCapturedPage();
    /// Plays the animation frame file `file` in the still-picture view's rectangle and shows the
    /// GIF control only; a file that cannot be loaded leaves the control blank, shown all the same.
    void playAnimationFile(const QString& file);

private:
    void placeAtNaturalSize(const platform::Picture& Pic);
    void placeFullScreen(const platform::Picture& Pic, double statusHeight);
    /// Shows exactly one of the views.
    void showOnly(QWidget* view);

    QWidget* window_;
};
