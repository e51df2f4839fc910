// Numbered picture series: reading the entry, the addresses, and the expansion into show slots.
#include "pictures/SeriesRules.h"

#include "PictureTestSupport.h"
#include "pictures/show/StatusBar.h"

using namespace pictures;
using namespace pictures_test;

namespace {

// The host path runs from the 8th character up to the "*", the suffix from there to the next
// comma, and the four comma fields then give first, step, count and width.
TEST(SeriesEntry, ReadsEveryField)
{
    const SeriesParse p = parseSeriesEntry(QStringLiteral("5ttp://host/img*.jpg,1,1,3,2"));
    ASSERT_TRUE(p.item.has_value());
    EXPECT_EQ(p.item->hostPath, QStringLiteral("host/img"));
    EXPECT_EQ(p.item->suffix, QStringLiteral(".jpg"));
    EXPECT_EQ(p.item->first, 1);
    EXPECT_EQ(p.item->step, 1);
    EXPECT_EQ(p.item->count, 3);
    EXPECT_EQ(p.item->width, 2);
    QStringList addresses;
    // seriesAddress counts k from 1, so k = 1 gives the first number, padded to "01" by width 2.
    for (int k = 1; k <= p.item->count; ++k)
        addresses.append(seriesAddress(*p.item, k));
    EXPECT_EQ(addresses, (QStringList{QStringLiteral("http://host/img01.jpg"), QStringLiteral("http://host/img02.jpg"),
                                      QStringLiteral("http://host/img03.jpg")}));
}

// " 9 " gives 9, "5kg" gives 5, and an empty field or "abc" gives 0 without making the entry
// malformed.
TEST(SeriesEntry, NumbersAreLeadingNumbersOfTheirFields)
{
    const SeriesParse p = parseSeriesEntry(QStringLiteral("5ttp://h/p*_x.png, 9 ,5kg,,abc"));
    ASSERT_TRUE(p.item.has_value());
    EXPECT_EQ(p.item->first, 9);
    EXPECT_EQ(p.item->step, 5);
    EXPECT_EQ(p.item->count, 0); // empty text
    EXPECT_EQ(p.item->width, 0); // no number
    EXPECT_EQ(p.item->suffix, QStringLiteral("_x.png"));
}

TEST(SeriesEntry, MalformedEntriesCountTheCharactersRead)
{
    // From the 8th character on, the first entry has 20 characters, all read in the search for
    // "*". The two range cases are read whole (18 and 20) before rejection, the last because 33000
    // is past 32767.
    struct Case {
        const char* entry;
        int examined;
    };
    // 1 for the type code, then one per character read from the 8th on.
    const Case cases[] = {
        {"5ttp://host/img.jpg,1,1,3,2", 1 + 20}, // no "*": read to the end
        {"5ttp://host/img*.jpg", 1 + 13},        // no "," after the suffix
        {"5ttp://h/i*.jpg,1,1,3", 1 + 14},       // no "," after the count
        {"4ttp://host/img*.jpg,1,1,3,2", 1},     // wrong type code
        {"5ttp:/", 1},                           // nothing from the 8th character on
        {"", 1},
        {"5ttp://h/i*.g,99999,1,1,1", 1 + 18},   // first number beyond 16 bits
        {"5ttp://h/i*.g,32000,500,3,1", 1 + 20}, // 32000 + 2 x 500 leaves 16 bits
    };
    for (const Case& c : cases) {
        const SeriesParse p = parseSeriesEntry(QString::fromUtf8(c.entry));
        EXPECT_FALSE(p.item.has_value()) << c.entry;
        EXPECT_EQ(p.examined, c.examined) << c.entry;
    }
}

// Zeros go in front until the width is reached and nothing is cut; "-5" is padded as two
// characters of text, giving "0-5".
TEST(SeriesNumber, PadsToTheMinimumWidth)
{
    EXPECT_EQ(seriesNumber(9, 3), QStringLiteral("009"));
    EXPECT_EQ(seriesNumber(10, 3), QStringLiteral("010"));
    EXPECT_EQ(seriesNumber(12345, 3), QStringLiteral("12345"));
    EXPECT_EQ(seriesNumber(7, 0), QStringLiteral("7"));
    EXPECT_EQ(seriesNumber(-5, 3), QStringLiteral("0-5"));
}

TEST(SeriesAddress, StepsFromTheFirstNumber)
{
    // Fields in order: host path, suffix, first, step, count, width; index 4 gives 10 + 3 x (-3) =
    // 1, padded to "01".
    const SeriesItem item{QStringLiteral("h/r"), QStringLiteral(".gif"), 10, -3, 4, 2};
    EXPECT_EQ(seriesAddress(item, 1), QStringLiteral("http://h/r10.gif"));
    EXPECT_EQ(seriesAddress(item, 4), QStringLiteral("http://h/r01.gif"));
}

// Picture n is 10 + n pixels wide, so a slot's width tells which numbered file filled it.
class SeriesLoadTest : public PictureWindowTest {
protected:
    void serve(int n)
    {
        site.put(QStringLiteral("/s/img%1.jpg").arg(n, 2, 10, QChar(u'0')).toStdString(),
                 encode(solidImage(10 + n, 10, Qt::red), "JPG"));
    }
    QString entry(const QString& numbers) const
    {
        // The site address with its first character replaced by the type code '5', then the comma
        // fields.
        return u'5' + site.url(QStringLiteral("/s/img*.jpg,")).mid(1) + numbers;
    }
};

TEST_F(SeriesLoadTest, FillsOneSlotPerPictureAndLeavesCntOnTheLast)
{
    FormPicture& f = window();
    for (int n : {1, 2, 3})
        serve(n);
    f.load.tmpStrUrl = entry(QStringLiteral("1,1,3,2"));
    // Each loaded picture adds one "*" to this text.
    f.statusBar->lCountDown->setText(QStringLiteral(">"));
    int cnt = 4;
    // cnt names the first slot on entry and the last filled slot on return.
    f.Load_MeteoNetwork_Series(cnt);
    EXPECT_EQ(cnt, 6);
    for (int slot = 4; slot <= 6; ++slot) {
        // Slot s holds picture s - 3.
        EXPECT_EQ(f.catalogue.listIMAGE[slot].image().width(), 10 + slot - 3) << slot;
        EXPECT_FALSE(f.catalogue.listIMAGEnotLoaded[slot]);
    }
    EXPECT_TRUE(f.catalogue.listIMAGE[7].isNothing());
    EXPECT_EQ(f.statusBar->lCountDown->text(), QStringLiteral(">***"));
    EXPECT_TRUE(boxPrompts().isEmpty());
}

TEST_F(SeriesLoadTest, MissingPictureOfASeriesGetsTheNotAvailablePicture)
{
    FormPicture& f = window();
    serve(1);
    f.load.tmpStrUrl = entry(QStringLiteral("1,1,2,2"));
    int cnt = 0;
    f.Load_MeteoNetwork_Series(cnt);
    // A failed fetch still takes its slot, which is marked not loaded.
    EXPECT_EQ(cnt, 1);
    EXPECT_FALSE(f.catalogue.listIMAGEnotLoaded[0]);
    EXPECT_TRUE(f.catalogue.listIMAGEnotLoaded[1]);
    // Equal cache keys show the slot holds the not-available picture's own image data.
    EXPECT_EQ(f.catalogue.listIMAGE[1].image().cacheKey(), f.ImageNonDisponibile->picture().image().cacheKey());
}

TEST_F(SeriesLoadTest, EmptySeriesLeavesCntOneBelowItsStart)
{
    FormPicture& f = window();
    f.load.tmpStrUrl = entry(QStringLiteral("1,1,0,2"));
    int cnt = 4;
    f.Load_MeteoNetwork_Series(cnt);
    // Count 0 fills nothing and leaves cnt at 4 - 1 = 3.
    EXPECT_EQ(cnt, 3);
    EXPECT_EQ(site.requests(), 0);
}

TEST_F(SeriesLoadTest, MalformedEntryShowsTheCountAndChangesNothing)
{
    FormPicture& f = window();
    f.load.tmpStrUrl = QStringLiteral("5ttp://host/img.jpg,1,1,3,2");
    int cnt = 4;
    f.Load_MeteoNetwork_Series(cnt);
    EXPECT_EQ(cnt, 4);
    // 21 is this entry's examined count, 1 + 20.
    EXPECT_EQ(boxPrompts(), QStringList{QStringLiteral("Proc MeteoNetwork Error 21")});
    EXPECT_EQ(platform::msgBoxLog().at(0).buttons, platform::vbOKOnly);
}

TEST_F(SeriesLoadTest, StopsAtTheLastShowSlot)
{
    FormPicture& f = window();
    for (int n : {1, 2, 3})
        serve(n);
    f.load.tmpStrUrl = entry(QStringLiteral("1,1,3,2"));
    int cnt = 1999;
    f.Load_MeteoNetwork_Series(cnt);
    EXPECT_EQ(cnt, 2000);
    // Slot 2000 is the last: only slots 1999 and 2000 are fetched, and the third picture is never
    // requested.
    EXPECT_EQ(site.requests(), 2);
    EXPECT_FALSE(f.catalogue.listIMAGE[2000].isNothing());
}

} // namespace
