// The desktop shell stand-in: what "open" answers, starting programs, special folders, the link
// written for a recent document, the process's end and the logout signal.
#include "platform/PlatformTestHelpers.h"
#include "platform/Shell.h"
#include "platform/TerminateSignal.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

class Shell : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", tmp.filePath(QStringLiteral("share")).toUtf8());
        setOpenInBrowserHook([this](const QString& url) { opened.append(url); });
    }
    void TearDown() override
    {
        setOpenInBrowserHook({});
        qputenv("XDG_DATA_HOME", saved);
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile f(tmp.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    QTemporaryDir tmp;
    QByteArray saved;
    QStringList opened;
};

TEST_F(Shell, OpenAnswersLikeTheSystemShell)
{
    const QString doc = write(QStringLiteral("page.html"), "<p>x</p>");
    const struct {
        QString operation;
        QString file;
        int result;
    } cases[] = {
        {QStringLiteral("open"), QStringLiteral("http://127.0.0.1:9/help.asp"), 42},
        {QStringLiteral("OPEN"), doc, 42},
        {QStringLiteral("open"), tmp.filePath(QStringLiteral("missing.html")), 2},
        {QStringLiteral("open"), tmp.filePath(QStringLiteral("none/missing.html")), 3},
        {QStringLiteral("print"), doc, 31},
        {QStringLiteral("open"), QStringLiteral("ftp://127.0.0.1/x"), 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShellExecute({c.operation, c.file, {}, {}, 1}), c.result) << c.file.toStdString();
    EXPECT_EQ(opened,
              (QStringList{QStringLiteral("http://127.0.0.1:9/help.asp"), QUrl::fromLocalFile(doc).toString()}));
}

TEST_F(Shell, OnlyExecutableFilesAreStarted)
{
    const QString script = write(QStringLiteral("tool.exe"), "#!/bin/sh\nexit 0\n");
    EXPECT_FALSE(StartProgram(script, tmp.path())); // not executable yet
    EXPECT_FALSE(StartProgram(tmp.filePath(QStringLiteral("missing.exe")), tmp.path()));
    EXPECT_FALSE(StartProgram(tmp.path(), tmp.path())); // a folder
    QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
    EXPECT_TRUE(StartProgram(script, tmp.path()));
}

TEST_F(Shell, RecentDocumentLinkIsAShellLinkToTheTarget)
{
    EXPECT_FALSE(AddToRecentDocs(QString()));
    EXPECT_FALSE(AddToRecentDocs(QStringLiteral("/folder/")));
    const QString target = tmp.filePath(QStringLiteral("bin/prog"));
    ASSERT_TRUE(AddToRecentDocs(target));
    const QString recent = SpecialFolderPath(CSIDL_RECENT);
    ASSERT_TRUE(recent.startsWith(tmp.filePath(QStringLiteral("share"))));
    QFile f(recent + QStringLiteral("/prog.lnk"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray link = f.readAll();
    ASSERT_GT(link.size(), 0x4C + 4);
    EXPECT_EQ(qFromLittleEndian<quint32>(link.constData()), 0x4Cu);
    EXPECT_EQ(link.mid(4, 16).toHex(), QByteArray("0114020000000000c000000000000046"));
    EXPECT_EQ(static_cast<unsigned char>(link[0x14]), 0x03); // target id list and link info
    // The link info's local base path names the target; the link ends with the terminal block.
    const qsizetype info = 0x4C + 2 + qFromLittleEndian<quint16>(link.constData() + 0x4C);
    const quint32 infoSize = qFromLittleEndian<quint32>(link.constData() + info);
    const quint32 basePathAt = qFromLittleEndian<quint32>(link.constData() + info + 16);
    EXPECT_EQ(QByteArray(link.constData() + info + basePathAt), target.toUtf8());
    EXPECT_EQ(info + infoSize + 4, link.size());
    EXPECT_EQ(link.right(4), QByteArray(4, '\0'));
}

// The process's end for real, in a child of this process: the temporary files of the writes still
// under way go with it while their targets stay as they were, a write committed before stays, and
// the end's status reaches whatever started the process.
class ProcessEnd : public Shell, public ::testing::WithParamInterface<int> {};

TEST_P(ProcessEnd, RemovesUnfinishedWritesAndEndsWithItsStatus)
{
    const QString settings = write(QStringLiteral("settings.dat"), "as it was");
    const QString committed = tmp.filePath(QStringLiteral("committed.dat"));
    const QString picture = tmp.filePath(QStringLiteral("picture.jpg"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        WholeFile done(committed);
        const bool ok = done.open(QIODevice::WriteOnly) && done.write("new") == 3 && done.commit();
        WholeFile halfSaved(settings);
        WholeFile halfDownloaded(picture);
        if (!ok || !halfSaved.open(QIODevice::WriteOnly) || !halfDownloaded.open(QIODevice::WriteOnly) ||
            halfSaved.write("half") != 4 || halfDownloaded.write("JFIF") != 4)
            std::_Exit(99);
        EndProcess(GetParam());
        std::_Exit(98); // the end returned
    }
    int wait = 0;
    ASSERT_EQ(::waitpid(child, &wait, 0), child);
    ASSERT_TRUE(WIFEXITED(wait));
    EXPECT_EQ(WEXITSTATUS(wait), GetParam());
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(u' ').toStdString(),
              "committed.dat settings.dat");
    QFile kept(settings);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("as it was"));
}

INSTANTIATE_TEST_SUITE_P(Statuses, ProcessEnd, ::testing::Values(0, 1));

// SIGTERM comes to the window's thread as an event: never inside the signal, each time it is sent,
// and only while its context lives; then the signal's default is back.
TEST_F(Shell, TerminateSignalIsAnsweredFromTheEventLoopWhileItsContextLives)
{
    int calls = 0;
    {
        QObject context;
        ASSERT_TRUE(onTerminateSignal(&context, [&calls] { ++calls; }));
        for (int sent = 1; sent <= 2; ++sent) {
            ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
            EXPECT_EQ(calls, sent - 1) << "answered inside the signal";
            EXPECT_TRUE(platform_test::waitUntil([&] { return calls == sent; }, 10000));
        }
    }
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    EXPECT_EQ(calls, 2);
}
