#include "platform/LargeBuffer.h"

#include <cstdlib>
#include <sys/mman.h>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define CIRROLUX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CIRROLUX_ASAN 1
#endif
#endif

namespace platform {
namespace {

// Blocks from this size on are mapped with their pages populated in one go: the kernel fills a
// whole range far faster than it answers one page fault per 4 KiB page on first touch (a 96 MB
// strip: about 30 ms instead of 36 here). Under AddressSanitizer every block comes from the heap,
// so that overruns hit its guard zones and the fuzzers' allocation limits still apply.
#ifdef CIRROLUX_ASAN
constexpr bool kMapLargeBlocks = false;
#else
constexpr bool kMapLargeBlocks = true;
#endif
constexpr std::size_t kMapThreshold = std::size_t{1} << 20;

bool mapped(std::size_t bytes)
{
    return kMapLargeBlocks && bytes >= kMapThreshold;
}

} // namespace

static_assert(alignof(std::max_align_t) >= LargeBuffer::kMinAlignment, "the heap's alignment is the buffer's");

LargeBuffer LargeBuffer::allocate(std::size_t bytes) noexcept
{
    LargeBuffer buffer;
    if (bytes == 0)
        return buffer;
    if (mapped(bytes)) {
        // Anonymous pages read as zero.
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        buffer.data_ = p == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(p);
    } else {
        // calloc, not malloc and a fill: a large block arrives as fresh pages already reading as zero.
        buffer.data_ = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
    }
    if (buffer.data_ != nullptr)
        buffer.size_ = bytes;
    return buffer;
}

bool LargeBuffer::fit(std::size_t bytes) noexcept
{
    if (data_ != nullptr && bytes <= size_ && size_ - bytes <= bytes + kReuseSlack)
        return true;
    reset(); // the old block goes first, so both never take memory at once
    *this = allocate(bytes);
    return data_ != nullptr;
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
    if (data_ != nullptr && mapped(size_))
        munmap(data_, size_);
    else
        std::free(data_);
    data_ = nullptr;
    size_ = 0;
}

} // namespace platform
