#include "platform/PageToucher.h"

#include <system_error>

namespace {

/// Below this a thread costs more than it saves.
constexpr std::size_t kThreadThreshold = std::size_t{1} << 20;
constexpr std::size_t kPage = 4096;

void touch(std::uint8_t* data, std::size_t bytes)
{
    // Volatile, so that the stores of a value already there are not left out.
    volatile std::uint8_t* p = data;
    for (std::size_t i = 0; i < bytes; i += kPage)
        p[i] = 0;
}

} // namespace

namespace platform {

void PageToucher::start(std::uint8_t* data, std::size_t bytes)
{
    wait();
    if (bytes >= kThreadThreshold) {
        try {
            thread_ = std::thread(touch, data, bytes);
            return;
        } catch (const std::system_error&) {
            // no thread to be had: touched here instead
        }
    }
    touch(data, bytes);
}

bool PageToucher::fit(LargeBuffer& buffer, std::size_t bytes)
{
    wait();
    const std::uint8_t* kept = buffer.data();
    if (!buffer.fit(bytes))
        return false;
    if (buffer.data() != kept)
        start(buffer.data(), bytes);
    return true;
}

void PageToucher::wait()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace platform
