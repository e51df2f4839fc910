// The picture-server program: arguments, start-up line, answering, clean stop on SIGTERM.
#include "picture-server/PictureServer.h"
#include "picture-server/SigningKey.h"

#include <httplib.h>

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// What runToEnd collects: the exit code and everything the program printed, with standard output
// and standard error merged into one text.
struct Run {
    int exitCode = -1;
    QString output;
};

// Runs the program to its end (at most 10 seconds).
Run runToEnd(const QStringList& args)
{
    QProcess process;
    // The channels are merged so the usage and error texts the cases look for are found whichever
    // stream the program writes them to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(PICTURE_SERVER_EXE, args);
    const bool ended = process.waitForFinished(10000);
    EXPECT_TRUE(ended) << args.join(' ').toStdString();
    // A run that did not end within the limit is killed so no process outlives the test; by then
    // EXPECT_TRUE has already failed it, and the exit code read next is not the program's own.
    if (!ended)
        process.kill();
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

QString sampleDir()
{
    return QString::fromStdString(picture_server::PictureServer::sampleCatalogueDir().string());
}

} // namespace

TEST(PictureServerProgram, ServesUntilTerminated)
{
    QProcess process;
    // Port 0 lets the program choose a free port, and the test learns which one from the start-up
    // line.
    process.start(PICTURE_SERVER_EXE, {"--port", "0", "--catalogue", sampleDir()});
    // The channels are not merged here, so the first line read is the start-up line on standard
    // output.
    ASSERT_TRUE(process.waitForReadyRead(10000));
    const QString line = QString::fromUtf8(process.readLine());
    // Capture 1 is the port and capture 2 the query script address, which must be exactly the
    // server address followed by the script path.
    const auto m = QRegularExpression(R"(http://127\.0\.0\.1:(\d+)/ \(query script (\S+)\))").match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    EXPECT_EQ(m.captured(2), "http://127.0.0.1:" + m.captured(1) + "/cirrolux6/server.php?");

    httplib::Client client("127.0.0.1", m.captured(1).toInt());
    auto probe = client.Get("/cirrolux6/server.php?p=1&x00=x8888");
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->body, "<P>CirroluxServerAlive<P>");
    auto ids = client.Get("/cirrolux6/server.php?p=1&x00=y2222[_20_]");
    ASSERT_TRUE(ids);
    // The reply must hold an entry that starts with the series code 5 and points at this program's
    // own port.
    EXPECT_NE(ids->body.find("5ttp://127.0.0.1:" + m.captured(1).toStdString() + "/series/"), std::string::npos);

    // On Unix terminate sends SIGTERM, and the stop counts as clean only with a normal exit and
    // code 0.
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

TEST(PictureServerProgram, RefusesBadArgumentsAndCatalogues)
{
    // Each case gives the arguments, the expected exit code (2 for a rejected command line, 1 for
    // a failure while starting) and a text the merged output must contain.
    const struct {
        QStringList args;
        int exitCode;
        const char* says;
    } cases[] = {
        {{}, 2, "usage"},
        {{"--port", "8765"}, 2, "usage"},
        {{"--catalogue"}, 2, "usage"},
        {{"--port", "70000", "--catalogue", sampleDir()}, 2, "usage"},
        {{"--port", "12x", "--catalogue", sampleDir()}, 2, "usage"},
        {{"--catalogue", sampleDir(), "--verbose"}, 2, "usage"},
        {{"--port", "0", "--catalogue", "/nonexistent/catalogue"}, 1, "cannot open catalogue folder"},
    };
    for (const auto& c : cases) {
        const auto run = runToEnd(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.output.contains(c.says)) << run.output.toStdString();
    }
}

TEST(PictureServerProgram, ABusyPortIsReported)
{
    // A server inside the test holds a port, so the program told to use that same port must fail
    // to listen.
    picture_server::PictureServer busy;
    ASSERT_TRUE(busy.loadCatalogue(picture_server::PictureServer::sampleCatalogueDir()));
    ASSERT_TRUE(busy.start());
    const auto run = runToEnd({"--port", QString::number(busy.port()), "--catalogue", sampleDir()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains("cannot listen")) << run.output.toStdString();
}

TEST(PictureServerProgram, PrintsThePublicHalfOfTheDemonstrationKey)
{
    // What `make run` hands to the slide show: the key the sample extractor is signed with, which is
    // the published first key of RFC 8032's test vectors.
    const auto run = runToEnd({"--demo-extractor-key"});
    EXPECT_EQ(run.exitCode, 0);
    // The output is one base64 line; it is trimmed before decoding and then compared both to the
    // fixed hex and to the library's own encoding with its newline.
    const QByteArray key = QByteArray::fromBase64(run.output.trimmed().toLatin1());
    EXPECT_EQ(key.toHex(), "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    EXPECT_EQ(run.output.toStdString(),
              picture_server::toBase64(picture_server::demoExtractorKey().publicKey()) + "\n");
}
