// gif_bench FILE...: decodes every frame of each GIF from memory with our core, giflib (DGifSlurp)
// and stb_image, after checking that our colour indices agree with giflib's. Prints the best of
// several runs per decoder and ends with one line per file: `ratio giflib/ours <file> <x>`. Each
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

// Best time in milliseconds of `runs` calls, after one warm-up call.
double bestOf(int runs, const std::function<void()>& work)
{
    work();
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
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
        const int runs = file.size() > (4 << 20) ? 5 : 10;
        const double ours = bestOf(runs, [&] { bench::decodeOurs(file, nullptr); });
        const double giflib = bestOf(runs, [&] { bench::decodeGiflib(file, nullptr); });
        const double stb = bestOf(runs, [&] { bench::decodeStb(file); });
        std::printf("%s: ours %.2f ms, giflib %.2f ms, stb_image %.2f ms (stb_image/ours %.2f)\n", name.c_str(), ours,
                    giflib, stb, stb / ours);
        platform::LargeBuffer strip;
        const double decodingAlone = bestOf(runs, [&] { bench::decodeOurs(file, nullptr, &strip); });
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
