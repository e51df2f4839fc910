// The connection frame, the proxy files and the proxy settings of the transfers, with queries that
// really go through a proxy server (tinyproxy with basic authentication) on 127.0.0.1.
#include "picture-server/PictureServer.h"
#include "pictures/ProxyRules.h"
#include "platform/HttpTransfer.h"
#include "platform/Inet.h"
#include "platform/ModalFrame.h"
#include "platform/NetworkState.h"
#include "shell/DisplayDebug.h"
#include "shell/setup/ConnectionFrame.h"
#include "shell/setup/SetupPanel.h"
#include "support/MainWindowFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

/// A port on 127.0.0.1 that nothing listens on right now.
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(s);
    return port;
}

/// True once something accepts connections on the port.
bool accepting(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(s);
    return ok;
}

/// tinyproxy on 127.0.0.1 with basic authentication, its own configuration and log in a folder of
/// the test; stopped when destroyed.
class TinyProxy {
public:
    static constexpr const char* kUser = "cirro";
    static constexpr const char* kPassword = "s3cret-pass";

    bool start(const QString& folder)
    {
        port_ = freePort();
        log_ = folder + QStringLiteral("/tinyproxy.log");
        const QString conf = folder + QStringLiteral("/tinyproxy.conf");
        QFile file(conf);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QStringLiteral("Port %1\nListen 127.0.0.1\nTimeout 20\nMaxClients 8\nAllow 127.0.0.1\n"
                                  "LogFile \"%2\"\nLogLevel Info\nBasicAuth %3 %4\n")
                       .arg(port_)
                       .arg(log_, QLatin1String(kUser), QLatin1String(kPassword))
                       .toUtf8());
        file.close();
        process_.start(QStringLiteral("tinyproxy"), {QStringLiteral("-d"), QStringLiteral("-c"), conf});
        if (!process_.waitForStarted(5000))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (!accepting(port_) && clock.elapsed() < 5000)
            QThread::msleep(20);
        return accepting(port_);
    }
    ~TinyProxy()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    int port() const { return port_; }
    QString log() const
    {
        QFile file(log_);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QProcess process_;
    int port_ = 0;
    QString log_;
};

class ProxySettings : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        platform::setFrameHook([this](QWidget* frame) {
            ++framesShown;
            if (onFrame)
                onFrame(static_cast<ConnectionFrame*>(frame));
        });
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        platform::setTransferSettings(platform::TransferSettings{});
        platform::setNetworkAliveHook({});
    }

    /// The program after its load handler, with the start-up wait stopped (the tests call its parts).
    FormPicture& start()
    {
        FormPicture& f = load();
        f.generalClock.setEnabled(false);
        return f;
    }

    QByteArray bytes(const QString& name) const
    {
        QFile file(workFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void put(const QString& name, const QByteArray& content) const
    {
        QFile file(workFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    /// Types the proxy values into the frame and confirms them.
    static void chooseProxy(ConnectionFrame* frame, const QString& address, const QString& port, const QString& user,
                            const QString& password)
    {
        frame->Proxy->click();
        frame->Proxy_Address->setText(address);
        frame->Proxy_Port->setText(port);
        frame->Proxy_Username->setText(user);
        frame->Proxy_Password->setText(password);
        frame->Connection_Selected->click();
    }

    int framesShown = 0;
    std::function<void(ConnectionFrame*)> onFrame;
};

TEST_F(ProxySettings, FirstStartAsksAndADirectChoiceIsSavedEmpty)
{
    FormPicture& f = start();
    bool okHiddenAtFirst = false;
    bool noOptionAtFirst = false;
    QString addressAtFirst;
    onFrame = [&](ConnectionFrame* frame) {
        okHiddenAtFirst = !frame->Connection_Selected->isVisibleTo(frame);
        noOptionAtFirst = !frame->Proxy->isChecked() && !frame->No_Proxy->isChecked();
        addressAtFirst = frame->Proxy_Address->text();
        EXPECT_TRUE(frame->isVisibleTo(&f));
        frame->No_Proxy->click();
        EXPECT_TRUE(frame->Connection_Selected->isVisibleTo(frame));
        EXPECT_FALSE(frame->Proxy_Address->isEnabled());
        frame->Connection_Selected->click();
    };
    f.Init_Connection();
    EXPECT_EQ(framesShown, 1);
    EXPECT_TRUE(okHiddenAtFirst);
    EXPECT_TRUE(noOptionAtFirst);
    EXPECT_FALSE(addressAtFirst.isEmpty()); // the sample text
    EXPECT_FALSE(f.Frame_Select_Connection->isVisibleTo(&f));
    EXPECT_FALSE(f.Proxy_Enabled);
    for (const char* name : {"Cirrolux6_Proxy.dat", "Cirrolux6_Proxy.bak"})
        EXPECT_EQ(bytes(QString::fromLatin1(name)), QByteArray("\r\n\r\n\r\n\r\n0\r\n")) << name;
    EXPECT_TRUE(f.Inet1->Proxy().isEmpty());
    EXPECT_TRUE(f.Inet1->UserName().isEmpty());
    EXPECT_TRUE(f.Inet1->Password().isEmpty());
    // Reading the empty file back empties the boxes.
    f.Load_Proxy_File();
    EXPECT_TRUE(f.Frame_Select_Connection->Proxy_Address->text().isEmpty());
}

TEST_F(ProxySettings, ProxyChoiceIsSavedScrambledAppliedAndMasked)
{
    FormPicture& f = start();
    onFrame = [](ConnectionFrame* frame) {
        EXPECT_EQ(frame->Proxy_Password->echoMode(), QLineEdit::Password);
        chooseProxy(frame, QStringLiteral("proxy.lan"), QStringLiteral("3128"), QStringLiteral("anna"),
                    QStringLiteral("topsecret"));
    };
    f.Init_Connection();
    const QByteArray expected = QByteArray("proxy.lan\r\n3128\r\nanna\r\n") +
                                pictures::Scramble_Proxy_Password(QStringLiteral("topsecret")).toLatin1() + "\r\n1\r\n";
    EXPECT_EQ(bytes(QStringLiteral("Cirrolux6_Proxy.dat")), expected);
    EXPECT_EQ(bytes(QStringLiteral("Cirrolux6_Proxy.bak")), expected);
    EXPECT_FALSE(expected.contains("topsecret"));
    EXPECT_EQ(f.Inet1->Proxy(), QStringLiteral("proxy.lan:3128"));
    EXPECT_EQ(f.Inet1->UserName(), QStringLiteral("anna"));
    EXPECT_EQ(f.Inet1->Password(), QStringLiteral("topsecret"));
    DisplayDebugWindow* board = f.DisplayDebug();
    EXPECT_EQ(board->Proxy_Address->text(), QStringLiteral("proxy.lan:3128"));
    EXPECT_EQ(board->Proxy_Username->text(), QStringLiteral("anna"));
    EXPECT_EQ(board->Proxy_Password->text(), QStringLiteral("*********"));
    EXPECT_EQ(board->Proxy_Port->text(), QString::number(platform::Inet::icNamedProxy));

    // A later start reads the choice without asking, and the password comes back in clear.
    form.reset();
    FormPicture& again = start();
    again.Init_Connection();
    EXPECT_EQ(framesShown, 1);
    EXPECT_TRUE(again.Proxy_Enabled);
    EXPECT_EQ(again.Frame_Select_Connection->Proxy_Password->text(), QStringLiteral("topsecret"));
    EXPECT_EQ(again.Inet1->Proxy(), QStringLiteral("proxy.lan:3128"));
    EXPECT_FALSE(again.Frame_Select_Connection->Proxy->isChecked()); // the option itself stays unmarked
}

TEST_F(ProxySettings, MissingMainFileOpensTheFrameWithTheSecondCopy)
{
    FormPicture& f = start();
    put(QStringLiteral("Cirrolux6_Proxy.bak"), "\r\n\r\n\r\n\r\n0\r\n");
    bool directShown = false;
    onFrame = [&](ConnectionFrame* frame) {
        directShown = frame->No_Proxy->isChecked() && !frame->Proxy_Address->isEnabled() &&
                      frame->Connection_Selected->isVisibleTo(frame) && frame->Proxy_Address->text().isEmpty();
        frame->Connection_Selected->click();
    };
    f.Init_Connection();
    EXPECT_EQ(framesShown, 1);
    EXPECT_TRUE(directShown);
    EXPECT_EQ(bytes(QStringLiteral("Cirrolux6_Proxy.dat")), QByteArray("\r\n\r\n\r\n\r\n0\r\n"));
}

TEST_F(ProxySettings, ShortOrBrokenFileLeavesTheFrameAsItIs)
{
    FormPicture& f = start();
    f.Frame_Select_Connection->Proxy_Address->setText(QStringLiteral("kept"));
    for (const QByteArray& content : {QByteArray("host\r\n80\r\n"), QByteArray()}) {
        put(QStringLiteral("Cirrolux6_Proxy.dat"), content);
        f.Load_Proxy_File();
        EXPECT_EQ(f.Frame_Select_Connection->Proxy_Address->text(), QStringLiteral("kept"));
        EXPECT_FALSE(f.Frame_Select_Connection->Connection_Selected->isVisibleTo(f.Frame_Select_Connection));
    }
}

TEST_F(ProxySettings, WaitEndsWhenTheWindowIsClosed)
{
    FormPicture& f = start();
    onFrame = [&](ConnectionFrame*) { QTimer::singleShot(20, &f, [&] { f.close(); }); };
    QElapsedTimer clock;
    clock.start();
    f.Wait_Connection_Choice();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(f.ExitToProgram);
    EXPECT_FALSE(f.Wait_Type_Connection);
    EXPECT_FALSE(f.Frame_Select_Connection->isVisibleTo(&f));
}

TEST_F(ProxySettings, ConnectionQuestionOfTheStartUpWaitShowsTheSavedChoice)
{
    FormPicture& f = start();
    put(QStringLiteral("Cirrolux6_Proxy.dat"), "\r\n\r\n\r\n\r\n0\r\n");
    QString seenAddress = QStringLiteral("unset");
    onFrame = [&](ConnectionFrame* frame) {
        seenAddress = frame->Proxy_Address->text();
        chooseProxy(frame, QStringLiteral("10.0.0.1:8080"), QStringLiteral("3128"), QStringLiteral("u"),
                    QStringLiteral("p"));
    };
    f.askConnectionAgain();
    EXPECT_EQ(framesShown, 1);
    EXPECT_TRUE(seenAddress.isEmpty());
    EXPECT_EQ(f.Inet1->Proxy(), QStringLiteral("10.0.0.1:8080")); // its own port wins
    EXPECT_TRUE(bytes(QStringLiteral("Cirrolux6_Proxy.bak")).endsWith("1\r\n"));
}

TEST_F(ProxySettings, NetworkStateAndMessage)
{
    FormPicture& f = start();
    f.Lingua = 1;
    std::optional<std::uint32_t> state = platform::NetworkAliveLan;
    platform::setNetworkAliveHook([&] { return state; });
    EXPECT_TRUE(f.connActive());
    f.Network_Alive_Message();
    state = platform::NetworkAliveWan;
    f.Network_Alive_Message();
    state.reset();
    EXPECT_FALSE(f.connActive());
    f.Network_Alive_Message();
    EXPECT_EQ(boxPrompts(), QStringList({"The local system is connected to a LAN network!",
                                         "The local system is connected to a WAN network!",
                                         "The local system is not connected to a network!"}));
    // The connection icon follows the state at the next tick.
    const qint64 connected = f.ImageConnesso->picture().image().cacheKey();
    const qint64 disconnected = f.ImageDisconnesso->picture().image().cacheKey();
    ASSERT_NE(connected, disconnected);
    f.connectPhase = 2;
    f.generalClock_Timer();
    EXPECT_EQ(f.connectStatus->picture().image().cacheKey(), disconnected);
    state = platform::NetworkAliveLan;
    f.generalClock_Timer();
    EXPECT_EQ(f.connectStatus->picture().image().cacheKey(), connected);
}

// ---- Through a real proxy ----

class ThroughProxy : public ProxySettings {
protected:
    void SetUp() override
    {
        ProxySettings::SetUp();
        ASSERT_TRUE(server.loadCatalogue(picture_server::PictureServer::sampleCatalogueDir()));
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(proxyFolder.isValid());
        ASSERT_TRUE(proxy.start(proxyFolder.path())) << "tinyproxy did not start (scripts/install-deps.sh installs it)";
    }
    void TearDown() override
    {
        ProxySettings::TearDown();
        server.stop();
    }

    /// Starts the program, chooses the proxy with `password` and sends the probe query.
    bool probeThroughProxy(const QString& password)
    {
        FormPicture& f = form ? *form : start();
        onFrame = [&](ConnectionFrame* frame) {
            chooseProxy(frame, QStringLiteral("127.0.0.1"), QString::number(proxy.port()),
                        QLatin1String(TinyProxy::kUser), password);
        };
        // The panel's hidden connection button is the way in.
        f.panel->Connection->click();
        bool ok = false;
        f.QueryServer(QString::fromStdString(server.scriptUrl()) + QStringLiteral("p=1&x00=x8888"), QUERY_OK_ONLY, ok);
        return ok;
    }

    picture_server::PictureServer server;
    QTemporaryDir proxyFolder;
    TinyProxy proxy;
};

TEST_F(ThroughProxy, QueryGoesThroughTheProxyWithUserAndPassword)
{
    ASSERT_TRUE(probeThroughProxy(QLatin1String(TinyProxy::kPassword))) << proxy.log().toStdString();
    EXPECT_EQ(server.requests().size(), 1u);
    // The proxy logged the request it forwarded.
    EXPECT_TRUE(proxy.log().contains(
        QStringLiteral("GET http://127.0.0.1:%1/").arg(QUrl(QString::fromStdString(server.scriptUrl())).port())))
        << proxy.log().toStdString();
    // The saved file holds the password scrambled only.
    EXPECT_FALSE(bytes(QStringLiteral("Cirrolux6_Proxy.dat")).contains(TinyProxy::kPassword));
}

TEST_F(ThroughProxy, WrongPasswordFailsTheQuery)
{
    EXPECT_FALSE(probeThroughProxy(QStringLiteral("wrong")));
    EXPECT_TRUE(server.requests().empty());
    // A direct connection reaches the server again.
    onFrame = [](ConnectionFrame* frame) {
        frame->No_Proxy->click();
        frame->Connection_Selected->click();
    };
    form->Setup_Connection();
    bool ok = false;
    form->QueryServer(QString::fromStdString(server.scriptUrl()) + QStringLiteral("p=1&x00=x8888"), QUERY_OK_ONLY, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(server.requests().size(), 1u);
}

} // namespace
