#include "platform/Picture.h"

#include "platform/Files.h"
#include "platform/Units.h"

#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace platform {

int Picture::Width() const
{
    return static_cast<int>(roundHalfEven(pixelsToHimetric(image_.width())));
}

int Picture::Height() const
{
    return static_cast<int>(roundHalfEven(pixelsToHimetric(image_.height())));
}

Picture LoadPicture(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage img = reader.read();
    return Picture(std::move(img));
}

QSize pictureFileSize(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.size();
}

bool SavePictureBmp(const QImage& image, const QString& path)
{
    QSaveFile file(path);
    if (image.isNull())
        return false;
    if (!file.open(QIODevice::WriteOnly)) {
        reportWriteFailure(path, file.errorString());
        return false;
    }
    QImageWriter writer(&file, "bmp");
    if (!writer.write(image)) {
        reportWriteFailure(path, writer.errorString());
        file.cancelWriting();
        return false;
    }
    return commitWhole(file);
}

} // namespace platform
