// Loading: files, byte arrays, a truncated or refused GIF, and remote loading over HTTP from a
// server on 127.0.0.1 with its two events.
#include "GifViewTestSupport.h"

#include "GifTestSupport.h"

#include "platform/Events.h"
#include "platform/HttpTestServer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gifview_test;

namespace {

QByteArray threeFrames()
{
    return makeGif(6, 4, basicPalette(),
                   {solidFrame(0, 0, 6, 4, 0, 1), solidFrame(1, 1, 2, 2, 1, 1), solidFrame(3, 1, 2, 2, 2, 1)});
}

QByteArray oneFrame()
{
    return makeGif(3, 2, basicPalette(), {solidFrame(0, 0, 3, 2, 2)});
}

/// Counts the two remote events (QSignalSpy cannot take RemoteLoadComplete's bool&).
struct RemoteEvents {
    explicit RemoteEvents(ucGifView& v)
    {
        QObject::connect(&v, &ucGifView::RemoteLoadComplete, [this](float, float, bool&) { ++complete; });
        QObject::connect(&v, &ucGifView::RemoteLoadFailure, [this] { ++failure; });
    }
    /// Pumps events until one of them arrived (ten seconds at most).
    bool wait() const
    {
        QElapsedTimer clock;
        clock.start();
        while (complete + failure == 0 && clock.elapsed() < 10000)
            platform::DoEvents();
        return complete + failure > 0;
    }
    int complete = 0;
    int failure = 0;
};

} // namespace

TEST(GifViewLoading, FileLoadsAndMissingOrEmptyFilesLeaveTheControlEmpty)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("anim.gif");
    const QString empty = dir.filePath("empty.gif");
    {
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(threeFrames());
        QFile e(empty);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    }
    ucGifView v;
    EXPECT_TRUE(v.LoadAnimatedGIF_File(good));
    EXPECT_EQ(v.FrameCount(), 3);
    EXPECT_FALSE(v.LoadAnimatedGIF_File(dir.filePath("missing.gif")));
    EXPECT_EQ(v.CurrentFrame(), 0); // the first GIF is gone too
    EXPECT_TRUE(v.LoadAnimatedGIF_File(good));
    EXPECT_FALSE(v.LoadAnimatedGIF_File(empty));
    EXPECT_EQ(v.FrameCount(), 0);
}

TEST(GifViewLoading, TruncatedGifKeepsItsCompleteFrames)
{
    const QByteArray whole = threeFrames();
    ucGifView v;
    // Cut inside the third frame's image data.
    ASSERT_TRUE(v.LoadAnimatedGIF_Array(whole.left(whole.size() - 4)));
    EXPECT_EQ(v.FrameCount(), 2);
}

TEST(GifViewLoading, RefusedGifsLeaveTheControlEmpty)
{
    QByteArray badSignature = oneFrame();
    badSignature[4] = '8'; // GIF88a
    QByteArray mixedCase = oneFrame();
    mixedCase[0] = 'g';
    mixedCase[5] = 'A';
    ucGifView v;
    EXPECT_TRUE(v.LoadAnimatedGIF_Array(mixedCase));
    EXPECT_FALSE(v.LoadAnimatedGIF_Array(badSignature));
    EXPECT_FALSE(v.LoadAnimatedGIF_Array(QByteArray()));
    EXPECT_FALSE(v.LoadAnimatedGIF_Array(makeGif(2, 2, {}, {solidFrame(0, 0, 2, 2, 0)}))); // no colour table
    EXPECT_EQ(v.CurrentFrame(), 0);
}

TEST(GifViewLoading, StripMemoryIsKeptAcrossLoadsWhileItFits)
{
    // A frame of 6000 x 3000 whose data ends at once decodes to index 0: an 18 MB strip cheaply.
    const QByteArray large = [] {
        const giftest::Bytes file =
            giftest::GifWriter("GIF89a", 0, 0, 2).image(0, 0, 6000, 3000, 0, false, 2, {0}).trailer().bytes();
        return QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
    }();
    const QByteArray red = makeGif(4, 1, basicPalette(), {solidFrame(0, 0, 4, 1, 0), solidFrame(1, 0, 2, 1, 3)});
    const QByteArray blue = makeGif(4, 1, basicPalette(), {solidFrame(0, 0, 4, 1, 2), solidFrame(1, 0, 2, 1, 1)});
    ucGifView v;
    v.setStretch(4);
    v.setDelayAnimation(0);
    ASSERT_TRUE(v.LoadAnimatedGIF_Array(red));
    const std::size_t small = ucGifViewProbe::stripMemory(v);
    EXPECT_EQ(small, 8u); // two frames of 4 and 2 columns, one row
    ASSERT_TRUE(v.LoadAnimatedGIF_Array(blue));
    EXPECT_EQ(ucGifViewProbe::stripMemory(v), small);
    // The kept memory still holds the first GIF's indices; the second GIF's frames are its own.
    EXPECT_EQ(argbAt(renderControl(v), 0, 0), 0xFF0000FFu);
    v.setAction(3);
    EXPECT_EQ(argbAt(renderControl(v), 1, 0), 0xFF00FF00u);

    ASSERT_TRUE(v.LoadAnimatedGIF_Array(large));
    EXPECT_EQ(ucGifViewProbe::stripMemory(v), 6000u * 3000u);
    ASSERT_TRUE(v.LoadAnimatedGIF_Array(red)); // far smaller: the large block is not held for it
    EXPECT_EQ(ucGifViewProbe::stripMemory(v), small);
    EXPECT_FALSE(v.LoadAnimatedGIF_Array(QByteArray("GIF89a")));
    EXPECT_EQ(ucGifViewProbe::stripMemory(v), 0u); // emptied for good
}

TEST(GifViewLoading, CanvasMemoryIsKeptAcrossLoadsAndNothingOfTheLastGifShows)
{
    // Both GIFs compose on a canvas without a mask; the second one's first frame covers only its
    // middle columns, so the kept memory's red and white must not show around it.
    const QByteArray first =
        makeGif(4, 2, basicPalette(), {solidFrame(0, 0, 4, 2, 0, 1), solidFrame(0, 1, 4, 1, 3, 1)});
    const QByteArray second =
        makeGif(4, 2, basicPalette(), {solidFrame(1, 0, 2, 2, 2, 1), solidFrame(3, 0, 1, 1, 1, 1)});
    ucGifView v;
    v.setStretch(4);
    v.setDelayAnimation(0);
    ASSERT_TRUE(v.LoadAnimatedGIF_Array(first));
    v.setAction(3);
    renderControl(v);
    const void* memory = ucGifViewProbe::canvasMemory(v);
    ASSERT_NE(memory, nullptr);
    ASSERT_TRUE(v.LoadAnimatedGIF_Array(second));
    EXPECT_EQ(ucGifViewProbe::canvasMemory(v), memory);
    const QImage shown = renderControl(v);
    ASSERT_EQ(shown.size(), QSize(4, 2));
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(argbAt(shown, 0, y), 0xFF000000u) << y;
        EXPECT_EQ(argbAt(shown, 1, y), 0xFF0000FFu) << y;
        EXPECT_EQ(argbAt(shown, 3, y), 0xFF000000u) << y;
    }
    EXPECT_FALSE(v.LoadAnimatedGIF_Array(QByteArray("GIF89a")));
    EXPECT_EQ(ucGifViewProbe::canvasMemory(v), nullptr); // emptied for good
}

class RemoteLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto serve = [](QByteArray body) {
            return [body](const httplib::Request&, httplib::Response& res) {
                res.set_content(body.toStdString(), "image/gif");
            };
        };
        server.routes().Get("/anim.gif", serve(threeFrames()));
        server.routes().Get("/short.gif", serve(oneFrame().left(14)));
        server.routes().Get("/notgif.gif", serve(QByteArray(40, 'x')));
        static const char broken[] = "GIF89a\x10\x00\x20\x00 and then nothing";
        server.routes().Get("/broken.gif", serve(QByteArray(broken, sizeof broken - 1)));
        server.start();
    }

    platform_test::HttpTestServer server;
};

TEST_F(RemoteLoading, CompleteReportsTheScreenSizeInTwipsThenLoads)
{
    ucGifView v;
    float width = 0;
    float height = 0;
    QObject::connect(&v, &ucGifView::RemoteLoadComplete, [&](float w, float h, bool&) {
        width = w;
        height = h;
    });
    RemoteEvents events(v);
    v.LoadAnimatedGIF_Remote(server.url("/anim.gif"));
    ASSERT_TRUE(events.wait());
    EXPECT_EQ(events.failure, 0);
    EXPECT_EQ(width, 6 * 15.0f);
    EXPECT_EQ(height, 4 * 15.0f);
    EXPECT_EQ(v.FrameCount(), 3);
}

TEST_F(RemoteLoading, FailuresRaiseRemoteLoadFailure)
{
    for (const char* path : {"/short.gif", "/notgif.gif", "/missing.gif"}) {
        ucGifView v;
        RemoteEvents events(v);
        v.LoadAnimatedGIF_Remote(server.url(path));
        ASSERT_TRUE(events.wait()) << path;
        EXPECT_EQ(events.failure, 1) << path;
        EXPECT_EQ(events.complete, 0) << path;
    }
}

TEST_F(RemoteLoading, CancelKeepsThePreviousGifAndABrokenBodyLeavesTheControlEmpty)
{
    ucGifView v;
    ASSERT_TRUE(v.LoadAnimatedGIF_Array(oneFrame()));
    QObject::connect(&v, &ucGifView::RemoteLoadComplete, [](float, float, bool& cancel) { cancel = true; });
    RemoteEvents events(v);
    v.LoadAnimatedGIF_Remote(server.url("/anim.gif"));
    ASSERT_TRUE(events.wait());
    EXPECT_EQ(events.complete, 1);
    EXPECT_EQ(v.FrameCount(), 1);
    EXPECT_TRUE(ucGifViewProbe::gifBytes(v).isEmpty());

    ucGifView w;
    RemoteEvents wEvents(w);
    w.LoadAnimatedGIF_Remote(server.url("/broken.gif"));
    ASSERT_TRUE(wEvents.wait());
    EXPECT_EQ(wEvents.complete, 1); // the signature passed...
    EXPECT_EQ(wEvents.failure, 0);
    EXPECT_EQ(w.CurrentFrame(), 0); // ...but nothing loads, and no further event says so
}

TEST_F(RemoteLoading, EmptyAddressDoesNothing)
{
    ucGifView v;
    QSignalSpy failure(&v, &ucGifView::RemoteLoadFailure);
    v.LoadAnimatedGIF_Remote(QString());
    platform::DoEvents();
    EXPECT_TRUE(failure.isEmpty());
    EXPECT_EQ(server.requestCount(), 0);
}
