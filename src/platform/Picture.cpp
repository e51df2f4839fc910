#include "platform/Picture.h"

#include "platform/Units.h"

#include <QImageReader>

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

} // namespace platform
