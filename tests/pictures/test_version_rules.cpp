// Reading the version page (with the extractor's signature), the update notice and the host of an
// address.
#include "pictures/VersionRules.h"

#include <gtest/gtest.h>

using namespace pictures;

namespace {
// A signature's 64 bytes (any bytes: the page is only read here) and their base64.
const QByteArray kSignature = QByteArray::fromHex("92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da"
                                                  "085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00");
// The 64 bytes give 88 base64 characters ending in "=="; the cases cut at 84 characters (63 bytes)
// and at 86 (padding dropped).
const std::string kField = kSignature.toBase64().toStdString();
} // namespace

TEST(VersionRules, PageFieldsByCommaOrLine)
{
    // Fields split on commas or line ends, with blanks trimmed and quotes keeping a comma inside a
    // field; a third field only counts when it decodes as padded base64 to exactly 64 bytes, and
    // when it does not, the tags are still read.
    const struct {
        std::string text;
        const char* program;
        const char* collections;
        QByteArray signature;
    } cases[] = {
        {"Cirrolux_6.1.1P,Collection_001", "Cirrolux_6.1.1P", "Collection_001", {}},
        {"Cirrolux_6.1.1P\r\nCollection_001\r\n", "Cirrolux_6.1.1P", "Collection_001", {}},
        {" Cirrolux_7 , \"Coll,ection\" ,junk,more", "Cirrolux_7", "Coll,ection", {}},
        {"A,B," + kField + ",extra", "A", "B", kSignature},
        {"A\r\nB\r\n " + kField + " \r\n", "A", "B", kSignature}, // blanks around a field are dropped
        {"A,B," + kField.substr(0, 84), "A", "B", {}},            // 63 bytes
        {"A,B," + kField.substr(0, 86), "A", "B", {}},            // padding missing
        {"A,B," + kField + "AAAA", "A", "B", {}},                 // more than 64 bytes
        {"A,B,4863fd65295b566ac2ae884b0019bce694c5632cd777682b222397a0361eb0d1", "A", "B", {}}, // a digest
    };
    for (const auto& c : cases) {
        const auto page = parseVersionPage(QString::fromStdString(c.text));
        ASSERT_TRUE(page) << c.text;
        EXPECT_EQ(page->programTag, QLatin1String(c.program)) << c.text;
        EXPECT_EQ(page->collectionsTag, QLatin1String(c.collections)) << c.text;
        EXPECT_EQ(page->extractorSignature.toHex(), c.signature.toHex()) << c.text;
    }
}

TEST(VersionRules, PageWithoutBothTagsGivesNoInformation)
{
    // An empty page, or one tag with or without a line end, gives no page.
    for (const char* text : {"", "Cirrolux_6.1.1P", "Cirrolux_6.1.1P\r\n"})
        EXPECT_FALSE(parseVersionPage(QString::fromLatin1(text))) << text;
}

TEST(VersionRules, UpdateNotice)
{
    // A program tag other than Cirrolux_6.1.1P gives "\r\n<tag> AVAILABLE"; differing collections
    // append " - COLLECTIONS AVAILABLE" to that, or to a single space, hence two spaces; an empty
    // local tag counts as differing.
    const struct {
        const char* program;
        const char* collections;
        const char* local;
        const char* notice;
    } cases[] = {
        {"Cirrolux_6.1.1P", "Collection_001", "Collection_001", " "},
        {"Cirrolux_6.2", "Collection_001", "Collection_001", "\r\nCirrolux_6.2 AVAILABLE"},
        {"Cirrolux_6.1.1P", "Collection_002", "Collection_001", "  - COLLECTIONS AVAILABLE"},
        {"cirrolux_6.1.1p", "collection_001", "Collection_001",
         "\r\ncirrolux_6.1.1p AVAILABLE - COLLECTIONS AVAILABLE"}, // case matters
        {"Cirrolux_6.1.1P", "Collection_001", "", "  - COLLECTIONS AVAILABLE"},
    };
    for (const auto& c : cases) {
        const VersionPage page{QString::fromLatin1(c.program), QString::fromLatin1(c.collections), {}};
        EXPECT_EQ(updateNotice(page, QString::fromLatin1(c.local)), QString::fromLatin1(c.notice)) << c.program;
    }
}

TEST(VersionRules, LocalCollectionsTagIsTheFirstField)
{
    EXPECT_EQ(localCollectionsTag(QStringLiteral("Collection_001")), QStringLiteral("Collection_001"));
    // Only the text before the first line end is the tag.
    EXPECT_EQ(localCollectionsTag(QStringLiteral("Collection_002\r\nrest")), QStringLiteral("Collection_002"));
    EXPECT_EQ(localCollectionsTag(QString()), QString());
}

TEST(VersionRules, HostOfAnAddress)
{
    // The scheme and everything from the first slash after the host are dropped, a port is kept,
    // text without a scheme is taken as the host, and "/" leaves nothing.
    const struct {
        const char* url;
        const char* host;
    } cases[] = {
        {"http://www.cirrolux.example/currentversion.html", "www.cirrolux.example"},
        {"https://127.0.0.1:8765/a/b", "127.0.0.1:8765"},
        {"http://host.example", "host.example"},
        {"host.example", "host.example"},
        {"", ""},
        {"/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Estract_Host_Name(QString::fromLatin1(c.url)), QString::fromLatin1(c.host)) << c.url;
}
