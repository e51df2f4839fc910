// Nothing lost: a process killed with SIGKILL at a random moment while it saves leaves the old or
// the new file, never a torn one. A child process saves in a loop (two versions by turns) and is
// killed after a random delay, many times over, for every kind of save the program makes.
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "platform/UrlDownload.h"

#include "HttpTestServer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;
using platform_test::HttpTestServer;

namespace {

// Two versions large enough that a save takes a while, each ending in its own last line.
QStringList versionLines(char tag)
{
    QStringList lines;
    for (int i = 0; i < 20000; ++i)
        lines << QStringLiteral("%1 line %2 of the saved settings").arg(QChar(tag)).arg(i);
    lines << QStringLiteral("end of %1").arg(QChar(tag));
    return lines;
}

QByteArray versionBytes(char tag)
{
    return platform::toAnsi(versionLines(tag).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// One kind of save: writes version `tag` ('A' or 'B') to `target`; true when the save succeeded.
using Saver = std::function<bool(char tag, const QString& target)>;

class KillDuringSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        target = dir.filePath(QStringLiteral("Cirrolux6_Config.dat"));
        for (const char tag : {'A', 'B'}) {
            const QString source = dir.filePath(QStringLiteral("source%1.gif").arg(QChar(tag)));
            ASSERT_TRUE(platform::writeTextLines(source, versionLines(tag)));
            server.routes().Get(std::string("/") + tag, [tag](const httplib::Request&, httplib::Response& res) {
                res.set_content(versionBytes(tag).toStdString(), "image/gif");
            });
        }
        server.start();
    }

    /// Runs `save` in a child process in a loop and kills it after a random delay, `rounds` times;
    /// after each kill the target must be one whole version.
    void killRepeatedly(const Saver& save, int rounds)
    {
        ASSERT_TRUE(save('A', target)); // the old file
        const QByteArray a = versionBytes('A');
        const QByteArray b = versionBytes('B');
        std::mt19937 random(12345);
        std::uniform_int_distribution<int> delayUs(0, 40000);
        for (int round = 0; round < rounds; ++round) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (char tag = 'B';; tag = tag == 'A' ? 'B' : 'A')
                    save(tag, target);
            }
            usleep(static_cast<useconds_t>(delayUs(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the child must have died by the kill";
            const QByteArray now = readAll(target);
            ASSERT_TRUE(now == a || now == b) << "round " << round << ": a torn file of " << now.size() << " bytes";
        }
    }

    QString source(char tag) const { return dir.filePath(QStringLiteral("source%1.gif").arg(QChar(tag))); }

    QTemporaryDir dir;
    QString target;
    HttpTestServer server;
};

TEST_F(KillDuringSave, TextFileIsOldOrNewAfterEveryKill)
{
    killRepeatedly([](char tag, const QString& path) { return platform::writeTextLines(path, versionLines(tag)); }, 40);
}

TEST_F(KillDuringSave, CopiedFileIsOldOrNewAfterEveryKill)
{
    killRepeatedly([this](char tag, const QString& path) { return platform::copyFile(source(tag), path); }, 40);
}

TEST_F(KillDuringSave, DownloadedFileIsOldOrNewAfterEveryKill)
{
    killRepeatedly(
        [this](char tag, const QString& path) {
            return platform::URLDownloadToFile(server.url(QStringLiteral("/%1").arg(QChar(tag))), path);
        },
        40);
}

} // namespace
