#pragma once
// Nothing lost: a process killed with SIGKILL at a random moment while it saves leaves every file it
// writes old or new, never torn. A forked child saves two versions by turns without end and is killed
// after a random delay, many times over; after each kill every file must be one whole version.
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <functional>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace kill_test {

/// Saves version `tag` ('A' or 'B') of everything one kind of save writes.
using Saver = std::function<void(char tag)>;

/// After a kill: one letter per file the save writes, 'A' or 'B' for a whole version, '?' otherwise.
using Inspector = std::function<std::string()>;

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

/// The letter of the version `bytes` is: 'A', 'B', or '?' for anything else.
inline char versionOf(const QByteArray& bytes, const std::array<QByteArray, 2>& versions)
{
    return bytes == versions[0] ? 'A' : bytes == versions[1] ? 'B' : '?';
}

/// The contents a fixed set of files has after each version's save, to tell whole files from torn ones.
class FileVersions {
public:
    /// Records what the files hold now as version `tag`.
    void capture(char tag, const QStringList& paths)
    {
        for (const QString& path : paths)
            versions_[path][tag == 'A' ? 0 : 1] = readAll(path);
    }
    /// The version of each file, in the order of `paths`.
    std::string tags(const QStringList& paths) const
    {
        std::string letters;
        for (const QString& path : paths)
            letters += versionOf(readAll(path), versions_.value(path));
        return letters;
    }
    /// Both versions of a captured file.
    std::array<QByteArray, 2> of(const QString& path) const { return versions_.value(path); }

private:
    QHash<QString, std::array<QByteArray, 2>> versions_;
};

/// True once `count` bytes arrived on `fd`, false after 5 s without one.
inline bool awaitSaves(int fd, int count)
{
    for (int i = 0; i < count; ++i) {
        pollfd ready{fd, POLLIN, 0};
        char done = 0;
        if (poll(&ready, 1, 5000) != 1 || read(fd, &done, 1) != 1)
            return false;
    }
    return true;
}

/// Saves version 'A' (the old files), then `rounds` times forks a child that saves 'B', 'A', 'B', ...
/// and reports each finished save on a pipe; the parent waits for 0, 1 or 2 finished saves, then
/// for a random part of twice what its own save took, and kills the child. So the kills land before
/// the first save and at every point of the later ones. After each kill `inspect` must show only
/// whole versions, and over the rounds the new version must turn up. A child copies only the forking
/// thread: one that stalls on a lock another thread held at the fork (seen under AddressSanitizer)
/// is killed after 5 s all the same, and its round still checks the files.
inline void killRepeatedly(const Saver& save, const Inspector& inspect, int rounds)
{
    const auto started = std::chrono::steady_clock::now();
    save('A');
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    ASSERT_EQ(inspect().find_first_not_of('A'), std::string::npos) << inspect();
    std::mt19937 random(12345);
    std::uniform_int_distribution<long> delayUs(0, 2 * took.count());
    bool newSeen = false;
    int stalled = 0;
    for (int round = 0; round < rounds; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            for (char tag = 'B';; tag = tag == 'A' ? 'B' : 'A') {
                save(tag);
                (void)!write(pipeFds[1], "s", 1);
            }
        }
        close(pipeFds[1]);
        const bool saved = awaitSaves(pipeFds[0], round % 3);
        usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(child, SIGKILL);
        close(pipeFds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        stalled += saved ? 0 : 1;
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child must have died by the kill";
        const std::string state = inspect();
        ASSERT_EQ(state.find_first_not_of("AB"), std::string::npos) << "round " << round << ": " << state;
        newSeen = newSeen || state.find('B') != std::string::npos;
    }
    ::testing::Test::RecordProperty("stalled_children", stalled);
    EXPECT_TRUE(newSeen) << "no save of the child ever finished (" << stalled << " children stalled)";
}

} // namespace kill_test
