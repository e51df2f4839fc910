#pragma once
// Images over platform::LargeBuffer blocks: the frame strip and the canvas can take hundreds of
// megabytes, which such a block maps faster than the heap hands them out, and the control keeps
// the blocks from one GIF to the next.
#include "platform/LargeBuffer.h"

#include <QImage>

/// Bytes of an image of this size and format with rows padded to whole 32-bit units (0 for an
/// image without pixels).
std::size_t imageBytes(int width, int height, QImage::Format format);

/// An image over the first bytes of `buffer`, which it does not own: the caller keeps the buffer
/// while the image (or any copy of it) lives. A null image when the buffer is too small.
QImage imageOver(const platform::LargeBuffer& buffer, int width, int height, QImage::Format format);
