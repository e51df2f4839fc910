// The address-to-file rules of the picture download.
#include "pictures/DownloadRules.h"

#include <gtest/gtest.h>

using namespace pictures;

TEST(AddressExtension, IsTheTextFromTheLastDotAsWritten)
{
    EXPECT_EQ(addressExtension(QStringLiteral("http://host/a/pic.jpg")), QStringLiteral(".jpg"));
    EXPECT_EQ(addressExtension(QStringLiteral("http://host/a/PIC.JPG")), QStringLiteral(".JPG"));
    EXPECT_EQ(addressExtension(QStringLiteral("http://www.host.it/radar")), QStringLiteral(".it/radar"));
    EXPECT_EQ(addressExtension(QStringLiteral("http://host/pic.")), QStringLiteral("."));
    EXPECT_EQ(addressExtension(QStringLiteral("http://host/x.tar.gz")), QStringLiteral(".gz"));
    EXPECT_FALSE(addressExtension(QStringLiteral("http://localhost/radar")).has_value());
    EXPECT_FALSE(addressExtension(QString()).has_value());
}

TEST(PlainExtension, OnlyADotFollowedByLettersAndDigits)
{
    struct Case {
        const char16_t* ext;
        bool plain;
    };
    const Case cases[] = {
        {u".jpg", true},       {u".JPG", true},        {u".png", true},    {u".Gif", true},
        {u".mp4", true},       {u".php", true},        {u".7", true},      {u".", false},
        {u"", false},          {u"jpg", false},        {u"./../x", false}, {u"./../../etc/passwd", false},
        {u".jpg?v=2", false},  {u".jpg/", false},      {u".j pg", false},  {u".jp\\g", false},
        {u".it/radar", false}, {u".jpg\u200b", false}, {u".jpé", false},   {u"..", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isPlainExtension(QString::fromUtf16(c.ext)), c.plain) << QString::fromUtf16(c.ext).toStdString();
}

TEST(PlainExtension, AnAddressWithDotDotInItsTailIsRefused)
{
    const auto ext = addressExtension(QStringLiteral("http://host/pic.jpg/../../../../tmp/evil"));
    ASSERT_TRUE(ext.has_value());
    EXPECT_FALSE(isPlainExtension(*ext));
}

TEST(FileNames, DownloadAndFrameFiles)
{
    const QString prefix = QStringLiteral("/data/Cirrolux6_Work/Cirrolux6_Img");
    EXPECT_EQ(downloadFileName(prefix, QStringLiteral(".JPG")), prefix + QStringLiteral(".JPG"));
    EXPECT_EQ(frameFileName(prefix, QStringLiteral("_ANIGIF_"), 1, QStringLiteral(".gif")),
              QStringLiteral("/data/Cirrolux6_Work/Cirrolux6_Img_ANIGIF_1.gif"));
    EXPECT_EQ(frameFileName(prefix, QStringLiteral("_ANIGIF_"), 12, QStringLiteral(".jpg")),
              prefix + QStringLiteral("_ANIGIF_12.jpg"));
}

TEST(PictureBudget, PixelLimitAndMemoryBudget)
{
    constexpr qint64 kBig = qint64{1} << 40; // a budget that never binds
    const QSize own;                         // held at its own size
    struct Case {
        QSize size;
        QSize heldSize;
        qint64 held;
        qint64 budget;
        bool fits;
    } cases[] = {
        {{8192, 8192}, own, 0, kBig, true},          // exactly 64 megapixels
        {{8192, 8193}, own, 0, kBig, false},         // one row more
        {{8192, 8193}, {100, 100}, 0, kBig, false},  // held smaller, still refused by its header
        {{65535, 65535}, own, 0, kBig, false},       // no overflow in the product
        {{100, 100}, own, 0, 40000, true},           // 32 bits per pixel
        {{100, 100}, own, 1, 40000, false},          // held pictures count
        {{4000, 3000}, {100, 100}, 0, 40000, true},  // what is held is counted, not the file's size
        {{4000, 3000}, {100, 100}, 1, 40000, false}, // to the byte
        {{50, 50}, {100, 100}, 0, 39999, false},     // held larger than its own size
        {{0, 0}, own, 40000, 40000, true},           // an empty picture costs nothing
        {QSize(), own, kBig, 0, true},               // no size in the header: left to the decoder
        {{-1, 5}, {100, 100}, 0, 0, true},           // an invalid size likewise
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictureFitsBudget(c.size, c.heldSize, c.held, c.budget), c.fits)
            << c.size.width() << "x" << c.size.height() << " held at " << c.heldSize.width() << "x"
            << c.heldSize.height() << " beside " << c.held << " budget " << c.budget;
}
