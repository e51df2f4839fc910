#pragma once
// A real HTTP server for the transfer and browser suites: cpp-httplib on 127.0.0.1 with a free port,
// listening on its own thread; routes that hold their reply until released; a closed port.
#include <httplib.h>

#include <QString>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace platform_test {

class HttpTestServer {
public:
    HttpTestServer()
    {
        // Counted before the reply goes out, so a client that has its reply sees the count (a
        // logger runs only after the reply was written).
        server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            ++requests_;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        // One request per connection: a browser's idle kept-alive connection would otherwise
        // hold stop() for the keep-alive time-out.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
    }
    ~HttpTestServer()
    {
        stopping_ = true;
        releaseSlow();
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    /// Add routes here before start().
    httplib::Server& routes() { return server_; }

    /// A route whose reply ("late") waits until releaseSlow() or ten seconds.
    void addSlowRoute(const std::string& path)
    {
        server_.Get(path, [this](const httplib::Request&, httplib::Response& res) {
            waitForRelease();
            ++lateReplies_;
            res.set_content("late", "text/plain");
        });
    }

    /// A route that sends the first 1000 bytes of its reply at once and the rest ("late") only
    /// after releaseSlow() or ten seconds.
    void addStallingRoute(const std::string& path)
    {
        server_.Get(path, [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("image/gif", [this](size_t offset, httplib::DataSink& sink) {
                if (offset == 0) {
                    const std::string head(1000, 'H');
                    sink.write(head.data(), head.size());
                    return true;
                }
                waitForRelease();
                ++lateReplies_;
                sink.write("late", 4);
                sink.done();
                return true;
            });
        });
    }

    /// A route that sends `bytes` bytes ('P') every 50 ms, `ticks` times, then ends its reply; with
    /// `ticks` 0 it goes on until the client or the server goes away. One byte a tick is a server
    /// that drips 20 bytes a second.
    void addPacedRoute(const std::string& path, std::size_t bytes, int ticks)
    {
        server_.Get(path, [this, bytes, ticks](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("image/gif", [this, bytes, ticks](size_t offset, httplib::DataSink& sink) {
                if (stopping_)
                    return false;
                if (ticks > 0 && offset >= bytes * static_cast<std::size_t>(ticks)) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                return sink.write(std::string(bytes, 'P').data(), bytes);
            });
        });
    }

    /// A route that answers nothing at all (no header either) for `silence`, then sends `content`
    /// whole: a server script that makes its picture before it answers.
    void addSilentRoute(const std::string& path, std::chrono::milliseconds silence, std::string content)
    {
        server_.Get(path, [this, silence, content](const httplib::Request&, httplib::Response& res) {
            keepSilent(silence);
            res.set_content(content, "application/octet-stream");
        });
    }

    /// A route that sends its headers (with the length of `content`) at once, then nothing for
    /// `silence`, then `content` whole: a server script that answers at once and sends its picture
    /// when it has made it.
    void addLateBodyRoute(const std::string& path, std::chrono::milliseconds silence, std::string content)
    {
        server_.Get(path, [this, silence, content](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(content.size(), "application/octet-stream",
                                     [this, silence, content](size_t offset, size_t length, httplib::DataSink& sink) {
                                         if (offset == 0)
                                             keepSilent(silence);
                                         return !stopping_ && sink.write(content.data() + offset, length);
                                     });
        });
    }

    /// A route that sends `content` in pieces of `bytesPerTick` bytes every 50 ms, then ends its
    /// reply: 60 bytes a tick is a server that sends 1200 bytes a second.
    void addPacedContent(const std::string& path, std::string content, std::size_t bytesPerTick)
    {
        server_.Get(path, [this, content, bytesPerTick](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [this, content, bytesPerTick](size_t offset, httplib::DataSink& sink) {
                                                 if (stopping_)
                                                     return false;
                                                 if (offset >= content.size()) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                                 const std::size_t n = std::min(bytesPerTick, content.size() - offset);
                                                 return sink.write(content.data() + offset, n);
                                             });
        });
    }

    void releaseSlow()
    {
        {
            std::lock_guard lock(slowMutex_);
            released_ = true;
        }
        slowReleased_.notify_all();
    }

    /// Starts listening; returns once the server accepts connections.
    void start()
    {
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    int port() const { return port_; }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path); }

    /// Requests the server has answered so far (any route).
    int requestCount() const { return requests_.load(); }

    /// How many held replies of the slow and stalling routes have been let go so far (by
    /// releaseSlow() or their ten seconds). A client that gave up on such a reply returns while
    /// this is still 0; one that waited for the reply returns only after it went up.
    int lateReplies() const { return lateReplies_.load(); }

private:
    // Waits `silence`, or until the server is going away.
    void keepSilent(std::chrono::milliseconds silence)
    {
        const auto until = std::chrono::steady_clock::now() + silence;
        while (!stopping_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    void waitForRelease()
    {
        std::unique_lock lock(slowMutex_);
        slowReleased_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
    }

    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    std::mutex slowMutex_;
    std::condition_variable slowReleased_;
    bool released_ = false;
    std::atomic<int> requests_{0};
    std::atomic<int> lateReplies_{0};
    std::atomic<bool> stopping_{false};
};

/// One address of a table of cases, made from the running server; `name` names the test.
struct UrlCase {
    const char* name;
    QString (*url)(const HttpTestServer&);
};

/// Test names for a table of UrlCase.
inline std::string urlCaseName(const ::testing::TestParamInfo<UrlCase>& info)
{
    return info.param.name;
}

/// A port on 127.0.0.1 where nothing listens: bound once to get a free number, then closed, so a
/// connection there is refused.
inline int closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

} // namespace platform_test
