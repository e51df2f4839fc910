// The composed frames of the GIF control at scale 1, written by the gif-frames tool, against
// ImageMagick's "convert X.gif -coalesce" for small GIFs made by scripts/make-gif-oracle-fixtures.sh.
// ImageMagick runs at test time when it is installed; otherwise its committed output is used.
//
// Two rules of this control differ from ImageMagick's and hold here:
//  - the image is the bounding box of the frames measured from (0, 0), not the logical screen,
//    so only that part of ImageMagick's frames is compared;
//  - disposal 3 on the first frame counts as none, so that GIF is compared with ImageMagick's
//    frames of its twin whose first frame has no disposal (whatever ImageMagick's version does
//    with restore-to-previous on a first frame).
#include "support/TestPaths.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kFixtures = QString::fromStdString(testpaths::testDataDir() + "/gif-oracle");
const QString kTool = QString::fromStdString(testpaths::binaryDir() + "/tools/gif-frames/gif-frames");

struct OracleCase {
    const char* gif;
    const char* imageMagickReads; // the fixture ImageMagick's frames are taken from
    QSize controlSize;            // the bounding box of the frames
};

const OracleCase kCases[] = {
    {"disposal0", "disposal0", {8, 6}},
    {"disposal1", "disposal1", {8, 6}},
    {"disposal2", "disposal2", {8, 6}},
    {"disposal3", "disposal3", {8, 6}},
    {"disposal3-first", "disposal3-first-as-none", {8, 6}},
    {"transparent-first", "transparent-first", {8, 6}},
    {"transparent-later", "transparent-later", {8, 6}},
    {"local-tables", "local-tables", {16, 8}},
    {"interlaced", "interlaced", {10, 13}},
    {"offset-inside", "offset-inside", {7, 6}},
    {"one-pixel", "one-pixel", {1, 1}},
};

QStringList framesIn(const QString& dir)
{
    return QDir(dir).entryList({QStringLiteral("frame-*.png")}, QDir::Files, QDir::Name);
}

/// ImageMagick's coalesced frames of the fixture: made now when convert is installed, else the
/// committed ones.
QString imageMagickFrames(const QString& name, const QString& scratch)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        return kFixtures + "/expected/" + name;
    const QString dir = scratch + "/im-" + name;
    QDir().mkpath(dir);
    QProcess::execute(convert, {kFixtures + "/" + name + ".gif", "-coalesce", "-scene", "1", dir + "/frame-%04d.png"});
    return dir;
}

/// The first pixel (x, y) where the two images differ within `area`, or (-1, -1). Pixels that are
/// transparent in both count as equal whatever colour they carry.
QPoint firstDifference(const QImage& control, const QImage& oracle, const QSize& area)
{
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QRgb a = control.pixel(x, y);
            const QRgb b = oracle.pixel(x, y);
            if (qAlpha(a) == 0 && qAlpha(b) == 0)
                continue;
            if (a != b)
                return {x, y};
        }
    return {-1, -1};
}

} // namespace

TEST(GifOracle, ComposedFramesMatchImageMagickCoalesce)
{
    ASSERT_TRUE(QFile::exists(kTool)) << "build the gif-frames tool first";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    for (const OracleCase& c : kCases) {
        SCOPED_TRACE(c.gif);
        const QString ours = scratch.path() + "/ours-" + c.gif;
        ASSERT_EQ(QProcess::execute(kTool, {kFixtures + "/" + c.gif + ".gif", ours}), 0);
        const QString theirs = imageMagickFrames(c.imageMagickReads, scratch.path());
        const QStringList ourFrames = framesIn(ours);
        const QStringList theirFrames = framesIn(theirs);
        ASSERT_FALSE(theirFrames.isEmpty());
        ASSERT_EQ(ourFrames, theirFrames);
        for (const QString& frame : ourFrames) {
            const QImage control = QImage(ours + "/" + frame).convertToFormat(QImage::Format_ARGB32);
            const QImage oracle = QImage(theirs + "/" + frame).convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(control.size(), c.controlSize) << qPrintable(frame);
            ASSERT_GE(oracle.width(), c.controlSize.width());
            ASSERT_GE(oracle.height(), c.controlSize.height());
            const QPoint at = firstDifference(control, oracle, c.controlSize);
            EXPECT_EQ(at, QPoint(-1, -1)) << qPrintable(frame) << ": ours " << std::hex << control.pixel(at)
                                          << ", ImageMagick " << oracle.pixel(at);
        }
    }
}

TEST(GifOracle, AGifThatDoesNotLoadIsReportedWithExitStatusOne)
{
    QTemporaryDir scratch;
    const QString bad = scratch.path() + "/bad.gif";
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("GIF88a this is not a GIF");
    file.close();
    QProcess tool;
    tool.start(kTool, {bad, scratch.path() + "/out"});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(tool.readAllStandardError()).contains("does not load"));
    EXPECT_TRUE(framesIn(scratch.path() + "/out").isEmpty());
}
