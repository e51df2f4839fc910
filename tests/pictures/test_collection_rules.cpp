// Collections: the two row codes (their differences are deliberate), the file's text, and the
// reader, including hostile files that must fail quickly.
#include "pictures/CollectionRules.h"
#include "platform/PlatformTestHelpers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pictures;

namespace {

// Both functions take the word after the first word of the row (the first word starts after " -
// "). The table records where the writer and reader differ: the writer drops dashes, skips one
// more word when the first word is a single letter, and gives nothing for a double blank where the
// reader keeps the blank.
TEST(CollectionRowCodes, WriterAndReaderByTable)
{
    struct Case {
        const char16_t* row;
        const char16_t* writer;
        const char16_t* reader;
    };
    const Case cases[] = {
        {u" - Radar ITA-01 north", u"ITA01", u"ITA-01"}, // dashes dropped by the writer only
        {u" - A B C", u"C", u"B"},                       // one-letter first word: writer skips a word
        {u" - Sat EU", u"EU", u"EU"},                    // code runs to the end
        {u" - Sat  EU x", u"", u" EU"},                  // double blank: reader keeps the blank
        {u" - Satellite", u"", u""},                     // no blank after the first word
        {u" - Sat ", u"", u""},                          // blank at the very end
        {u" - ", u"", u""},                              // no word at all
        {u"", u"", u""},                                 //
        {u" - Ab --- z", u"", u"---"},                   // a code of dashes only
        {u" - Meteo Città-1 Z", u"Città1", u"Città-1"},  // non-ASCII characters are kept
        {u" -  Lead word", u"word", u"word"},            // blank at character 4: part of the first word
    };
    for (const Case& c : cases) {
        const QString row = QString::fromUtf16(c.row);
        EXPECT_EQ(List_Entry_Code_NoDash(row), QString::fromUtf16(c.writer)) << row.toStdString();
        EXPECT_EQ(List_Entry_Code(row), QString::fromUtf16(c.reader)) << row.toStdString();
    }
}

// The stamp is month, day and year, an underscore, then hours, minutes and seconds. The XML uses
// CRLF line ends and tabs and names the file with ".xml". Only ticked rows are written, and '<',
// '&' and '>' become '_' in both code and description.
TEST(CollectionFile, StampNameAndText)
{
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 8));
    EXPECT_EQ(collectionStamp(when), QStringLiteral("03072026_090508"));
    EXPECT_EQ(collectionFileName(QStringLiteral("03072026_090508"), QStringLiteral(".dat")),
              QStringLiteral("Cirrolux_Collection_03072026_090508.dat"));
    const std::vector<CollectionRow> rows = {
        {QStringLiteral(" - Radar ITA-01 north"), true},
        {QStringLiteral(" - Sat EU"), false},
        {QStringLiteral(" - Rain <B&W> x>y"), true},
    };
    const QString expected = QStringLiteral("<?xml version=\"1.0\"?>\r\n"
                                            "<CirroluxCollection>\r\n"
                                            "\t<CirroluxVersion>5</CirroluxVersion>\r\n"
                                            "\t<Description>Cirrolux5 Pictures Collection</Description>\r\n"
                                            "\t<number>00001</number>\r\n"
                                            "\t<ThisFile>Cirrolux_Collection_03072026_090508.xml</ThisFile>\r\n"
                                            "\t<Autor>Created by User</Autor>\r\n"
                                            "\t<date>03-07-2026 09:05:08</date>\r\n"
                                            "\t<PicList>\r\n"
                                            "\t\t<PicItem>\r\n"
                                            "\t\t\t<CodePic>ITA01</CodePic>\r\n"
                                            "\t\t\t<Description> - Radar ITA-01 north</Description>\r\n"
                                            "\t\t</PicItem>\r\n"
                                            "\t\t<PicItem>\r\n"
                                            "\t\t\t<CodePic>_B_W_</CodePic>\r\n"
                                            "\t\t\t<Description> - Rain _B_W_ x_y</Description>\r\n"
                                            "\t\t</PicItem>\r\n"
                                            "\t</PicList>\r\n"
                                            "</CirroluxCollection>\r\n");
    EXPECT_EQ(collectionXml(when, rows), expected);
    // What the writer writes, the reader reads back (the codes as written).
    EXPECT_EQ(collectionCodes(expected.toUtf8()), QStringList({"ITA01", "_B_W_"}));
    // Nothing ticked: an empty list of pictures, still a valid collection.
    EXPECT_EQ(collectionCodes(collectionXml(when, {{QStringLiteral(" - Sat EU"), false}}).toUtf8()), QStringList());
}

// Wraps a body in an XML declaration and a root element so each reader case shows only its items.
QByteArray doc(const char* body)
{
    return QByteArray("<?xml version=\"1.0\"?>\n<C>") + body + "</C>";
}

// Codes are taken by position: every parent's first PicItem, then every parent's second, and so
// on. The first item with no children stops the reading. Codes are trimmed and kept with their
// inner markup, and both a Windows-1252 byte and a UTF-8 pair read as "à".
TEST(CollectionReader, VisitsItemsByPositionUnderEachParent)
{
    struct Case {
        const char* name;
        QByteArray xml;
        QStringList codes;
    };
    const Case cases[] = {
        {"order: first items of every list, then second items",
         doc("<L><PicItem><CodePic>a1</CodePic></PicItem><PicItem><CodePic>a2</CodePic></PicItem></L>"
             "<L><PicItem><CodePic>b1</CodePic></PicItem><PicItem><CodePic>b2</CodePic></PicItem></L>"),
         {"a1", "b1", "a2", "b2"}},
        {"blanks around the code are trimmed",
         doc("<PicItem><CodePic>   x y  </CodePic><Description>d</Description></PicItem>"),
         {"x y"}},
        {"an item without children ends the reading",
         doc("<PicItem><CodePic>one</CodePic></PicItem><PicItem/><PicItem><CodePic>three</CodePic></PicItem>"),
         {"one"}},
        {"short empty form and attributes are ignored",
         doc("<PicItem><CodePic/><CodePic a=\"1\">no</CodePic><CodePic>yes</CodePic></PicItem>"),
         {"yes"}},
        {"the tag is case-sensitive", doc("<PicItem><codepic>no</codepic><CODEPIC>no</CODEPIC></PicItem>"), {}},
        {"markup inside a code is kept as written",
         doc("<PicItem><CodePic>a&amp;b<i>c</i></CodePic></PicItem>"),
         {"a&amp;b<i>c</i>"}},
        {"an item inside another item's child comes in document order",
         doc("<PicItem><a><PicItem><CodePic>in</CodePic></PicItem></a><CodePic>out</CodePic></PicItem>"),
         {"in", "out"}},
        {"no items at all", doc("<Description>none</Description>"), {}},
        {"Windows-1252 bytes", doc("<PicItem><CodePic>Citt\xe0</CodePic></PicItem>"), {QStringLiteral("Città")}},
        {"UTF-8 bytes", doc("<PicItem><CodePic>Citt\xc3\xa0</CodePic></PicItem>"), {QStringLiteral("Città")}},
    };
    for (const Case& c : cases) {
        const auto codes = collectionCodes(c.xml);
        // An empty list still counts as a successful read; only refused files give no value.
        ASSERT_TRUE(codes) << c.name;
        EXPECT_EQ(*codes, c.codes) << c.name;
    }
}

// Each input must be refused, and each refusal must take less than 2000 ms.
TEST(CollectionReader, RefusesBrokenAndHostileFilesQuickly)
{
    // 100000 nested elements, closed again so that the file is well-formed apart from its depth.
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    for (int i = 0; i < 100000; ++i)
        deep += "</a>";
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
    // Each of the nine levels refers ten times to the level below, so lol9 would stand for 10^9
    // copies of "lol", about 3 * 10^9 characters if expanded.
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY lol" + QByteArray::number(i) + " \"";
        for (int j = 0; j < 10; ++j)
            laughs += "&lol" + (i > 1 ? QByteArray::number(i - 1) : QByteArray()) + ";";
        laughs += "\">\n";
    }
    laughs += "]>\n<C><PicItem><CodePic>&lol9;</CodePic></PicItem></C>";
    // The code's only content is an entity whose value would come from a file outside the
    // document.
    const QByteArray external = "<?xml version=\"1.0\"?><!DOCTYPE C [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                "<C><PicItem><CodePic>&x;</CodePic></PicItem></C>";
    // kMaxCollectionItems + 1 items, each with a child, because a childless item would end the
    // reading before the limit is reached.
    QByteArray manyItems = "<C>";
    for (int i = 0; i <= kMaxCollectionItems; ++i)
        manyItems += "<PicItem><b/></PicItem>";
    manyItems += "</C>";
    // kMaxCollectionNodes + 1 empty elements under the root.
    QByteArray manyNodes = "<C>";
    for (int i = 0; i <= kMaxCollectionNodes; ++i)
        manyNodes += "<b/>";
    manyNodes += "</C>";
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"not well-formed", doc("<PicItem><CodePic>x</PicItem>")},
        {"text only", "CodePic"},
        {"deep nesting", deep},
        {"billion laughs", laughs},
        {"external entity", external},
        {"more items than the catalogue has rows", manyItems},
        {"too many nodes", manyNodes},
        {"oversized", QByteArray(kMaxCollectionBytes + 1, ' ')},
    };
    for (const auto& [name, xml] : cases) {
        // Each case is timed separately, so one slow refusal cannot hide behind a fast one.
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(collectionCodes(xml)) << name;
        EXPECT_LT(clock.elapsed(), 2000) << name;
    }
}

// Exactly kMaxCollectionItems ticked rows are written. Their codes run from C0 to C2000, so this
// count is still accepted, while one more item is refused above.
TEST(CollectionReader, FullCollectionStaysQuick)
{
    std::vector<CollectionRow> rows;
    for (int i = 0; i < kMaxCollectionItems; ++i)
        rows.push_back({QStringLiteral(" - Pic C%1 some description of the picture").arg(i), true});
    const QByteArray xml = collectionXml(QDateTime::currentDateTime(), rows).toUtf8();
    QElapsedTimer clock;
    clock.start();
    const auto codes = collectionCodes(xml);
    EXPECT_LT(clock.elapsed(), 2000);
    ASSERT_TRUE(codes);
    ASSERT_EQ(codes->size(), kMaxCollectionItems);
    EXPECT_EQ(codes->front(), QStringLiteral("C0"));
    EXPECT_EQ(codes->back(), QStringLiteral("C2000"));
}

// The 50 MB file is refused without being opened at all (zero opens), so its size is checked
// before any read. A missing path and a folder are refused too, and a small valid file is opened
// exactly once.
TEST(CollectionReader, FileIsRefusedBySizeBeforeReading)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString big = dir.filePath(QStringLiteral("big.xml"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(50LL * 1024 * 1024)); // a sparse 50 MB file
    }
    platform_test::FileOpenCount bigOpens(big);
    EXPECT_FALSE(readCollectionFile(big));
    EXPECT_EQ(bigOpens.opens(), 0);
    EXPECT_FALSE(readCollectionFile(dir.filePath(QStringLiteral("missing.xml"))));
    EXPECT_FALSE(readCollectionFile(dir.path())); // a folder
    const QString good = dir.filePath(QStringLiteral("good.xml"));
    {
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(doc("<PicItem><CodePic>k</CodePic></PicItem>"));
    }
    platform_test::FileOpenCount goodOpens(good);
    EXPECT_EQ(readCollectionFile(good), QStringList{QStringLiteral("k")});
    EXPECT_EQ(goodOpens.opens(), 1);
}

} // namespace
