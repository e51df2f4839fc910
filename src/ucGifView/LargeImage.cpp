/*
 * Computes the byte size of an image whose rows are padded to 32-bit units, and wraps a QImage
 * over a large buffer's bytes only when the buffer holds that many.
 */
#include "ucGifView/LargeImage.h"

namespace {

qsizetype paddedRow(int width, QImage::Format format)
{
    const qsizetype bits = qsizetype{width} * QImage::toPixelFormat(format).bitsPerPixel();
    // Width 3 at 24 bits per pixel gives 72 bits, which round up to 96 bits, so each row takes 12
    // bytes.
    return ((bits + 31) / 32) * 4;
}

} // namespace

std::size_t imageBytes(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0)
        return 0;
    return static_cast<std::size_t>(paddedRow(width, format)) * static_cast<std::size_t>(height);
}

QImage imageOver(const platform::LargeBuffer& buffer, int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0)
        return {};
    if (imageBytes(width, height, format) > buffer.size())
        return {};
    return QImage(buffer.data(), width, height, paddedRow(width, format), format);
}
