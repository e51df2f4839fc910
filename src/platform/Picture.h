#pragma once
// A picture object: an image that reports its size in HIMETRIC (0.01 mm) units, as picture objects
// of the platform the program was designed for do. Copies share the pixels (QImage is shared).
#include <QImage>

namespace platform {

class Picture {
public:
    Picture() = default;
    explicit Picture(QImage image) : image_(std::move(image)) {}

    /// True when the picture holds nothing (the empty picture).
    bool isNothing() const { return image_.isNull(); }
    const QImage& image() const { return image_; }

    /// Width and height in HIMETRIC, rounded half to even; 0 for the empty picture.
    int Width() const;
    int Height() const;

private:
    QImage image_;
};

/// Loads a JPEG, GIF (first frame), BMP or PNG file; the empty picture when it cannot be decoded.
Picture LoadPicture(const QString& path);

/// The pixel size a picture file declares in its header, read without decoding the pixels; an
/// invalid size when the file cannot be read or its format does not tell.
QSize pictureFileSize(const QString& path);

/// Saves an image as a BMP file, whole or not at all (an earlier file stays when the save fails);
/// false on failure.
bool SavePictureBmp(const QImage& image, const QString& path);

} // namespace platform
