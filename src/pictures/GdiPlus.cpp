// The bicubic picture loader on the image library and its painter.
#include "pictures/GdiPlus.h"

#include "platform/Units.h"

#include <QColor>
#include <QImageReader>
#include <QPainter>
#include <set>

namespace gdiplus {
namespace {

// Open sessions by token; the module is one per process and runs on the UI thread only.
std::set<uint32_t>& openSessions()
{
    static std::set<uint32_t> sessions;
    return sessions;
}

uint32_t nextToken = 0;

[[noreturn]] void raiseLoadError(const QString& PicFile)
{
    throw NumberedError(kGdiPlusErrorNumber, kGdiPlusErrorSource, QStringLiteral("Error loading picture ") + PicFile);
}

QColor fromOleColor(uint32_t c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// The size the image takes in a Width x Height canvas: stretched over it, or with its ratio kept.
QSize drawnSize(QSize own, int32_t Width, int32_t Height, bool RetainRatio)
{
    if (!RetainRatio)
        return QSize(Width, Height);
    const TargetSize size = retainedRatioSize(own.width(), own.height(), Width, Height);
    return QSize(size.width, size.height);
}

// The file decoded straight to the size it is drawn at in a Width x Height canvas (-1: its own
// size): the reader scales a JPEG's DCT and finishes smoothly, and scales other formats smoothly
// once decoded. A null image when the file cannot be decoded.
QImage readImage(const QString& PicFile, int32_t Width, int32_t Height, bool RetainRatio)
{
    QImageReader reader(PicFile);
    reader.setDecideFormatFromContent(true);
    const QSize own = reader.size();
    if (Width > 0 && Height > 0 && !own.isEmpty()) {
        const QSize target = drawnSize(own, Width, Height, RetainRatio);
        if (target != own && !target.isEmpty())
            reader.setScaledSize(target);
    }
    return reader.read();
}

// Draws the whole image into the canvas, stretched or with its ratio kept, top-left aligned.
void drawImage(QImage& canvas, const QImage& image, bool RetainRatio)
{
    const QSize target = drawnSize(image.size(), canvas.width(), canvas.height(), RetainRatio);
    QPainter painter(&canvas);
    if (target == image.size()) {
        painter.drawImage(QPoint(0, 0), image);
        return;
    }
    // The smooth scaler averages the source when shrinking and interpolates when enlarging.
    painter.drawImage(QPoint(0, 0), image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace

NumberedError::NumberedError(int number, QString source, QString description)
    : std::runtime_error(description.toStdString()), number_(number), source_(std::move(source)),
      description_(std::move(description))
{
}

uint32_t Gdiplus_Start()
{
    do
        ++nextToken;
    while (nextToken == 0 || openSessions().count(nextToken));
    openSessions().insert(nextToken);
    return nextToken;
}

void Gdiplus_Stop(uint32_t Token)
{
    openSessions().erase(Token);
}

bool gdiplusRunning()
{
    return !openSessions().empty();
}

TargetSize retainedRatioSize(int w, int h, int32_t Width, int32_t Height)
{
    const double r = static_cast<double>(w) / h;
    const double b = static_cast<double>(Width) / Height;
    if (b < r)
        return {static_cast<int>(Width), static_cast<int>(platform::roundHalfEven(Width / r))};
    return {static_cast<int>(platform::roundHalfEven(Height * r)), static_cast<int>(Height)};
}

platform::Picture LoadPictureGDIPlus(const QString& PicFile, int32_t Width, int32_t Height, uint32_t BackColor,
                                     bool RetainRatio)
{
    if (!gdiplusRunning())
        raiseLoadError(PicFile);
    const QImage image = readImage(PicFile, Width, Height, RetainRatio);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        raiseLoadError(PicFile);
    if (Width == -1 || Height == -1) {
        Width = image.width();
        Height = image.height();
    }
    if (Width <= 0 || Height <= 0)
        return platform::Picture();
    QImage canvas(Width, Height, QImage::Format_RGB32);
    if (canvas.isNull())
        raiseLoadError(PicFile);
    canvas.fill(fromOleColor(BackColor));
    drawImage(canvas, image, RetainRatio);
    return platform::Picture(std::move(canvas));
}

} // namespace gdiplus
