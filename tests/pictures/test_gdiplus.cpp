// The bicubic picture loader: sizes, background colour, kept ratio, sessions and its error 999.
#include "pictures/GdiPlus.h"

#include "PictureTestSupport.h"
#include "support/ImageCompare.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gdiplus;
using pictures_test::encode;
using pictures_test::solidImage;
using pictures_test::writeBytes;

namespace {

// Each test gets its own temporary folder for picture files and an open session from
// Gdiplus_Start. TearDown closes whatever session `token` holds at the end, so a test that stops
// the first session must store the new token here.
class GdiPlusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        token = Gdiplus_Start();
    }
    void TearDown() override { Gdiplus_Stop(token); }

    /// Writes the picture as a PNG file and returns its path.
    QString png(const QString& name, const QImage& img)
    {
        const QString path = dir.filePath(name);
        // ASSERT_TRUE can only be used in a function returning void. This helper returns the path,
        // so a failed write is only recorded, and the test then fails at the load.
        EXPECT_TRUE(writeBytes(path, encode(img, "PNG")));
        return path;
    }

    QTemporaryDir dir;
    uint32_t token = 0;
};

// Masks off the alpha byte, so an opaque pixel compares with a plain 0xRRGGBB value. For example,
// opaque blue 0xFF0000FF becomes 0x0000FF; the expected qRgb values are masked the same way.
QRgb at(const platform::Picture& pic, int x, int y)
{
    return pic.image().pixel(x, y) & 0xFFFFFF;
}

TEST(RetainedRatio, FillsTheSideWhereTheBoxIsRelativelySmaller)
{
    struct Case {
        int w, h, boxW, boxH, expectW, expectH;
    };
    // When the box's width/height is at least the image's, the height is filled and the width is
    // boxH times w/h; otherwise the width is filled and the height is boxW divided by w/h.
    // Example: 400x200 has a ratio of 2 and the 100x100 box has 1, which is less, so the width is
    // 100 and the height is 100 / 2 = 50.
    const Case cases[] = {
        {400, 200, 100, 100, 100, 50},  // box narrower than the image: fill the width
        {200, 400, 100, 100, 50, 100},  // box wider: fill the height
        {300, 300, 100, 100, 100, 100}, // same ratio: fill the height
        {300, 200, 125, 100, 125, 83},  // 125 / 1.5 = 83.33
        {3, 2, 5, 4, 5, 3},             // 5 / 1.5 = 3.33
        {2, 3, 10, 4, 3, 4},            // 4 x 2/3 = 2.67
        {4, 10, 10, 5, 2, 5},           // 5 x 0.4 = 2
        {10, 4, 5, 10, 5, 2},           // 5 / 2.5 = 2
        {8, 10, 10, 10, 8, 10},         // 10 x 0.8 = 8
        {6, 10, 10, 15, 9, 15},         // b 0.667 >= r 0.6: 15 x 0.6 = 9
    };
    // Each failure names its case by image and box size, so one bad row of the table can be told
    // from the others.
    for (const Case& c : cases) {
        const TargetSize t = retainedRatioSize(c.w, c.h, c.boxW, c.boxH);
        EXPECT_EQ(t.width, c.expectW) << c.w << "x" << c.h << " in " << c.boxW << "x" << c.boxH;
        EXPECT_EQ(t.height, c.expectH) << c.w << "x" << c.h << " in " << c.boxW << "x" << c.boxH;
    }
}

TEST(RetainedRatio, RoundsHalvesToEven)
{
    // 5 / 2 = 2.5 -> 2 and 7 / 2 = 3.5 -> 4.
    EXPECT_EQ(retainedRatioSize(4, 2, 5, 100).height, 2);
    // 3.5 going up to 4 while 2.5 goes down to 2 rules out both truncation and plain rounding half
    // up.
    EXPECT_EQ(retainedRatioSize(4, 2, 7, 100).height, 4);
    // 5 x 0.5 = 2.5 -> 2 on the width side.
    EXPECT_EQ(retainedRatioSize(2, 4, 100, 5).width, 2);
}

// A -1 in either position is enough to keep the file's own 37x21 size, whatever the other value
// is.
TEST_F(GdiPlusTest, MinusOneInEitherSizeGivesTheImagesOwnSize)
{
    const QString file = png(QStringLiteral("a.png"), solidImage(37, 21, Qt::blue));
    // The opaque image covers everything, so the white background must never show through.
    for (const auto& [w, h] : {std::pair{-1, -1}, std::pair{-1, 200}, std::pair{200, -1}}) {
        const platform::Picture pic = LoadPictureGDIPlus(file, w, h, 0xFFFFFF, false);
        EXPECT_EQ(pic.image().size(), QSize(37, 21)) << w << "," << h;
        EXPECT_EQ(at(pic, 0, 0), qRgb(0, 0, 255) & 0xFFFFFF);
    }
}

TEST_F(GdiPlusTest, TransparentPartsShowTheBackgroundColourReadAsBlueGreenRed)
{
    // A fully transparent 20x10 image whose left 10 columns are then painted opaque green. The
    // right half shows only the background colour.
    QImage img = solidImage(20, 10, QColor(0, 0, 0, 0));
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            img.setPixelColor(x, y, QColor(0, 200, 0));
    const QString file = png(QStringLiteral("half.png"), img);
    // 0x00BBGGRR: 0x0000FF is red, 0xFF0000 blue.
    const platform::Picture red = LoadPictureGDIPlus(file, -1, -1, 0x0000FF, false);
    EXPECT_EQ(at(red, 15, 5), qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(at(red, 5, 5), qRgb(0, 200, 0) & 0xFFFFFF);
    const platform::Picture blue = LoadPictureGDIPlus(file, -1, -1, 0xFF0000, false);
    EXPECT_EQ(at(blue, 15, 5), qRgb(0, 0, 255) & 0xFFFFFF);
    // 0x302010 read as 0x00BBGGRR gives red 0x10, green 0x20 and blue 0x30, checked at the
    // bottom-right corner inside the transparent half.
    const platform::Picture mixed = LoadPictureGDIPlus(file, -1, -1, 0x302010, false);
    EXPECT_EQ(at(mixed, 19, 9), qRgb(0x10, 0x20, 0x30) & 0xFFFFFF);
}

TEST_F(GdiPlusTest, KeptRatioSitsTopLeftOverTheBackground)
{
    // The box is narrower than the 2:1 image, so with the ratio kept the picture is drawn 100x50
    // from the top-left corner. Row 49 is its last row and row 51 lies in the background.
    const QString wide = png(QStringLiteral("wide.png"), solidImage(400, 200, Qt::black));
    const platform::Picture kept = LoadPictureGDIPlus(wide, 100, 100, 0xFFFFFF, true);
    EXPECT_EQ(kept.image().size(), QSize(100, 100));
    EXPECT_EQ(at(kept, 50, 10), 0u); // image in the upper half
    EXPECT_EQ(at(kept, 99, 49), 0u);
    EXPECT_EQ(at(kept, 50, 51), 0xFFFFFFu); // background below
    EXPECT_EQ(at(kept, 0, 99), 0xFFFFFFu);

    // Without the kept ratio the same image is stretched over the whole 100x100 box, so even row
    // 90 is black.
    const platform::Picture squeezed = LoadPictureGDIPlus(wide, 100, 100, 0xFFFFFF, false);
    EXPECT_EQ(at(squeezed, 50, 90), 0u); // the whole box is covered

    const QString tall = png(QStringLiteral("tall.png"), solidImage(200, 400, Qt::black));
    // The tall case mirrors the wide one: the picture is drawn 50x100, so column 49 is still black
    // and column 51 is background.
    const platform::Picture keptTall = LoadPictureGDIPlus(tall, 100, 100, 0xFFFFFF, true);
    EXPECT_EQ(at(keptTall, 49, 99), 0u);
    EXPECT_EQ(at(keptTall, 51, 50), 0xFFFFFFu);
}

TEST_F(GdiPlusTest, ScalingIsSmooth)
{
    // A black and white checkerboard shrunk by half averages to grey instead of keeping one of the
    // two colours, as nearest-pixel drawing would.
    QImage board(64, 64, QImage::Format_RGB32);
    // (x + y) % 2 alternates the colour on every step in either direction, so any 2x2 block holds
    // two white and two black pixels.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            board.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const platform::Picture half = LoadPictureGDIPlus(png(QStringLiteral("board.png"), board), 32, 32, 0, false);
    const int grey = qRed(half.image().pixel(16, 16));
    // The bounds 60..195 accept any blended grey and reject the pure 0 or 255 that keeping a
    // single source pixel would give.
    EXPECT_GT(grey, 60);
    EXPECT_LT(grey, 195);
}

TEST_F(GdiPlusTest, AJpegDecodedStraightToTheSizeDrawnIsASmoothScaleOfTheWholeDecode)
{
    const QString file = dir.filePath(QStringLiteral("large.jpg"));
    // A 2400x1600 JPEG, ratio 1.5. In a 700x700 box with the ratio kept, the width is filled and
    // the height is 700 / 1.5 = 466.67, which rounds to 467.
    ASSERT_TRUE(writeBytes(file, encode(image_compare::weatherLike(2400, 1600), "JPG")));
    const QImage whole = QImageReader(file).read();
    for (const bool kept : {false, true}) {
        const platform::Picture pic = LoadPictureGDIPlus(file, 700, 700, 0xFFFFFF, kept);
        ASSERT_EQ(pic.image().size(), QSize(700, 700));
        const QSize drawn = kept ? QSize(700, 467) : QSize(700, 700);
        // Only the drawn area is compared. It is checked against Qt's smooth scale of the
        // full-size decode, so the loader's result must match a scale of the whole picture.
        const image_compare::Difference d =
            image_compare::difference(pic.image().copy(QRect(QPoint(0, 0), drawn)),
                                      whole.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        EXPECT_TRUE(image_compare::closeToSmoothScale(d)) << "kept ratio " << kept << ": " << describe(d);
        if (kept) {
            // Row 600 lies below the 467 drawn rows, so it shows the white background.
            EXPECT_EQ(at(pic, 350, 600), 0xFFFFFFu) << "the background below";
        }
    }
}

TEST_F(GdiPlusTest, NonPositiveSizesGiveTheEmptyPicture)
{
    const QString file = png(QStringLiteral("a.png"), solidImage(10, 10, Qt::red));
    // A zero or negative size other than -1, in either position, gives the empty picture instead
    // of the own size.
    EXPECT_TRUE(LoadPictureGDIPlus(file, 0, 100, 0, true).isNothing());
    EXPECT_TRUE(LoadPictureGDIPlus(file, 100, 0, 0, true).isNothing());
    EXPECT_TRUE(LoadPictureGDIPlus(file, -5, 10, 0, false).isNothing());
}

// If the load returns normally, the helper reports a failure naming the file. A NumberedError must
// carry number 999, the GDI+ module as source and a description ending with the file's path.
void expectError999(const QString& file)
{
    try {
        LoadPictureGDIPlus(file, -1, -1, 0xFFFFFF, false);
        ADD_FAILURE() << "no error for " << file.toStdString();
    } catch (const NumberedError& e) {
        EXPECT_EQ(e.Number(), 999);
        EXPECT_EQ(e.Source(), QStringLiteral("GDI+ Module"));
        EXPECT_EQ(e.Description(), QStringLiteral("Error loading picture ") + file);
    }
}

// Three kinds of unreadable input: a file that does not exist, a PNG signature followed by plain
// text, and a valid PNG cut to its first third.
TEST_F(GdiPlusTest, UnreadableFilesRaiseError999)
{
    expectError999(dir.filePath(QStringLiteral("missing.png")));
    const QString garbage = dir.filePath(QStringLiteral("garbage.png"));
    ASSERT_TRUE(writeBytes(garbage, QByteArray("\x89PNG\r\n\x1a\n this is not a picture", 31)));
    expectError999(garbage);
    const QByteArray whole = encode(solidImage(50, 50, Qt::red), "PNG");
    const QString cut = dir.filePath(QStringLiteral("cut.png"));
    ASSERT_TRUE(writeBytes(cut, whole.left(whole.size() / 3)));
    expectError999(cut);
}

TEST_F(GdiPlusTest, LoadsOnlyWhileASessionIsOpen)
{
    const QString file = png(QStringLiteral("a.png"), solidImage(10, 10, Qt::red));
    // A second start while a session is open must give a distinct, nonzero token.
    const uint32_t second = Gdiplus_Start();
    EXPECT_NE(second, 0u);
    EXPECT_NE(second, token);
    Gdiplus_Stop(token);
    EXPECT_TRUE(gdiplusRunning()); // the second session still runs
    EXPECT_FALSE(LoadPictureGDIPlus(file, -1, -1, 0, false).isNothing());
    Gdiplus_Stop(second);
    // Stopping an already closed token a second time leaves the state as it was, with no session
    // running.
    Gdiplus_Stop(second); // a closed token changes nothing
    EXPECT_FALSE(gdiplusRunning());
    expectError999(file);
    // Opens a session again, so loading works once more and TearDown has a live token to stop.
    token = Gdiplus_Start();
    EXPECT_FALSE(LoadPictureGDIPlus(file, -1, -1, 0, false).isNothing());
}

} // namespace
