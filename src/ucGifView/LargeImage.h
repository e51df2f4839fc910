#pragma once
// Images over platform::LargeBuffer blocks: the frame strip and the canvas can take hundreds of
// megabytes, which such a block maps faster than the heap hands them out.
#include "platform/LargeBuffer.h"

#include <QImage>

/// An image over a fresh zero-filled block that goes with the image's last copy; rows are padded
/// to whole 32-bit units. A null image when the memory cannot be had.
QImage largeImage(int width, int height, QImage::Format format);

/// An image over the first bytes of `buffer`, which it does not own: the caller keeps the buffer
/// while the image (or any copy of it) lives. A null image when the buffer is too small.
QImage imageOver(const platform::LargeBuffer& buffer, int width, int height, QImage::Format format);
