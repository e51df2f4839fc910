// The bytes of a shortcut: the recent-documents link copied up to its string data, the link flags,
// icon index and show command set, the counted strings and the terminal block appended.
#include "shell/setup/ShortcutLink.h"

#include <gtest/gtest.h>

using namespace setup;

namespace {
// An 80-byte recent link: 'A' everywhere, a zero pair at positions 70-71, 'B' up to position 76 and
// the four-byte terminal block; the copy ends with the pair (71 bytes).
QByteArray recentLink()
{
    QByteArray link(80, 'A');
    link[69] = '\0';
    link[70] = '\0';
    for (int i = 71; i < 76; ++i)
        link[i] = 'B';
    for (int i = 76; i < 80; ++i)
        link[i] = '\0';
    return link;
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}
} // namespace

TEST(ShortcutLink, CopyLengthEndsWithTheLastZeroPairBeforeTheTail)
{
    const struct {
        QByteArray recent;
        qsizetype n;
    } cases[] = {
        {recentLink(), 71},
        {bytes({1, 0, 0, 1, 1, 1, 1}), 3},
        {bytes({1, 1, 1, 1, 0, 0, 1}), 2}, // a pair in the last three bytes is not looked at
        {bytes({1, 1, 1, 1, 1}), 2},       // no pair
        {bytes({0, 0, 0, 0, 0, 0, 0, 0}), 5},
        {bytes({1, 2, 3, 4}), 2},
        {bytes({1, 2}), 0},
        {QByteArray(), -2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linkCopyLength(c.recent), c.n) << c.recent.toHex().toStdString();
}

TEST(ShortcutLink, WorkingFolderAndTargetIconAreAppendedAsCountedStrings)
{
    ShortcutOptions o;
    o.TargetPath = QStringLiteral("C:\\app.exe"); // 10 characters
    o.StartFolder = QStringLiteral("C:\\w");      // 4 characters
    o.IcoNum = 2;
    const QByteArray link = buildShortcutLink(recentLink(), o);
    QByteArray expected = recentLink().left(71);
    expected[20] = 0x53;
    expected[56] = 2;
    expected[60] = 0;
    expected += bytes({4, 0}) + "C:\\w" + bytes({10, 0}) + "C:\\app.exe" + bytes({0, 0, 0, 0});
    EXPECT_EQ(link.toHex(), expected.toHex());
}

TEST(ShortcutLink, EveryFlagAndStringInOrder)
{
    const struct {
        ShortcutOptions o;
        int flags;
        QByteArray tail;
    } cases[] = {
        {{QStringLiteral("t"), {}, {}, 0, {}, 0}, 0x03, bytes({0, 0, 0, 0})},
        {{QStringLiteral("t"), QStringLiteral("-x"), {}, 0, {}, 7}, 0x23, bytes({2, 0}) + "-x" + bytes({0, 0, 0, 0})},
        {{QStringLiteral("t"), QStringLiteral("p"), QStringLiteral("d"), 0, QStringLiteral("i.ico"), 3},
         0x73,
         bytes({1, 0}) + "d" + bytes({1, 0}) + "p" + bytes({5, 0}) + "i.ico" + bytes({0, 0, 0, 0})},
        {{QStringLiteral("t"), {}, {}, 255, QStringLiteral("\u00e9"), 255},
         0x43,
         bytes({1, 0, 0xE9, 0, 0, 0, 0})}, // the icon path in the ANSI code page
    };
    for (const auto& c : cases) {
        const QByteArray link = buildShortcutLink(recentLink(), c.o);
        ASSERT_EQ(link.size(), 71 + c.tail.size());
        EXPECT_EQ(static_cast<unsigned char>(link[20]), c.flags);
        EXPECT_EQ(static_cast<unsigned char>(link[56]), c.o.IcoNum);
        EXPECT_EQ(static_cast<unsigned char>(link[60]), c.o.WindowMode);
        EXPECT_EQ(link.mid(71).toHex(), c.tail.toHex());
        EXPECT_EQ(link.left(20), recentLink().left(20)); // the rest of the copy is unchanged
    }
}

TEST(ShortcutLink, ShortRecentLinkGetsOnlyTheBytesItHas)
{
    ShortcutOptions o;
    o.TargetPath = QStringLiteral("t");
    EXPECT_EQ(buildShortcutLink(bytes({1, 2, 3, 4, 5, 6}), o).toHex(), bytes({1, 2, 0, 0, 0, 0}).toHex());
    EXPECT_EQ(buildShortcutLink(QByteArray(), o).toHex(), bytes({0, 0, 0, 0}).toHex());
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
