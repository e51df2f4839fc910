#include "platform/WebBrowser.h"

#include "platform/Config.h"
#include "platform/HttpTransfer.h"
#include "platform/ProcessMemory.h"

#include <QEventLoop>
#include <QNetworkProxyFactory>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

namespace platform {
namespace {

bool isAllowedAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || url == QUrl(QStringLiteral("about:blank"));
}

// Runs in the script world of the application, so the page's own scripts cannot change the answer.
constexpr auto kImageSources = "Array.from(document.images, function (img) { return img.src; })";

// The transfers' proxy as the browser engine takes it: none for a direct connection; otherwise a
// SOCKS5 proxy for a "socks5://" or "socks5h://" address and an HTTP proxy for any other, on port 80
// when the address names none (as the transfers do), with the transfers' user and password.
QNetworkProxy browserProxy(const TransferSettings& settings)
{
    if (settings.proxy.isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    const QUrl address(settings.proxy.contains(u"://") ? settings.proxy : QStringLiteral("http://") + settings.proxy);
    const auto type =
        address.scheme().toLower().startsWith(u"socks5") ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy;
    return QNetworkProxy(type, address.host(), static_cast<quint16>(address.port(80)), settings.userName,
                         settings.password);
}

// How often a page's memory is looked at while the page is in use.
constexpr int kMemoryCheckMs = 50;

// When, after a page has ended, this process's free heap is given back to the system: the engine
// frees what the page held here on threads of its own, some moments after the end.
constexpr int kHeapReleaseMs[] = {100, 500, 2000};

} // namespace

// The page behind the view: decides which navigations happen and whether script dialogs show.
class BrowserPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    bool silent = true;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override { return isAllowedAddress(url); }
    void javaScriptAlert(const QUrl& origin, const QString& msg) override
    {
        if (!silent)
            QWebEnginePage::javaScriptAlert(origin, msg);
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& msg) override
    {
        return !silent && QWebEnginePage::javaScriptConfirm(origin, msg);
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& value, QString* result) override
    {
        return !silent && QWebEnginePage::javaScriptPrompt(origin, msg, value, result);
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override
    {
        if (!silent && level == ErrorMessageLevel)
            qWarning("Script error in %s line %d: %s", qPrintable(source), line, qPrintable(message));
    }
};

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent), view_(new QWebEngineView(this))
{
    followTransferProxy();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    memoryWatch_.setInterval(kMemoryCheckMs);
    connect(&memoryWatch_, &QTimer::timeout, this, [this] { endIfOverBudget(); });
}

WebBrowser::~WebBrowser() = default;

// A fresh page on a fresh profile in place of the current ones. The old page is deleted with its
// renderer process (the only way to end a page whose scripts never yield); its signals are cut
// first, and its pending script answers are delivered empty as it goes. Its profile goes after it,
// and with it what the page stored in this process: blobs, databases, caches, cookies. A fresh
// profile also starts with the application proxy as it is now: the engine notices a changed proxy
// only after a request has gone out the old way.
void WebBrowser::installPage()
{
    BrowserPage* oldPage = page_;
    QWebEngineProfile* oldProfile = profile_;
    profile_ = new QWebEngineProfile(this);
    profileProxy_ = QNetworkProxy::applicationProxy();
    page_ = new BrowserPage(profile_, view_);
    page_->silent = silent_;
    const quint64 number = ++pageNumber_;
    // Announced from the event loop rather than inside the page's own signal, so that a handler
    // may end the page; a notice of a page ended meanwhile is dropped.
    connect(
        page_, &QWebEnginePage::loadFinished, this,
        [this, number](bool ok) {
            if (number == pageNumber_)
                pageLoaded(ok);
        },
        Qt::QueuedConnection);
    view_->setPage(page_);
    pageUsed_ = false;
    if (oldPage) {
        oldPage->disconnect(this);
        delete oldPage;
    }
    delete oldProfile;
}

bool WebBrowser::Silent() const
{
    return silent_;
}
void WebBrowser::setSilent(bool silent)
{
    silent_ = silent;
    page_->silent = silent;
}

void WebBrowser::followTransferProxy()
{
    // The environment's proxies (http_proxy, no_proxy, ...) never reach the engine: the program's
    // choice is the only one.
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    const QNetworkProxy wanted = browserProxy(transferSettings());
    if (QNetworkProxy::applicationProxy() != wanted)
        QNetworkProxy::setApplicationProxy(wanted);
    if (!profile_ || (!pageUsed_ && wanted != profileProxy_))
        installPage(); // a used page gets its fresh profile when it is ended
}

void WebBrowser::Navigate(const QString& url)
{
    followTransferProxy();
    End();
    loadOk_ = false;
    overBudget_ = false;
    pageUsed_ = true;
    ownMemoryAtStart_ = ownPrivateResidentBytes().value_or(std::numeric_limits<qint64>::max());
    memoryWatch_.start();
    const QUrl address(url, QUrl::TolerantMode);
    page_->load(isAllowedAddress(address) ? address : QUrl(QStringLiteral("about:blank")));
}

void WebBrowser::End()
{
    memoryWatch_.stop();
    if (!pageUsed_)
        return;
    installPage();
    for (const int ms : kHeapReleaseMs)
        QTimer::singleShot(ms, this, [] { releaseFreeHeap(); });
}

// The load has ended; a page that took more memory than allowed fails all the same.
void WebBrowser::pageLoaded(bool ok)
{
    if (endIfOverBudget())
        return;
    loadOk_ = ok;
    emit DownloadComplete();
}

// What the page holds: its renderer, and what it made this process hold since it began (blobs,
// storage and caches of the engine live here). This process gives back memory a page ended just
// before has held some moments after the end, so the lowest point since the start is the start.
qint64 WebBrowser::pageMemoryBytes()
{
    const qint64 renderer = residentBytes(page_->renderProcessPid()).value_or(0);
    const std::optional<qint64> own = ownPrivateResidentBytes();
    if (!own)
        return renderer;
    ownMemoryAtStart_ = std::min(ownMemoryAtStart_, *own);
    return renderer + *own - ownMemoryAtStart_;
}

// A page that passes the budget is ended at once, and its load counts as failed; true when that
// happened.
bool WebBrowser::endIfOverBudget()
{
    if (pageMemoryBytes() <= appConfig().page_memory_bytes)
        return false;
    End();
    overBudget_ = true;
    loadOk_ = false;
    emit DownloadComplete();
    return true;
}

QStringList WebBrowser::DocumentImages(std::chrono::milliseconds timeout)
{
    if (!pageUsed_)
        return {}; // an ended page shows nothing
    // The answer may come after the wait has given up, so it lands in shared state.
    auto answer = std::make_shared<std::optional<QStringList>>();
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    page_->runJavaScript(QString::fromLatin1(kImageSources), QWebEngineScript::ApplicationWorld,
                         [answer, waiting](const QVariant& result) {
                             *answer = result.toStringList();
                             if (waiting)
                                 waiting->quit();
                         });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    loop.exec();
    return answer->value_or(QStringList());
}

QImage WebBrowser::Grab()
{
    return grab().toImage();
}

} // namespace platform
