#pragma once
// The web browser control: an embedded browser (Qt WebEngine) that shows a page over an area of
// the main window so it can be captured, reports the end of each page load, and lists the page's
// images. Its place and size are set in twips with the control geometry of platform/Controls.h.
#include <QImage>
#include <QNetworkProxy>
#include <QStringList>
#include <QWidget>

#include <chrono>

class QWebEngineProfile;
class QWebEngineView;

namespace platform {

class BrowserPage;

class WebBrowser : public QWidget {
    Q_OBJECT
public:
    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    /// True: the page's script errors, alerts, confirmations and prompts open no dialog. False:
    /// alerts, confirmations and prompts show their dialogs and script errors go to the log.
    bool Silent() const;
    void setSilent(bool silent);

    /// Starts loading `url` and returns at once; the page is drawn while it loads and
    /// DownloadComplete follows when it has loaded (or failed to). Only http, https and
    /// about:blank are opened: any other address shows an empty page instead. The page and its
    /// images go through the proxy the transfers use now (TransferSettings), with its user and
    /// password, or direct when they use none; proxies named by the environment are never used.
    void Navigate(const QString& url);

    /// True when the last page load ended successfully (a refused address shows its empty page
    /// successfully); false after a failed load, such as an unreachable address, and before any
    /// load has ended.
    bool LoadOk() const { return loadOk_; }

    /// The full addresses (src) of the current document's images in document order; an image
    /// without src gives empty text. Waits for the page's answer by running the event loop for at
    /// most `timeout`; returns an empty list when none came in time.
    QStringList DocumentImages(std::chrono::milliseconds timeout = std::chrono::seconds(5));

    /// The control as shown now, page included, at its size in pixels.
    QImage Grab();

signals:
    /// A page load has ended (successfully or not); may come more than once per page.
    void DownloadComplete();

private:
    /// Gives the engine the transfers' proxy; after a change the page is replaced by one on a
    /// fresh profile (see WebBrowser.cpp), which keeps the Silent setting.
    void followTransferProxy();

    QWebEngineView* view_;
    QWebEngineProfile* profile_ = nullptr; ///< the profile of page_, made for profileProxy_
    QNetworkProxy profileProxy_;
    BrowserPage* page_ = nullptr;
    bool loadOk_ = false;
};

} // namespace platform
