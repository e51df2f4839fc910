#include "platform/WebBrowser.h"

#include "platform/HttpTransfer.h"

#include <QEventLoop>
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
    connect(view_, &QWebEngineView::loadFinished, this, [this](bool ok) {
        loadOk_ = ok;
        emit DownloadComplete();
    });
}

WebBrowser::~WebBrowser() = default;

bool WebBrowser::Silent() const
{
    return page_->silent;
}
void WebBrowser::setSilent(bool silent)
{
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
    QWebEngineProfile* oldProfile = profile_;
    BrowserPage* oldPage = page_;
    profile_ = new QWebEngineProfile(this);
    profileProxy_ = wanted;
    page_ = new BrowserPage(profile_, view_);
    if (oldPage)
        page_->silent = oldPage->silent;
    view_->setPage(page_);
    delete oldPage;
    delete oldProfile;
}

void WebBrowser::Navigate(const QString& url)
{
    followTransferProxy();
    const QUrl address(url, QUrl::TolerantMode);
    view_->load(isAllowedAddress(address) ? address : QUrl(QStringLiteral("about:blank")));
}

QStringList WebBrowser::DocumentImages(std::chrono::milliseconds timeout)
{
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
