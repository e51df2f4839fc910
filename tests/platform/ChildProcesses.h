#pragma once
// What the processes this test process started (the web engine's zygotes and renderers) cost:
// processor time and resident memory, read from /proc.
#include "PlatformTestHelpers.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <map>
#include <unistd.h>

namespace platform_test {

/// One running process as /proc shows it.
struct ProcessSample {
    qint64 parent = 0;
    qint64 cpuMs = 0; ///< processor time used so far (user and system)
    qint64 residentKiB = 0;
};

/// Every running process that descends from this one, by process id.
inline std::map<qint64, ProcessSample> descendants()
{
    std::map<qint64, ProcessSample> all;
    const qint64 msPerTick = 1000 / sysconf(_SC_CLK_TCK);
    const qint64 pageKiB = sysconf(_SC_PAGESIZE) / 1024;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!isPid || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The fields after the command name, which may itself hold blanks: state, parent, ...
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 22 || fields[0] == "Z")
            continue;
        all[pid] = {fields[1].toLongLong(), (fields[11].toLongLong() + fields[12].toLongLong()) * msPerTick,
                    fields[21].toLongLong() * pageKiB};
    }
    std::map<qint64, ProcessSample> mine;
    for (const auto& [pid, sample] : all) {
        qint64 up = sample.parent;
        while (up > 1 && up != getpid() && all.count(up))
            up = all[up].parent;
        if (up == getpid())
            mine[pid] = sample;
    }
    return mine;
}

/// Processor time each descendant running at both ends used while events were pumped for `ms`.
inline std::map<qint64, qint64> descendantCpuMsEachDuring(int ms)
{
    const auto before = descendants();
    runFor(ms);
    std::map<qint64, qint64> used;
    for (const auto& [pid, sample] : descendants())
        if (before.count(pid))
            used[pid] = sample.cpuMs - before.at(pid).cpuMs;
    return used;
}

/// Processor time the descendants running at both ends used while events were pumped for `ms`.
inline qint64 descendantCpuMsDuring(int ms)
{
    qint64 total = 0;
    for (const auto& entry : descendantCpuMsEachDuring(ms))
        total += entry.second;
    return total;
}

/// True once the descendants use less than `idleMs` of processor time in a second, tried second
/// after second for at most `seconds` (a page just made may still be starting its renderer).
inline bool descendantsSettle(qint64 idleMs, int seconds)
{
    for (int i = 0; i < seconds; ++i)
        if (descendantCpuMsDuring(1000) < idleMs)
            return true;
    return false;
}

/// The descendant that used the most processor time while events were pumped for `ms`, and that
/// time: {process id, milliseconds}.
inline std::pair<qint64, qint64> busiestDescendantDuring(int ms)
{
    std::pair<qint64, qint64> busiest{0, -1};
    for (const auto& [pid, used] : descendantCpuMsEachDuring(ms))
        if (used > busiest.second)
            busiest = {pid, used};
    return busiest;
}

/// True while `pid` is a running descendant (one that has ended but is not yet reaped does not count).
inline bool descendantRuns(qint64 pid)
{
    return descendants().count(pid) > 0;
}

/// The largest resident memory of one descendant, in MiB.
inline qint64 largestDescendantMiB()
{
    qint64 largest = 0;
    for (const auto& entry : descendants())
        largest = std::max(largest, entry.second.residentKiB / 1024);
    return largest;
}

} // namespace platform_test
