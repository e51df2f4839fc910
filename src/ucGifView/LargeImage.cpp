#include "ucGifView/LargeImage.h"

#include <memory>
#include <new>

namespace {

qsizetype paddedRow(int width, QImage::Format format)
{
    const qsizetype bits = qsizetype{width} * QImage::toPixelFormat(format).bitsPerPixel();
    return ((bits + 31) / 32) * 4;
}

void freeBuffer(void* buffer)
{
    delete static_cast<platform::LargeBuffer*>(buffer);
}

} // namespace

QImage largeImage(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0)
        return {};
    const qsizetype stride = paddedRow(width, format);
    std::unique_ptr<platform::LargeBuffer> buffer(new (std::nothrow) platform::LargeBuffer(
        platform::LargeBuffer::allocate(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height))));
    if (!buffer || buffer->isNull())
        return {};
    QImage image(buffer->data(), width, height, stride, format, freeBuffer, buffer.get());
    if (!image.isNull())
        buffer.release(); // the image owns it now
    return image;
}

QImage imageOver(const platform::LargeBuffer& buffer, int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0)
        return {};
    const qsizetype stride = paddedRow(width, format);
    if (static_cast<std::size_t>(stride) * static_cast<std::size_t>(height) > buffer.size())
        return {};
    return QImage(buffer.data(), width, height, stride, format);
}
