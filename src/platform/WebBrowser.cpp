#include "platform/WebBrowser.h"

#include "platform/Config.h"
#include "platform/HttpTransfer.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkProxyFactory>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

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
constexpr int kMemoryCheckMs = 100;

// The resident memory of process `pid` (VmRSS of /proc/PID/status); nullopt when it cannot be read.
std::optional<qint64> residentBytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (pid <= 0 || !status.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The file is a few dozen short lines; the cap only guards against the unexpected.
    for (const QByteArray& line : status.read(64 * 1024).split('\n')) {
        if (!line.startsWith("VmRSS:"))
            continue;
        bool ok = false;
        const qint64 kib = line.mid(6).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok ? std::optional<qint64>(kib * 1024) : std::nullopt;
    }
    return std::nullopt;
}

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

// A fresh page in place of the current one. The old page is deleted with its renderer process (the
// only way to end a page whose scripts never yield); its signals are cut first, and its pending
// script answers are delivered empty as it goes.
void WebBrowser::installPage()
{
    BrowserPage* old = page_;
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
    if (old) {
        old->disconnect(this);
        delete old;
    }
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
    if (profile_ && wanted == profileProxy_)
        return;
    // The engine notices a changed application proxy only after a request has gone out the old
    // way; a fresh profile starts with the proxy as it is now, so the next page gets a page on one.
    // The old page goes before its profile.
    QWebEngineProfile* oldProfile = profile_;
    profile_ = new QWebEngineProfile(this);
    profileProxy_ = wanted;
    installPage();
    delete oldProfile;
}

void WebBrowser::Navigate(const QString& url)
{
    followTransferProxy();
    End();
    loadOk_ = false;
    overBudget_ = false;
    pageUsed_ = true;
    memoryWatch_.start();
    const QUrl address(url, QUrl::TolerantMode);
    page_->load(isAllowedAddress(address) ? address : QUrl(QStringLiteral("about:blank")));
}

void WebBrowser::End()
{
    memoryWatch_.stop();
    if (pageUsed_)
        installPage();
}

// The load has ended; a page that took more memory than allowed fails all the same.
void WebBrowser::pageLoaded(bool ok)
{
    if (endIfOverBudget())
        return;
    loadOk_ = ok;
    emit DownloadComplete();
}

// A page whose renderer passes the budget is ended at once, and its load counts as failed; true
// when that happened.
bool WebBrowser::endIfOverBudget()
{
    const std::optional<qint64> used = residentBytes(page_->renderProcessPid());
    if (!used || *used <= appConfig().page_memory_bytes)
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
