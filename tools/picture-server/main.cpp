// picture-server: serves a catalogue folder as the local picture server until SIGINT or SIGTERM.
#include "PictureServer.h"
#include "SigningKey.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

// `catalogue` stays empty until --catalogue is given, and parseArgs refuses it empty.
struct Options {
    int port = 8765;
    std::string catalogue;
};

void usage()
{
    std::fprintf(stderr, "usage: picture-server [--port N] --catalogue DIR\n"
                         "       picture-server --demo-extractor-key\n"
                         "  --port N         port on 127.0.0.1 (default 8765, 0 = any free port)\n"
                         "  --catalogue DIR  folder holding catalogue.txt and the files it serves\n"
                         "  --demo-extractor-key  prints the public half of the key the sample\n"
                         "                   extractor is signed with (base64) and ends\n");
}

// strtol in base 10; rejects empty text, trailing characters as in "80x", and values outside
// 0..65535, while 0 is let through to ask for any free port.
std::optional<int> parsePort(const char* text)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 65535)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<Options> parseArgs(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        // hasValue keeps argv[++i] inside argv: "--port" as the last argument falls to the final
        // branch and fails. A repeated option keeps its last value.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--port") == 0 && hasValue) {
            const auto port = parsePort(argv[++i]);
            if (!port)
                return std::nullopt;
            options.port = *port;
        } else if (std::strcmp(argv[i], "--catalogue") == 0 && hasValue) {
            options.catalogue = argv[++i];
        } else {
            return std::nullopt;
        }
    }
    if (options.catalogue.empty())
        return std::nullopt;
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    // The key option counts only as the sole argument; alongside others parseArgs treats it as
    // unknown and usage is printed.
    if (argc == 2 && std::strcmp(argv[1], "--demo-extractor-key") == 0) {
        std::printf("%s\n", picture_server::toBase64(picture_server::demoExtractorKey().publicKey()).c_str());
        return 0;
    }
    const auto options = parseArgs(argc, argv);
    if (!options) {
        usage();
        // Exit status 2 marks bad arguments, 1 a catalogue or listening failure.
        return 2;
    }
    // Block the stop signals before any thread starts, so every thread inherits the mask and
    // sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    picture_server::PictureServer server;
    std::string error;
    if (!server.loadCatalogue(options->catalogue, &error)) {
        std::fprintf(stderr, "picture-server: %s\n", error.c_str());
        return 1;
    }
    if (!server.start(options->port)) {
        std::fprintf(stderr, "picture-server: cannot listen on 127.0.0.1:%d\n", options->port);
        return 1;
    }
    // Printed only after start succeeds, so the URLs are those of a listening server.
    std::printf("picture-server: serving %s at %s (query script %s)\n", options->catalogue.c_str(),
                server.siteUrl().c_str(), server.scriptUrl().c_str());
    // Flushed because stdout may be a buffered pipe and the process next blocks in sigwait.
    std::fflush(stdout);
    int received = 0;
    // Blocks the main thread until SIGINT or SIGTERM arrives; the server is then stopped before
    // exit.
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}
