#pragma once
// The web browser control: an embedded browser (Qt WebEngine) that shows a page over an area of
// the main window so it can be captured, reports the end of each page load, and lists the page's
// images. Its place and size are set in twips with the control geometry of platform/Controls.h.
// Every navigation runs in a page (and so a renderer process) and a profile of its own, held to the
// memory budget of page_memory_mib, and a page its user has done with is ended, so that a page that
// hangs, keeps working or stores data costs nothing after its turn.
#include <QImage>
#include <QNetworkProxy>
#include <QStringList>
#include <QTimer>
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
    /// An earlier page is ended first (see End), so nothing of it reaches this navigation.
    void Navigate(const QString& url);

    /// Ends the current page: its loading and scripts stop and its renderer process goes, even when
    /// the page hangs, and what it stored (blobs, databases, caches, cookies) goes with its profile
    /// (both are replaced by fresh, empty ones), so that it uses no processor time or memory
    /// afterwards and no notice, image list or drawing of it reaches a later caller.
    void End();

    /// True when the last page load ended successfully (a refused address shows its empty page
    /// successfully); false after a failed load, such as an unreachable address, before any load
    /// of the current navigation has ended, and after the page passed its memory budget.
    bool LoadOk() const { return loadOk_; }

    /// True when the current navigation's page was ended because it took more memory than
    /// page_memory_mib allows: its renderer process's resident memory together with what this
    /// process grew by since the page began (the engine keeps a page's blobs and storage here),
    /// looked at every 50 ms while the page is open; DownloadComplete (with LoadOk false) announced it.
    bool OverMemoryBudget() const { return overBudget_; }

    /// The full addresses (src) of the current document's images in document order; an image
    /// without src gives empty text. Waits for the page's answer by running the event loop for at
    /// most `timeout`; returns an empty list when none came in time, and at once after End.
    QStringList DocumentImages(std::chrono::milliseconds timeout = std::chrono::seconds(5));

    /// The control as shown now, page included, at its size in pixels.
    QImage Grab();

signals:
    /// A page load has ended (successfully or not); may come more than once per page.
    void DownloadComplete();

private:
    /// Gives the engine the transfers' proxy; after a change the page is replaced by one on a
    /// fresh profile (see WebBrowser.cpp).
    void followTransferProxy();
    void installPage();
    void pageLoaded(bool ok);
    qint64 pageMemoryBytes();
    bool endIfOverBudget();

    QWebEngineView* view_;
    QWebEngineProfile* profile_ = nullptr; ///< the profile of page_, made for profileProxy_
    QNetworkProxy profileProxy_;
    BrowserPage* page_ = nullptr;
    bool silent_ = true;
    bool pageUsed_ = false; // the page has been navigated since it was made
    bool loadOk_ = false;
    bool overBudget_ = false;
    qint64 ownMemoryAtStart_ = 0; // the least private memory of this process since the page began
    quint64 pageNumber_ = 0;      // counts the pages made, so that a late notice of an ended one is known
    QTimer memoryWatch_;          // runs while a page is in use
};

} // namespace platform
