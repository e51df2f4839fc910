// File and folder helpers: existence, folder creation, forced delete, whole-or-nothing copy, listing.
#include "PlatformTestHelpers.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace platform;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
        put("file.dat", "content");
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    void put(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray bytesOf(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    QTemporaryDir dir_;
};

TEST_F(FilesTest, ExistenceTellsFilesFromFolders)
{
    struct Case {
        const char* name;
        bool file;
        bool folder;
    };
    const Case cases[] = {{"file.dat", true, false},
                          {"folder", false, true},
                          {"missing", false, false},
                          {"folder/missing", false, false},
                          {"", false, false}};
    for (const Case& c : cases) {
        const QString p = *c.name ? path(c.name) : QString();
        EXPECT_EQ(fileExists(p), c.file) << c.name;
        EXPECT_EQ(folderExists(p), c.folder) << c.name;
    }
}

TEST_F(FilesTest, CreateFolderMakesMissingParentsAndAcceptsAnExistingFolder)
{
    EXPECT_TRUE(createFolder(path("Data/Work/Slide")));
    EXPECT_TRUE(folderExists(path("Data/Work/Slide")));
    EXPECT_TRUE(createFolder(path("Data/Work/Slide")));
    EXPECT_TRUE(createFolder(path("folder")));
}

TEST_F(FilesTest, CreateFolderFailsWhereAFileStands)
{
    EXPECT_FALSE(createFolder(path("file.dat")));
    EXPECT_FALSE(createFolder(path("file.dat/sub")));
    EXPECT_EQ(bytesOf("file.dat"), QByteArray("content"));
}

TEST_F(FilesTest, ForcedDeleteRemovesReadOnlyFilesAndAcceptsMissingOnes)
{
    put("locked.dat", "x");
    ASSERT_TRUE(QFile::setPermissions(path("locked.dat"), QFileDevice::ReadOwner));
    EXPECT_TRUE(deleteFileForced(path("locked.dat")));
    EXPECT_FALSE(QFileInfo::exists(path("locked.dat")));
    EXPECT_TRUE(deleteFileForced(path("missing.dat")));
}

TEST_F(FilesTest, ForcedDeleteLeavesFolders)
{
    EXPECT_FALSE(deleteFileForced(path("folder")));
    EXPECT_TRUE(folderExists(path("folder")));
}

TEST_F(FilesTest, CopyReproducesEveryByteOfALargeFile)
{
    QByteArray data(3 * 1024 * 1024 + 17, Qt::Uninitialized); // more than one copy chunk
    QRandomGenerator rng(7);
    for (char& b : data)
        b = static_cast<char>(rng.bounded(256));
    put("big.bin", data);
    ASSERT_TRUE(copyFile(path("big.bin"), path("folder/copy.bin")));
    EXPECT_EQ(bytesOf("folder/copy.bin"), data);
}

TEST_F(FilesTest, CopyReplacesAnExistingTargetWhole)
{
    put("target.dat", QByteArray(10000, 'o'));
    ASSERT_TRUE(copyFile(path("file.dat"), path("target.dat")));
    EXPECT_EQ(bytesOf("target.dat"), QByteArray("content"));
}

TEST_F(FilesTest, CopyOfAnEmptyFileGivesAnEmptyFile)
{
    put("empty.dat", {});
    ASSERT_TRUE(copyFile(path("empty.dat"), path("copy.dat")));
    EXPECT_TRUE(fileExists(path("copy.dat")));
    EXPECT_EQ(bytesOf("copy.dat"), QByteArray());
}

TEST_F(FilesTest, FailedCopiesLeaveTheTargetAsItWas)
{
    put("target.dat", "old");
    EXPECT_FALSE(copyFile(path("missing.dat"), path("target.dat")));
    EXPECT_FALSE(copyFile(path("folder"), path("target.dat")));
    EXPECT_FALSE(copyFile(path("file.dat"), path("nowhere/target.dat")));
    EXPECT_FALSE(folderExists(path("nowhere")));
    put("big.bin", QByteArray(200000, 'n'));
    {
        platform_test::FileSizeLimit limit(4096);
        EXPECT_FALSE(copyFile(path("big.bin"), path("target.dat")));
    }
    EXPECT_EQ(bytesOf("target.dat"), QByteArray("old"));
    EXPECT_EQ(listFiles(dir_.path()), QStringList({"big.bin", "file.dat", "target.dat"}))
        << "no temporary file left behind";
}

// A file small enough to wait in the write buffer fails only when it is flushed, as on a full disk.
TEST_F(FilesTest, CopyThatFailsOnlyAtTheFlushLeavesNoFileAndIsReported)
{
    put("frame.gif", QByteArray(8000, 'g'));
    ::testing::internal::CaptureStderr();
    {
        // The limit also holds for the captured report, so it leaves room for that.
        platform_test::FileSizeLimit limit(4096);
        EXPECT_FALSE(copyFile(path("frame.gif"), path("Cirrolux6_Img_ANIGIF_1.gif")));
    }
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(listFiles(dir_.path()), QStringList({"file.dat", "frame.gif"}));
    EXPECT_NE(report.find(path("Cirrolux6_Img_ANIGIF_1.gif").toStdString()), std::string::npos) << report;
}

TEST_F(FilesTest, WholeWriteReplacesTheFileOrLeavesItAsItWas)
{
    ASSERT_TRUE(writeFileWhole(path("file.dat"), QByteArray("\x00\xff\r\n", 4)));
    EXPECT_EQ(bytesOf("file.dat"), QByteArray("\x00\xff\r\n", 4));
    ASSERT_TRUE(writeFileWhole(path("file.dat"), {}));
    EXPECT_EQ(bytesOf("file.dat"), QByteArray());
    put("file.dat", "old");
    EXPECT_FALSE(writeFileWhole(path("nowhere/file.dat"), "new"));
    {
        platform_test::FileSizeLimit limit(4096);
        EXPECT_FALSE(writeFileWhole(path("file.dat"), QByteArray(200000, 'n')));
    }
    EXPECT_EQ(bytesOf("file.dat"), QByteArray("old"));
    EXPECT_EQ(listFiles(dir_.path()), QStringList({"file.dat"})) << "no temporary file left behind";
}

TEST_F(FilesTest, OwnerOnlyWriteLeavesAFileOnlyItsOwnerCanRead)
{
    const auto mode = [this](const QString& name) {
        struct stat info {};
        return ::stat(QFile::encodeName(path(name)).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    };
    struct Case {
        const char* name;
        int before; ///< permissions of the file before the write; -1: no file yet
        FileAccess access;
        int after;
    };
    const Case cases[] = {
        {"new.dat", -1, FileAccess::OwnerOnly, 0600},        {"readable.dat", 0644, FileAccess::OwnerOnly, 0600},
        {"everyone.dat", 0666, FileAccess::OwnerOnly, 0600}, {"tight.dat", 0600, FileAccess::OwnerOnly, 0600},
        {"usual.dat", 0644, FileAccess::Usual, 0644},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        if (c.before >= 0) {
            put(name, "old");
            ASSERT_EQ(::chmod(QFile::encodeName(path(name)).constData(), c.before), 0);
        }
        ASSERT_TRUE(writeFileWhole(path(name), "secret", c.access)) << c.name;
        EXPECT_EQ(mode(name), c.after) << c.name;
        EXPECT_EQ(bytesOf(name), QByteArray("secret")) << c.name;
    }
}

TEST_F(FilesTest, ListFilesGivesSortedNamesOfPlainFilesOnly)
{
    put("b.txt", "");
    put(".hidden", "");
    put("A.gif", "");
    ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
    put("sub/inner.txt", "");
    EXPECT_EQ(listFiles(dir_.path()), QStringList({".hidden", "A.gif", "b.txt", "file.dat"}));
    EXPECT_EQ(listFiles(path("folder")), QStringList());
    EXPECT_EQ(listFiles(path("missing")), QStringList());
}

// What a save killed halfway leaves beside its target is removed; every other file stays, and so
// does a temporary file that is still fresh (another running copy may be saving it).
TEST_F(FilesTest, StaleTemporariesOfTheWholeFileWriterAreRemovedAndNothingElse)
{
    const struct {
        const char* name;
        bool removed;
    } cases[] = {
        {"Cirrolux6_Config.dat.nAdrDb", true},
        {"PHP.gif.ABCDEF", true},
        {"Collection 2024.xml.qwerty", true},
        {"Cirrolux6_Config.dat", false},
        {"Europe.backup", false},     // six letters, but no target name with an extension before them
        {"notes.dat.abc123", false},  // digits
        {"notes.dat.abcdefg", false}, // seven letters
        {"notes.dat.abcde", false},   // five letters
        {".dat.abcdef", false},
        {"notes.dat.abcdef.txt", false},
    };
    for (const auto& c : cases) {
        put(c.name, "x");
        ASSERT_TRUE(platform_test::backdate(path(c.name), 600));
    }
    put("fresh.dat.Abcdef", "being written");
    ASSERT_TRUE(QDir(dir_.path()).mkdir("old.dat.abcdef"));
    ASSERT_TRUE(platform_test::backdate(path("old.dat.abcdef"), 600));
    ASSERT_TRUE(QFile::link(path("file.dat"), path("link.dat.abcdef")));
    ASSERT_TRUE(platform_test::backdate(path("file.dat"), 600));

    removeStaleTemporaries(dir_.path());
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(path(c.name)), !c.removed) << c.name;
    for (const char* kept : {"fresh.dat.Abcdef", "old.dat.abcdef", "link.dat.abcdef", "folder"})
        EXPECT_TRUE(QFileInfo::exists(path(kept))) << kept;
    EXPECT_EQ(bytesOf("file.dat"), QByteArray("content"));
}

// The names Qt's generator gives a target's temporary file ("<target>.XXXXXX", as the writer asks
// for it) are all recognised.
TEST_F(FilesTest, EveryNameTheWriterGivesItsTemporaryFileIsRecognised)
{
    for (int i = 0; i < 50; ++i) {
        QTemporaryFile temporary(path("Cirrolux6_Proxy.dat.XXXXXX"));
        temporary.setAutoRemove(false);
        ASSERT_TRUE(temporary.open());
        ASSERT_TRUE(platform_test::backdate(temporary.fileName(), 600));
    }
    removeStaleTemporaries(dir_.path());
    EXPECT_EQ(listFiles(dir_.path()), QStringList{QStringLiteral("file.dat")});
}

TEST(Files, JoinPathPutsOneSlashBetween)
{
    const std::tuple<QString, QString, QString> cases[] = {
        {"/data", "x.dat", "/data/x.dat"}, {"/data/", "x.dat", "/data/x.dat"}, {"rel", "sub/x", "rel/sub/x"}};
    for (const auto& [folder, name, joined] : cases)
        EXPECT_EQ(joinPath(folder, name), joined);
}

} // namespace
