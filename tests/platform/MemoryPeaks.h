#pragma once
// Peaks of the process's resident memory, for suites that check what a hostile input may cost.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

namespace platform_test {

// AddressSanitizer keeps freed blocks in quarantine, so peaks of resident memory say nothing there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPeaksMeasurable = false;
#elif defined(__has_feature)
constexpr bool kPeaksMeasurable = !__has_feature(address_sanitizer);
#else
constexpr bool kPeaksMeasurable = true;
#endif

/// Peak resident memory since the last resetPeakMemory(), in MB.
inline long peakMemoryMb()
{
    std::ifstream status("/proc/self/status");
    for (std::string key; status >> key;) {
        if (key == "VmHWM:") {
            long kb = 0;
            status >> kb;
            return kb / 1024;
        }
    }
    return -1;
}

inline void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

inline long residentMemoryMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    statm >> pages >> pages;
    return pages * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

/// The peak since resetPeakMemory() stayed below `before` + `limitMb` (where peaks can be measured).
inline void expectPeakBelow(long before, long limitMb)
{
    if (kPeaksMeasurable) {
        EXPECT_LT(peakMemoryMb() - before, limitMb);
    }
}

} // namespace platform_test
