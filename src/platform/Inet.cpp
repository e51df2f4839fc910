#include "platform/Inet.h"

#include "platform/Config.h"
#include "platform/TextCodec.h"

#include <QMetaObject>

#include <algorithm>
#include <utility>

namespace platform {
namespace {

// Appends the body to `buffer`, refusing (and so ending the transfer) past `limit` bytes.
BodySink appendingSink(QByteArray& buffer, qint64 limit = Inet::kMaxResponseBytes)
{
    return [&buffer, limit](QByteArrayView chunk) {
        if (buffer.size() + chunk.size() > limit)
            return false;
        buffer.append(chunk);
        return true;
    };
}

} // namespace

Inet::Inet(QObject* parent) : QObject(parent) {}

Inet::~Inet()
{
    stopWorker();
}

void Inet::Execute(const QString& url, const QString& operation)
{
    if (!url.isEmpty())
        url_ = url;
    stopWorker();
    const std::uint64_t job = ++job_;
    response_.clear();
    executing_ = true;
    if (operation.compare(u"GET", Qt::CaseInsensitive) != 0 || !isHttpUrl(url_)) {
        // Refused before any network use, but still reported through the event loop, like a
        // transfer that failed at once.
        QMetaObject::invokeMethod(
            this, [this, job] { finish(job, TransferStatus::NotHttp, {}); }, Qt::QueuedConnection);
        return;
    }
    startWorker(job);
}

// The worker only touches its own copies and posts its result to this object's thread. It never
// outlives the object: stopWorker() wakes and joins it before the QObject part goes away, and
// events still queued for a destroyed object are discarded by Qt.
void Inet::startWorker(std::uint64_t job)
{
    cancel_ = std::make_shared<TransferCancel>();
    worker_ = std::thread([this, job, url = url_, settings = transferSettings(), cancel = cancel_] {
        QByteArray body;
        const TransferStatus status = httpGet(url, settings, appendingSink(body), cancel.get());
        QMetaObject::invokeMethod(
            this, [this, job, status, body = std::move(body)]() mutable { finish(job, status, std::move(body)); },
            Qt::QueuedConnection);
    });
}

void Inet::finish(std::uint64_t job, TransferStatus status, QByteArray body)
{
    const bool ok = status == TransferStatus::Ok;
    if (job != job_ || !executing_)
        return; // a cancelled transfer: its result is dropped
    if (worker_.joinable())
        worker_.join(); // it has posted this result and is returning
    executing_ = false;
    status_ = status;
    response_ = ok ? std::move(body) : QByteArray();
    emit StateChanged(ok ? icResponseCompleted : icError);
}

void Inet::stopWorker()
{
    if (worker_.joinable()) {
        cancel_->cancel();
        worker_.join();
    }
    executing_ = false;
}

QString Inet::GetChunk(int size) const
{
    if (size <= 0)
        return {};
    // Windows-1252 is one byte per character, so cutting the bytes cuts the text.
    return fromAnsi(QByteArrayView(response_).first(std::min<qsizetype>(size, response_.size())));
}

QByteArray Inet::OpenURL(const QString& url, bool* ok, TransferCancel* cancel)
{
    QByteArray body;
    // A page image is a picture download like any other: it holds the download cap.
    const qint64 limit = std::min<qint64>(Inet::kMaxResponseBytes, appConfig().max_download_bytes);
    const bool success =
        httpGetPumping(url, transferSettings(), appendingSink(body, limit), cancel) == TransferStatus::Ok;
    if (ok)
        *ok = success;
    return success ? body : QByteArray();
}

template <typename Change> void Inet::changeSettings(Change change)
{
    TransferSettings settings = transferSettings();
    change(settings);
    setTransferSettings(settings);
}

QString Inet::Proxy() const
{
    return transferSettings().proxy;
}
void Inet::setProxy(const QString& proxy)
{
    changeSettings([&](TransferSettings& s) { s.proxy = proxy; });
}

QString Inet::UserName() const
{
    return transferSettings().userName;
}
void Inet::setUserName(const QString& userName)
{
    changeSettings([&](TransferSettings& s) { s.userName = userName; });
}

QString Inet::Password() const
{
    return transferSettings().password;
}
void Inet::setPassword(const QString& password)
{
    changeSettings([&](TransferSettings& s) { s.password = password; });
}

int Inet::AccessType() const
{
    return Proxy().isEmpty() ? icDirect : icNamedProxy;
}

std::chrono::milliseconds Inet::connectTimeout() const
{
    return transferSettings().connectTimeout;
}
void Inet::setConnectTimeout(std::chrono::milliseconds timeout)
{
    changeSettings([&](TransferSettings& s) { s.connectTimeout = timeout; });
}

std::chrono::milliseconds Inet::totalTimeout() const
{
    return transferSettings().totalTimeout;
}
void Inet::setTotalTimeout(std::chrono::milliseconds timeout)
{
    changeSettings([&](TransferSettings& s) { s.totalTimeout = timeout; });
}

} // namespace platform
