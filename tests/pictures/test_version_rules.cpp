// Reading the version page, the update notice, the extractor's digest and the host of an address.
#include "pictures/VersionRules.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pictures;

namespace {
const QString kDigest = QStringLiteral("4863fd65295b566ac2ae884b0019bce694c5632cd777682b222397a0361eb0d1");
}

TEST(VersionRules, PageFieldsByCommaOrLine)
{
    const struct {
        const char* text;
        const char* program;
        const char* collections;
        QString digest;
    } cases[] = {
        {"Cirrolux_6.1.1P,Collection_001", "Cirrolux_6.1.1P", "Collection_001", {}},
        {"Cirrolux_6.1.1P\r\nCollection_001\r\n", "Cirrolux_6.1.1P", "Collection_001", {}},
        {" Cirrolux_7 , \"Coll,ection\" ,junk,more", "Cirrolux_7", "Coll,ection", {}},
        {"A,B,4863FD65295B566AC2AE884B0019BCE694C5632CD777682B222397A0361EB0D1,extra", "A", "B", kDigest},
        {"A\r\nB\r\n4863fd65295b566ac2ae884b0019bce694c5632cd777682b222397a0361eb0d1", "A", "B", kDigest},
        {"A,B,4863fd65", "A", "B", {}},                                                         // too short
        {"A,B,g863fd65295b566ac2ae884b0019bce694c5632cd777682b222397a0361eb0d1", "A", "B", {}}, // not hex
    };
    for (const auto& c : cases) {
        const auto page = parseVersionPage(QString::fromLatin1(c.text));
        ASSERT_TRUE(page) << c.text;
        EXPECT_EQ(page->programTag, QLatin1String(c.program)) << c.text;
        EXPECT_EQ(page->collectionsTag, QLatin1String(c.collections)) << c.text;
        EXPECT_EQ(page->extractorDigest, c.digest) << c.text;
    }
}

TEST(VersionRules, PageWithoutBothTagsGivesNoInformation)
{
    for (const char* text : {"", "Cirrolux_6.1.1P", "Cirrolux_6.1.1P\r\n"})
        EXPECT_FALSE(parseVersionPage(QString::fromLatin1(text))) << text;
}

TEST(VersionRules, UpdateNotice)
{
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
    EXPECT_EQ(localCollectionsTag(QStringLiteral("Collection_002\r\nrest")), QStringLiteral("Collection_002"));
    EXPECT_EQ(localCollectionsTag(QString()), QString());
}

TEST(VersionRules, DigestMatchesOnlyTheExactBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("collections.exe"));
    const QByteArray bytes("#!/bin/sh\necho hi\n");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const QString hex = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    EXPECT_TRUE(fileMatchesSha256(path, hex));
    EXPECT_TRUE(fileMatchesSha256(path, hex.toUpper()));
    QString other = hex;
    other[63] = other[63] == u'0' ? u'1' : u'0';
    EXPECT_FALSE(fileMatchesSha256(path, other));
    EXPECT_FALSE(fileMatchesSha256(path, QString()));
    EXPECT_FALSE(fileMatchesSha256(path, hex.left(63)));
    EXPECT_FALSE(fileMatchesSha256(dir.filePath(QStringLiteral("missing")), hex));
}

TEST(VersionRules, HostOfAnAddress)
{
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
