#pragma once
// The fuzz targets of the window-free parsers: each takes any bytes, runs them through one reader
// the way the program does, and checks what must hold for every input (bounds, no lost or invented
// text). The libFuzzer programs and the corpus replay test share this table; a new parser becomes
// one more entry here and one more folder under fuzz/corpus.
#include <cstddef>
#include <cstdint>
#include <span>

namespace fuzz_targets {

/// Runs one input; false when a property that must hold for every input was broken.
using FuzzEntry = bool (*)(const std::uint8_t* data, std::size_t size);

struct FuzzTarget {
    const char* name; ///< also the folder of its seed corpus under fuzz/corpus
    FuzzEntry run;
};

/// Every target, in a fixed order.
std::span<const FuzzTarget> ruleFuzzTargets();

/// The target called `name`, or nullptr.
const FuzzTarget* findRuleFuzzTarget(const char* name);

} // namespace fuzz_targets
