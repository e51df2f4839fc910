// Picture objects held at another size than their own: the scaled load of every format against a
// smooth scale of the whole decode, what a held picture reports, and how the image control draws it.
#include "platform/Controls.h"
#include "platform/Picture.h"
#include "platform/Units.h"
#include "support/ImageCompare.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;
using namespace image_compare;

namespace {

/// The whole decode of a file, smoothly scaled to `size`: what a held picture has to show.
QImage smoothScaleOfWholeDecode(const QString& file, QSize size)
{
    // Decoding at full size and then smooth-scaling with the aspect ratio ignored gives the
    // reference even for held sizes whose ratio differs from the file's own.
    return QImageReader(file).read().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// own is the size written to the file; held is the size LoadPicture is asked to hold it at; alpha
// sets whether the written image has an alpha channel; name becomes the test's name.
struct ScaledCase {
    const char* name;
    const char* format;
    QSize own;
    QSize held;
    bool alpha;
};

void PrintTo(const ScaledCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each case gets its own temporary folder, which is removed when the fixture is destroyed.
class ScaledLoad : public ::testing::TestWithParam<ScaledCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(ScaledLoad, HoldsTheSmoothScaleOfTheWholeDecodeAndReportsItsOwnSize)
{
    const ScaledCase& c = GetParam();
    // The suffix is the format in lower case, for example "picture.jpg".
    const QString file =
        QDir(dir.path()).filePath(QStringLiteral("picture.") + QString::fromLatin1(c.format).toLower());
    QImageWriter writer(file, c.format);
    writer.setQuality(85);
    ASSERT_TRUE(writer.write(weatherLike(c.own.width(), c.own.height(), c.alpha)));

    // The image is held at the requested size, while ownSize, Width and Height still describe the
    // file: Width and Height are the own pixel sizes converted to himetric with rounding.
    const Picture pic = LoadPicture(file, c.held);
    ASSERT_FALSE(pic.isNothing());
    EXPECT_EQ(pic.image().size(), c.held);
    EXPECT_EQ(pic.ownSize(), c.own);
    EXPECT_EQ(pic.Width(), pixelsToHimetricRounded(c.own.width()));
    EXPECT_EQ(pic.Height(), pixelsToHimetricRounded(c.own.height()));
    // A source with alpha must come back premultiplied; one without alpha must come back as RGB32.
    EXPECT_EQ(pic.image().format(), c.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const QImage reference = smoothScaleOfWholeDecode(file, c.held);
    const Difference d = difference(pic.image(), reference);
    EXPECT_TRUE(closeToSmoothScale(d)) << describe(d);
    // At its own size a sampled scale equals the reference, so the negative check only means
    // something when the sizes differ.
    if (c.held != c.own) {
        // The tolerance is tight enough to tell a sampled scale from an averaged one.
        const Difference sampled = difference(QImageReader(file).read().scaled(c.held), reference);
        EXPECT_FALSE(closeToSmoothScale(sampled)) << describe(sampled);
    }
}

// Covers halving, an uneven reduction, a change of aspect ratio, a tall image squeezed to a few
// pixels, enlargement, and the own size, in JPEG, PNG and BMP.
const ScaledCase kScaled[] = {
    {"JpegHalved", "JPG", {1600, 1200}, {800, 600}, false},
    {"JpegToAThirdAndAHalf", "JPG", {3000, 2000}, {1017, 678}, false},
    {"JpegSqueezedWide", "JPG", {2000, 1500}, {1893, 1037}, false},
    {"JpegTallIntoAFewPixels", "JPG", {600, 2400}, {37, 151}, false},
    {"JpegEnlarged", "JPG", {400, 300}, {1013, 760}, false},
    {"JpegAtItsOwnSize", "JPG", {640, 480}, {640, 480}, false},
    {"PngShrunk", "PNG", {1500, 900}, {700, 420}, false},
    {"PngWithAlphaShrunk", "PNG", {900, 900}, {300, 300}, true},
    {"BmpShrunk", "BMP", {1200, 1600}, {576, 768}, false},
    {"BmpEnlarged", "BMP", {300, 200}, {1024, 683}, false},
};
// The lambda names each instance by its name field instead of its index.
INSTANTIATE_TEST_SUITE_P(Picture, ScaledLoad, ::testing::ValuesIn(kScaled),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty QSize asks for the whole decode, so both sizes are 400 x 300. A 200 x 100 hold ignores
// the aspect ratio but keeps the own size, and no channel may differ by more than 1 from the
// reference.
TEST(PictureLoad, AGifIsScaledOnceAndANonPictureGivesNothing)
{
    const QString gif = QString::fromStdString(testpaths::sourceDir() + "/resources/pictures/pic_not_available.gif");
    const Picture whole = LoadPicture(gif, QSize());
    EXPECT_EQ(whole.image().size(), QSize(400, 300));
    EXPECT_EQ(whole.ownSize(), QSize(400, 300));
    const Picture shrunk = LoadPicture(gif, QSize(200, 100));
    EXPECT_EQ(shrunk.image().size(), QSize(200, 100));
    EXPECT_EQ(shrunk.ownSize(), QSize(400, 300));
    const Difference d = difference(shrunk.image(), smoothScaleOfWholeDecode(gif, QSize(200, 100)));
    EXPECT_LE(d.max, 1) << describe(d);

    QTemporaryDir dir;
    // A .jpg suffix on HTML text still loads as nothing, with an empty own size and a Width of 0.
    const QString text = QDir(dir.path()).filePath(QStringLiteral("not-a-picture.jpg"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html>no picture</html>");
    f.close();
    const Picture none = LoadPicture(text, QSize(100, 100));
    EXPECT_TRUE(none.isNothing());
    EXPECT_TRUE(none.ownSize().isEmpty());
    EXPECT_EQ(none.Width(), 0);
}

// heldAt hands back the same image, with an equal cacheKey, when the size already matches or none
// is given. Otherwise it rescales smoothly and keeps the own size and Width.
TEST(PictureLoad, HeldAtAnotherSizeKeepsItsOwnSize)
{
    const QImage img = weatherLike(400, 300);
    const Picture pic(img);
    EXPECT_EQ(heldAt(pic, QSize(400, 300)).image().cacheKey(), img.cacheKey()) << "already held at that size";
    EXPECT_EQ(heldAt(pic, QSize()).image().cacheKey(), img.cacheKey()) << "no size: as it is";
    const Picture small = heldAt(pic, QSize(100, 50));
    EXPECT_EQ(small.image().size(), QSize(100, 50));
    EXPECT_EQ(small.ownSize(), QSize(400, 300));
    EXPECT_EQ(small.Width(), pic.Width());
    // A maximum difference of 0 means heldAt uses exactly Qt's smooth scale.
    EXPECT_EQ(difference(small.image(), img.scaled(100, 50, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)).max, 0);
    EXPECT_TRUE(heldAt(Picture(), QSize(10, 10)).isNothing());
}

/// What the control shows: a 300 x 200 black window with the control at its corner.
QImage shown(ImageBox& box)
{
    // The black background makes every pixel the control leaves unpainted read as black.
    QWidget window;
    window.resize(300, 200);
    QPalette pal;
    pal.setColor(QPalette::Window, Qt::black);
    window.setPalette(pal);
    window.setAutoFillBackground(true);
    // The box belongs to the caller, so it is taken back out of the local window before the window
    // is destroyed; otherwise the window would delete it as a child.
    box.setParent(&window);
    box.move(0, 0);
    // Converting to RGB32 lets the grab compare equal to RGB32 images pixel for pixel.
    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    box.setParent(nullptr);
    return image;
}

// A picture already held at the box's 200 x 150 is copied exactly; the whole 400 x 300 one is
// scaled into the box, with a mean difference of at most 4 from the smooth scale.
TEST(ImageBoxDraw, APictureHeldAtTheSizeShownIsCopiedOtherwiseScaledSmoothly)
{
    const QImage whole = weatherLike(400, 300);
    ImageBox box;
    box.resize(200, 150);
    box.setStretch(true);
    const QImage held = whole.scaled(200, 150, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    box.setPicture(Picture(held, whole.size()));
    EXPECT_EQ(shown(box).copy(0, 0, 200, 150), held);
    // Held at another size (the screen changed since it was loaded): stretched over the box.
    box.setPicture(Picture(whole));
    const QImage stretched = shown(box);
    const Difference d = difference(stretched.copy(0, 0, 200, 150), held);
    EXPECT_LE(d.mean, 4.0) << describe(d);
    // (250, 100) lies right of the 200-pixel-wide box, so it must stay black.
    EXPECT_EQ(stretched.pixel(250, 100), qRgb(0, 0, 0)) << "nothing drawn beyond the box";
}

// Without stretching, the box draws the picture at its own 120 x 80 even when it is held at 60 x
// 40. The uniform fill makes exact equality possible after scaling back up; (130, 40) lies just
// right of that area and (60, 90) just below it.
TEST(ImageBoxDraw, UnstretchedAPictureTakesItsOwnSizeWhateverItIsHeldAt)
{
    QImage whole(120, 80, QImage::Format_RGB32);
    whole.fill(Qt::darkCyan);
    ImageBox box;
    box.resize(300, 200);
    for (const QSize held : {QSize(120, 80), QSize(60, 40)}) {
        box.setPicture(Picture(whole.scaled(held), whole.size()));
        const QImage image = shown(box);
        EXPECT_EQ(image.copy(0, 0, 120, 80), whole) << held.width();
        EXPECT_EQ(image.pixel(130, 40), qRgb(0, 0, 0)) << held.width();
        EXPECT_EQ(image.pixel(60, 90), qRgb(0, 0, 0)) << held.width();
    }
}

} // namespace
