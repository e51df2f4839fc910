#include "platform/WebBrowser.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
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

WebBrowser::WebBrowser(QWidget* parent)
    : QWidget(parent), view_(new QWebEngineView(this)), page_(new BrowserPage(view_))
{
    view_->setPage(page_);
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

void WebBrowser::Navigate(const QString& url)
{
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
