// The town-weather file.
#include "pictures/TownRules.h"

#include <gtest/gtest.h>

using namespace pictures;

namespace {

// townFileText writes the fourteen parameters, a unit line ("F" when the flag is true) and three
// lines holding a single space, each ending in CRLF. Parsing that text gives back all fourteen
// values, complete and Fahrenheit.
TEST(TownFile, DefaultsAndTags)
{
    const QString text = townFileText(defaultTownParams(), true);
    EXPECT_EQ(text,
              QStringLiteral("Courmayeur\r\nNew+York\r\nny\r\nus\r\nNaples\r\nItaly\r\nOPTION1\r\nOPTION2\r\n"
                             "OPTION3\r\nOPTION4\r\nOPTION5\r\nOPTION6\r\nOPTION7\r\nOPTION8\r\nF\r\n \r\n \r\n \r\n"));
    const TownFileRead read = parseTownFile(text);
    EXPECT_TRUE(read.complete);
    EXPECT_TRUE(read.fahrenheit);
    EXPECT_EQ(read.params, QStringList(defaultTownParams().begin(), defaultTownParams().end()));
    // Tags count from one with two digits: index 0 is <p01> and index 13 is <p14>.
    EXPECT_EQ(townParamTag(0), QStringLiteral("<p01>"));
    EXPECT_EQ(townParamTag(9), QStringLiteral("<p10>"));
    EXPECT_EQ(townParamTag(13), QStringLiteral("<p14>"));
}

// Writing keeps the surrounding spaces exactly as typed, and parsing trims them.
TEST(TownFile, ValuesAreWrittenAsTypedAndReadTrimmed)
{
    TownParams params = defaultTownParams();
    params[0] = QStringLiteral("  Pisa ");
    const QString text = townFileText(params, false);
    EXPECT_TRUE(text.startsWith(QStringLiteral("  Pisa \r\n")));
    const TownFileRead read = parseTownFile(text);
    EXPECT_EQ(read.params.value(0), QStringLiteral("Pisa"));
    EXPECT_FALSE(read.fahrenheit);
}

// Fourteen values plus any unit line make a complete file; the trailing blank lines are not
// required.
TEST(TownFile, UnitAndShortFiles)
{
    const QString fourteen = QStringLiteral("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\nk\r\nl\r\nm\r\nn\r\n");
    struct Case {
        QString unitLine;
        bool fahrenheit;
    };
    // Only an upper-case F, after trimming, means Fahrenheit, and it counts even without a line
    // end.
    const Case cases[] = {{"F\r\n", true},  {" F \r\n", true}, {"f\r\n", false},
                          {"C\r\n", false}, {"\r\n", false},   {"F", true}};
    for (const Case& c : cases) {
        const TownFileRead read = parseTownFile(fourteen + c.unitLine); // no blank lines: still complete
        EXPECT_TRUE(read.complete) << c.unitLine.toStdString();
        EXPECT_EQ(read.fahrenheit, c.fahrenheit) << c.unitLine.toStdString();
        EXPECT_EQ(read.params.size(), kTownParameterCount);
    }
    // A comma in a value shifts every later field: the unit comes from the last parameter.
    const TownFileRead shifted = parseTownFile(QStringLiteral("Pisa,Toscana\r\n") + fourteen.mid(3));
    EXPECT_EQ(shifted.params.value(0), QStringLiteral("Pisa"));
    EXPECT_EQ(shifted.params.value(1), QStringLiteral("Toscana"));
    EXPECT_EQ(shifted.params.value(13), QStringLiteral("m"));
    EXPECT_TRUE(shifted.complete);
    EXPECT_FALSE(shifted.fahrenheit);                          // "n" is no "F"
    // The first 15 characters hold "a" to "e", so five values are read and the file is incomplete.
    const TownFileRead cut = parseTownFile(fourteen.left(15)); // five values, nothing more
    EXPECT_FALSE(cut.complete);
    EXPECT_EQ(cut.params, QStringList({"a", "b", "c", "d", "e"}));
    // Fourteen values without a unit line are not complete.
    EXPECT_FALSE(parseTownFile(fourteen).complete);
}

} // namespace
