#pragma once
// The Internet transfer control: the program's HTTP client for server queries (an asynchronous GET
// whose completion arrives as a queued StateChanged on the UI thread), byte downloads of single
// page images (OpenURL, which waits pumping events) and the proxy settings every later transfer uses.
#include "platform/HttpTransfer.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

namespace platform {

class Inet : public QObject {
    Q_OBJECT
public:
    /// Values of StateChanged's State the program can see.
    enum State { icNone = 0, icError = 11, icResponseCompleted = 12 };
    /// Values of AccessType(): how transfers reach the network.
    enum Access { icUseDefault = 0, icDirect = 1, icNamedProxy = 2 };
    /// Largest response kept in memory; a longer one ends the transfer as an error.
    static constexpr qsizetype kMaxResponseBytes = 64 * 1024 * 1024;

    explicit Inet(QObject* parent = nullptr);
    /// Stops a running transfer (its worker is woken and joined); no StateChanged follows.
    ~Inet() override;

    /// The address the next Execute fetches.
    QString URL() const { return url_; }
    void setURL(const QString& url) { url_ = url; }

    /// Starts an asynchronous GET of `url` (when not empty it also becomes URL) or else of URL,
    /// and returns at once. Exactly one StateChanged follows, queued to the UI thread:
    /// icResponseCompleted with the body readable through GetChunk/ResponseBytes, or icError for
    /// a refused address (not http/https, at once and without network), a failed connection, an
    /// HTTP status of 400 or more, a time-out, or an operation other than "GET". A transfer still
    /// running is cancelled first and its result is never delivered.
    void Execute(const QString& url = {}, const QString& operation = QStringLiteral("GET"));

    /// True from Execute until its StateChanged has been delivered.
    bool StillExecuting() const { return executing_; }

    /// True when the last transfer ended in icError because the server answered, with an HTTP
    /// status of 400 or more (an error page), rather than not at all.
    bool ServerAnsweredWithError() const { return status_ == TransferStatus::HttpError; }

    /// The last completed response body decoded as Windows-1252 text, cut to at most `size`
    /// characters; empty after an error or while a transfer runs.
    QString GetChunk(int size = 200000) const;

    /// The last completed response body as bytes; empty after an error or while a transfer runs.
    QByteArray ResponseBytes() const { return response_; }

    /// Download of `url` as bytes that returns only when the transfer has ended, with the same
    /// settings and bounds as Execute; the calling thread pumps events meanwhile (httpGetPumping).
    /// A body longer than the picture download cap (max_download_bytes) is ended as it passes it;
    /// `cancel`, when given, ends the transfer from a handler that runs meanwhile. On failure
    /// returns empty bytes and sets *ok false.
    QByteArray OpenURL(const QString& url, bool* ok = nullptr, TransferCancel* cancel = nullptr);

    /// Proxy address, proxy user and proxy password. They are the program's Internet settings
    /// (TransferSettings): later transfers of every Inet and of URLDownloadToFile use them, and
    /// reading returns what was written.
    QString Proxy() const;
    void setProxy(const QString& proxy);
    QString UserName() const;
    void setUserName(const QString& userName);
    QString Password() const;
    void setPassword(const QString& password);

    /// icNamedProxy when a proxy is set, else icDirect (environment proxies are never used).
    int AccessType() const;

    /// Time bounds of later transfers (connect 10 s and total 60 s unless changed); shared like
    /// the proxy settings.
    std::chrono::milliseconds connectTimeout() const;
    void setConnectTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds totalTimeout() const;
    void setTotalTimeout(std::chrono::milliseconds timeout);

signals:
    /// The transfer started by Execute has ended (see Execute for the values).
    void StateChanged(int State);

private:
    void startWorker(std::uint64_t job);
    void finish(std::uint64_t job, TransferStatus status, QByteArray body);
    void stopWorker();
    template <typename Change> void changeSettings(Change change);

    QString url_;
    QByteArray response_;
    TransferStatus status_ = TransferStatus::Ok; // how the last delivered transfer ended
    bool executing_ = false;
    std::uint64_t job_ = 0; // the transfer whose result may still be delivered
    std::thread worker_;
    std::shared_ptr<TransferCancel> cancel_;
};

} // namespace platform
