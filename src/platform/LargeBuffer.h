#pragma once
// Memory for large pixel buffers (a GIF's frame strip can take hundreds of megabytes): one
// zero-filled block, owned by the buffer and freed with it. Plain C++, no Qt.
//
// Large blocks are fresh anonymous mappings with their pages populated at once, so that the zero
// fill costs nothing and first use pays no page fault per page; small ones come from the heap.
// Huge pages were measured and left out: on a virtual machine
// that hands freed memory back to its host, a huge-page block allocated a few seconds after the
// last one costs several times the ordinary mapping on first use, and a slide show loads exactly
// that way.

#include <cstddef>
#include <cstdint>

namespace platform {

/// One zero-filled block of memory, freed when the buffer goes; move-only.
class LargeBuffer {
public:
    /// Every buffer starts on a boundary of at least this size.
    static constexpr std::size_t kMinAlignment = 16;

    LargeBuffer() noexcept = default;
    ~LargeBuffer();
    LargeBuffer(LargeBuffer&& other) noexcept;
    LargeBuffer& operator=(LargeBuffer&& other) noexcept;
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;

    /// Allocates `bytes` zero-filled bytes aligned to kMinAlignment. Never throws: returns a null
    /// buffer (isNull(), size 0) when `bytes` is 0 or the memory cannot be had.
    static LargeBuffer allocate(std::size_t bytes) noexcept;

    /// Makes the buffer hold at least `bytes` for a new use: a block already large enough, and
    /// at most twice that size plus kReuseSlack, is kept as it is (its contents are whatever the
    /// last use left); otherwise it is replaced by a fresh zero-filled block of `bytes`. False
    /// (and a null buffer) when the memory cannot be had; never throws.
    bool fit(std::size_t bytes) noexcept;

    /// Room a kept block may have beyond twice the size asked for.
    static constexpr std::size_t kReuseSlack = std::size_t{16} << 20;

    std::uint8_t* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }
    bool isNull() const noexcept { return data_ == nullptr; }

private:
    void reset() noexcept;

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace platform
