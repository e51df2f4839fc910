// The bytes of a shortcut: the recent-documents link copied up to its string data, the link flags,
// icon index and show command set, the counted strings and the terminal block appended; what comes
// out is read by a strict reader of the shell-link layout.
#include "shell/StrictShellLink.h"
#include "shell/setup/ShortcutLink.h"

#include <gtest/gtest.h>

using namespace setup;

namespace {
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// A recent link with a string and an extra-data block of its own behind its link info, and its
// leading structures (header, item-id list, link info), which the shortcut keeps.
const QByteArray kRecent = strict_link::sampleLink("C:\\app.exe", true);
const qsizetype kBodyEnd = strict_link::read(kRecent).value_or(strict_link::Link{}).bodyEnd;

std::optional<QByteArray> ansi(const QString& s)
{
    return s.isEmpty() ? std::nullopt : std::optional(s.toLatin1());
}
} // namespace

TEST(ShortcutLink, CopyEndsWithTheLinkInfo)
{
    ASSERT_GT(kBodyEnd, 0x4C);
    EXPECT_EQ(linkCopyLength(kRecent), kBodyEnd);
    EXPECT_EQ(linkCopyLength(strict_link::sampleLink("C:\\app.exe", false)), kBodyEnd) << "without a tail";
}

TEST(ShortcutLink, WorkingFolderAndTargetIconAreAppendedAsCountedStrings)
{
    ShortcutOptions o;
    o.TargetPath = QStringLiteral("C:\\app.exe"); // 10 characters
    o.StartFolder = QStringLiteral("C:\\w");      // 4 characters
    o.IcoNum = 2;
    const auto link = buildShortcutLink(kRecent, o);
    ASSERT_TRUE(link);
    QByteArray expected = kRecent.left(kBodyEnd);
    expected[20] = 0x53;
    expected[56] = 2;
    expected[60] = 0;
    expected += bytes({4, 0}) + "C:\\w" + bytes({10, 0}) + "C:\\app.exe" + bytes({0, 0, 0, 0});
    EXPECT_EQ(link->toHex(), expected.toHex());
}

TEST(ShortcutLink, EveryCombinationOfStringsIsAValidLink)
{
    // Each of working folder, arguments and icon (by file, or by index from the target) present or
    // not; a strict reader finds exactly these strings, in order, and nothing of the recent link's tail.
    for (int mask = 0; mask < 16; ++mask) {
        ShortcutOptions o;
        o.TargetPath = QStringLiteral("C:\\Programs\\prog.exe");
        o.StartFolder = (mask & 1) ? QStringLiteral("C:\\Work") : QString();
        o.ScParam = (mask & 2) ? QStringLiteral("-LOCALHOST \u00e9") : QString();
        o.IcoPath = (mask & 4) ? QStringLiteral("C:\\i.ico") : QString();
        o.IcoNum = (mask & 8) ? 3 : 0;
        o.WindowMode = 7;
        const QString icon = !o.IcoPath.isEmpty() ? o.IcoPath : o.IcoNum > 0 ? o.TargetPath : QString();
        const auto bytes = buildShortcutLink(kRecent, o);
        ASSERT_TRUE(bytes) << "mask " << mask;
        const auto link = strict_link::read(*bytes);
        ASSERT_TRUE(link) << "mask " << mask << ": " << bytes->toHex().toStdString();
        EXPECT_EQ(link->flags & 0xFF, 0x03u | (mask & 1 ? 0x10 : 0) | (mask & 2 ? 0x20 : 0) | (mask & 12 ? 0x40 : 0));
        EXPECT_EQ(link->iconIndex, static_cast<quint32>(o.IcoNum));
        EXPECT_EQ(link->showCommand, 7u);
        EXPECT_EQ(link->localBasePath, QByteArray("C:\\app.exe"));
        EXPECT_EQ(link->strings[0], std::nullopt) << "mask " << mask;
        EXPECT_EQ(link->strings[1], std::nullopt) << "mask " << mask;
        EXPECT_EQ(link->strings[2], ansi(o.StartFolder)) << "mask " << mask;
        EXPECT_EQ(link->strings[3], ansi(o.ScParam)) << "mask " << mask;
        EXPECT_EQ(link->strings[4], ansi(icon)) << "mask " << mask;
        EXPECT_EQ(link->extraBlocks, 0);
        EXPECT_EQ(bytes->left(20), kRecent.left(20)); // the rest of the copy is unchanged
        EXPECT_EQ(bytes->mid(61, kBodyEnd - 61), kRecent.mid(61, kBodyEnd - 61));
    }
}

TEST(ShortcutLink, RecentLinkThatCannotBeCopiedIsRefused)
{
    const auto with = [](qsizetype offset, QByteArray value) {
        QByteArray link = kRecent;
        return link.replace(offset, value.size(), value);
    };
    const qsizetype linkInfo = 0x4C + 2 + 7; // the sample's item-id list holds 7 bytes
    const struct {
        const char* name;
        QByteArray recent;
    } cases[] = {
        {"empty", {}},
        {"header only", kRecent.left(0x4C)},
        {"cut in the item-id list", kRecent.left(0x4C + 6)},
        {"cut in the link info", kRecent.left(kBodyEnd - 1)},
        {"header of another size", with(0, bytes({0x4D}))},
        {"no item-id list", with(0x14, bytes({0x02}))},
        {"no link info", with(0x14, bytes({0x01}))},
        {"item-id list past the end", with(0x4C, bytes({0xFF, 0xFF}))},
        {"link info past the end", with(linkInfo, bytes({0xFF, 0xFF, 0, 0}))},
        {"link info smaller than its header", with(linkInfo, bytes({0x1B, 0, 0, 0}))},
    };
    ShortcutOptions o;
    o.TargetPath = QStringLiteral("t");
    o.StartFolder = QStringLiteral("w");
    ASSERT_TRUE(buildShortcutLink(kRecent, o));
    for (const auto& c : cases) {
        EXPECT_EQ(linkCopyLength(c.recent), std::nullopt) << c.name;
        EXPECT_EQ(buildShortcutLink(c.recent, o), std::nullopt) << c.name;
    }
}

TEST(ShortcutLink, OnlyWhatFitsTheFormatIsAccepted)
{
    const QString s255(255, u'x'), s256(256, u'x');
    const struct {
        ShortcutOptions o;
        bool fits;
    } cases[] = {
        {{s256, s255, s255, 0, s255, 255}, true}, // the target is not written
        {{s256, {}, {}, 1, {}, 0}, false},        // ... unless it is the icon location
        {{QStringLiteral("t"), s256, {}, 0, {}, 0}, false},
        {{QStringLiteral("t"), {}, s256, 0, {}, 0}, false},
        {{QStringLiteral("t"), {}, {}, 0, s256, 0}, false},
        {{QStringLiteral("t"), {}, {}, 256, {}, 0}, false},
        {{QStringLiteral("t"), {}, {}, -1, {}, 0}, false},
        {{QStringLiteral("t"), {}, {}, 0, {}, 256}, false},
        {{QStringLiteral("t"), {}, {}, 0, {}, -1}, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(shortcutOptionsFit(cases[i].o), cases[i].fits) << "case " << i;
}

TEST(ShortcutLink, FileNameFromPath)
{
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"cirrolux.exe", "cirrolux.exe"},
        {"C:\\Programs\\cirrolux.exe", "cirrolux.exe"},
        {"C:\\Programs\\", ""},
        {"/home/u/cirrolux", "cirrolux"},
        {"/home/u/", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Get_File_Name_From_Path(QString::fromLatin1(c.path)), QString::fromLatin1(c.name)) << c.path;
}
