#pragma once
// Helpers shared by the platform suites: waiting on the event loop with a bound, watching that it
// answers, counting the opens of a file, ageing a file, and making file writes fail even for root
// (a cap on the size of any file this process writes).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>
#include <utime.h>

namespace platform_test {

/// Pumps events until pred() holds or timeoutMs passes; true when pred() held.
inline bool waitUntil(const std::function<bool()>& pred, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!pred()) {
        if (clock.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(2);
    }
    return true;
}

/// Pumps events for ms milliseconds.
inline void runFor(int ms)
{
    waitUntil([] { return false; }, ms);
}

/// While alive, watches how the event loop of this thread serves a 100 ms timer: how often it
/// ticked and the largest gap between two of its ticks (or since the last one).
class LargestTickGap {
public:
    LargestTickGap()
    {
        clock_.start();
        timer_.setInterval(100);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            ++ticks_;
            note();
        });
        timer_.start();
    }
    /// The largest gap so far, in milliseconds.
    qint64 largestMs()
    {
        note();
        return largest_;
    }
    /// Ticks so far.
    int ticks() const { return ticks_; }

    /// Whether the thread answered throughout the time since construction (one call of the code
    /// under test): the timer ticked several times, and no gap came near the whole time. A call
    /// that holds the thread (a transfer run on it without pumping) lets the timer tick not once
    /// while it lasts, leaving one gap as long as the call; a busy machine that gives the thread
    /// few turns leaves long gaps, but never one near a call that waited several seconds.
    ::testing::AssertionResult answeredThroughout()
    {
        constexpr int kMinTicks = 3;
        const qint64 largest = largestMs();
        const qint64 whole = clock_.elapsed();
        const bool answered = ticks_ >= kMinTicks && largest < whole * 3 / 4;
        return (answered ? ::testing::AssertionSuccess() : ::testing::AssertionFailure())
               << "the 100 ms timer ticked " << ticks_ << " times in " << whole << " ms, the largest gap " << largest
               << " ms (answering means at least " << kMinTicks << " ticks and no gap of three quarters of the time)";
    }

private:
    void note()
    {
        const qint64 now = clock_.elapsed();
        largest_ = std::max(largest_, now - last_);
        last_ = now;
    }

    QTimer timer_;
    QElapsedTimer clock_;
    int ticks_ = 0;
    qint64 last_ = 0;
    qint64 largest_ = 0;
};

/// While alive, counts how often the file at a path is opened, by anyone: a reader that refuses a
/// file by what it knows without reading it leaves the count at 0.
class FileOpenCount {
public:
    explicit FileOpenCount(const QString& path)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch_(fd_ < 0 ? -1 : inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN))
    {
    }
    ~FileOpenCount()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileOpenCount(const FileOpenCount&) = delete;
    FileOpenCount& operator=(const FileOpenCount&) = delete;

    /// Opens so far; -1 when the file could not be watched.
    int opens()
    {
        if (watch_ < 0)
            return -1;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                opens_ += (event->mask & IN_OPEN) ? 1 : 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens_;
    }

private:
    int fd_;
    int watch_;
    int opens_ = 0;
};

/// Moves the last change of a file or folder `seconds` into the past, as if an earlier run had
/// left it (a link's target is changed, not the link); true on success.
inline bool backdate(const QString& path, int seconds)
{
    const time_t when = time(nullptr) - seconds;
    const utimbuf times{when, when};
    return ::utime(QFile::encodeName(path).constData(), &times) == 0;
}

/// While alive, no file this process writes may grow beyond maxBytes: a write past it fails with
/// EFBIG (the SIGXFSZ signal is ignored). Works as root, where read-only folders do not stop writes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t maxBytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit capped = saved_;
        capped.rlim_cur = maxBytes;
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

} // namespace platform_test
