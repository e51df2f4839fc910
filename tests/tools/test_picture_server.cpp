// The local picture server over real HTTP on 127.0.0.1: every query tag, the refusals, the
// files it serves and refuses, free ports, stopping, and the knobs client tests rely on.
#include "picture-server/PictureServer.h"
#include "picture-server/SigningKey.h"
#include "picture-server/SiteFiles.h"

#include <httplib.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using picture_server::PictureServer;
using namespace std::chrono_literals;

namespace {

// Creates any missing parent folders, then writes the bytes in binary mode so NUL bytes and CR/LF
// stay as given; the temporary stream closes at the end of the statement.
void writeFile(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A small catalogue folder "cat" with a file "outside.txt" beside it, and a server on it.
class PictureServerTest : public ::testing::Test {
protected:
    // The catalogue has rows 14, 1 and 5 in that order, using the http, 4ttp and 5ttp URL forms,
    // and the third row has an empty credit. outside.txt sits one folder above the served root, so
    // the tests that try to escape the root have a real file to reach.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        writeFile(root() / "catalogue.txt", "message: Hello\n"
                                            "14 | http://{server}/a.jpg | first | c0-Credit one-95-Line two\n"
                                            "1 | 4ttp://{server}/sub/b.gif | second | c1-Credit two-200-\n"
                                            "5 | 5ttp://{server}/s/f*.png,1,1,2,2 | third |\n");
        // The explicit length 9 keeps the embedded NUL byte, which the bare literal would cut off.
        writeFile(root() / "a.jpg", std::string("JPEG\0DATA", 9));
        writeFile(root() / "sub/b.gif", "GIF89a...");
        writeFile(root() / "currentversion.html", "Cirrolux_6.1.1P,Collection_001\r\n");
        writeFile(root() / "eng_help1.asp", "<p>help</p>");
        writeFile(outside(), "secret");
        std::string error;
        ASSERT_TRUE(server.loadCatalogue(root(), &error)) << error;
        ASSERT_TRUE(server.start());
    }

    fs::path root() const { return fs::path(tmp.path().toStdString()) / "cat"; }
    fs::path outside() const { return fs::path(tmp.path().toStdString()) / "outside.txt"; }
    // Built from the port actually bound, because start picks a free one.
    std::string site() const { return "http://127.0.0.1:" + std::to_string(server.port()); }

    httplib::Result get(const std::string& target, std::chrono::milliseconds timeout = 5s)
    {
        httplib::Client client("127.0.0.1", server.port());
        // URL encoding is off, so targets like %2e%2e or [_14_] reach the server exactly as
        // written.
        client.set_url_encode(false);
        client.set_connection_timeout(timeout);
        client.set_read_timeout(timeout);
        return client.Get(target);
    }

    std::string query(const std::string& params)
    {
        auto res = get(std::string(PictureServer::kScriptPath) + "?" + params);
        // A missing reply or a non-200 status records a failure, but the call still returns a
        // string that callers can compare.
        EXPECT_TRUE(res) << params;
        if (!res)
            return "<no reply>";
        EXPECT_EQ(res->status, 200) << params;
        return res->body;
    }

    QTemporaryDir tmp;
    PictureServer server;
};

} // namespace

TEST_F(PictureServerTest, AnswersEveryTag)
{
    const std::string s = site();
    const struct {
        const char* x00;
        std::string reply;
    } cases[] = {
        {"x8888", "<P>CirroluxServerAlive<P>"},
        {"x5555", "<P>outmsg:Hello<P>"},
        {"x4444", "<P>" + s + "/a.jpg<P>4ttp://127.0.0.1:" + std::to_string(server.port()) +
                      "/sub/b.gif<P>5ttp://127.0.0.1:" + std::to_string(server.port()) + "/s/f*.png,1,1,2,2<P>"},
        {"x6666", "<P>14<P>1<P>5<P>"},
        {"x7777", "<P>first<P>second<P>third<P>"},
        {"x9999", "<P>c0-Credit one-95-Line two<P>c1-Credit two-200-<P><P>"},
        {"y2222[_5_14_]",
         "<P>5ttp://127.0.0.1:" + std::to_string(server.port()) + "/s/f*.png,1,1,2,2<P>" + s + "/a.jpg<P>"},
        {"y2222[_14_14_]", "<P>" + s + "/a.jpg<P>" + s + "/a.jpg<P>"},
        {"y2222%5B_1_%5D", "<P>4ttp://127.0.0.1:" + std::to_string(server.port()) + "/sub/b.gif<P>"},
        {"y2222[_]", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(query(std::string("p=1&x00=") + c.x00), c.reply) << c.x00;
}

TEST_F(PictureServerTest, SelectionKeepsTheOrderOfTheIds)
{
    // The reply follows the order of the ids in the request, not the catalogue order.
    const auto forward = query("p=1&x00=y2222[_14_1_5_]");
    const auto backward = query("p=1&x00=y2222[_5_1_14_]");
    EXPECT_LT(forward.find("/a.jpg"), forward.find("/sub/b.gif"));
    EXPECT_LT(forward.find("/sub/b.gif"), forward.find("/s/f*"));
    EXPECT_LT(backward.find("/s/f*"), backward.find("/sub/b.gif"));
    EXPECT_LT(backward.find("/sub/b.gif"), backward.find("/a.jpg"));
}

TEST_F(PictureServerTest, RefusesUnknownTagsAndMalformedArguments)
{
    // Each request breaks one rule: an unknown or wrongly cased tag, trailing text, brackets after
    // a plain tag, a missing, wrong, repeated or extra parameter, an unbalanced or empty bracket,
    // an empty or non-numeric id, a missing underscore, or an id outside 16 bits or absent from
    // the catalogue.
    const char* requests[] = {
        "p=1&x00=x1234",
        "p=1&x00=X4444",
        "p=1&x00=x888",
        "p=1&x00=x4444junk",
        "p=1&x00=x8888[_14_]",
        "p=1",
        "x00=x4444",
        "p=2&x00=x4444",
        "p=1&x00=x4444&x00=x6666",
        "p=1&x00=x4444&extra=1",
        "",
        "p=1&x00=y2222",
        "p=1&x00=y2222[_14_1",
        "p=1&x00=y2222_14_]",
        "p=1&x00=y2222[_14__]",
        "p=1&x00=y2222[_a_]",
        "p=1&x00=y2222[_14_1]",
        "p=1&x00=y2222[_99999_]",
        "p=1&x00=y2222[_99_]",
        "p=1&x00=y2222[_14_99_]",
        "p=1&x00=y2222[14_]",
    };
    for (const char* params : requests) {
        const auto reply = query(params);
        // The reply must start with "<P>ERR", and its next "<P>" must be the closing one three
        // characters from the end, so a refusal is exactly one piece.
        EXPECT_EQ(reply.rfind("<P>ERR", 0), 0u) << params << " -> " << reply;
        EXPECT_EQ(reply.find("<P>", 3), reply.size() - 3) << "one piece only: " << params;
    }
}

TEST_F(PictureServerTest, ServesCatalogueFilesWithTheirType)
{
    // /sub/../a.jpg resolves back inside the catalogue and is served, and both .html and .asp get
    // the UTF-8 HTML type.
    const struct {
        const char* path;
        std::string body;
        const char* type;
    } cases[] = {
        {"/a.jpg", std::string("JPEG\0DATA", 9), "image/jpeg"},
        {"/sub/b.gif", "GIF89a...", "image/gif"},
        {"/sub/../a.jpg", std::string("JPEG\0DATA", 9), "image/jpeg"},
        {"/currentversion.html", "Cirrolux_6.1.1P,Collection_001\r\n", "text/html; charset=utf-8"},
        {"/eng_help1.asp", "<p>help</p>", "text/html; charset=utf-8"},
    };
    for (const auto& c : cases) {
        auto res = get(c.path);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, 200) << c.path;
        EXPECT_EQ(res->body, c.body) << c.path;
        EXPECT_EQ(res->get_header_value("Content-Type"), c.type) << c.path;
    }
}

TEST_F(PictureServerTest, SignatureMarkBecomesTheDemonstrationSignatureOfTheExtractor)
{
    // Without collections.exe the page is served unchanged. Once the extractor exists, the mark is
    // replaced by the base64 of its 64-byte signature under the demonstration key, and the
    // extractor itself is served as written.
    const std::string mark(picture_server::kExtractorSignatureMark);
    writeFile(root() / "currentversion.html", "A,B," + mark + "\r\n");
    auto before = get("/currentversion.html");
    ASSERT_TRUE(before);
    EXPECT_EQ(before->body, "A,B," + mark + "\r\n") << "no extractor: the mark stays";

    const std::string extractor = "#!/bin/sh\necho extracting\n";
    writeFile(root() / "collections.exe", extractor);
    auto page = get("/currentversion.html");
    ASSERT_TRUE(page);
    // Ed25519 signatures are deterministic: the same key and bytes always give the same signature.
    const std::string signature = picture_server::demoExtractorKey().sign(extractor);
    EXPECT_EQ(signature.size(), 64u);
    EXPECT_EQ(page->body, "A,B," + picture_server::toBase64(signature) + "\r\n");
    auto served = get("/collections.exe");
    ASSERT_TRUE(served);
    EXPECT_EQ(served->body, extractor);
}

TEST(SigningKey, KeysFromSeedsAndFromTheGenerator)
{
    // The same 32-byte seed gives the same public key every time, while a 31-byte seed gives no
    // key. Two generated keys differ, so their signatures of the same text differ too.
    const std::string seed(32, '\x2a');
    const auto fromSeed = picture_server::SigningKey::fromSeed(seed);
    ASSERT_TRUE(fromSeed);
    EXPECT_EQ(fromSeed->publicKey(), picture_server::SigningKey::fromSeed(seed)->publicKey());
    EXPECT_FALSE(picture_server::SigningKey::fromSeed(seed.substr(1)));
    const auto a = picture_server::SigningKey::generate(), b = picture_server::SigningKey::generate();
    EXPECT_EQ(a.publicKey().size(), 32u);
    EXPECT_NE(a.publicKey(), b.publicKey());
    EXPECT_NE(a.sign("x"), b.sign("x"));
    EXPECT_EQ(picture_server::toBase64(""), "");
    // Two input bytes pad with one "=": 0xFB 0xFF splits into the six-bit groups 62, 63 and 60,
    // which gives "+/8".
    EXPECT_EQ(picture_server::toBase64("\xfb\xff"), "+/8=");
}

TEST_F(PictureServerTest, MissingFilesAndFoldersAre404)
{
    // Folders, with or without a trailing slash, the root itself, and script paths other than the
    // query script all answer 404.
    for (const char* path : {"/missing.jpg", "/sub", "/sub/", "/", "/cirrolux6/other.php"}) {
        auto res = get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }
}

TEST_F(PictureServerTest, RefusesPathsThatLeaveTheCatalogue)
{
    // The symlinks lie inside the root but point outside it, so resolving them must be refused
    // too. Every target, including encoded dots and an absolute path, must get 404 and never the
    // file's contents.
    fs::create_symlink(outside(), root() / "link.txt");
    fs::create_symlink(outside().parent_path(), root() / "up");
    const std::string targets[] = {
        "/../outside.txt",   "/sub/../../outside.txt", "/%2e%2e/outside.txt",
        "/..%2foutside.txt", "/" + outside().string(), "/link.txt",
        "/up/outside.txt",
    };
    for (const auto& target : targets) {
        auto res = get(target);
        ASSERT_TRUE(res) << target;
        EXPECT_EQ(res->status, 404) << target;
        EXPECT_EQ(res->body.find("secret"), std::string::npos) << target;
    }
}

TEST_F(PictureServerTest, UrlsNameTheAddressActuallyListenedOn)
{
    EXPECT_GT(server.port(), 0);
    // Both addresses use the port that is actually bound; the site URL keeps its closing slash.
    EXPECT_EQ(server.scriptUrl(), site() + "/cirrolux6/server.php?");
    EXPECT_EQ(server.siteUrl(), site() + "/");
}

TEST_F(PictureServerTest, EachServerGetsItsOwnFreePortAndABusyPortIsRefused)
{
    // A second server on the same folder binds a port of its own and answers. A third server asked
    // for the first server's port fails and is left not running.
    PictureServer second;
    ASSERT_TRUE(second.loadCatalogue(root()));
    ASSERT_TRUE(second.start());
    EXPECT_NE(second.port(), server.port());
    httplib::Client client("127.0.0.1", second.port());
    auto res = client.Get("/cirrolux6/server.php?p=1&x00=x6666");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "<P>14<P>1<P>5<P>");

    PictureServer third;
    ASSERT_TRUE(third.loadCatalogue(root()));
    EXPECT_FALSE(third.start(server.port()));
    EXPECT_FALSE(third.isRunning());
}

TEST_F(PictureServerTest, StopsRestartsAndRefusesToStartWithoutCatalogue)
{
    const int port = server.port();
    // Stop may be called twice; afterwards the port reads 0 and connections are refused.
    // Restarting on the same port works, a start while running fails, and a server with no
    // catalogue never starts.
    server.stop();
    server.stop();
    EXPECT_FALSE(server.isRunning());
    EXPECT_EQ(server.port(), 0);
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(1s);
    EXPECT_FALSE(client.Get("/a.jpg"));

    ASSERT_TRUE(server.start(port));
    EXPECT_EQ(server.port(), port);
    EXPECT_EQ(query("p=1&x00=x6666"), "<P>14<P>1<P>5<P>");
    EXPECT_FALSE(server.start()) << "already running";

    PictureServer empty;
    EXPECT_FALSE(empty.start());
}

TEST_F(PictureServerTest, AFailedLoadKeepsThePreviousCatalogue)
{
    // Both a row with three fields and a missing folder fail, with errors naming the line or the
    // folder. Meanwhile the server keeps answering from the catalogue loaded in SetUp, until a
    // good file replaces it.
    writeFile(root() / "catalogue.txt", "1 | http://{server}/a.jpg | only three fields\n");
    std::string error;
    EXPECT_FALSE(server.loadCatalogue(root(), &error));
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    EXPECT_FALSE(server.loadCatalogue(root() / "nowhere", &error));
    EXPECT_NE(error.find("nowhere"), std::string::npos) << error;
    EXPECT_EQ(query("p=1&x00=x6666"), "<P>14<P>1<P>5<P>");

    writeFile(root() / "catalogue.txt", "7 | http://{server}/a.jpg | new | \n");
    ASSERT_TRUE(server.loadCatalogue(root()));
    EXPECT_EQ(query("p=1&x00=x6666"), "<P>7<P>");
}

TEST_F(PictureServerTest, QueuedRepliesAreUsedOnceInOrderThenTheNormalReply)
{
    // Replies queued for x8888 come out first in, first out, one per request, and other tags are
    // unaffected. The second queued reply is sent exactly as written, mixed case included. Once
    // the queue is empty, the normal marker returns.
    server.queueReply("x8888", "<P>no marker here<P>");
    server.queueReply("x8888", "text before <p>cIrRoLuXsErVeRaLiVe<p> after");
    EXPECT_EQ(query("p=1&x00=x4444").find("no marker"), std::string::npos) << "other tags unaffected";
    EXPECT_EQ(query("p=1&x00=x8888"), "<P>no marker here<P>");
    EXPECT_EQ(query("p=1&x00=x8888"), "text before <p>cIrRoLuXsErVeRaLiVe<p> after");
    EXPECT_EQ(query("p=1&x00=x8888"), "<P>CirroluxServerAlive<P>");
}

TEST_F(PictureServerTest, ForcedStatusAppliesToItsPathUntilRemoved)
{
    // A forced status applies to its exact path, the script path covers queries, and status 0
    // removes the override.
    server.forceStatus("/a.jpg", 404);
    server.forceStatus(PictureServer::kScriptPath, 500);
    EXPECT_EQ(get("/a.jpg")->status, 404);
    EXPECT_EQ(get("/sub/b.gif")->status, 200);
    EXPECT_EQ(get("/cirrolux6/server.php?p=1&x00=x8888")->status, 500);
    server.forceStatus("/a.jpg", 0);
    EXPECT_EQ(get("/a.jpg")->status, 200);
}

TEST_F(PictureServerTest, DelayHoldsEveryReplyForItsTime)
{
    // The elapsed time must reach at least the set delay.
    server.setReplyDelay(300ms);
    const auto start = std::chrono::steady_clock::now();
    auto res = get("/a.jpg");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
}

TEST_F(PictureServerTest, HeldRequestsGetNoAnswerAndStopStillReturns)
{
    // While replies are held, the client gives up after its 300 ms timeout with no result. Stop
    // must still return in under 3 s while a request waits with a 10 s timeout, and the waiting
    // thread then ends.
    server.setHoldReplies(true);
    EXPECT_FALSE(get("/cirrolux6/server.php?p=1&x00=x8888", 300ms)) << "client times out";
    server.setHoldReplies(false);
    EXPECT_EQ(query("p=1&x00=x8888"), "<P>CirroluxServerAlive<P>");

    server.setHoldReplies(true);
    std::thread waiting([this] { get("/a.jpg", 10s); });
    std::this_thread::sleep_for(100ms);
    const auto start = std::chrono::steady_clock::now();
    server.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    waiting.join();
}

TEST_F(PictureServerTest, RecordsRequestTargetsInOrder)
{
    // Targets are recorded with their query strings, in arrival order, including requests for
    // missing files.
    query("p=1&x00=x8888");
    get("/a.jpg");
    get("/missing");
    const std::vector<std::string> expected = {"/cirrolux6/server.php?p=1&x00=x8888", "/a.jpg", "/missing"};
    EXPECT_EQ(server.requests(), expected);
}
