// Reading the picture-list file, the saved selection for the server, stamps and texts.
#include "pictures/CatalogueRules.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

using namespace pictures;

namespace {

// The file alternates a row line and an id line, and the empty line after four pairs ends the
// reading. selectionForServer writes "[_", then each id followed by "_", then "]".
TEST(SavedPairs, FourPairsAndTheEndLine)
{
    const auto pairs = readSavedPairs(lines({"0", "14", "1", "1", "2", "5", "3", "20", ""}));
    ASSERT_EQ(pairs.size(), 4u);
    const int16_t rows[] = {0, 1, 2, 3};
    const char* ids[] = {"14", "1", "5", "20"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pairs[i].row, rows[i]);
        EXPECT_EQ(pairs[i].id, QString::fromUtf8(ids[i]));
    }
    EXPECT_EQ(selectionForServer(pairs), QStringLiteral("[_14_1_5_20_]"));
}

// The pair whose id line is empty is still kept, and reading stops right after it, so (2, 5) is
// lost. Its empty id gives the double underscore.
TEST(SavedPairs, EmptyIdLineEndsTheReadingAfterItsPair)
{
    const auto pairs = readSavedPairs(lines({"0", "14", "1", "", "2", "5", ""}));
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[1].row, 1);
    EXPECT_EQ(selectionForServer(pairs), QStringLiteral("[_14__]"));
}

// A row line with no id line after it is dropped. An empty file, or a file holding only the end
// line, gives no pairs, and no pairs give "[_]".
TEST(SavedPairs, EndOfFileWithoutEndLineStops)
{
    EXPECT_EQ(readSavedPairs(lines({"0", "14", "1"})).size(), 2u);
    EXPECT_TRUE(readSavedPairs({}).empty());
    EXPECT_TRUE(readSavedPairs(lines({""})).empty());
    EXPECT_EQ(selectionForServer({}), QStringLiteral("[_]"));
}

// Rows outside 0..2000 ("abc", 2001, -1, 40000) leave the row unset but keep the pair and its id.
TEST(SavedPairs, RowThatIsNoCatalogueRowKeepsItsPair)
{
    const auto pairs = readSavedPairs(lines({"abc", "14", "2001", "7", "-1", "8", "40000", "9", "5", "3", ""}));
    ASSERT_EQ(pairs.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(pairs[i].row.has_value()) << i;
    EXPECT_EQ(pairs[4].row, 5);
}

// Of the 2100 pairs only the first 2001 are read, so the last id kept is "2000".
TEST(SavedPairs, PairsPast2001AreIgnored)
{
    QStringList l;
    for (int i = 0; i < 2100; ++i)
        l << QString::number(i % 2001) << QString::number(i);
    l << QString();
    const auto pairs = readSavedPairs(l);
    ASSERT_EQ(pairs.size(), 2001u);
    EXPECT_EQ(pairs.back().id, QStringLiteral("2000"));
}

// Unlike readSavedPairs, ticking reads past the empty id line and stops only at the empty row
// line, so the later "6" is never reached.
TEST(RowsToTick, ReadsOnPastAnEmptyIdLine)
{
    const auto rows = savedRowsToTick(lines({"0", "14", "1", "", "3", "20", "", "5", "6"}));
    EXPECT_EQ(rows, (std::vector<int16_t>{0, 1, 3}));
}

// "x" and 99999 are not rows and are skipped without ending the reading. Row 2000, the last
// catalogue row, is accepted.
TEST(RowsToTick, SkipsLinesThatAreNoRow)
{
    const auto rows = savedRowsToTick(lines({"x", "1", "2", "5", "99999", "1", "2000", "4", ""}));
    EXPECT_EQ(rows, (std::vector<int16_t>{2, 2000}));
}

// Month comes first, then day and the four-digit year, and every time field is padded to two
// digits.
TEST(RefreshStamp, MonthDayYearAndTwoDigitTime)
{
    const QDateTime when(QDate(2024, 3, 7), QTime(9, 5, 2));
    EXPECT_EQ(refreshStamp(when), QStringLiteral(" - RFRS:03-07-2024 09:05:02"));
    EXPECT_EQ(refreshStamp(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))),
              QStringLiteral(" - RFRS:12-31-2023 23:59:59"));
}

// Rows are " - " plus the description cut to kLongestRowDescription characters. The cleared notice
// is Italian only for language code 2.
TEST(SelectionTexts, RowsAndClearedNotice)
{
    EXPECT_EQ(selectionRowText(QStringLiteral("Europe visible")), QStringLiteral(" - Europe visible"));
    // A description longer than a row shows is cut to its first kLongestRowDescription characters.
    const QString longest(kLongestRowDescription, u'd');
    EXPECT_EQ(selectionRowText(longest), QStringLiteral(" - ") + longest);
    EXPECT_EQ(selectionRowText(longest + QStringLiteral("tail")), QStringLiteral(" - ") + longest);
    EXPECT_EQ(selectionRowText(QString(1024 * 1024, u'h')),
              QStringLiteral(" - ") + QString(kLongestRowDescription, u'h'));
    const QString english = QStringLiteral("List cleaned - please select min. 2 pictures or load collection");
    EXPECT_EQ(selectionClearedText(2),
              QStringLiteral("Lista cancellata - prego selezionare minimo 2 immagini o caricare una collection"));
    for (int code : {1, 3, 4, 999, 0})
        EXPECT_EQ(selectionClearedText(code), english) << code;
}

} // namespace
