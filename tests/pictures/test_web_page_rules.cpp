// Rules of the web-page pictures that need no window: town-weather addresses and page-image
// addresses.
#include "pictures/WebPageRules.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pictures;

namespace {

/// A text and the address a rule makes of it.
struct AddressCase {
    const char* text;
    const char* address;
};

std::vector<QString> townParams()
{
    std::vector<QString> params;
    for (int k = 1; k <= kTownParameterCount; ++k)
        params.push_back(QStringLiteral("v%1").arg(k));
    params[0] = QStringLiteral("Roma");
    params[1] = QStringLiteral("New+York");
    return params;
}

} // namespace

TEST(TownPageAddress, TagsTakeTheTownParametersAndOtherTagsRepeatTheLastValue)
{
    const AddressCase cases[] = {
        {"3ttp://h/town.html?town=<p01>&place=<p02>", "http://h/town.html?town=Roma&place=New+York"},
        {"3<p01>-<p15>x", "hRoma-Romax"},       // an unknown tag repeats the last value
        {"3a<p15>b", "hab"},                    // ... and inserts nothing before any placeholder
        {"3<p14>|<p10>|<p00>", "hv14|v10|v10"}, // "<p00>" is no placeholder
        {"3<P01><p1>>", "h"},                   // upper case P and a short number are no tags
        {"3x<p0", "hx"},                        // a tag cut by the end of the entry
        {"3<<p01>", "h>"},                      // each "<" starts five characters
        {"2ttp://h/p.html", "http://h/p.html"}, // the code is replaced whatever it is
        {"3", "h"},
    };
    const std::vector<QString> params = townParams();
    for (const AddressCase& c : cases)
        EXPECT_EQ(townPageAddress(QString::fromUtf8(c.text), params), QString::fromUtf8(c.address)) << c.text;
}

TEST(TownPageAddress, MissingParametersCountAsEmpty)
{
    const std::vector<QString> two{QStringLiteral("a"), QStringLiteral("b")};
    EXPECT_EQ(townPageAddress(QStringLiteral("3<p02>/<p05>/<p01>"), two), QStringLiteral("hb//a"));
}

TEST(PageImageAddress, HttpPutInFrontOfAddressesWithoutAScheme)
{
    const AddressCase cases[] = {
        {"http://h/a.gif", "http://h/a.gif"},
        {"  HTTP://H/a.gif ", "HTTP://H/a.gif"},
        {"https://h/a.gif", "https://h/a.gif"},
        {"//h/a.gif", "http://h/a.gif"},
        {"h/a.gif", "http://h/a.gif"},
        {"ftp://h/a.gif", "http://ftp://h/a.gif"}, // never fetched through another protocol
        {"", "http://"},
    };
    for (const AddressCase& c : cases)
        EXPECT_EQ(pageImageAddress(QString::fromUtf8(c.text)), QString::fromUtf8(c.address)) << c.text;
}
