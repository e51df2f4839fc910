#include "platform/LargeBuffer.h"

#include <cstdlib>
#include <utility>

namespace platform {

static_assert(alignof(std::max_align_t) >= LargeBuffer::kMinAlignment, "the heap's alignment is the buffer's");

LargeBuffer LargeBuffer::allocate(std::size_t bytes) noexcept
{
    LargeBuffer buffer;
    if (bytes == 0)
        return buffer;
    // calloc, not malloc and a fill: a large block arrives as fresh pages already reading as zero.
    buffer.data_ = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
    if (buffer.data_ != nullptr)
        buffer.size_ = bytes;
    return buffer;
}

LargeBuffer::~LargeBuffer()
{
    reset();
}

LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
{
}

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept
{
    if (this != &other) {
        reset();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void LargeBuffer::reset() noexcept
{
    std::free(data_);
    data_ = nullptr;
    size_ = 0;
}

} // namespace platform
