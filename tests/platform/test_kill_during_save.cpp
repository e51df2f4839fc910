// Nothing lost in the platform's saves: a text file, a copied file and a download, each killed at
// random moments while a child process saves it in a loop, leave the old or the new file.
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "platform/UrlDownload.h"

#include "HttpTestServer.h"
#include "support/KillDuringSave.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform_test::HttpTestServer;

namespace {

constexpr int kRounds = 40;

// Two versions large enough that a save takes a while, each ending in its own last line; built
// once, so that a save in the loop is the save alone.
const QStringList& versionLines(char tag)
{
    static const auto build = [](char t) {
        QStringList lines;
        for (int i = 0; i < 20000; ++i)
            lines << QStringLiteral("%1 line %2 of the saved settings").arg(QChar(t)).arg(i);
        lines << QStringLiteral("end of %1").arg(QChar(t));
        return lines;
    };
    static const std::array<QStringList, 2> versions = {build('A'), build('B')};
    return versions[tag == 'A' ? 0 : 1];
}

QByteArray versionBytes(char tag)
{
    return platform::toAnsi(versionLines(tag).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

class KillDuringSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        target = dir.filePath(QStringLiteral("Cirrolux6_Config.dat"));
        for (const char tag : {'A', 'B'}) {
            ASSERT_TRUE(platform::writeTextLines(source(tag), versionLines(tag)));
            server.routes().Get(std::string("/") + tag, [tag](const httplib::Request&, httplib::Response& res) {
                res.set_content(versionBytes(tag).toStdString(), "image/gif");
            });
        }
        server.start();
    }

    /// Kills `save` of the target repeatedly; the target must be one whole version after each kill.
    void killRepeatedly(const std::function<bool(char tag, const QString& path)>& save)
    {
        const std::array<QByteArray, 2> versions = {versionBytes('A'), versionBytes('B')};
        kill_test::killRepeatedly(
            [&](char tag) { save(tag, target); },
            [&] { return std::string(1, kill_test::versionOf(kill_test::readAll(target), versions)); }, kRounds);
    }

    QString source(char tag) const { return dir.filePath(QStringLiteral("source%1.gif").arg(QChar(tag))); }

    QTemporaryDir dir;
    QString target;
    HttpTestServer server;
};

TEST_F(KillDuringSave, TextFileIsOldOrNewAfterEveryKill)
{
    killRepeatedly([](char tag, const QString& path) { return platform::writeTextLines(path, versionLines(tag)); });
}

TEST_F(KillDuringSave, CopiedFileIsOldOrNewAfterEveryKill)
{
    killRepeatedly([this](char tag, const QString& path) { return platform::copyFile(source(tag), path); });
}

TEST_F(KillDuringSave, DownloadedFileIsOldOrNewAfterEveryKill)
{
    killRepeatedly([this](char tag, const QString& path) {
        return platform::URLDownloadToFile(server.url(QStringLiteral("/%1").arg(QChar(tag))), path);
    });
}

} // namespace
