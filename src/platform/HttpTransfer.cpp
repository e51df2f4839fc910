#include "platform/HttpTransfer.h"

#include <QElapsedTimer>
#include <QUrl>

#include <curl/curl.h>

#include "platform/Events.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <thread>

namespace platform {
namespace {

constexpr long kMaxRedirects = 5;
constexpr int kPollMs = 1000; // a cancel wakes the poll at once; this only bounds a lost wake-up

std::mutex settingsMutex;
TransferSettings& storedSettings()
{
    static TransferSettings settings;
    return settings;
}

void ensureCurlInitialised()
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

using EasyHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using MultiHandle = std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)>;

// The body bytes one transfer has received so far, counted by the write callback on the
// transfer's own thread. Headers are not counted: a server script may send them at once and its
// picture only when it has made it, and the speed floor starts with the body.
struct Received {
    const BodySink& sink;
    qint64 bytes = 0;
};

size_t writeToSink(char* data, size_t, size_t count, void* user)
{
    auto& received = *static_cast<Received*>(user);
    received.bytes += static_cast<qint64>(count);
    return received.sink(QByteArrayView(data, static_cast<qsizetype>(count))) ? count : 0;
}

// The low-speed rule. From the first byte of the body on, the transfer's time is cut into stretches
// of lowSpeedTime; a stretch that brought fewer than lowSpeedBytes of body a second on average ends
// the transfer. The average is taken over the whole stretch: a momentary speed (libcurl's own
// low-speed limit) lets a server that sends short bursts between long silences keep a caller
// waiting until the total time-out. Before the body there is no floor: a server that makes its
// reply before it sends it (a script drawing a picture, with or without its headers sent first, a
// slow proxy) has the total time-out.
class SpeedFloor {
public:
    explicit SpeedFloor(const TransferSettings& settings)
        : stretch_(settings.lowSpeedTime), minBytes_(settings.lowSpeedBytes * settings.lowSpeedTime.count() / 1000)
    {
        clock_.start();
    }

    /// False once a stretch has ended with too few bytes; `received` is the body received so far.
    bool holds(qint64 received)
    {
        if (minBytes_ <= 0 || received == 0)
            return true;
        if (stretchStart_ < 0)
            stretchStart_ = clock_.elapsed(); // the body's first byte: the first stretch starts
        if (clock_.elapsed() - stretchStart_ < stretch_.count())
            return true;
        if (received - stretchBytes_ < minBytes_)
            return false;
        stretchStart_ = clock_.elapsed();
        stretchBytes_ = received;
        return true;
    }

    /// How long the caller may wait before the next holds(), in milliseconds: at most `limit`,
    /// and never past the end of the current stretch.
    int waitMs(int limit) const
    {
        if (minBytes_ <= 0 || stretchStart_ < 0)
            return limit; // before the body the poll wakes when its first byte comes
        const qint64 left = stretch_.count() - (clock_.elapsed() - stretchStart_);
        return static_cast<int>(std::clamp<qint64>(left, 0, limit));
    }

private:
    QElapsedTimer clock_;
    std::chrono::milliseconds stretch_;
    qint64 minBytes_;
    qint64 stretchStart_ = -1; // -1 until the body's first byte
    qint64 stretchBytes_ = 0;
};

// The transfers running now, so that closeTransfers() can cancel them, and whether new ones may
// start.
class RunningTransfers {
public:
    /// Registers a starting transfer; false when transfers are closed.
    bool enter(TransferCancel* cancel)
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return false;
        running_.insert(cancel);
        return true;
    }
    void leave(TransferCancel* cancel)
    {
        std::lock_guard lock(mutex_);
        running_.erase(cancel);
    }
    void close()
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        for (TransferCancel* cancel : running_)
            cancel->cancel();
    }
    void reopen()
    {
        std::lock_guard lock(mutex_);
        closed_ = false;
    }
    bool closed() const
    {
        std::lock_guard lock(mutex_);
        return closed_;
    }

private:
    mutable std::mutex mutex_;
    std::set<TransferCancel*> running_;
    bool closed_ = false;
};

RunningTransfers& runningTransfers()
{
    static RunningTransfers transfers;
    return transfers;
}

/// A round of the pumping wait: short, so the window answers at once.
constexpr int kPumpRoundMs = 10;

// Every rule a transfer of this program follows, in one place: protocols, redirects, proxy,
// time bounds (the low-speed rule is SpeedFloor's), HTTP errors as failures, no signals
// (transfers run on worker threads).
EasyHandle makeEasyHandle(const QByteArray& url, const TransferSettings& settings, Received& received)
{
    EasyHandle easy(curl_easy_init(), &curl_easy_cleanup);
    if (!easy)
        return easy;
    CURL* h = easy.get();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Cirrolux");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeout.count()));
    // An empty proxy switches off proxies from the environment too, and an empty no-proxy list
    // keeps no_proxy / NO_PROXY of the environment from sending a host around the chosen proxy:
    // the settings are the truth.
    curl_easy_setopt(h, CURLOPT_PROXY, settings.proxy.toUtf8().constData());
    curl_easy_setopt(h, CURLOPT_NOPROXY, "");
    // A proxy typed without a port means port 80 (curl alone would take 1080).
    curl_easy_setopt(h, CURLOPT_PROXYPORT, 80L);
    if (!settings.userName.isEmpty())
        curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, settings.userName.toUtf8().constData());
    if (!settings.password.isEmpty())
        curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, settings.password.toUtf8().constData());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeToSink);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &received);
    return easy;
}

// Drives one easy handle to its end on this thread; the poll can be woken by `cancel`, and the
// transfer ends as timed out when `floor` no longer holds for what has been received.
CURLcode runTransfer(CURL* easy, const Received& received, SpeedFloor floor, TransferCancel& cancel)
{
    MultiHandle multi(curl_multi_init(), &curl_multi_cleanup);
    if (!multi || curl_multi_add_handle(multi.get(), easy) != CURLM_OK)
        return CURLE_OUT_OF_MEMORY;
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    if (cancel.attach(multi.get())) {
        for (;;) {
            int running = 0;
            if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
                result = CURLE_RECV_ERROR;
                break;
            }
            int queued = 0;
            if (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued); msg && msg->msg == CURLMSG_DONE) {
                result = msg->data.result;
                break;
            }
            if (cancel.isCancelled())
                break;
            if (!floor.holds(received.bytes)) {
                result = CURLE_OPERATION_TIMEDOUT;
                break;
            }
            curl_multi_poll(multi.get(), nullptr, 0, floor.waitMs(kPollMs), nullptr);
        }
        cancel.detach();
    }
    curl_multi_remove_handle(multi.get(), easy);
    return result;
}

TransferStatus statusOf(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return TransferStatus::Ok;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return TransferStatus::NotHttp;
    case CURLE_HTTP_RETURNED_ERROR:
        return TransferStatus::HttpError;
    case CURLE_OPERATION_TIMEDOUT:
        return TransferStatus::TimedOut;
    case CURLE_ABORTED_BY_CALLBACK:
        return TransferStatus::Cancelled;
    default:
        return TransferStatus::Failed;
    }
}

} // namespace

TransferSettings transferSettings()
{
    std::lock_guard lock(settingsMutex);
    return storedSettings();
}

void setTransferSettings(const TransferSettings& settings)
{
    std::lock_guard lock(settingsMutex);
    storedSettings() = settings;
}

bool isHttpUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == u"http" || scheme == u"https") && !parsed.host().isEmpty();
}

void TransferCancel::cancel()
{
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    if (multi_)
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

bool TransferCancel::isCancelled() const
{
    std::lock_guard lock(mutex_);
    return cancelled_;
}

bool TransferCancel::attach(void* multiHandle)
{
    std::lock_guard lock(mutex_);
    multi_ = cancelled_ ? nullptr : multiHandle;
    return !cancelled_;
}

void TransferCancel::detach()
{
    std::lock_guard lock(mutex_);
    multi_ = nullptr;
}

TransferStatus httpGet(const QString& url, const TransferSettings& settings, const BodySink& sink,
                       TransferCancel* cancel)
{
    if (!isHttpUrl(url))
        return TransferStatus::NotHttp;
    ensureCurlInitialised();
    const QByteArray encoded = QUrl(url, QUrl::TolerantMode).toEncoded();
    Received received{sink};
    EasyHandle easy = makeEasyHandle(encoded, settings, received);
    if (!easy)
        return TransferStatus::Failed;
    TransferCancel own;
    TransferCancel& token = cancel ? *cancel : own;
    if (!runningTransfers().enter(&token))
        return TransferStatus::Cancelled;
    const CURLcode result = runTransfer(easy.get(), received, SpeedFloor(settings), token);
    runningTransfers().leave(&token);
    return statusOf(result);
}

TransferStatus httpGetPumping(const QString& url, const TransferSettings& settings, const BodySink& sink,
                              TransferCancel* cancel)
{
    std::atomic<bool> done{false};
    TransferStatus status = TransferStatus::Failed;
    std::thread transfer([&] {
        status = httpGet(url, settings, sink, cancel);
        done = true;
    });
    WaitPumping(kPumpRoundMs, [&done] { return done.load(); });
    transfer.join();
    return status;
}

void closeTransfers()
{
    runningTransfers().close();
}

bool transfersClosed()
{
    return runningTransfers().closed();
}

void reopenTransfers()
{
    runningTransfers().reopen();
}

} // namespace platform
