// The shortcut maker end to end: the recent-documents link written by the shell stand-in, copied
// into the chosen folder with the header bytes and string data of the shortcut, and removed.
#include "platform/Files.h"
#include "platform/Shell.h"
#include "shell/StrictShellLink.h"
#include "shell/setup/ShortcutLink.h"
#include "support/MainWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Returns an empty array when the file cannot be opened, so a link that was never written fails
// the size or parse checks that follow instead of stopping the test.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Gives each test a home of its own under root(): SetUp saves HOME, XDG_DATA_HOME and
// XDG_CONFIG_HOME before pointing them there, and TearDown puts the saved values back before the
// base fixture tears down, the reverse of SetUp's order.
class ShortcutMaker : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The desktop and the recent-documents folder lie in this test's own home.
        savedHome = qgetenv("HOME");
        savedData = qgetenv("XDG_DATA_HOME");
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", root().toUtf8());
        qputenv("XDG_DATA_HOME", (root() + QStringLiteral("/share")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (root() + QStringLiteral("/config")).toUtf8());
        // The desktop has to exist: the SpecialFolders test shows that code 0 resolves to an empty
        // path once the desktop folder is removed.
        ASSERT_TRUE(QDir().mkpath(desktop()));
        // The folder the other tests write their links into; RefusalsCreateNothing expects it
        // still empty at its end.
        ASSERT_TRUE(QDir().mkpath(folder()));
    }
    void TearDown() override
    {
        qputenv("HOME", savedHome);
        qputenv("XDG_DATA_HOME", savedData);
        qputenv("XDG_CONFIG_HOME", savedConfig);
        MainWindowFixture::TearDown();
    }
    QString desktop() const { return root() + QStringLiteral("/Desktop"); }
    QString folder() const { return root() + QStringLiteral("/links"); }
    // Resolved on each call through the platform layer, so it follows the environment set in
    // SetUp.
    QString recentFolder() const { return platform::SpecialFolderPath(platform::CSIDL_RECENT); }

    QByteArray savedHome, savedData, savedConfig;
};

TEST_F(ShortcutMaker, LinkIsTheRecentLinkWithTheShortcutsHeaderAndStrings)
{
    FormPicture& f = create();
    const QString target = root() + QStringLiteral("/bin/prog");
    ASSERT_TRUE(platform::AddToRecentDocs(target));
    const QByteArray recent = readAll(recentFolder() + QStringLiteral("/prog.lnk"));
    // The header alone takes 76 bytes (0x4C), so the recent link has to hold more than its header.
    ASSERT_GT(recent.size(), 76);

    QVariant where = folder();
    f.m_CreateShortcut(where, QStringLiteral("My prog"), target, QStringLiteral("-LOCALHOST"), QStringLiteral("/tmp"),
                       3, {}, 7);
    const QByteArray link = readAll(folder() + QStringLiteral("/My prog.lnk"));
    setup::ShortcutOptions o{target, QStringLiteral("-LOCALHOST"), QStringLiteral("/tmp"), 3, {}, 7};
    // The file written must be byte for byte what buildShortcutLink makes from the same recent
    // link and options; if that refuses, the hex of "none" cannot match.
    EXPECT_EQ(link.toHex(), setup::buildShortcutLink(recent, o).value_or("none").toHex());
    // Byte 20 is the low byte of the link flags: 0x03 from the copy, plus 0x10 for the working
    // folder, 0x20 for the arguments and 0x40 for the icon index 3, gives 0x73.
    EXPECT_EQ(static_cast<unsigned char>(link[20]), 0x73);
    // The shortcut ends with the four zero bytes of the terminal block.
    EXPECT_EQ(link.right(4), QByteArray(4, '\0'));
    EXPECT_FALSE(platform::fileExists(recentFolder() + QStringLiteral("/prog.lnk"))); // removed again
    EXPECT_TRUE(boxPrompts().isEmpty());
}

TEST_F(ShortcutMaker, EveryStringCombinationGivesALinkAStrictReaderParses)
{
    FormPicture& f = create();
    const QString target = root() + QStringLiteral("/bin/prog");
    for (int mask = 0; mask < 8; ++mask) {
        const QString workDir = (mask & 1) ? QStringLiteral("/tmp") : QString();
        const QString args = (mask & 2) ? QStringLiteral("-LOCALHOST") : QString();
        // An icon index above zero makes the target the icon location, which is why the third
        // expected string is the target.
        const int16_t icon = (mask & 4) ? 1 : 0;
        QVariant where = folder();
        // Every pass writes the same name, so each replaces the link of the pass before.
        f.m_CreateShortcut(where, QStringLiteral("link"), target, args, workDir, icon, {}, 1);
        const auto link = strict_link::read(readAll(folder() + QStringLiteral("/link.lnk")));
        ASSERT_TRUE(link) << "mask " << mask;
        EXPECT_EQ(link->localBasePath, target.toLatin1()) << "mask " << mask;
        // Strings 2, 3 and 4 are the working folder, the arguments and the icon location; an
        // option left empty must leave its string out.
        const std::optional<QByteArray> expected[] = {workDir.isEmpty() ? std::nullopt
                                                                        : std::optional(workDir.toLatin1()),
                                                      args.isEmpty() ? std::nullopt : std::optional(args.toLatin1()),
                                                      icon ? std::optional(target.toLatin1()) : std::nullopt};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(link->strings[2 + i], expected[i]) << "mask " << mask << " string " << i;
    }
    EXPECT_TRUE(boxPrompts().isEmpty());
}

TEST_F(ShortcutMaker, DesktopShortcutByFolderCode)
{
    FormPicture& f = create();
    f.Create_Desktop_Shortcut();
    const QByteArray link = readAll(desktop() + QStringLiteral("/Cirrolux.lnk"));
    ASSERT_GT(link.size(), 76);
    // 0x03 alone: the desktop shortcut carries no working folder, arguments or icon string.
    EXPECT_EQ(static_cast<unsigned char>(link[20]), 0x03);
    EXPECT_EQ(link.right(4), QByteArray(4, '\0'));
    // A folder code given as text also counts as a code, and the caller's variable gets the path.
    QVariant code = QStringLiteral("0");
    f.m_CreateShortcut(code, QStringLiteral("Again"), QStringLiteral("cirrolux.exe"));
    EXPECT_EQ(code.toString(), desktop());
    EXPECT_TRUE(platform::fileExists(desktop() + QStringLiteral("/Again.lnk")));
}

TEST_F(ShortcutMaker, ExistingLongerLinkIsReplacedWhole)
{
    FormPicture& f = create();
    QFile old(folder() + QStringLiteral("/x.lnk"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // A byte no link holds (no header field and no ANSI path of this test has it), so any of it left
    // over shows a torn write; a letter could come back in the target's path.
    old.write(QByteArray(4000, '\xFF'));
    old.close();
    QVariant where = folder();
    f.m_CreateShortcut(where, QStringLiteral("x"), QStringLiteral("prog"));
    const QByteArray link = readAll(folder() + QStringLiteral("/x.lnk"));
    EXPECT_LT(link.size(), 4000);
    // Any 0xFF left over shows the old file was overwritten without being cut to the new length.
    EXPECT_FALSE(link.contains('\xFF'));
    EXPECT_EQ(link.right(4), QByteArray(4, '\0'));
}

TEST_F(ShortcutMaker, LinkThatCannotBeWrittenIsRefusedAndNamedOnStandardError)
{
    FormPicture& f = create();
    const QString blocked = folder() + QStringLiteral("/blocked.lnk");
    ASSERT_TRUE(QDir().mkpath(blocked)); // a folder holds the link's name, so no file can take it
    QVariant where = folder();
    ::testing::internal::CaptureStderr();
    f.m_CreateShortcut(where, QStringLiteral("blocked"), QStringLiteral("prog"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxPrompts(), QStringList{QStringLiteral("Error when creating the shortcut.")});
    // The message names the path, then a reason after the colon that is not checked.
    EXPECT_NE(err.find("cirrolux: cannot write " + blocked.toStdString() + ": "), std::string::npos) << err;
    // The folder in the way is left as it was.
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}

TEST_F(ShortcutMaker, RefusalsCreateNothing)
{
    FormPicture& f = create();
    const QString missing = root() + QStringLiteral("/nowhere");
    // The prompt for a missing folder quotes its path; for an unknown code the quoted path is
    // empty.
    const QString where =
        QStringLiteral("Le r\u201A\u00F8\u00BErtoire '") + missing + QStringLiteral("' est introuvable.");
    const QString unknownFolder = QStringLiteral("Le r\u201A\u00F8\u00BErtoire '' est introuvable.");
    const QString error = QStringLiteral("Error when creating the shortcut.");
    // The last three cases break the limits shortcutOptionsFit checks (256 characters of
    // arguments, icon index 256, a negative window mode) and get the generic error with no file.
    const struct {
        QVariant folder;
        QString param;
        int16_t icoNum;
        int16_t windowMode;
        QString prompt;
    } cases[] = {
        {missing, {}, 0, 0, where},
        {99, {}, 0, 0, unknownFolder}, // a code the system does not know: no link at the root
        {folder(), QString(256, u'p'), 0, 0, error},
        {folder(), {}, 256, 0, error},
        {folder(), {}, 0, -1, error},
    };
    for (const auto& c : cases) {
        // Cleared per case, so each case must raise exactly its own single prompt.
        platform::clearMsgBoxLog();
        QVariant target = c.folder;
        f.m_CreateShortcut(target, QStringLiteral("refused"), QStringLiteral("prog"), c.param, {}, c.icoNum, {},
                           c.windowMode);
        EXPECT_EQ(boxPrompts(), QStringList{c.prompt});
    }
    // Only the last case's box is checked for its buttons and title.
    EXPECT_EQ(platform::msgBoxLog().back().buttons, platform::vbOKOnly | platform::vbCritical);
    EXPECT_EQ(platform::msgBoxLog().back().title, QStringLiteral("Shortcut"));
    EXPECT_TRUE(QDir(folder()).isEmpty());
    // An unknown code resolves to an empty folder, so a link would have landed at the filesystem
    // root.
    EXPECT_FALSE(platform::fileExists(QStringLiteral("/refused.lnk")));
}

TEST_F(ShortcutMaker, SpecialFolders)
{
    FormPicture& f = create();
    EXPECT_EQ(f.Get_Special_Folder_Path(0), desktop());
    // Code 8 resolves inside the XDG_DATA_HOME set in SetUp.
    EXPECT_TRUE(f.Get_Special_Folder_Path(8).startsWith(root() + QStringLiteral("/share/")));
    EXPECT_EQ(f.Get_Special_Folder_Path(12345), QString());
    ASSERT_TRUE(QDir(desktop()).removeRecursively());
    EXPECT_EQ(f.Get_Special_Folder_Path(0), QString()); // a desktop that does not exist
}
