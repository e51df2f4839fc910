/*
 * File helpers on POSIX calls and Qt. They cover existence checks, deletion through unlink, a
 * size-bounded read that accepts only a regular file, and copying and whole-file writing through
 * WholeFile, where success is what commit() returns. Write failures are printed to stderr.
 * removeStaleTemporaries deletes leftover WholeFile temporaries once they are two minutes old.
 */
#include "platform/Files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool fileExists(const QString& path)
{
    const QFileInfo info(path);
    // A directory is not a file here.
    return info.exists() && info.isFile();
}

bool folderExists(const QString& path)
{
    return QFileInfo(path).isDir();
}

bool createFolder(const QString& path)
{
    // mkpath creates missing parents and also succeeds when the folder already exists.
    return QDir().mkpath(path) && folderExists(path);
}

bool deleteFileForced(const QString& path)
{
    // Removing a name needs no write permission on the file itself, so no file's permissions are
    // ever changed here: one behind a link or another name of the file would keep the change.
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

std::optional<QByteArray> readPlainFile(const QString& path, qint64 maxBytes)
{
    // O_NOFOLLOW refuses a symbolic link as the last path part, and O_NONBLOCK keeps open from
    // waiting on a FIFO, which S_ISREG then refuses.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // One byte past the bound is requested: with maxBytes 10, a 10-byte file is returned and an
    // 11-byte one is refused.
    const QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > maxBytes)
        return std::nullopt;
    return bytes;
}

bool copyFile(const QString& from, const QString& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    WholeFile out(to);
    if (!out.open(QIODevice::WriteOnly)) {
        reportWriteFailure(to, out.errorString());
        return false;
    }
    while (!in.atEnd()) {
        // Copies in 1 MiB chunks rather than reading the whole source at once.
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            return false;
        }
        if (out.write(chunk) != chunk.size()) {
            reportWriteFailure(to, out.errorString());
            return false;
        }
    }
    return out.commit();
}

void reportWriteFailure(const QString& path, const QString& reason)
{
    std::fprintf(stderr, "cirrolux: cannot write %s: %s\n", qPrintable(path), qPrintable(reason));
}

bool writeFileWhole(const QString& path, const QByteArray& bytes, FileAccess access)
{
    WholeFile out(path, access);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        reportWriteFailure(path, out.errorString());
        return false;
    }
    return out.commit();
}

void removeStaleTemporaries(const QString& folder)
{
    // Only temporaries last modified more than 120 seconds ago are removed, so younger ones may
    // still belong to a write in progress.
    const QDateTime settled = QDateTime::currentDateTimeUtc().addSecs(-120);
    const QDir dir(folder);
    // Symbolic links are skipped, so a link named like a temporary is never removed.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (WholeFile::isTemporaryName(info.fileName()) && info.lastModified().toUTC() < settled)
            QFile::remove(info.filePath());
    }
}

QStringList listFiles(const QString& folder)
{
    // Hidden files are included, sorted by name.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QString joinPath(const QString& folder, const QString& name)
{
    // "a/" and "b" give "a/b", as do "a" and "b"; an empty folder gives "/b".
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

} // namespace platform
