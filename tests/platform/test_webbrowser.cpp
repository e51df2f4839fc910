// The web browser control, offscreen, against pages served on 127.0.0.1.
#include "platform/WebBrowser.h"

#include "platform/Config.h"
#include "platform/Controls.h"
#include "platform/HttpTransfer.h"

#include "ChildProcesses.h"
#include "HttpTestServer.h"
#include "MemoryPeaks.h"
#include "PlatformTestHelpers.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

using platform::WebBrowser;
using platform_test::busiestDescendantDuring;
using platform_test::descendantRuns;
using platform_test::HttpTestServer;
using platform_test::waitUntil;

namespace {

constexpr int kLoadMs = 20000; // generous: the first page also starts the browser engine

const char* kRedStyle = "<style>html,body{margin:0;height:100%;background:#ff0000}</style>";

// Pages that keep their renderer busy: a script that never yields; timers that take most of the
// processor while an image never arrives, so the load never ends; 384 MiB of arrays kept.
const char* kHangPage = "<html><body><p>hangs</p><script>while (true) {}</script></body></html>";
const char* kBusyPage = "<html><body><img src=\"/never.gif\"><script>setInterval(function () {"
                        " var t = Date.now(); while (Date.now() - t < 45) {} }, 50);</script></body></html>";
const char* kHogPage = "<html><body><script>var keep = []; for (var i = 0; i < 24; i++)"
                       " keep.push(new Uint8Array(16 << 20).fill(7));</script></body></html>";
// Pages that store 512 MiB in this process, where the engine keeps blobs and a page's databases, while
// their renderers stay small: a blob of 64 MiB made from one small array every 100 ms, eight in all,
// kept by the page, or put into the page's own database (which outlives the renderer).
const char* kBlobPage = "<html><body><script>var keep = [], chunk = new Uint8Array(1 << 20).fill(7);"
                        " function more() { keep.push(new Blob(Array(64).fill(chunk)));"
                        " if (keep.length < 8) setTimeout(more, 100); } more();</script></body></html>";
const char* kDatabasePage =
    "<html><body><script>var chunk = new Uint8Array(1 << 20).fill(7), n = 0, open = indexedDB.open('store', 1);"
    " open.onupgradeneeded = function () { open.result.createObjectStore('blobs'); };"
    " open.onsuccess = function () { (function more() { open.result.transaction('blobs', 'readwrite')"
    ".objectStore('blobs').put(new Blob(Array(64).fill(chunk)), ++n); if (n < 8) setTimeout(more, 100); })(); };"
    "</script></body></html>";

// Busy enough to tell from an idle engine on a loaded machine, in milliseconds of processor time a
// second; an idle engine takes a few once its renderers have started.
constexpr qint64 kBusyCpuMs = 100;
constexpr qint64 kIdleCpuMs = 50;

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
        for (const auto& [path, page] :
             {std::pair{"/hang.html", kHangPage}, std::pair{"/busy.html", kBusyPage}, std::pair{"/hog.html", kHogPage},
              std::pair{"/blob.html", kBlobPage}, std::pair{"/database.html", kDatabasePage}})
            server->routes().Get(path, [page = page](const httplib::Request&, httplib::Response& res) {
                res.set_content(page, "text/html");
            });
        server->addSlowRoute("/never.gif");
        server->start();
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        makeBrowser();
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
        platform::setAppConfig(platform::defaultConfig());
    }

    /// Opens `path` in the browser shown at 200 x 150 pixels (so that the page's timers run at full
    /// pace) and, after a second, watches it for another: {renderer, its processor time in ms},
    /// the renderer being the busiest process of the engine then.
    std::pair<qint64, qint64> openBusyPage(const char* path)
    {
        platform::Move(browser.get(), 0, 0, 200 * 15, 150 * 15);
        browser->setVisible(true);
        browser->Navigate(server->url(path));
        platform_test::runFor(1000);
        return busiestDescendantDuring(1000);
    }

    /// Waits until the grabbed page shows red in its middle.
    bool showsRed()
    {
        return waitUntil([&] { return browser->Grab().pixelColor(100, 75) == QColor(Qt::red); }, 10000);
    }

    /// A new browser in place of the old one, its notices counted.
    void makeBrowser()
    {
        browser = std::make_unique<WebBrowser>();
        QObject::connect(browser.get(), &WebBrowser::DownloadComplete, [this] {
            ++completions;
            onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
        });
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

// ---- The proxy of the transfers ----

/// A proxy for the made-up host pages.invalid (which only a proxy can reach): it wants the user
/// "user" with the password "secret", serves a page with two images and notes every page and image
/// it served.
class TestProxy {
public:
    TestProxy()
    {
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.fill(Qt::green);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        pixel.save(&buffer, "PNG");
        png_ = buffer.data().toStdString();
        server_.routes().Get(
            R"(http://pages\.invalid/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
                ++reached_;
                if (req.get_header_value("Proxy-Authorization") != "Basic dXNlcjpzZWNyZXQ=") { // user:secret
                    res.status = 407;
                    res.set_header("Proxy-Authenticate", "Basic realm=\"test\"");
                    return;
                }
                // The engine asks for the site's icon on its own, at a time of its own choosing.
                if (req.path.ends_with("/favicon.ico")) {
                    res.status = 404;
                    return;
                }
                {
                    std::lock_guard lock(mutex_);
                    served_.push_back(req.path);
                }
                if (req.path.ends_with(".png"))
                    res.set_content(png_, "image/png");
                else
                    res.set_content("<html><body><img src=\"a.png\"><img src=\"/b.png\"></body></html>", "text/html");
            });
        server_.start();
    }

    /// The proxy's address as the transfers take it.
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(server_.port()); }

    /// Addresses served so far with the right credentials, oldest first.
    std::vector<std::string> served() const
    {
        std::lock_guard lock(mutex_);
        return served_;
    }
    /// True when `address` was served.
    bool served(const std::string& address) const
    {
        const auto all = served();
        return std::find(all.begin(), all.end(), address) != all.end();
    }
    /// Requests that reached the proxy so far, with or without credentials.
    int reached() const { return reached_.load(); }

private:
    std::string png_;
    HttpTestServer server_;
    mutable std::mutex mutex_;
    std::vector<std::string> served_;
    std::atomic<int> reached_{0};
};

class WebBrowserProxyTest : public WebBrowserTest {
protected:
    void TearDown() override
    {
        WebBrowserTest::TearDown();
        platform::setTransferSettings({});
    }
    void useProxy(bool on)
    {
        platform::TransferSettings settings;
        if (on) {
            settings.proxy = proxy.address();
            settings.userName = QStringLiteral("user");
            settings.password = QStringLiteral("secret");
        }
        platform::setTransferSettings(settings);
    }
    /// Loads `url`; true when it loaded.
    bool load(const QString& url) { return navigateAndWait(url) && browser->LoadOk(); }

    TestProxy proxy;
};

TEST_F(WebBrowserProxyTest, PagesAndTheirImagesFollowTheProxyOfTheTransfersAsItChanges)
{
    useProxy(true);
    ASSERT_TRUE(load(QStringLiteral("http://pages.invalid/one.html")));
    EXPECT_EQ(browser->DocumentImages(), QStringList({QStringLiteral("http://pages.invalid/a.png"),
                                                      QStringLiteral("http://pages.invalid/b.png")}));
    ASSERT_TRUE(waitUntil([this] { return proxy.served().size() >= 3; }, kLoadMs));
    std::vector<std::string> served = proxy.served();
    std::sort(served.begin() + 1, served.end());
    EXPECT_EQ(served, std::vector<std::string>({"http://pages.invalid/one.html", "http://pages.invalid/a.png",
                                                "http://pages.invalid/b.png"}));

    // A direct connection cannot reach the made-up host, and nothing more goes to the proxy.
    useProxy(false);
    EXPECT_FALSE(load(QStringLiteral("http://pages.invalid/two.html")));
    EXPECT_EQ(proxy.served().size(), 3u);

    useProxy(true);
    EXPECT_TRUE(load(QStringLiteral("http://pages.invalid/three.html")));
    EXPECT_TRUE(proxy.served("http://pages.invalid/three.html"));
}

/// Proxy variables of the environment the engine starts with, against the program's own choice.
struct EnvironmentCase {
    const char* name;
    std::vector<const char*> variables; ///< set to `value` before the browser starts
    const char* value;                  ///< "PROXY" stands for the test proxy's address
    bool programProxy;                  ///< the program chose the test proxy (else a direct connection)
};

class WebBrowserEnvironmentTest : public WebBrowserProxyTest, public ::testing::WithParamInterface<EnvironmentCase> {
protected:
    void SetUp() override
    {
        const EnvironmentCase& c = GetParam();
        const QByteArray value =
            qstrcmp(c.value, "PROXY") == 0 ? ("http://user:secret@" + proxy.address()).toLatin1() : QByteArray(c.value);
        for (const char* name : c.variables)
            qputenv(name, value);
        WebBrowserProxyTest::SetUp();
    }
    void TearDown() override
    {
        WebBrowserProxyTest::TearDown();
        for (const char* name : GetParam().variables)
            qunsetenv(name);
    }
};

TEST_P(WebBrowserEnvironmentTest, TheProgramsChoiceWins)
{
    useProxy(GetParam().programProxy);
    const bool loaded = load(QStringLiteral("http://pages.invalid/page.html"));
    EXPECT_EQ(loaded, GetParam().programProxy);
    if (GetParam().programProxy)
        EXPECT_TRUE(proxy.served("http://pages.invalid/page.html"));
    else
        EXPECT_EQ(proxy.reached(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Proxies, WebBrowserEnvironmentTest,
    ::testing::Values(EnvironmentCase{"ProxyOfTheEnvironmentWhileDirect", {"http_proxy", "HTTP_PROXY"}, "PROXY", false},
                      EnvironmentCase{"NoProxyListOfTheEnvironment", {"no_proxy", "NO_PROXY"}, "*", true},
                      EnvironmentCase{"HostLeftOutByTheEnvironment", {"no_proxy"}, ".invalid", true}),
    [](const ::testing::TestParamInfo<EnvironmentCase>& info) { return std::string(info.param.name); });

// ---- Pages that hang, keep working or take too much memory ----

TEST_F(WebBrowserTest, NavigationAfterAHungPageOfTheSameSiteRunsInAFreshRenderer)
{
    const auto [renderer, busy] = openBusyPage("/hang.html");
    ASSERT_GT(busy, kBusyCpuMs) << "the page does not hang its renderer";
    ASSERT_TRUE(navigateAndWait(server->url("/images.html")));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(browser->LoadOk());
    EXPECT_EQ(browser->DocumentImages().size(), 4);
    EXPECT_TRUE(showsRed());
    EXPECT_TRUE(waitUntil([pid = renderer] { return !descendantRuns(pid); }, 5000)) << "the hung page still runs";
}

TEST_F(WebBrowserTest, EndedPageStopsWorkingAndSendsNoNotice)
{
    const auto [renderer, busy] = openBusyPage("/busy.html");
    ASSERT_GT(busy, kBusyCpuMs) << "the page is not busy";
    browser->End();
    server->releaseSlow(); // its image arrives, too late for the ended page
    EXPECT_TRUE(waitUntil([pid = renderer] { return !descendantRuns(pid); }, 5000)) << "the page's renderer runs on";
    platform_test::runFor(500);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(browser->LoadOk());
    EXPECT_TRUE(platform_test::descendantsSettle(kIdleCpuMs, 5));
    EXPECT_TRUE(browser->DocumentImages().isEmpty());
    browser->End(); // a second time: nothing left to end
    ASSERT_TRUE(navigateAndWait(server->url("/images.html")));
    EXPECT_TRUE(showsRed());
}

TEST_F(WebBrowserTest, PageOverItsMemoryBudgetIsEndedAndItsLoadFails)
{
    platform::AppConfig config = platform::defaultConfig();
    config.page_memory_bytes = 200LL * 1024 * 1024;
    platform::setAppConfig(config);
    ASSERT_TRUE(navigateAndWait(server->url("/hog.html")));
    EXPECT_TRUE(browser->OverMemoryBudget());
    EXPECT_FALSE(browser->LoadOk());
    platform_test::runFor(500);
    EXPECT_EQ(completions, 1);
    EXPECT_LT(platform_test::largestDescendantMiB(), 200) << "the page's memory was not given back";

    ASSERT_TRUE(navigateAndWait(server->url("/images.html"))); // a page within the budget
    EXPECT_FALSE(browser->OverMemoryBudget());
    EXPECT_TRUE(browser->LoadOk());
}

// A page that makes this process hold its data is ended at its budget and the memory goes back;
// a second run right after the first is held to the same budget, however late the first run's
// memory comes back.
struct StoringCase {
    const char* name;
    const char* path;
};
class WebBrowserStoringTest : public WebBrowserTest, public ::testing::WithParamInterface<StoringCase> {};

TEST_P(WebBrowserStoringTest, PageStoringDataInTheProgramIsEndedAtItsBudgetAndItsMemoryGoesBack)
{
    platform::AppConfig config = platform::defaultConfig();
    config.page_memory_bytes = 300LL * 1024 * 1024;
    platform::setAppConfig(config);
    // Shown, so that the page's timers run at full pace; a first page starts the engine.
    platform::Move(browser.get(), 0, 0, 200 * 15, 150 * 15);
    browser->setVisible(true);
    ASSERT_TRUE(navigateAndWait(server->url("/images.html")));
    browser->End();
    platform_test::runFor(500);
    const qint64 before = platform_test::residentMemoryMb();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        completions = 0;
        qint64 peak = 0; // this process's growth and the largest engine process together, in MiB
        browser->Navigate(server->url(GetParam().path));
        const bool ended = waitUntil(
            [&] {
                peak =
                    std::max(peak, platform_test::residentMemoryMb() - before + platform_test::largestDescendantMiB());
                return browser->OverMemoryBudget();
            },
            kLoadMs);
        ASSERT_TRUE(ended) << "the page took " << peak << " MiB";
        EXPECT_FALSE(browser->LoadOk());
        EXPECT_GT(completions, 0);
        // One blob and the time between two looks more than the budget at most.
        if (platform_test::kPeaksMeasurable) {
            EXPECT_LT(peak, 300 + 150);
        }
    }
    if (platform_test::kPeaksMeasurable) {
        EXPECT_TRUE(waitUntil([&] { return platform_test::residentMemoryMb() < before + 100; }, 5000))
            << "the page's data was kept: " << platform_test::residentMemoryMb() - before << " MiB more than before";
    }

    ASSERT_TRUE(navigateAndWait(server->url("/images.html"))); // a page within the budget
    EXPECT_FALSE(browser->OverMemoryBudget());
    EXPECT_TRUE(browser->LoadOk());
    EXPECT_TRUE(showsRed());
}

INSTANTIATE_TEST_SUITE_P(Pages, WebBrowserStoringTest,
                         ::testing::Values(StoringCase{"BlobsKeptByThePage", "/blob.html"},
                                           StoringCase{"BlobsInItsDatabase", "/database.html"}),
                         [](const ::testing::TestParamInfo<StoringCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
