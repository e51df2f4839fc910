// The web browser control, offscreen, against pages served on 127.0.0.1.
#include "platform/WebBrowser.h"

#include "platform/Controls.h"

#include "HttpTestServer.h"
#include "PlatformTestHelpers.h"

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using platform::WebBrowser;
using platform_test::HttpTestServer;
using platform_test::waitUntil;

namespace {

constexpr int kLoadMs = 20000; // generous: the first page also starts the browser engine

const char* kRedStyle = "<style>html,body{margin:0;height:100%;background:#ff0000}</style>";

class WebBrowserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new HttpTestServer;
        const std::string images = std::string("<html><head>") + kRedStyle +
                                   "</head><body><img src=\"/z-first.gif\"><p><img src=\"img/a-second.png\"></p>"
                                   "<img src=\"http://127.0.0.1:" +
                                   std::to_string(server->port()) + "/m-third.jpg\"><img></body></html>";
        server->routes().Get("/images.html", [images](const httplib::Request&, httplib::Response& res) {
            res.set_content(images, "text/html");
        });
        const std::string scripted = std::string("<html><head>") + kRedStyle +
                                     "</head><body><script>alert('hello'); noSuchFunction();</script></body></html>";
        server->routes().Get("/alert.html", [scripted](const httplib::Request&, httplib::Response& res) {
            res.set_content(scripted, "text/html");
        });
        server->start();
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        browser = std::make_unique<WebBrowser>();
        QObject::connect(browser.get(), &WebBrowser::DownloadComplete, [this] {
            ++completions;
            onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
        });
        // Any dialog the page opens is noted and closed, so no test can block on one.
        QObject::connect(&dialogWatch, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
                    sawDialog = true;
                    d->reject();
                }
        });
        dialogWatch.start(50);
    }

    void TearDown() override
    {
        dialogWatch.stop();
        browser.reset();
    }

    bool navigateAndWait(const QString& url)
    {
        completions = 0;
        browser->Navigate(url);
        return waitUntil([this] { return completions > 0; }, kLoadMs);
    }

    static inline HttpTestServer* server = nullptr;
    std::unique_ptr<WebBrowser> browser;
    int completions = 0;
    bool onUiThread = true;
    QTimer dialogWatch;
    bool sawDialog = false;
};

TEST_F(WebBrowserTest, HiddenPageListsItsImagesInDocumentOrderWithFullAddresses)
{
    ASSERT_FALSE(browser->isVisible());
    browser->Navigate(server->url("/images.html"));
    EXPECT_EQ(completions, 0) << "Navigate must return before the page has loaded";
    ASSERT_TRUE(waitUntil([this] { return completions > 0; }, kLoadMs));
    EXPECT_TRUE(onUiThread);
    const QStringList expected{server->url("/z-first.gif"), server->url("/img/a-second.png"),
                               server->url("/m-third.jpg"), QString()};
    EXPECT_EQ(browser->DocumentImages(), expected);
}

TEST_F(WebBrowserTest, ShownPageIsGrabbedAsDrawnAtItsTwipsSize)
{
    platform::Move(browser.get(), 0, 0, 200 * 15, 150 * 15);
    browser->setVisible(true);
    ASSERT_TRUE(navigateAndWait(server->url("/images.html")));
    QImage shot;
    const bool red = waitUntil(
        [&] {
            shot = browser->Grab();
            return shot.size() == QSize(200, 150) && shot.pixelColor(100, 100) == QColor(Qt::red);
        },
        10000);
    EXPECT_TRUE(red) << "grabbed " << shot.width() << "x" << shot.height() << ", centre "
                     << shot.pixelColor(100, 100).name().toStdString();
}

TEST_F(WebBrowserTest, SilentPageOpensNoDialogForAlertsOrScriptErrors)
{
    browser->setSilent(true);
    ASSERT_TRUE(navigateAndWait(server->url("/alert.html")));
    platform_test::runFor(300);
    EXPECT_FALSE(sawDialog);
}

TEST_F(WebBrowserTest, NotSilentPageShowsItsAlert)
{
    browser->setSilent(false);
    browser->setVisible(true);
    ASSERT_TRUE(navigateAndWait(server->url("/alert.html")));
    EXPECT_TRUE(sawDialog);
}

TEST_F(WebBrowserTest, OtherAddressesShowAnEmptyPage)
{
    ASSERT_TRUE(navigateAndWait(server->url("/images.html")));
    ASSERT_EQ(browser->DocumentImages().size(), 4);
    for (const QString& url : {QStringLiteral("file:///etc/hostname"), QStringLiteral("ftp://127.0.0.1/x")}) {
        ASSERT_TRUE(navigateAndWait(url)) << url.toStdString();
        EXPECT_TRUE(browser->DocumentImages().isEmpty()) << url.toStdString();
    }
}

} // namespace
