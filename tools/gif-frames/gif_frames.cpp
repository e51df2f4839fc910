// gif-frames FILE OUTDIR: loads a GIF through the GIF control at scale 1, steps through its frames
// in the order the animation plays them, and writes the image as shown after each frame as
// OUTDIR/frame-0001.png, frame-0002.png, ... (transparent wherever the background shows). A GIF
// that does not load is reported with the reason and exit status 1.
#include "platform/Events.h"
#include "ucGifView/ByteSpan.h"
#include "ucGifView/core/GifStrip.h"
#include "ucGifView/ucGifView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <cstdio>
#include <cstdlib>

namespace {

/// Why the control refused these bytes, in the core's words.
QString whyNotLoaded(const QByteArray& bytes)
{
    gifcore::ParsedGif parsed;
    if (gifcore::ParseGifStream(byteSpan(bytes), parsed) == 0)
        return QString::fromLatin1(gifcore::GifErrorText(parsed.error));
    gifcore::StripLayout layout;
    const gifcore::GifError error = gifcore::LayoutFrameStrip(parsed, parsed.frames.size() == 1, layout);
    if (error != gifcore::GifError::None)
        return QString::fromLatin1(gifcore::GifErrorText(error));
    return QStringLiteral("its frames do not fit in memory");
}

/// Runs the deferred decoding of frames 2..n; the control reports frame 1 when it is over.
bool waitForDecoding(ucGifView& view, const bool& decoded)
{
    QElapsedTimer clock;
    clock.start();
    while (!decoded && clock.elapsed() < 10000)
        platform::DoEvents();
    return decoded || view.FrameCount() == 1;
}

/// The control as drawn, on a transparent background.
QImage shown(ucGifView& view)
{
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool savePng(const QImage& image, const QString& path)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: gif-frames FILE OUTDIR\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "gif-frames: cannot read %s: %s\n", argv[1], qPrintable(file.errorString()));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    ucGifView view;
    view.setStretch(4); // actual size: scale 1
    view.setDelayAnimation(2);
    bool decoded = false;
    QObject::connect(&view, &ucGifView::FrameChanged, [&decoded](int, bool&) { decoded = true; });
    if (!view.LoadAnimatedGIF_Array(bytes) || !waitForDecoding(view, decoded)) {
        std::fprintf(stderr, "gif-frames: %s does not load: %s\n", argv[1], qPrintable(whyNotLoaded(bytes)));
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "gif-frames: cannot create %s\n", argv[2]);
        return 1;
    }
    for (int k = 1; k <= view.FrameCount(); ++k) {
        if (k > 1)
            view.setAction(3); // the next frame, as a tick would show it
        const QString name = out.filePath(QStringLiteral("frame-%1.png").arg(k, 4, 10, QLatin1Char('0')));
        if (!savePng(shown(view), name)) {
            std::fprintf(stderr, "gif-frames: cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
