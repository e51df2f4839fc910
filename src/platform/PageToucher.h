#pragma once
// Mapping a large fresh block of memory costs far more on some machines than using it (on a virtual
// machine each page's first touch goes through the host). A PageToucher touches a block's pages on
// a thread of its own, so that this overlaps other work, such as decoding the frames, instead of
// falling on the first paint. The thread only writes zeros into the block it was given; the owner
// waits for it before using or freeing the block.
#include "platform/LargeBuffer.h"

#include <cstddef>
#include <cstdint>
#include <thread>

namespace platform {

class PageToucher {
public:
    PageToucher() = default;
    ~PageToucher() { wait(); }
    PageToucher(const PageToucher&) = delete;
    PageToucher& operator=(const PageToucher&) = delete;

    /// Starts touching the `bytes` zero-filled bytes at `data` (writing zeros, so nothing changes);
    /// a small block, or one for which no thread can be had, is touched at once. Waits for any
    /// block still being touched first.
    void start(std::uint8_t* data, std::size_t bytes);
    /// Returns once the block is touched; the caller may then use or free it.
    void wait();
    /// Fits `buffer` to `bytes` for a new use (LargeBuffer::fit, after waiting for any block still
    /// being touched) and starts touching the block when it is a fresh one. False when the memory
    /// cannot be had.
    bool fit(LargeBuffer& buffer, std::size_t bytes);

private:
    std::thread thread_;
};

} // namespace platform
