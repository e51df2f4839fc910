/*
 * Runs a cpp-httplib server on a thread of its own that answers catalogue queries and serves the
 * catalogue folder's files, with settings tests can change while it runs. Every request first
 * passes beforeRouting, which logs it and applies the delay, hold and forced-status settings, then
 * reaches answerQuery or serveFile. Impl keeps the shared state behind one mutex, whose condition
 * variable wakes requests waiting in beforeRouting. start() needs a loaded catalogue, binds,
 * launches the listener and waits until it accepts; stop() sets stopping, wakes waiters, stops
 * httplib and joins.
 */
#include "PictureServer.h"

#include "Catalogue.h"
#include "QueryReply.h"
#include "SiteFiles.h"

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <sys/socket.h>
#include <thread>

namespace fs = std::filesystem;

namespace picture_server {
namespace {

// Files above 32 MiB (33554432 bytes) are not read and get 404.
constexpr std::uintmax_t kMaxServedBytes = 32u * 1024u * 1024u;
constexpr auto kStartWait = std::chrono::seconds(5);

// One port, one listener: without SO_REUSEPORT a second server cannot share a busy port.
void reuseAddressOnly(socket_t sock)
{
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

} // namespace

struct PictureServer::Impl {
    // Guards every field up to vias; http and listener are touched only by start(), stop() and
    // isRunning() on the owning thread.
    mutable std::mutex mutex;
    std::condition_variable wake;
    // A pointer to const that loadCatalogue replaces whole; it is null until the first successful
    // load.
    std::shared_ptr<const Catalogue> catalogue;
    fs::path root;
    std::string host;
    int port = 0;
    bool stopping = false;
    std::chrono::milliseconds delay{0};
    bool hold = false;
    std::map<std::string, int> forced;
    std::map<std::string, std::deque<std::string>> queued;
    // requests and vias grow together, one entry per request, so equal indexes name the same
    // request.
    std::vector<std::string> requests;
    std::vector<std::string> vias;

    std::unique_ptr<httplib::Server> http;
    std::thread listener;

    std::unique_ptr<httplib::Server> makeServer();
    httplib::Server::HandlerResponse beforeRouting(const httplib::Request& req, httplib::Response& res);
    void answerQuery(const httplib::Request& req, httplib::Response& res);
    void serveFile(const httplib::Request& req, httplib::Response& res);
    // "HOST:PORT"; call with `mutex` held.
    std::string hostPort() const { return host + ":" + std::to_string(port); }
};

std::unique_ptr<httplib::Server> PictureServer::Impl::makeServer()
{
    auto server = std::make_unique<httplib::Server>();
    server->set_socket_options(reuseAddressOnly);
    // One request per connection and short idle limits, so stop() never waits on an idle client.
    server->set_keep_alive_max_count(1);
    server->set_keep_alive_timeout(1);
    server->set_read_timeout(2, 0);
    server->set_write_timeout(5, 0);
    server->set_pre_routing_handler([this](const auto& req, auto& res) { return beforeRouting(req, res); });
    // The dot is escaped so only the script path matches, and the route is registered before the
    // catch-all, which httplib would otherwise try first.
    server->Get(R"(/cirrolux6/server\.php)", [this](const auto& req, auto& res) { answerQuery(req, res); });
    server->Get(R"(/.*)", [this](const auto& req, auto& res) { serveFile(req, res); });
    return server;
}

// Records the request, then applies the delay, hold and forced-status knobs.
httplib::Server::HandlerResponse PictureServer::Impl::beforeRouting(const httplib::Request& req, httplib::Response& res)
{
    std::unique_lock lock(mutex);
    requests.push_back(req.target);
    vias.push_back(req.get_header_value("Via"));
    // The deadline is fixed on arrival, so a later setReplyDelay does not move it. A zero delay
    // has already passed, and stop() cuts the wait short.
    const auto until = std::chrono::steady_clock::now() + delay;
    wake.wait_until(lock, until, [this] { return stopping; });
    wake.wait(lock, [this] { return stopping || !hold; });
    // Requests released by stop() get 503 instead of an answer.
    if (stopping) {
        res.status = 503;
        return httplib::Server::HandlerResponse::Handled;
    }
    // Keyed on the path without the query, so a rule for kScriptPath covers every query and wins
    // over any queued reply.
    const auto rule = forced.find(req.path);
    if (rule == forced.end())
        return httplib::Server::HandlerResponse::Unhandled;
    res.status = rule->second;
    return httplib::Server::HandlerResponse::Handled;
}

void PictureServer::Impl::answerQuery(const httplib::Request& req, httplib::Response& res)
{
    std::string body;
    {
        std::lock_guard lock(mutex);
        // The queue key is the first five characters of x00, so "y2222[_1_]" takes bodies queued
        // for "y2222". A missing or repeated x00 gives an empty key. A queued body skips every
        // check buildReply makes.
        const auto x00 = req.params.count("x00") == 1 ? req.params.find("x00")->second : std::string();
        auto queue = queued.find(x00.substr(0, 5));
        if (queue != queued.end() && !queue->second.empty()) {
            body = std::move(queue->second.front());
            queue->second.pop_front();
        } else {
            // The lock is held while the reply is built, so loadCatalogue cannot swap the
            // catalogue midway.
            body = buildReply(*catalogue, hostPort(), req.params);
        }
    }
    res.set_content(body, "text/plain; charset=windows-1252");
}

void PictureServer::Impl::serveFile(const httplib::Request& req, httplib::Response& res)
{
    fs::path base;
    {
        std::lock_guard lock(mutex);
        // Only the root is copied under the lock; the file is read without it, so a slow read does
        // not block other requests.
        base = root;
    }
    const auto file = resolveInside(base, req.path);
    const auto bytes = file ? readWholeFile(*file, kMaxServedBytes) : std::nullopt;
    if (!bytes) {
        res.status = 404;
        return;
    }
    res.set_content(withExtractorSignature(*bytes, base), mimeTypeFor(*file).c_str());
}

PictureServer::PictureServer() : d(std::make_unique<Impl>()) {}

PictureServer::~PictureServer()
{
    stop();
}

bool PictureServer::loadCatalogue(const fs::path& folder, std::string* error)
{
    std::string why;
    std::error_code ec;
    const auto root = fs::canonical(folder, ec);
    // When canonical fails, the catalogue file is not tried and the folder error is reported
    // instead.
    auto catalogue = ec ? std::nullopt : picture_server::loadCatalogue(root, why);
    if (!catalogue) {
        if (error)
            *error = ec ? "cannot open catalogue folder " + folder.string() + ": " + ec.message() : why;
        return false;
    }
    std::lock_guard lock(d->mutex);
    // Catalogue and root change together under one lock, and only on success, so a failed load
    // leaves the server as it was.
    d->catalogue = std::make_shared<const Catalogue>(std::move(*catalogue));
    d->root = root;
    return true;
}

bool PictureServer::start(int port, const std::string& host)
{
    if (isRunning() || port < 0 || port > 65535)
        return false;
    {
        std::lock_guard lock(d->mutex);
        if (!d->catalogue)
            return false;
    }
    auto server = d->makeServer();
    // bind_to_any_port returns the chosen port or a negative value, and bind_to_port's bool is
    // mapped to the asked port or -1. Both failures therefore end at bound <= 0.
    const int bound = port == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, port) ? port : -1);
    if (bound <= 0)
        return false;
    {
        std::lock_guard lock(d->mutex);
        d->host = host;
        d->port = bound;
        // Cleared here so a server started again after stop() does not answer 503 to every
        // request.
        d->stopping = false;
    }
    d->http = std::move(server);
    // The thread gets a raw pointer while http keeps ownership; stop() joins the thread before
    // releasing the server.
    d->listener = std::thread([http = d->http.get()] { http->listen_after_bind(); });
    // stop() only reaches a server whose accept loop has begun, so wait for it here.
    const auto deadline = std::chrono::steady_clock::now() + kStartWait;
    while (!d->http->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (d->http->is_running())
        return true;
    stop();
    return false;
}

void PictureServer::stop()
{
    {
        std::lock_guard lock(d->mutex);
        // This flag stays set until the next start(), so requests arriving during shutdown get 503
        // without waiting.
        d->stopping = true;
    }
    d->wake.notify_all();
    if (d->http)
        d->http->stop();
    if (d->listener.joinable())
        d->listener.join();
    // Released only after the join, because the listener thread reached the server through a raw
    // pointer.
    d->http.reset();
    std::lock_guard lock(d->mutex);
    d->port = 0;
}

bool PictureServer::isRunning() const
{
    return d->http && d->http->is_running();
}

int PictureServer::port() const
{
    std::lock_guard lock(d->mutex);
    return d->port;
}

std::string PictureServer::scriptUrl() const
{
    std::lock_guard lock(d->mutex);
    return "http://" + d->hostPort() + kScriptPath + "?";
}

std::string PictureServer::siteUrl() const
{
    std::lock_guard lock(d->mutex);
    return "http://" + d->hostPort() + "/";
}

fs::path PictureServer::sampleCatalogueDir()
{
    return PICTURE_SERVER_SAMPLE_CATALOGUE;
}

void PictureServer::setReplyDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(d->mutex);
    // Only requests arriving afterwards are affected; waiting ones keep their deadline.
    d->delay = delay;
}

void PictureServer::setHoldReplies(bool hold)
{
    {
        std::lock_guard lock(d->mutex);
        d->hold = hold;
    }
    d->wake.notify_all();
}

void PictureServer::forceStatus(const std::string& path, int status)
{
    std::lock_guard lock(d->mutex);
    if (status == 0)
        d->forced.erase(path);
    else
        d->forced[path] = status;
}

void PictureServer::queueReply(const std::string& tag, std::string body)
{
    std::lock_guard lock(d->mutex);
    d->queued[tag].push_back(std::move(body));
}

std::vector<std::string> PictureServer::requests() const
{
    std::lock_guard lock(d->mutex);
    return d->requests;
}

std::vector<std::string> PictureServer::viaHeaders() const
{
    std::lock_guard lock(d->mutex);
    return d->vias;
}

} // namespace picture_server
