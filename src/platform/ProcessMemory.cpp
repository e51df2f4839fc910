#include "platform/ProcessMemory.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {
namespace {

// The size in bytes on the line `field` (such as "VmRSS:") of a /proc/.../status file; nullopt when
// the file or the line cannot be read.
std::optional<qint64> statusBytes(const QString& statusFile, const QByteArray& field)
{
    QFile status(statusFile);
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The file is a few dozen short lines; the cap only guards against the unexpected.
    for (const QByteArray& line : status.read(64 * 1024).split('\n')) {
        if (!line.startsWith(field))
            continue;
        bool ok = false;
        const qint64 kib = line.mid(field.size()).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok ? std::optional<qint64>(kib * 1024) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<qint64> residentBytes(qint64 pid)
{
    if (pid <= 0)
        return std::nullopt;
    return statusBytes(QStringLiteral("/proc/%1/status").arg(pid), "VmRSS:");
}

std::optional<qint64> ownPrivateResidentBytes()
{
    return statusBytes(QStringLiteral("/proc/self/status"), "RssAnon:");
}

void releaseFreeHeap()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace platform
