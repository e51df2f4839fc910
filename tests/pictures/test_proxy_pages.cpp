// Every request of a load cycle goes the way the user chose in the connection frame: through the
// proxy (tinyproxy with basic authentication), or direct after "no proxy" was chosen. The proxy and
// the picture server listen on an address of this machine other than the loopback, since the web
// view reaches loopback addresses directly whatever the proxy.
#include "WebPictureSupport.h"

#include "ProxyTestSupport.h"
#include "platform/HttpTransfer.h"
#include "platform/ModalFrame.h"

#include <set>

using namespace web_test;

namespace {

class ProxyPages : public WebPictureTest {
protected:
    void SetUp() override
    {
        WebPictureTest::SetUp();
        address = proxy_test::nonLoopbackAddress();
        if (address.isEmpty())
            GTEST_SKIP() << "this machine has no address other than the loopback";
        server.stop();
        ASSERT_TRUE(server.start(0, address.toStdString()));
        ASSERT_TRUE(proxyFolder.isValid());
        ASSERT_TRUE(proxy.start(proxyFolder.path(), address)) << "tinyproxy did not start";
        serve(QStringLiteral("pictures/plain.png"),
              pictures_test::encode(pictures_test::solidImage(40, 30, Qt::blue), "PNG"));
        serve(QStringLiteral("pictures/loop.gif"), pictures_test::sampleGif());
        serve(QStringLiteral("pages/captured.html"), imagesPage({"captured.png"}));
        serve(QStringLiteral("pages/captured.png"),
              pictures_test::encode(pictures_test::solidImage(20, 20, Qt::red), "PNG"));
        serve(QStringLiteral("pages/town.html"), imagesPage({"/pictures/town.png"}));
        serve(QStringLiteral("pictures/town.png"),
              pictures_test::encode(pictures_test::solidImage(20, 20, Qt::green), "PNG"));
        serve(QStringLiteral("pages/first.html"), imagesPage({"first.gif", "second.gif"}));
        serve(QStringLiteral("pages/first.gif"), pictures_test::sampleGif());
        serve(QStringLiteral("pages/second.gif"), otherGif());
    }
    /// The user's answer in the connection frame, opened on demand.
    void choose(bool throughProxy)
    {
        platform::setFrameHook([this, throughProxy](QWidget* frame) {
            auto* connection = static_cast<ConnectionFrame*>(frame);
            if (throughProxy)
                proxy_test::chooseProxy(connection, address, QString::number(proxy.port()),
                                        QLatin1String(proxy_test::TinyProxy::kUser),
                                        QLatin1String(proxy_test::TinyProxy::kPassword));
            else
                proxy_test::chooseDirect(connection);
        });
        window().Setup_Connection();
    }

    /// Runs a cycle over one entry of each type code (1: a plain picture, 2: a captured page,
    /// 3: a town page, 4: an animation, 6: the first image of a page); returns how many requests
    /// the server had before it.
    std::size_t runCycle()
    {
        const std::size_t before = server.requests().size();
        const QString site = QStringLiteral("ttp://%1:%2/").arg(address).arg(server.port());
        loadEntries({u'h' + site + QStringLiteral("pictures/plain.png"),
                     u'2' + site + QStringLiteral("pages/captured.html"),
                     u'3' + site + QStringLiteral("pages/town.html"), u'4' + site + QStringLiteral("pictures/loop.gif"),
                     u'6' + site + QStringLiteral("pages/first.html")});
        return before;
    }

    /// Checks what the server received since request number `from`: every picture, page and page
    /// image of the cycle, each request carrying the proxy's Via header, or none doing so.
    void expectCycle(std::size_t from, bool throughProxy, const char* step)
    {
        const std::vector<std::string> targets = server.requests();
        const std::vector<std::string> vias = server.viaHeaders();
        std::set<std::string> received;
        for (std::size_t i = from; i < targets.size(); ++i) {
            received.insert(targets[i]);
            EXPECT_EQ(vias[i].find("tinyproxy") != std::string::npos, throughProxy)
                << step << ": " << targets[i] << " came with Via \"" << vias[i] << "\"";
        }
        for (const char* target :
             {"/pictures/plain.png", "/pages/captured.html", "/pages/captured.png", "/pages/town.html",
              "/pictures/town.png", "/pictures/loop.gif", "/pages/first.html", "/pages/first.gif", "/pages/second.gif"})
            EXPECT_TRUE(received.count(target)) << step << ": " << target << " was not requested";
    }

    QString address;
    QTemporaryDir proxyFolder;
    proxy_test::TinyProxy proxy;
};

TEST_F(ProxyPages, EveryRequestOfACycleFollowsTheConnectionChosenInTheFrame)
{
    choose(true);
    expectCycle(runCycle(), true, "proxy chosen");
    choose(false);
    expectCycle(runCycle(), false, "no proxy chosen");
    choose(true);
    expectCycle(runCycle(), true, "proxy chosen again");
}

} // namespace
