#include "platform/Picture.h"

#include "platform/Files.h"
#include "platform/Units.h"

#include <QImageReader>
#include <QImageWriter>

namespace platform {

namespace {

// Pixels in the format a paint copies without converting: 32 bits, alpha premultiplied where the
// picture has any.
QImage paintReady(QImage image)
{
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    return image.format() == format ? image : image.convertToFormat(format);
}

} // namespace

int pixelsToHimetricRounded(int pixels)
{
    return static_cast<int>(roundHalfEven(pixelsToHimetric(pixels)));
}

int Picture::Width() const
{
    return pixelsToHimetricRounded(ownSize().width());
}

int Picture::Height() const
{
    return pixelsToHimetricRounded(ownSize().height());
}

Picture LoadPicture(const QString& path)
{
    return LoadPicture(path, QSize());
}

Picture LoadPicture(const QString& path, QSize heldSize)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize own = reader.size();
    // The reader scales a JPEG's DCT to the nearest eighth at or above this size and finishes
    // smoothly; formats it cannot scale while decoding are decoded whole and scaled smoothly.
    if (!heldSize.isEmpty() && !own.isEmpty() && heldSize != own)
        reader.setScaledSize(heldSize);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    const QSize ownSize = own.isEmpty() ? image.size() : own;
    return Picture(paintReady(std::move(image)), ownSize);
}

Picture heldAt(const Picture& picture, QSize heldSize)
{
    if (picture.isNothing() || heldSize.isEmpty() || picture.image().size() == heldSize)
        return picture;
    return Picture(paintReady(picture.image().scaled(heldSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
                   picture.ownSize());
}

QSize pictureFileSize(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.size();
}

bool SavePictureBmp(const QImage& image, const QString& path)
{
    WholeFile file(path);
    if (image.isNull())
        return false;
    if (!file.open(QIODevice::WriteOnly)) {
        reportWriteFailure(path, file.errorString());
        return false;
    }
    QImageWriter writer(&file, "bmp");
    if (!writer.write(image)) {
        reportWriteFailure(path, writer.errorString());
        return false;
    }
    return file.commit();
}

} // namespace platform
