#pragma once
// A picture object: an image that reports its size in HIMETRIC (0.01 mm) units, the unit every
// picture size in Cirrolux is reckoned in. Copies share the pixels (QImage is shared).
//
// A picture may hold its pixels at another size than its own: a still picture is held at the size
// it is shown at, so that a paint draws it 1:1. It still reports its own size, which is what every
// placement is computed from.
#include <QImage>

namespace platform {

class Picture {
public:
    Picture() = default;
    /// A picture held at its own size.
    explicit Picture(QImage image) : image_(std::move(image)), ownSize_(image_.size()) {}
    /// A picture of `ownSize` pixels held as `held`, which may have another size.
    Picture(QImage held, QSize ownSize) : image_(std::move(held)), ownSize_(ownSize) {}

    /// True when the picture holds nothing (the empty picture).
    bool isNothing() const { return image_.isNull(); }
    /// The pixels held.
    const QImage& image() const { return image_; }
    /// The picture's own size in pixels; 0 x 0 for the empty picture.
    QSize ownSize() const { return image_.isNull() ? QSize(0, 0) : ownSize_; }

    /// Width and height of its own size in HIMETRIC, rounded half to even; 0 for the empty picture.
    int Width() const;
    int Height() const;

private:
    QImage image_;
    QSize ownSize_;
};

/// Pixels in HIMETRIC, rounded half to even, as a picture reports its size.
int pixelsToHimetricRounded(int pixels);

/// Loads a JPEG, GIF (first frame), BMP or PNG file at its own size; the empty picture when it
/// cannot be decoded.
Picture LoadPicture(const QString& path);

/// Loads a picture file held at `heldSize`, decoded straight to that size where the format allows
/// it (a JPEG's DCT scaled by the decoder, then a smooth finish to the exact size; other formats
/// decoded whole and scaled smoothly once); the picture keeps the own size its file declares. An
/// invalid `heldSize`, or the file's own size, loads it whole. The pixels are held in the format a
/// paint draws fastest (32 bits, premultiplied alpha where the picture has any). The empty picture
/// when the file cannot be decoded.
Picture LoadPicture(const QString& path, QSize heldSize);

/// `picture` held at `heldSize`, smoothly scaled from what it holds; the same picture when it is
/// held at that size already or `heldSize` is invalid. The own size is kept.
Picture heldAt(const Picture& picture, QSize heldSize);

/// The pixel size a picture file declares in its header, read without decoding the pixels; an
/// invalid size when the file cannot be read or its format does not tell.
QSize pictureFileSize(const QString& path);

/// Saves an image as a BMP file, whole or not at all (an earlier file stays when the save fails);
/// false on failure.
bool SavePictureBmp(const QImage& image, const QString& path);

} // namespace platform
