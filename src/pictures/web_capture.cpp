// Web pages as pictures: a page is shown full screen in the web view, left to load and settle, and
// what the window then shows is saved as the captured-page bitmap, which the loader takes as the
// slot's picture.
#include "shell/FormPicture.h"

#include "pictures/WebPageRules.h"
#include "pictures/show/PictureViews.h"
#include "pictures/show/StatusBar.h"
#include "platform/Config.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Screen.h"
#include "platform/WebBrowser.h"
#include "ucGifView/ucGifView.h"

#include <QPushButton>
#include <array>

using namespace platform;

namespace {

// The longest wait for the browser's load notice; afterwards whatever is shown is captured.
constexpr int kPageLoadBoundMs = 20000;
constexpr int kPageWaitPeriodMs = 10;

} // namespace

void FormPicture::initWebControls()
{
    webPages.txturl = new QLineEdit(appConfig().site_url, this);
    webPages.txturl->hide();
    webPages.cmdGo = new QPushButton(QStringLiteral("Go"), this);
    webPages.cmdGo->hide();
    webPages.cmdSaveImages = new QPushButton(QStringLiteral("Save"), this);
    webPages.cmdSaveImages->hide();
    connect(views->webvis, &WebBrowser::DownloadComplete, this, [this] { webvis_DownloadComplete(); });
}

void FormPicture::Prepare_Web_Page_View()
{
    Close_IE_Windows();
    Move(views->ucGifView1, 100, 100, 0, 0);
    load.tmpStrUrl = u'h' + load.tmpStrUrl.mid(1);
}

void FormPicture::Timer4000_Timer()
{
    Timer4000.setEnabled(false);
}

void FormPicture::oneShotWait(int ms)
{
    Timer4000.setInterval(ms);
    Timer4000.setEnabled(true);
    // Bounded all the same: every round takes at least the 1 ms the timer's interval counts in.
    WaitPumping(
        1, [this] { return !Timer4000.Enabled(); }, ms + 1000);
    Timer4000.setEnabled(false);
}

void FormPicture::webvis_DownloadComplete()
{
    if (load.Http2BmpRunning == -1)
        load.WebPageToImgEnd = -1;
}

void FormPicture::Capture_WebPage()
{
    DownloadPreview->hide();
    load.WebPageToImgEnd = 0;
    load.Http2BmpRunning = -1;
    views->webvis->setSilent(command.flagSilent);
    views->webvis->Navigate(webPages.Capture_Url);
    // The whole screen from its corner, whatever place the page-image saver left the view in.
    Move(views->webvis, 0, 0, screenWidthTwips(), screenHeightTwips());
    oneShotWait(2000);
    views->Show_Web_View();
    views->webvis->raise(); // over the setup panel and the download preview, which may be showing
    statusBar->Nascondi_Barra();
    WaitPumping(
        kPageWaitPeriodMs, [this] { return load.WebPageToImgEnd != 0; }, kPageLoadBoundMs / kPageWaitPeriodMs);
    oneShotWait(4000);
    Set_Main_Always_On_Top();
    oneShotWait(1000);
    Set_Main_Always_On_Top();
    Capture_Screen_To_Bmp();
    load.Http2BmpRunning = 0;
    Clear_Main_Always_On_Top();
    views->Show_Image_View();
    // Whatever the page still does (a script that never ends, timers, a load that never finishes)
    // stops with it, so it costs nothing after its turn and nothing of it reaches the next page.
    views->webvis->End();
    statusBar->Esponi_Barra();
    DownloadPreview->show();
}

void FormPicture::Capture_Screen_To_Bmp()
{
    const QString file = paths.Img_Path_Prefix + QStringLiteral("HTTP_IMG.bmp");
    // A capture that cannot be saved must not leave an older page to be shown in its place, and a
    // page ended for the memory it took is a failed page, whatever the screen shows now.
    if (views->webvis->OverMemoryBudget() || !SavePictureBmp(screenImageOf(this), file))
        deleteFileForced(file);
}

void FormPicture::Close_IE_Windows()
{
    // Pages show in the program's own view; no browser window of another program is ever closed.
}

platform::Picture FormPicture::LoadPictureWebSite(const QString&)
{
    return {};
}

// A page entry ("2") or a town-weather template entry ("3") captured into show slot i.
void FormPicture::loadCapturedPage(int i)
{
    const bool townPage = load.tmpStrUrl.startsWith(u'3');
    Prepare_Web_Page_View();
    webPages.Capture_Url = load.tmpStrUrl;
    if (townPage) {
        std::array<QString, pictures::kTownParameterCount> params;
        for (int k = 0; k < pictures::kTownParameterCount; ++k)
            params[k] = townParameter(k);
        webPages.Capture_Url = pictures::townPageAddress(load.tmpStrUrl, params);
    }
    load.Http2BmpRunning = 0;
    load.WebPageToImgEnd = 0;
    Capture_WebPage();
    const QString file = paths.Img_Path_Prefix + QStringLiteral("HTTP_IMG.bmp");
    const Picture pic = LoadPicture(file);
    if (pic.isNothing()) {
        storeFailedDownload(i);
        return;
    }
    // Shown at its own size from the corner; only the thumbnail shows it smaller.
    catalogue.listIMAGE[i] = pic;
    catalogue.listIMAGEnotLoaded[i] = false;
    showInPreview(pic);
    catalogue.listImageProperties[i] = KIND_CAPTURED_PAGE;
}
