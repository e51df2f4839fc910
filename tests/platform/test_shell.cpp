// The desktop shell stand-in: what "open" answers, starting programs, special folders and the link
// written for a recent document.
#include "platform/Shell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>
#include <gtest/gtest.h>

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
