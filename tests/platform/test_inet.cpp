// The Internet transfer control against a real HTTP server on 127.0.0.1.
#include "platform/Inet.h"

#include "HttpTestServer.h"
#include "PlatformTestHelpers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace std::chrono_literals;
using platform::Inet;
using platform_test::HttpTestServer;
using platform_test::UrlCase;
using platform_test::waitUntil;

namespace {

// 250000 bytes: 'A's with the Windows-1252 euro sign (0x80) as byte 200000 and 'Z' right after it.
std::string bigBody()
{
    std::string body(250000, 'A');
    // Index 199999 is the 200000th byte, the last one GetChunk() keeps when called with no size,
    // so this byte becomes the chunk's final character.
    body[199999] = '\x80';
    // Index 200000 is the first byte past the default cut, so a 'Z' in the chunk would show the
    // cut came one byte late.
    body[200000] = 'Z';
    return body;
}

// The explicit length of 12 is needed because the literal holds NUL bytes; building from the
// pointer alone would stop at the first one.
const std::string kBinary("GIF89a\x00\xff\x80\x0d\x0a\x00", 12);

// The fixture starts a local server with every route these cases use, owns one Inet, and records
// each StateChanged value in order, together with whether each one came on the application's main
// thread.
class InetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each case starts from default-constructed transfer settings, and TearDown restores them,
        // so one case's proxy or time-outs cannot carry into the next.
        platform::setTransferSettings({});
        auto& r = server.routes();
        r.Get("/reply",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("x<P>a<P>b<P>", "text/plain"); });
        r.Get("/big",
              [](const httplib::Request&, httplib::Response& res) { res.set_content(bigBody(), "text/plain"); });
        r.Get("/bytes", [](const httplib::Request&, httplib::Response& res) { res.set_content(kBinary, "image/gif"); });
        // This route answers 404 with a body, so the cases can check that an error page still
        // gives no body but sets ServerAnsweredWithError.
        r.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        // This route sends back only the x00 query value, so the bracket case sees exactly what
        // survived the URL's encoding.
        r.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("x00"), "text/plain");
        });
        r.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/reply"); });
        // The failure suite expects this redirect to another scheme to end in icError rather than
        // be followed.
        r.Get("/to-file",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
        // Requests sent through a proxy name the whole address as their target.
        r.Get(R"(http://proxied\.invalid/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            // The header is kept so the proxy case can compare the credentials the proxy received.
            proxyAuthorization = req.get_header_value("Proxy-Authorization");
            res.set_content("via proxy", "text/plain");
        });
        // Per the slow case's comment, this route holds its reply for ten seconds unless
        // releaseSlow is called; lateReplies counts replies it actually sent.
        server.addSlowRoute("/slow");
        // The server starts only after every route is registered.
        server.start();
        // With no context object, the lambda runs on whichever thread emits, so a signal from a
        // worker thread would be caught here.
        QObject::connect(&inet, &Inet::StateChanged, [this](int state) {
            states.push_back(state);
            // The AND makes the flag sticky: one emission off the main thread keeps it false for
            // the rest of the case.
            onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
        });
    }

    void TearDown() override { platform::setTransferSettings({}); }

    // The default of 10000 ms is long for a local server; the cases ASSERT on the result so they
    // stop instead of reading states that never came.
    bool waitForState(int ms = 10000)
    {
        return waitUntil([this] { return !states.empty(); }, ms);
    }

    HttpTestServer server;
    Inet inet;
    std::vector<int> states;
    bool onUiThread = true;
    std::string proxyAuthorization;
};

TEST_F(InetTest, CompletedGetIsAnnouncedLaterOnTheUiThread)
{
    inet.setURL(server.url("/reply"));
    inet.Execute();
    // An empty vector right after Execute shows the result is never emitted from inside the call.
    EXPECT_TRUE(states.empty()) << "Execute must return before the transfer ends";
    EXPECT_TRUE(inet.StillExecuting());

    ASSERT_TRUE(waitForState());
    EXPECT_EQ(states, std::vector<int>{Inet::icResponseCompleted});
    EXPECT_TRUE(onUiThread);
    EXPECT_FALSE(inet.StillExecuting());
    EXPECT_EQ(inet.GetChunk(200000), QStringLiteral("x<P>a<P>b<P>"));
}

TEST_F(InetTest, UrlArgumentOfExecuteBecomesTheUrl)
{
    inet.setURL(server.url("/missing"));
    // The URL passed to Execute replaces the one set before; URL() then reports it, and the 404
    // route is never fetched.
    inet.Execute(server.url("/reply"));
    ASSERT_TRUE(waitForState());
    EXPECT_EQ(states, std::vector<int>{Inet::icResponseCompleted});
    EXPECT_EQ(inet.URL(), server.url("/reply"));
}

TEST_F(InetTest, GetChunkIsCutAtTheGivenSizeAndDecodedAsWindows1252)
{
    inet.Execute(server.url("/big"));
    ASSERT_TRUE(waitForState());
    ASSERT_EQ(states, std::vector<int>{Inet::icResponseCompleted});
    // Trace: 250000 bytes arrive, GetChunk() keeps the first 200000, and the last kept byte, 0x80,
    // decodes as U+20AC.
    const QString chunk = inet.GetChunk();
    ASSERT_EQ(chunk.size(), 200000);
    EXPECT_EQ(chunk.back(), QChar(0x20AC));
    // A smaller size cuts the same response again: ten 'A's. ResponseBytes still holds all 250000
    // bytes.
    EXPECT_EQ(inet.GetChunk(10), QString(10, u'A'));
    EXPECT_EQ(inet.ResponseBytes().size(), 250000);
}

TEST_F(InetTest, RedirectIsFollowed)
{
    inet.Execute(server.url("/redirect"));
    ASSERT_TRUE(waitForState());
    EXPECT_EQ(states, std::vector<int>{Inet::icResponseCompleted});
    EXPECT_EQ(inet.GetChunk(), QStringLiteral("x<P>a<P>b<P>"));
}

TEST_F(InetTest, QueryWithBracketsReachesTheServerIntact)
{
    inet.Execute(server.url("/echo?p=1&x00=y2222[_14_1_5_20_]"));
    ASSERT_TRUE(waitForState());
    EXPECT_EQ(inet.GetChunk(), QStringLiteral("y2222[_14_1_5_20_]"));
}

// The fixture is reused with a UrlCase parameter, so each failure URL runs the same checks.
class InetFailureTest : public InetTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(InetFailureTest, EndsTheWaitWithTheErrorStateAndNoBody)
{
    inet.Execute(GetParam().url(server));
    ASSERT_TRUE(waitForState());
    EXPECT_EQ(states, std::vector<int>{Inet::icError});
    EXPECT_TRUE(onUiThread);
    EXPECT_TRUE(inet.GetChunk().isEmpty());
    EXPECT_TRUE(inet.ResponseBytes().isEmpty());
    EXPECT_FALSE(inet.StillExecuting());
    // Only an error page says that the server itself answered.
    EXPECT_EQ(inet.ServerAnsweredWithError(), GetParam().name == std::string("NotFound"));
}

// There are five cases: an error page, a refused connection, a redirect to a file, an empty URL
// and a URL with no host.
INSTANTIATE_TEST_SUITE_P(
    Failures, InetFailureTest,
    ::testing::Values(UrlCase{"NotFound", [](const HttpTestServer& s) { return s.url("/missing"); }},
                      UrlCase{"RefusedPort",
                              [](const HttpTestServer&) {
                                  return QStringLiteral("http://127.0.0.1:%1/reply").arg(platform_test::closedPort());
                              }},
                      UrlCase{"RedirectToFile", [](const HttpTestServer& s) { return s.url("/to-file"); }},
                      UrlCase{"EmptyUrl", [](const HttpTestServer&) { return QString(); }},
                      UrlCase{"NoHost", [](const HttpTestServer&) { return QStringLiteral("http:///reply"); }}),
    platform_test::urlCaseName);

TEST_F(InetTest, OtherProtocolsAreRefusedAtOnceWithoutNetwork)
{
    // Each of these schemes must be refused before any connection is made; requestCount at the end
    // proves that none reached the server.
    for (const QString& url :
         {QStringLiteral("ftp://127.0.0.1:%1/reply").arg(server.port()), QStringLiteral("file:///etc/hostname"),
          QStringLiteral("gopher://127.0.0.1:%1/").arg(server.port())}) {
        // The states are cleared for each URL, so each one is checked for a single icError of its
        // own.
        states.clear();
        inet.Execute(url);
        EXPECT_TRUE(states.empty()) << "even a refusal arrives through the event loop";
        // A single pass of the event loop delivers the refusal, so it was queued during Execute
        // and did not wait on a network.
        QCoreApplication::processEvents();
        EXPECT_EQ(states, std::vector<int>{Inet::icError}) << url.toStdString();
    }
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(InetTest, ErrorPageIsForgottenByTheNextTransfer)
{
    inet.Execute(server.url("/missing"));
    ASSERT_TRUE(waitForState());
    // The error flag from the 404 must be cleared when the next transfer succeeds, not kept until
    // it is read.
    ASSERT_TRUE(inet.ServerAnsweredWithError());
    states.clear();
    inet.Execute(server.url("/reply"));
    ASSERT_TRUE(waitForState());
    EXPECT_FALSE(inet.ServerAnsweredWithError());
}

TEST_F(InetTest, OperationOtherThanGetIsAnError)
{
    // Only GET is served; POST gives icError, and requestCount shows it is refused before any
    // request goes out.
    inet.Execute(server.url("/reply"), QStringLiteral("POST"));
    ASSERT_TRUE(waitForState());
    EXPECT_EQ(states, std::vector<int>{Inet::icError});
    EXPECT_EQ(server.requestCount(), 0);
}

// The error comes at the time-out, before the slow reply is even sent (after ten seconds).
TEST_F(InetTest, SlowServerEndsTheWaitAtTheTotalTimeOut)
{
    // A 300 ms total time-out ends the wait long before the slow route would reply.
    inet.setTotalTimeout(300ms);
    QElapsedTimer clock;
    clock.start();
    inet.Execute(server.url("/slow"));
    ASSERT_TRUE(waitForState(30000));
    EXPECT_EQ(server.lateReplies(), 0);
    EXPECT_EQ(states, std::vector<int>{Inet::icError});
    // The 250 ms lower bound leaves room for timer granularity while still showing the error
    // waited for the time-out.
    EXPECT_GE(clock.elapsed(), 250);
}

TEST_F(InetTest, NewExecuteCancelsTheRunningOneWhoseResultNeverArrives)
{
    // The slow transfer gets 50 ms to start before a second Execute cancels it.
    inet.Execute(server.url("/slow"));
    platform_test::runFor(50);
    inet.Execute(server.url("/reply"));
    // This is checked right after the second Execute, so cancelling must not have blocked until
    // the slow reply.
    EXPECT_EQ(server.lateReplies(), 0) << "cancelling must not wait for the slow reply";
    ASSERT_TRUE(waitForState());
    // Releasing the slow reply and pumping for 200 ms gives the cancelled transfer every chance to
    // report; a single completion shows it never does.
    server.releaseSlow();
    platform_test::runFor(200);
    EXPECT_EQ(states, std::vector<int>{Inet::icResponseCompleted});
    EXPECT_EQ(inet.GetChunk(), QStringLiteral("x<P>a<P>b<P>"));
}

TEST_F(InetTest, DestroyingWhileATransferRunsStopsItPromptly)
{
    // A separate Inet is used so destroying it leaves the fixture's object untouched.
    auto doomed = std::make_unique<Inet>();
    bool announced = false;
    QObject::connect(doomed.get(), &Inet::StateChanged, [&announced](int) { announced = true; });
    doomed->Execute(server.url("/slow"));
    platform_test::runFor(50);
    doomed.reset();
    EXPECT_EQ(server.lateReplies(), 0) << "the transfer was waited for, not stopped";

    // A result posted just before destruction must not reach the dead object.
    doomed = std::make_unique<Inet>();
    QObject::connect(doomed.get(), &Inet::StateChanged, [&announced](int) { announced = true; });
    doomed->Execute(server.url("/reply"));
    // msleep blocks without pumping events, so the finished transfer's result stays queued when
    // the object is destroyed.
    QThread::msleep(300); // the reply arrives and is posted, but no event is pumped
    doomed.reset();
    // Events are pumped only after destruction; the queued result must be dropped rather than
    // delivered.
    platform_test::runFor(100);
    EXPECT_FALSE(announced);
}

TEST_F(InetTest, ProxySettingsReadBackAndCarryLaterTransfers)
{
    // The defaults are direct access, a 10 s connect time-out and a 60 s total time-out.
    EXPECT_EQ(inet.AccessType(), Inet::icDirect);
    EXPECT_EQ(inet.connectTimeout(), 10s);
    EXPECT_EQ(inet.totalTimeout(), 60s);
    // The test server acts as the proxy; setting one switches AccessType to icNamedProxy.
    inet.setProxy(QStringLiteral("127.0.0.1:%1").arg(server.port()));
    inet.setUserName(QStringLiteral("user"));
    inet.setPassword(QStringLiteral("secret"));
    EXPECT_EQ(inet.Proxy(), QStringLiteral("127.0.0.1:%1").arg(server.port()));
    EXPECT_EQ(inet.UserName(), QStringLiteral("user"));
    EXPECT_EQ(inet.Password(), QStringLiteral("secret"));
    EXPECT_EQ(inet.AccessType(), Inet::icNamedProxy);

    // A .invalid name never resolves, so a successful reply proves the request went through the
    // proxy.
    inet.Execute(QStringLiteral("http://proxied.invalid/page"));
    ASSERT_TRUE(waitForState());
    EXPECT_EQ(states, std::vector<int>{Inet::icResponseCompleted});
    EXPECT_EQ(inet.GetChunk(), QStringLiteral("via proxy"));
    EXPECT_EQ(proxyAuthorization, "Basic dXNlcjpzZWNyZXQ="); // user:secret

    inet.setProxy({});
    EXPECT_EQ(inet.AccessType(), Inet::icDirect);
    bool ok = true;
    // ok starts true, so a false afterwards proves OpenURL set it.
    inet.OpenURL(QStringLiteral("http://proxied.invalid/page"), &ok);
    EXPECT_FALSE(ok) << "without the proxy the made-up host cannot be reached";
}

TEST_F(InetTest, NoProxyListOfTheEnvironmentDoesNotSendAHostAroundTheChosenProxy)
{
    // Set for one case; gone again however the case ends.
    struct Variable {
        // The variable is set in the constructor and removed in the destructor, so a failed ASSERT
        // still leaves the environment clean.
        Variable(const char* name, const char* value) : name(name) { qputenv(name, value); }
        ~Variable() { qunsetenv(name); }
        const char* name;
    };
    inet.setProxy(QStringLiteral("127.0.0.1:%1").arg(server.port()));
    // The cases are a wildcard, the exact host in upper-case form, and a domain suffix; none may
    // route around the chosen proxy.
    const std::pair<const char*, const char*> environments[] = {
        {"no_proxy", "*"}, {"NO_PROXY", "proxied.invalid"}, {"no_proxy", ".invalid"}};
    for (const auto& [name, value] : environments) {
        const Variable variable(name, value);
        bool ok = false;
        // Each value is tried through both the blocking OpenURL and the asynchronous Execute.
        EXPECT_EQ(inet.OpenURL(QStringLiteral("http://proxied.invalid/page"), &ok), QByteArray("via proxy"))
            << name << "=" << value;
        states.clear();
        inet.Execute(QStringLiteral("http://proxied.invalid/page"));
        ASSERT_TRUE(waitForState());
        EXPECT_EQ(inet.GetChunk(), QStringLiteral("via proxy")) << name << "=" << value;
    }
}

TEST_F(InetTest, OpenUrlReturnsTheExactBytes)
{
    bool ok = false;
    const QByteArray bytes = inet.OpenURL(server.url("/bytes"), &ok);
    EXPECT_TRUE(ok);
    // The reply is compared with the whole 12-byte constant, so any byte that is altered, dropped
    // or read as text fails the check.
    EXPECT_EQ(bytes, QByteArray::fromStdString(kBinary));
}

// OpenURL returns when its transfer has ended, and the caller's events run meanwhile: a handler
// may end the transfer through its cancel token, and the call then fails at once.
TEST_F(InetTest, OpenUrlPumpsEventsAndCanBeEndedByAHandlerMeanwhile)
{
    platform::TransferCancel cancel;
    // The timer can only fire while OpenURL pumps events, so the cancel depends on that pumping.
    QTimer::singleShot(200, [&cancel] { cancel.cancel(); });
    bool ok = true;
    EXPECT_TRUE(inet.OpenURL(server.url("/slow"), &ok, &cancel).isEmpty());
    EXPECT_FALSE(ok);
    // A zero count shows the call returned at the cancel, not when the slow reply came.
    EXPECT_EQ(server.lateReplies(), 0) << "the call ended only with the slow reply";
}

TEST_F(InetTest, OpenUrlFailuresGiveNoBytes)
{
    // The 300 ms time-out lets the slow URL fail fast among the other failures: the 404, the
    // refused scheme and the closed port.
    inet.setTotalTimeout(300ms);
    for (const QString& url :
         {server.url("/missing"), server.url("/slow"), QStringLiteral("ftp://127.0.0.1:%1/bytes").arg(server.port()),
          QStringLiteral("http://127.0.0.1:%1/").arg(platform_test::closedPort())}) {
        bool ok = true;
        EXPECT_TRUE(inet.OpenURL(url, &ok).isEmpty()) << url.toStdString();
        EXPECT_FALSE(ok) << url.toStdString();
    }
}

} // namespace
