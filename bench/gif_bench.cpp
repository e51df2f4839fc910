// gif_bench FILE...: decodes every frame of each GIF from memory with our core, giflib (DGifSlurp)
// and stb_image, after checking that our colour indices agree with giflib's. Prints the best of
// several interleaved rounds per decoder and ends with one line per file: `ratio giflib/ours <file> <x>`. Each
// decoder gets fresh memory for its output in every run, as a load does; one more line shows our
// time when the strip is already mapped (page faults of a large strip are the system's cost).

#include "gif_bench_decoders.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using bench::Bytes;

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double msOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

// Best time in milliseconds of each piece of work over `rounds` rounds, after one warm-up round;
// each round runs every piece once, so that all of them see the machine in the same state.
std::vector<double> bestOfInterleaved(int rounds, const std::vector<std::function<void()>>& work)
{
    std::vector<double> best(work.size(), 1e300);
    for (int r = 0; r <= rounds; ++r)
        for (std::size_t k = 0; k < work.size(); ++k) {
            const double ms = msOf(work[k]);
            if (r > 0)
                best[k] = std::min(best[k], ms);
        }
    return best;
}

bool sameIndices(const Bytes& file, const std::string& name)
{
    std::vector<bench::FrameIndices> ours, theirs;
    bench::decodeOurs(file, &ours);
    bench::decodeGiflib(file, &theirs);
    if (ours.empty() || ours.size() != theirs.size()) {
        std::printf("%s: %zu frames decoded, giflib has %zu\n", name.c_str(), ours.size(), theirs.size());
        return false;
    }
    for (std::size_t k = 0; k < ours.size(); ++k) {
        if (ours[k].pixels != theirs[k].pixels) {
            std::printf("%s: frame %zu differs from giflib's\n", name.c_str(), k + 1);
            return false;
        }
    }
    std::printf("%s: %zu frames, indices agree with giflib\n", name.c_str(), ours.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: gif_bench FILE.gif...\n");
        return 2;
    }
    std::vector<std::string> ratios;
    bool allAgree = true;
    for (int i = 1; i < argc; ++i) {
        const std::string path = argv[i];
        const std::string name = path.substr(path.find_last_of('/') + 1);
        const Bytes file = readFile(path);
        if (!sameIndices(file, name)) {
            allAgree = false;
            continue;
        }
        const int rounds = file.size() > (4 << 20) ? 7 : 15;
        platform::LargeBuffer strip;
        const std::vector<double> t = bestOfInterleaved(
            rounds, {[&] { bench::decodeOurs(file, nullptr); }, [&] { bench::decodeGiflib(file, nullptr); },
                     [&] { bench::decodeStb(file); }, [&] { bench::decodeOurs(file, nullptr, &strip); }});
        const double ours = t[0], giflib = t[1], stb = t[2], decodingAlone = t[3];
        std::printf("%s: ours %.2f ms, giflib %.2f ms, stb_image %.2f ms (stb_image/ours %.2f)\n", name.c_str(), ours,
                    giflib, stb, stb / ours);
        std::printf("%s: ours into a strip already mapped %.2f ms (giflib/ours %.2f): fresh memory costs %.2f ms\n",
                    name.c_str(), decodingAlone, giflib / decodingAlone, ours - decodingAlone);
        char line[256];
        std::snprintf(line, sizeof line, "ratio giflib/ours %s %.2f", name.c_str(), giflib / ours);
        ratios.push_back(line);
    }
    for (const std::string& r : ratios)
        std::printf("%s\n", r.c_str());
    return allAgree ? 0 : 1;
}
