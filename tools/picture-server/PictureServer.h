// The local picture server: a real HTTP server on 127.0.0.1 (or another address of this machine)
// that answers the picture-server queries from a catalogue folder and serves that folder's files.
// Tests start it in-process on a free port; the picture-server program runs it for the slide show.
// start(), stop() and isRunning() belong to the thread that owns the object; the other members may
// be called from any thread.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace picture_server {

class PictureServer {
public:
    // Path of the query script on the server.
    static constexpr const char* kScriptPath = "/cirrolux6/server.php";

    PictureServer();
    // Stops the server if it runs.
    ~PictureServer();
    PictureServer(const PictureServer&) = delete;
    PictureServer& operator=(const PictureServer&) = delete;

    // Loads `folder`/catalogue.txt and serves the files of `folder`. May be called again, also
    // while running. On failure returns false, keeps the previous catalogue and puts the reason
    // into `error` when given.
    bool loadCatalogue(const std::filesystem::path& folder, std::string* error = nullptr);

    // Starts listening on `host`:`port` (0: a free port chosen by the system) and answers on a
    // thread of its own; the addresses it gives out name that host. Returns false when the port
    // cannot be bound, no catalogue is loaded or the server already runs.
    bool start(int port = 0, const std::string& host = "127.0.0.1");
    // Stops listening, releases held requests and joins the server thread; safe to call twice.
    void stop();
    bool isRunning() const;

    // The port listened on (0 before start()).
    int port() const;
    // "http://HOST:PORT/cirrolux6/server.php?": the query script, ready for "p=1&x00=...".
    std::string scriptUrl() const;
    // "http://HOST:PORT/": the site root, where currentversion.html lies.
    std::string siteUrl() const;

    // The sample catalogue that ships with the sources.
    static std::filesystem::path sampleCatalogueDir();

    // --- Test knobs; each may be changed while the server runs. ---
    // Waits this long before answering any request (script and files).
    void setReplyDelay(std::chrono::milliseconds delay);
    // While true, requests are accepted but not answered until this is set false or stop() runs.
    void setHoldReplies(bool hold);
    // Answers requests for `path` (for example "/currentversion.html" or kScriptPath) with
    // `status` and an empty body; status 0 removes the rule.
    void forceStatus(const std::string& path, int status);
    // The next query with x00 tag `tag` (for example "x8888") gets `body` as it stands instead of
    // the normal reply; bodies queued for a tag are used once each, in order.
    void queueReply(const std::string& tag, std::string body);
    // The request targets (path and query, as sent) received so far, oldest first.
    std::vector<std::string> requests() const;
    // The Via header of each of those requests ("" where there was none): a proxy names itself there.
    std::vector<std::string> viaHeaders() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace picture_server
