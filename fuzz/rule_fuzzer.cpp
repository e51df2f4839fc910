// One libFuzzer program for every window-free parser: the environment variable
// CIRROLUX_FUZZ_TARGET names the target (a folder name under fuzz/corpus, such as server_reply).
// A broken property aborts, so libFuzzer keeps the input as a crash.

#include "RuleFuzzTargets.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* name = std::getenv("CIRROLUX_FUZZ_TARGET");
    if (!name || !fuzz_targets::findRuleFuzzTarget(name)) {
        std::fprintf(stderr, "set CIRROLUX_FUZZ_TARGET to one of:");
        for (const auto& target : fuzz_targets::ruleFuzzTargets())
            std::fprintf(stderr, " %s", target.name);
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz_targets::FuzzTarget* target =
        fuzz_targets::findRuleFuzzTarget(std::getenv("CIRROLUX_FUZZ_TARGET"));
    if (!target->run(data, size))
        std::abort();
    return 0;
}
