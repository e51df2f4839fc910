// One HTTP GET on libcurl, shared by the Internet transfer control (Inet) and the blocking
// download to a file (UrlDownload): the same protocol allow-list, proxy, time bounds and
// redirect rules for every transfer the program makes.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <chrono>
#include <functional>
#include <mutex>

namespace platform {

/// The program's Internet settings: what Inet's proxy properties hold, used by every later
/// transfer (Inet and URLDownloadToFile alike), plus the time bounds of a transfer.
struct TransferSettings {
    QString proxy;    ///< "host", "host:port" or a proxy address; empty: direct connection
    QString userName; ///< proxy user; empty: none
    QString password; ///< proxy password; never written to a log
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds totalTimeout{60000};
    /// A transfer ends as timed out when a stretch of lowSpeedTime (counted from the first byte of
    /// its body, one stretch after the other) brings fewer than lowSpeedBytes bytes of body a second
    /// on average: a server that stalls or drips its body frees a blocked caller within about
    /// lowSpeedTime, long before the total time-out. Headers count for nothing, and before the
    /// body's first byte only totalTimeout bounds the wait. 0 bytes switches the floor off.
    long lowSpeedBytes = 1024;
    std::chrono::milliseconds lowSpeedTime{10000};
};

/// The current process-wide settings (a copy). Safe from any thread.
TransferSettings transferSettings();

/// Replaces the process-wide settings; transfers started afterwards use them. Safe from any thread.
void setTransferSettings(const TransferSettings& settings);

/// True when `url` is an absolute http or https address with a host; the only addresses fetched.
bool isHttpUrl(const QString& url);

/// Lets another thread stop a running httpGet promptly (the transfer's wait is woken at once).
class TransferCancel {
public:
    /// Marks the transfer cancelled and wakes it; later httpGet calls with this token end at once.
    void cancel();
    /// True once cancel() has been called.
    bool isCancelled() const;
    /// Used by httpGet: registers the transfer's wait so cancel() can wake it; false when
    /// already cancelled.
    bool attach(void* multiHandle);
    /// Used by httpGet: the wait is over, nothing to wake any more.
    void detach();

private:
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    void* multi_ = nullptr;
};

/// How a transfer ended.
enum class TransferStatus {
    Ok,        ///< whole body received with an HTTP status below 400
    NotHttp,   ///< the address (or a redirect) is not http/https; nothing was fetched
    HttpError, ///< the server answered with a status of 400 or more
    TimedOut,  ///< the connect or total time bound ran out
    Cancelled, ///< TransferCancel::cancel() was called
    Failed,    ///< anything else: refused connection, bad proxy, the sink refused the data, ...
};

/// Receives the body in pieces as it arrives; returning false aborts the transfer (Failed).
using BodySink = std::function<bool(QByteArrayView chunk)>;

/// Blocking GET of `url` on the calling thread, through the proxy of `settings`, following at
/// most a few http/https redirects, bounded by the settings' time-outs. Never pumps events.
/// `cancel`, when given, may be triggered from another thread. Cancelled at once after
/// closeTransfers().
TransferStatus httpGet(const QString& url, const TransferSettings& settings, const BodySink& sink,
                       TransferCancel* cancel = nullptr);

/// httpGet as the window's thread makes it: the transfer runs on a thread of its own while the
/// calling thread waits in short rounds of sleep and DoEvents, so the window paints, answers and
/// keeps its timers while the call still returns only when the transfer has ended. Handlers run
/// inside the call; the sink is called on the transfer's thread, while the caller waits.
TransferStatus httpGetPumping(const QString& url, const TransferSettings& settings, const BodySink& sink,
                              TransferCancel* cancel = nullptr);

/// The program is ending: every running transfer is cancelled at once and every later one ends at
/// once as Cancelled, so that no caller waits on the network any more. Safe from any thread.
void closeTransfers();

/// True after closeTransfers() (until reopenTransfers()).
bool transfersClosed();

/// Lets transfers run again after closeTransfers(); for a test's next window.
void reopenTransfers();

} // namespace platform
