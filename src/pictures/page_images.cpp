// Page images: a page is opened in the web view and its image is saved as PHP.gif in the PHP
// folder, byte for byte as received; the loader then plays it as an animation. PHPDownloadToFile
// saves every image of a page in turn, with cmdSaveImages as its run indicator.
#include "shell/FormPicture.h"

#include "pictures/WebPageRules.h"
#include "pictures/show/PictureViews.h"
#include "platform/Config.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/HttpTransfer.h"
#include "platform/Inet.h"
#include "platform/MsgBox.h"
#include "platform/WebBrowser.h"

#include <QApplication>
#include <QPushButton>

using namespace platform;

namespace {

const QString kPageImageFile = QStringLiteral("PHP.gif");
const QString kSave = QStringLiteral("Save");
constexpr int kPageWaitPeriodMs = 10;
constexpr int kPageWaitRounds = 2000; // 20 s

// Notes the browser's load notice from its creation on, so a page that loads during another wait
// is not missed.
class PageLoadWatch {
public:
    explicit PageLoadWatch(WebBrowser* browser)
        : connection_(QObject::connect(browser, &WebBrowser::DownloadComplete, [this] { loaded_ = true; }))
    {
    }
    ~PageLoadWatch() { QObject::disconnect(connection_); }
    PageLoadWatch(const PageLoadWatch&) = delete;
    PageLoadWatch& operator=(const PageLoadWatch&) = delete;

    /// Waits for the notice, at most 20 s; true when it came.
    bool wait()
    {
        return WaitPumping(
            kPageWaitPeriodMs, [this] { return loaded_; }, kPageWaitRounds);
    }

private:
    QMetaObject::Connection connection_;
    bool loaded_ = false;
};

// The transfer of an image of the page in the web view, ended as soon as the page is ended for
// its memory: the budget is watched while the transfer waits, and an ended page's image is not
// waited for.
class PageImageTransfer {
public:
    explicit PageImageTransfer(WebBrowser* page)
        : connection_(QObject::connect(page, &WebBrowser::DownloadComplete, [this, page] { endIfPageEnded(page); }))
    {
        endIfPageEnded(page);
    }
    ~PageImageTransfer() { QObject::disconnect(connection_); }
    PageImageTransfer(const PageImageTransfer&) = delete;
    PageImageTransfer& operator=(const PageImageTransfer&) = delete;

    TransferCancel* cancel() { return &cancel_; }

private:
    void endIfPageEnded(const WebBrowser* page)
    {
        if (page->OverMemoryBudget())
            cancel_.cancel();
    }

    TransferCancel cancel_;
    QMetaObject::Connection connection_;
};

QString withSeparator(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Walks the images of the page shown into folder/PHP.gif; the number of images saved, or -1
// with the reason in `error`.
int walkPageImages(FormPicture& f, const QString& folder, QString& error)
{
    int saved = 0;
    for (const QString& src : f.views->webvis->DocumentImages()) {
        if (!f.Save_Image_By_Url(folder, src, error))
            return -1;
        ++saved;
        DoEvents();
        if (!f.load.flagSavingImages)
            break;
    }
    return saved;
}

// Saves the first image of the page just opened (`loaded`: its load notice came in time): the number
// of images saved, 0 when the page shows none or was ended for its memory, or -1 with the reason
// in `error`.
int saveOpenedPage(FormPicture& f, bool loaded, QString& error)
{
    int saved = -1;
    // After the bound the images already in the document are taken.
    if (!loaded || f.views->webvis->LoadOk())
        saved = f.Save_Page_Images(error);
    else
        error = QStringLiteral("The page cannot be opened");
    // A page over its memory budget gives no image, like a page that shows none: a box here would
    // stop an unattended show at every cycle for a page the user cannot mend. Nor does a transfer
    // that the program's exit ended: no box follows the goodbye.
    if (f.views->webvis->OverMemoryBudget() || transfersClosed()) {
        error.clear();
        saved = 0;
    }
    return saved;
}
} // namespace

bool FormPicture::Save_Image_By_Url(const QString& Dir, const QString& Url, QString& error)
{
    const QString address = pictures::pageImageAddress(Url);
    bool fetched = false;
    PageImageTransfer transfer(views->webvis);
    const QByteArray bytes = Inet1->OpenURL(address, &fetched, transfer.cancel());
    if (!fetched) {
        error = QStringLiteral("The image ") + address + QStringLiteral(" cannot be downloaded");
        return false;
    }
    if (!writeFileWhole(Dir + kPageImageFile, bytes)) {
        error = QStringLiteral("The file ") + Dir + kPageImageFile + QStringLiteral(" cannot be written");
        return false;
    }
    return true;
}

int FormPicture::Save_Page_Images(QString& error)
{
    setCursor(Qt::WaitCursor);
    DoEvents();
    const int saved = walkPageImages(*this, withSeparator(paths.Cirrolux_PHP_Dir), error);
    unsetCursor();
    QApplication::beep();
    return saved;
}

// A page-image entry ("6") loaded into show slot i. A page without an image leaves the
// not-available picture in the slot; any failure also shows the navigation error.
void FormPicture::loadPageImage(int i)
{
    Close_IE_Windows();
    load.tmpStrUrl = u'h' + load.tmpStrUrl.mid(1);
    const bool localServer = server.Server_Script_Url == appConfig().local_server_script_url;
    PageLoadWatch watch(views->webvis);
    if (localServer)
        views->webvis->setVisible(true);
    views->webvis->Navigate(load.tmpStrUrl);
    if (localServer)
        MsgBox(QStringLiteral("attendi fine caricamento"), vbOKOnly);
    QString error;
    const int saved = saveOpenedPage(*this, watch.wait(), error);
    if (saved >= 0 && localServer)
        MsgBox(QStringLiteral("controlla file in phpdir"), vbOKOnly);
    if (saved > 0) {
        catalogue.listImageProperties[i] = KIND_PAGE_IMAGE;
        Load_JPG_GIF_PNG_On_Array(load.tmpStrUrl, i);
    } else {
        // The not-available picture, never the image an earlier entry left in PHP.gif.
        if (saved < 0)
            MsgBox(QStringLiteral("Error navigating to web site ") + webPages.txturl->text() + QStringLiteral("\r\n") +
                       error,
                   vbOKOnly | vbExclamation, QStringLiteral("Navigation Error"));
        storeFailedDownload(i);
    }
    views->webvis->setVisible(false);
    views->webvis->End();
}

bool FormPicture::PHPDownloadToFile(const QString& URLPHP)
{
    for (const QString& name : listFiles(paths.Cirrolux_PHP_Dir))
        deleteFileForced(joinPath(paths.Cirrolux_PHP_Dir, name));
    views->webvis->setVisible(false);
    setTop(views->webvis, 300);
    setLeft(views->webvis, 300);
    PageLoadWatch watch(views->webvis);
    views->webvis->Navigate(URLPHP);
    oneShotWait(2000);
    setTop(views->webvis, 500);
    watch.wait();
    if (webPages.cmdSaveImages->text() != kSave) {
        load.flagSavingImages = false; // stops the walk already running
        views->webvis->End();
        return listFiles(paths.Cirrolux_PHP_Dir).size() != 1;
    }
    setCursor(Qt::WaitCursor);
    webPages.cmdSaveImages->setText(QStringLiteral("Stop"));
    webPages.cmdGo->setEnabled(false);
    DoEvents();
    load.flagSavingImages = true;
    QString error;
    const int saved = walkPageImages(*this, withSeparator(paths.Cirrolux_PHP_Dir), error);
    // Also after a failed image, so that the next call does not take the walk for still running.
    load.flagSavingImages = false;
    views->webvis->End();
    webPages.cmdSaveImages->setText(kSave);
    webPages.cmdGo->setEnabled(true);
    unsetCursor();
    QApplication::beep();
    return saved < 0 || listFiles(paths.Cirrolux_PHP_Dir).size() != 1;
}
