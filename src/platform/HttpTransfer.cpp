#include "platform/HttpTransfer.h"

#include <QUrl>

#include <curl/curl.h>

#include <memory>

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

size_t writeToSink(char* data, size_t, size_t count, void* user)
{
    const auto& sink = *static_cast<const BodySink*>(user);
    return sink(QByteArrayView(data, static_cast<qsizetype>(count))) ? count : 0;
}

// Every rule a transfer of this program follows, in one place: protocols, redirects, proxy,
// time bounds, HTTP errors as failures, no signals (transfers run on worker threads).
EasyHandle makeEasyHandle(const QByteArray& url, const TransferSettings& settings, const BodySink& sink)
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
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, settings.lowSpeedBytes);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.lowSpeedTime.count()));
    // An empty proxy switches off proxies from the environment too: the settings are the truth.
    curl_easy_setopt(h, CURLOPT_PROXY, settings.proxy.toUtf8().constData());
    // A proxy typed without a port means port 80 (curl alone would take 1080).
    curl_easy_setopt(h, CURLOPT_PROXYPORT, 80L);
    if (!settings.userName.isEmpty())
        curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, settings.userName.toUtf8().constData());
    if (!settings.password.isEmpty())
        curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, settings.password.toUtf8().constData());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeToSink);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, const_cast<BodySink*>(&sink));
    return easy;
}

// Drives one easy handle to its end on this thread; the poll can be woken by `cancel`.
CURLcode runTransfer(CURL* easy, TransferCancel* cancel)
{
    MultiHandle multi(curl_multi_init(), &curl_multi_cleanup);
    if (!multi || curl_multi_add_handle(multi.get(), easy) != CURLM_OK)
        return CURLE_OUT_OF_MEMORY;
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    if (!cancel || cancel->attach(multi.get())) {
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
            if (cancel && cancel->isCancelled())
                break;
            curl_multi_poll(multi.get(), nullptr, 0, kPollMs, nullptr);
        }
        if (cancel)
            cancel->detach();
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
    EasyHandle easy = makeEasyHandle(encoded, settings, sink);
    if (!easy)
        return TransferStatus::Failed;
    return statusOf(runTransfer(easy.get(), cancel));
}

} // namespace platform
