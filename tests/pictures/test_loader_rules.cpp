// Rules of the selected-picture loader that need no window.
#include "pictures/LoaderRules.h"

#include <array>
#include <gtest/gtest.h>

using namespace pictures;

TEST(ShowInterval, SecondsTimesAThousandIn32Bits)
{
    struct Case {
        const char* text;
        std::optional<int32_t> ms;
    };
    const Case cases[] = {
        {"4", 4000},           {"32", 32000},        {"33", 33000}, // 33000 no longer fits 16 bits
        {"66", 66000},         {"32767", 32767000},  {" 15 ", 15000},
        {"2.5", 2000},         {"3.5", 4000},        {"1", 1000},
        {"0", std::nullopt},   {"-3", std::nullopt}, {"32768", std::nullopt},
        {"abc", std::nullopt}, {"", std::nullopt},   {"12abc", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(showIntervalMs(QString::fromUtf8(c.text)), c.ms) << c.text;
}

// The lists differ in length, so any index at or past a list's end is compared as well: with 100
// rows, {a, a} counts as changed against the four-entry list.
TEST(ShowListChange, ComparesOnlyIndexesBelowTheRowCount)
{
    const QString a = QStringLiteral("http://a/1.jpg"), b = QStringLiteral("http://a/2.jpg");
    const std::vector<QString> previous{a, b, QString(), QString()};
    // The same ticked entries in the same order are not a change.
    EXPECT_FALSE(showListChanged(previous, std::vector<QString>{a, b, QString(), QString()}, 4));
    EXPECT_TRUE(showListChanged(previous, std::vector<QString>{a, b, a, QString()}, 4)); // one more ticked
    EXPECT_TRUE(showListChanged(previous, std::vector<QString>{a, QString(), QString(), QString()}, 4)); // one fewer
    EXPECT_TRUE(showListChanged(previous, std::vector<QString>{b, a, QString(), QString()}, 4));         // other order
    EXPECT_FALSE(showListChanged(previous, std::vector<QString>{a, b, a, QString()}, 2)); // past the rows
    // A row count of zero compares nothing, so even a different first entry is no change.
    EXPECT_FALSE(showListChanged(previous, std::vector<QString>{b, b, QString(), QString()}, 0));
    EXPECT_TRUE(showListChanged(previous, std::vector<QString>{a, a}, 100)); // rows beyond the lists
}

TEST(ShowSlotLayout, EachEntryTakesTheSlotsBehindTheEntryBeforeIt)
{
    const QString x = QStringLiteral("http://h/x.jpg");
    // The fourth field, 3, is the series' picture count and so its slot count. The malformed case
    // below lacks the '*' and takes one slot.
    const QString series3 = QStringLiteral("5ttp://h/i*.jpg,1,1,3,2");
    using Slots = std::vector<std::array<int, 3>>; // entry, first slot, slot count
    struct Case {
        const char* name;
        std::vector<QString> list;
        int limit;
        Slots layout;
    };
    // The layout ends at the first empty entry. A series with zero, negative or malformed count
    // takes one slot. A limit of 2001 leaves slots 0 to 2000: the huge series starting at slot 1
    // gets 2000 slots, and the entry after it is dropped.
    const Case cases[] = {
        {"plain entries up to the first empty one", {x, x, QString(), x}, 2001, {{0, 0, 1}, {1, 1, 1}}},
        {"entries after a series follow its last picture",
         {x, series3, x, x},
         2001,
         {{0, 0, 1}, {1, 1, 3}, {2, 4, 1}, {3, 5, 1}}},
        {"two series in a row", {series3, series3}, 2001, {{0, 0, 3}, {1, 3, 3}}},
        {"series after blanks", {QStringLiteral("  ") + series3, x}, 2001, {{0, 0, 3}, {1, 3, 1}}},
        {"series without pictures", {QStringLiteral("5ttp://h/i*.jpg,1,1,0,2"), x}, 2001, {{0, 0, 1}, {1, 1, 1}}},
        {"negative count", {QStringLiteral("5ttp://h/i*.jpg,1,1,-4,2"), x}, 2001, {{0, 0, 1}, {1, 1, 1}}},
        {"malformed series", {QStringLiteral("5ttp://h/i.jpg,1,1,3,2"), x}, 2001, {{0, 0, 1}, {1, 1, 1}}},
        {"series cut at the last slot, later entries left out",
         {x, QStringLiteral("5ttp://h/i*.jpg,1,1,30000,5"), x},
         2001,
         {{0, 0, 1}, {1, 1, 2000}}},
        {"limit", {x, x, x, x}, 3, {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}}},
        {"no entry", {QString(), x}, 2001, {}},
    };
    for (const Case& c : cases) {
        Slots got;
        for (const EntrySlots& e : showSlotLayout(c.list, c.limit))
            got.push_back({e.entry, e.first, e.count});
        EXPECT_EQ(got, c.layout) << c.name;
    }
}

TEST(SpreadEntryLinks, EverySlotTakesItsEntrysLinkAndTheRestNone)
{
    const QString x = QStringLiteral("http://h/x.jpg");
    const std::vector<QString> list{x, QStringLiteral("5ttp://h/i*.jpg,1,1,3,2"), x};
    const std::vector<int16_t> entryLinks{1, 4, 7, 9};
    // These stale fives show that slots past the layout are reset to 0.
    std::vector<int16_t> slotLinks(8, int16_t{5}); // left from an earlier, longer cycle
    spreadEntryLinks(showSlotLayout(list, 2001), entryLinks, slotLinks);
    // The layout is {0,0,1},{1,1,3},{2,4,1}, so slot 0 gets 1, slots 1 to 3 get 4 and slot 4 gets
    // 7. The fourth link, 9, has no entry.
    EXPECT_EQ(slotLinks, (std::vector<int16_t>{1, 4, 4, 4, 7, 0, 0, 0}));
    // Slots beyond the arrays given are not written.
    std::vector<int16_t> shortLinks(3, int16_t{5});
    spreadEntryLinks(showSlotLayout(list, 2001), entryLinks, shortLinks);
    EXPECT_EQ(shortLinks, (std::vector<int16_t>{1, 4, 4}));
}

TEST(SlideFolderPictures, AtMostNineJpgOrJPGFiles)
{
    QStringList paths;
    for (int n = 0; n < 10; ++n)
        paths.append(QStringLiteral("/s/p%1.jpg").arg(n));
    // After these inserts the order is p0, p1, mixed, long, upper, notes, nodot, then p2 to p9.
    paths.insert(2, QStringLiteral("/s/mixed.Jpg"));
    paths.insert(3, QStringLiteral("/s/long.jpeg"));
    paths.insert(4, QStringLiteral("/s/upper.JPG"));
    paths.insert(5, QStringLiteral("/s/notes.txt"));
    paths.insert(6, QStringLiteral("/s/nodot_jpg"));
    const QStringList chosen = slideFolderPictures(paths);
    // The expected list matches on the last three characters being "jpg" or "JPG", dot or not:
    // "nodot_jpg" is kept while ".Jpg" and ".jpeg" are not. The first nine matches in order are
    // kept, so p7 to p9 fall out.
    EXPECT_EQ(chosen,
              (QStringList{QStringLiteral("/s/p0.jpg"), QStringLiteral("/s/p1.jpg"), QStringLiteral("/s/upper.JPG"),
                           QStringLiteral("/s/nodot_jpg"), QStringLiteral("/s/p2.jpg"), QStringLiteral("/s/p3.jpg"),
                           QStringLiteral("/s/p4.jpg"), QStringLiteral("/s/p5.jpg"), QStringLiteral("/s/p6.jpg")}));
}
