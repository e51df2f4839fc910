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

#include <memory>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

// Each test gets a fresh temporary directory holding an empty "folder" and a "file.dat" containing
// "content", and QTemporaryDir removes it all when the test ends.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp skips the test body, so no test runs on a half-built
        // directory.
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
        put("file.dat", "content");
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    void put(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        // Inside this void helper, a failed ASSERT returns only from the helper, and the calling
        // test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray bytesOf(const QString& name) const
    {
        QFile f(path(name));
        // A missing or unreadable file gives a sentinel rather than an empty array, so it never
        // matches an expected empty content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    /// The permission bits of the file at `name` (behind a link: of the linked file); -1 when missing.
    int modeOf(const QString& name) const
    {
        struct stat info {};
        // stat follows a link to its target. Masking with 0777 keeps only the permission bits, so
        // the result compares directly with values such as 0644.
        return ::stat(QFile::encodeName(path(name)).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    }
    void setMode(const QString& name, int mode) const
    {
        ASSERT_EQ(::chmod(QFile::encodeName(path(name)).constData(), mode), 0) << qPrintable(name);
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
    // Existence tells the kinds apart: a folder is not a file, and a file is not a folder. The
    // empty row passes a null QString, which is neither.
    const Case cases[] = {{"file.dat", true, false},
                          {"folder", false, true},
                          {"missing", false, false},
                          {"folder/missing", false, false},
                          {"", false, false}};
    for (const Case& c : cases) {
        // path("") would name the temporary directory itself, which is a folder, so an empty name
        // becomes a null QString instead.
        const QString p = *c.name ? path(c.name) : QString();
        EXPECT_EQ(fileExists(p), c.file) << c.name;
        EXPECT_EQ(folderExists(p), c.folder) << c.name;
    }
}

TEST_F(FilesTest, CreateFolderMakesMissingParentsAndAcceptsAnExistingFolder)
{
    // Three missing levels are made at once. Repeating the call on the same path, or calling it on
    // the fixture's existing folder, still returns true.
    EXPECT_TRUE(createFolder(path("Data/Work/Slide")));
    EXPECT_TRUE(folderExists(path("Data/Work/Slide")));
    EXPECT_TRUE(createFolder(path("Data/Work/Slide")));
    EXPECT_TRUE(createFolder(path("folder")));
}

TEST_F(FilesTest, CreateFolderFailsWhereAFileStands)
{
    // Both calls fail, because the path is a file and a file cannot be the parent of "sub". The
    // check below shows that neither call disturbed the file.
    EXPECT_FALSE(createFolder(path("file.dat")));
    EXPECT_FALSE(createFolder(path("file.dat/sub")));
    EXPECT_EQ(bytesOf("file.dat"), QByteArray("content"));
}

TEST_F(FilesTest, ForcedDeleteRemovesReadOnlyFilesAndAcceptsMissingOnes)
{
    put("locked.dat", "x");
    // The file is left with owner-read permission only, and deleteFileForced must still remove it.
    // A missing file also counts as deleted.
    ASSERT_TRUE(QFile::setPermissions(path("locked.dat"), QFileDevice::ReadOwner));
    EXPECT_TRUE(deleteFileForced(path("locked.dat")));
    EXPECT_FALSE(QFileInfo::exists(path("locked.dat")));
    EXPECT_TRUE(deleteFileForced(path("missing.dat")));
}

// A link is removed as a link: the file it points to keeps its content and its permissions.
TEST_F(FilesTest, ForcedDeleteOfALinkRemovesTheLinkAndLeavesTheLinkedFile)
{
    put("theirs.dat", "their own");
    setMode("theirs.dat", 0444);
    // The first link points at a read-only file, and the second at a name that never exists.
    ASSERT_TRUE(QFile::link(path("theirs.dat"), path("link.dat")));
    ASSERT_TRUE(QFile::link(path("missing.dat"), path("dangling.dat")));
    for (const char* link : {"link.dat", "dangling.dat"}) {
        EXPECT_TRUE(deleteFileForced(path(link))) << link;
        // QFileInfo::exists follows the link and is already false for a dangling one, so isSymLink
        // is the check that sees whether the link itself is gone.
        EXPECT_FALSE(QFileInfo(path(link)).isSymLink()) << link;
    }
    // The linked file keeps mode 0444 and its bytes, and the dangling link's target is not
    // created.
    EXPECT_EQ(modeOf("theirs.dat"), 0444);
    EXPECT_EQ(bytesOf("theirs.dat"), QByteArray("their own"));
    EXPECT_FALSE(QFileInfo::exists(path("missing.dat")));
}

TEST_F(FilesTest, ForcedDeleteLeavesFolders)
{
    // A folder is refused with false and stays in place.
    EXPECT_FALSE(deleteFileForced(path("folder")));
    EXPECT_TRUE(folderExists(path("folder")));
}

TEST_F(FilesTest, CopyReproducesEveryByteOfALargeFile)
{
    // The extra 17 bytes leave an uneven remainder after the last full chunk. Seed 7 gives the
    // same data on every run.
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
    // The old target is far longer than the 7-byte source, so a copy that overwrote without
    // truncating would leave trailing 'o's.
    put("target.dat", QByteArray(10000, 'o'));
    ASSERT_TRUE(copyFile(path("file.dat"), path("target.dat")));
    EXPECT_EQ(bytesOf("target.dat"), QByteArray("content"));
}

TEST_F(FilesTest, CopyOfAnEmptyFileGivesAnEmptyFile)
{
    // The source has zero length, and the copy must still create its target.
    put("empty.dat", {});
    ASSERT_TRUE(copyFile(path("empty.dat"), path("copy.dat")));
    EXPECT_TRUE(fileExists(path("copy.dat")));
    EXPECT_EQ(bytesOf("copy.dat"), QByteArray());
}

TEST_F(FilesTest, FailedCopiesLeaveTheTargetAsItWas)
{
    put("target.dat", "old");
    // Four failures follow: a missing source, a folder as the source, a target in a missing folder
    // (which must not be created), and a write stopped by the size limit.
    EXPECT_FALSE(copyFile(path("missing.dat"), path("target.dat")));
    EXPECT_FALSE(copyFile(path("folder"), path("target.dat")));
    EXPECT_FALSE(copyFile(path("file.dat"), path("nowhere/target.dat")));
    EXPECT_FALSE(folderExists(path("nowhere")));
    put("big.bin", QByteArray(200000, 'n'));
    {
        // Writes inside this block are limited to 4096 bytes, so the 200000-byte copy cannot
        // finish.
        platform_test::FileSizeLimit limit(4096);
        EXPECT_FALSE(copyFile(path("big.bin"), path("target.dat")));
    }
    EXPECT_EQ(bytesOf("target.dat"), QByteArray("old"));
    // listFiles includes hidden names, so any leftover temporary file would appear in this list.
    EXPECT_EQ(listFiles(dir_.path()), QStringList({"big.bin", "file.dat", "target.dat"}))
        << "no temporary file left behind";
}

// A file small enough to wait in the write buffer fails only when it is flushed, as on a full disk.
TEST_F(FilesTest, CopyThatFailsOnlyAtTheFlushLeavesNoFileAndIsReported)
{
    // 8000 bytes are over the 4096-byte limit, so this copy must fail.
    put("frame.gif", QByteArray(8000, 'g'));
    ::testing::internal::CaptureStderr();
    {
        // The limit also holds for the captured report, so it leaves room for that.
        platform_test::FileSizeLimit limit(4096);
        EXPECT_FALSE(copyFile(path("frame.gif"), path("Cirrolux6_Img_ANIGIF_1.gif")));
    }
    // The capture ends only after the limit's block, because the failure report is written inside
    // it.
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(listFiles(dir_.path()), QStringList({"file.dat", "frame.gif"}));
    // The report on stderr must name the target path it failed to write.
    EXPECT_NE(report.find(path("Cirrolux6_Img_ANIGIF_1.gif").toStdString()), std::string::npos) << report;
}

TEST_F(FilesTest, WholeWriteReplacesTheFileOrLeavesItAsItWas)
{
    // The explicit size keeps the NUL and the 0xff byte, which writeFileWhole must store
    // unchanged. The empty write that follows must leave an empty file.
    ASSERT_TRUE(writeFileWhole(path("file.dat"), QByteArray("\x00\xff\r\n", 4)));
    EXPECT_EQ(bytesOf("file.dat"), QByteArray("\x00\xff\r\n", 4));
    ASSERT_TRUE(writeFileWhole(path("file.dat"), {}));
    EXPECT_EQ(bytesOf("file.dat"), QByteArray());
    put("file.dat", "old");
    // This failure and the size-limited one both leave "old" in place.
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
    struct Case {
        const char* name;
        int before; ///< permissions of the file before the write; -1: no file yet
        FileAccess access;
        int after;
    };
    // OwnerOnly ends at 0600 whether the file is new, looser or already 0600. Usual keeps the
    // existing 0644.
    const Case cases[] = {
        {"new.dat", -1, FileAccess::OwnerOnly, 0600},        {"readable.dat", 0644, FileAccess::OwnerOnly, 0600},
        {"everyone.dat", 0666, FileAccess::OwnerOnly, 0600}, {"tight.dat", 0600, FileAccess::OwnerOnly, 0600},
        {"usual.dat", 0644, FileAccess::Usual, 0644},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // The old file and its starting mode are set up before the write, so the write must
        // replace what is already there.
        if (c.before >= 0) {
            put(name, "old");
            setMode(name, c.before);
        }
        ASSERT_TRUE(writeFileWhole(path(name), "secret", c.access)) << c.name;
        EXPECT_EQ(modeOf(name), c.after) << c.name;
        EXPECT_EQ(bytesOf(name), QByteArray("secret")) << c.name;
    }
}

TEST_F(FilesTest, ListFilesGivesSortedNamesOfPlainFilesOnly)
{
    // The result includes hidden files, puts "A.gif" before "b.txt" as listed, and leaves out the
    // subfolder "sub" and what it holds.
    put("b.txt", "");
    put(".hidden", "");
    put("A.gif", "");
    ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
    put("sub/inner.txt", "");
    EXPECT_EQ(listFiles(dir_.path()), QStringList({".hidden", "A.gif", "b.txt", "file.dat"}));
    // An empty folder and a missing one both give an empty list.
    EXPECT_EQ(listFiles(path("folder")), QStringList());
    EXPECT_EQ(listFiles(path("missing")), QStringList());
}

// Only the writer's own temporary files go, and only once they are two minutes old (another running
// copy may still be saving); a file of any other name is the user's, however much it looks like a
// temporary file, and so are folders and links.
TEST_F(FilesTest, StaleTemporariesOfTheWholeFileWriterAreRemovedAndNothingElse)
{
    // Only the two rows made of the prefix and exactly twelve letters or digits are removed. Every
    // other row looks like a temporary file and must stay.
    const struct {
        const char* name;
        bool removed;
    } cases[] = {
        {".cirrolux-save-a1B2c3D4e5F6", true},
        {".cirrolux-save-ZZZZZZZZZZZZ", true},
        {"MyTrip.xml.backup", false},
        {"Europe.xml.Before", false},
        {"notes.txt.edited", false},
        {"photo.jpg.signed", false},
        {"Cirrolux6_Config.dat.nAdrDb", false},
        {"Collection 2024.xml.qwerty", false},
        {"Cirrolux6_Config.dat", false},
        {".cirrolux-save-a1B2c3D4e5F", false},      // eleven characters
        {".cirrolux-save-a1B2c3D4e5F6G", false},    // thirteen
        {".cirrolux-save-a1B2c3D4-5F6", false},     // not a letter or digit
        {".cirrolux-save-a1B2c3D4e5F6.xml", false}, // something after
        {"cirrolux-save-a1B2c3D4e5F6", false},      // no leading dot
        {"x.cirrolux-save-a1B2c3D4e5F6", false},    // something before
    };
    for (const auto& c : cases) {
        put(c.name, "x");
        // Every case file is backdated, so its name alone decides whether it goes.
        ASSERT_TRUE(platform_test::backdate(path(c.name), 600));
    }
    // This file has a matching name but is not backdated, so the sweep keeps it as still being
    // written.
    put(".cirrolux-save-FreshFreshFr", "being written");
    ASSERT_TRUE(QDir(dir_.path()).mkdir(".cirrolux-save-FolderFolder"));
    ASSERT_TRUE(platform_test::backdate(path(".cirrolux-save-FolderFolder"), 600));
    // The link's target, file.dat, is backdated so that an age check which followed the link would
    // see an old file. The link must still stay.
    ASSERT_TRUE(QFile::link(path("file.dat"), path(".cirrolux-save-LinkLinkLink")));
    ASSERT_TRUE(platform_test::backdate(path("file.dat"), 600));

    removeStaleTemporaries(dir_.path());
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(path(c.name)), !c.removed) << c.name;
    for (const char* kept :
         {".cirrolux-save-FreshFreshFr", ".cirrolux-save-FolderFolder", ".cirrolux-save-LinkLinkLink", "folder"})
        EXPECT_TRUE(QFileInfo::exists(path(kept))) << kept;
    // file.dat keeps its content, so the link was not followed when removing.
    EXPECT_EQ(bytesOf("file.dat"), QByteArray("content"));
}

// The leftovers of saves really killed halfway, of every kind of target the program writes, are
// removed by the next start's sweep, and the user's files beside them stay as they were.
TEST_F(FilesTest, WhatSavesKilledHalfwayLeaveIsSweptAndTheUsersFilesStay)
{
    // Each user file holds its own name as content, so any change to it shows up.
    const QStringList users = {"MyTrip.xml.backup", "Europe.xml.Before", "notes.txt.edited", "photo.jpg.signed"};
    for (const QString& name : users) {
        put(name, name.toUtf8());
        ASSERT_TRUE(platform_test::backdate(path(name), 600));
    }
    // The snapshot is taken before any save, so the files that appear later are the leftovers.
    const QStringList before = listFiles(dir_.path());
    const QStringList targets = {"Cirrolux6_Config.dat", "MyTrip.xml", "PHP.gif", "collections.exe", "file.dat"};
    // Through the pipe, the child tells the parent that every save is open and half written. The
    // parent therefore never kills it before the temporaries exist.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The child keeps its saves open until SIGKILL, so no destructor or cleanup of WholeFile runs,
    // just as after a crash.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Opens a save of every target, writes half of it, says so and waits to be killed.
        std::vector<std::unique_ptr<WholeFile>> saves;
        for (const QString& target : targets) {
            // The .exe target uses OwnerProgram and the rest use Usual, so leftovers of both kinds
            // of write are covered.
            saves.push_back(std::make_unique<WholeFile>(path(target), target.endsWith(".exe") ? FileAccess::OwnerProgram
                                                                                              : FileAccess::Usual));
            // _exit keeps the forked copy from running the rest of the test. The parent then gets
            // no byte and fails the wait.
            if (!saves.back()->open(QIODevice::WriteOnly) || saves.back()->write("half of it") != 10)
                ::_exit(1);
        }
        (void)!::write(ready[1], "s", 1);
        // The child only ever waits here, and the parent's SIGKILL ends it.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    pollfd saving{ready[0], POLLIN, 0};
    char said = 0;
    // The kill and the reap come before the assertion, so a failed wait still leaves no child
    // behind.
    const bool halfway = ::poll(&saving, 1, 5000) == 1 && ::read(ready[0], &said, 1) == 1;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ASSERT_TRUE(halfway) << "the child never got halfway through its saves";

    QStringList leftovers = listFiles(dir_.path());
    for (const QString& name : before)
        leftovers.removeOne(name);
    // Exactly one new file per target is expected. After the sweep the listing must equal the
    // snapshot again, so none of them may remain.
    ASSERT_EQ(leftovers.size(), targets.size()) << leftovers.join(", ").toStdString();
    for (const QString& name : leftovers)
        ASSERT_TRUE(platform_test::backdate(path(name), 600)) << name.toStdString();
    removeStaleTemporaries(dir_.path());
    EXPECT_EQ(listFiles(dir_.path()), before);
    for (const QString& name : users)
        EXPECT_EQ(bytesOf(name), name.toUtf8()) << name.toStdString();
}

// A program file is always a new file of the writer's own: a link at its path is replaced, and
// the file the link pointed to, or a file that stood there, keeps its bytes and permissions.
TEST_F(FilesTest, ProgramWriteReplacesWhatStandsAtThePathWithANewFile)
{
    put("theirs.dat", "their own");
    setMode("theirs.dat", 0444);
    const struct {
        const char* name;
        const char* linkTo; ///< nullptr: no link
        const char* plainBefore;
    } cases[] = {
        {"over-link.exe", "theirs.dat", nullptr},
        {"over-dangling.exe", "missing.dat", nullptr},
        {"over-read-only.exe", nullptr, "old program"},
        {"new.exe", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        if (c.linkTo) {
            ASSERT_TRUE(QFile::link(path(c.linkTo), path(c.name))) << c.name;
        }
        if (c.plainBefore) {
            put(c.name, c.plainBefore);
            setMode(c.name, 0444);
        }
        // Each case must end as a plain file with mode 0700 and the new bytes, whether a link, a
        // dangling link, a read-only file or nothing stood there before.
        ASSERT_TRUE(writeFileWhole(path(c.name), "program", FileAccess::OwnerProgram)) << c.name;
        EXPECT_FALSE(QFileInfo(path(c.name)).isSymLink()) << c.name;
        EXPECT_EQ(modeOf(c.name), 0700) << c.name;
        EXPECT_EQ(bytesOf(c.name), QByteArray("program")) << c.name;
    }
    // The linked file is untouched and the dangling target was never created, so the links were
    // replaced rather than written through.
    EXPECT_EQ(modeOf("theirs.dat"), 0444);
    EXPECT_EQ(bytesOf("theirs.dat"), QByteArray("their own"));
    EXPECT_FALSE(QFileInfo::exists(path("missing.dat")));
}

// Other files are written as they always were: through a link at the path, into the linked file,
// which keeps its permissions, and the link stays.
TEST_F(FilesTest, UsualWriteReplacesTheLinkedFileAndKeepsTheLink)
{
    // A Usual write goes through the link into the linked file. The file keeps its 0640 mode, and
    // the link stays a link.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("kept"));
    put("kept/settings.dat", "old");
    setMode("kept/settings.dat", 0640);
    ASSERT_TRUE(QFile::link(path("kept/settings.dat"), path("settings.dat")));
    ASSERT_TRUE(writeFileWhole(path("settings.dat"), "new"));
    EXPECT_TRUE(QFileInfo(path("settings.dat")).isSymLink());
    EXPECT_EQ(bytesOf("kept/settings.dat"), QByteArray("new"));
    EXPECT_EQ(modeOf("kept/settings.dat"), 0640);
    // No extra file is left beside the linked file.
    EXPECT_EQ(listFiles(path("kept")), QStringList{"settings.dat"}) << "no temporary file left behind";
}

TEST_F(FilesTest, ReadPlainFileReadsOnlyAPlainFileNotALink)
{
    put("empty.dat", {});
    ASSERT_TRUE(QFile::link(path("file.dat"), path("link.dat")));
    const struct {
        const char* name;
        std::optional<QByteArray> bytes;
    } cases[] = {
        {"file.dat", QByteArray("content")}, {"empty.dat", QByteArray()},
        {"link.dat", std::nullopt},          {"folder", std::nullopt},
        {"missing.dat", std::nullopt},
    };
    // A link, a folder or a missing file gives std::nullopt, while an empty file gives an empty
    // array, so callers can tell empty from absent.
    for (const auto& c : cases)
        EXPECT_EQ(readPlainFile(path(c.name), 1024), c.bytes) << c.name;
}

TEST_F(FilesTest, ReadPlainFileRefusesAFileLongerThanItsBound)
{
    // The bound includes its own value: 7 bytes are read with a bound of 7. With a bound of 6 the
    // file is refused rather than cut short.
    EXPECT_EQ(readPlainFile(path("file.dat"), 7), QByteArray("content"));
    EXPECT_EQ(readPlainFile(path("file.dat"), 6), std::nullopt);
}

TEST(Files, JoinPathPutsOneSlashBetween)
{
    // A trailing slash on the folder is not doubled, and a slash inside the name is kept.
    const std::tuple<QString, QString, QString> cases[] = {
        {"/data", "x.dat", "/data/x.dat"}, {"/data/", "x.dat", "/data/x.dat"}, {"rel", "sub/x", "rel/sub/x"}};
    for (const auto& [folder, name, joined] : cases)
        EXPECT_EQ(joinPath(folder, name), joined);
}

} // namespace
