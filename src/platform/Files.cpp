#include "platform/Files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cstdio>
#include <unistd.h>

namespace platform {

bool fileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

bool folderExists(const QString& path)
{
    return QFileInfo(path).isDir();
}

bool createFolder(const QString& path)
{
    return QDir().mkpath(path) && folderExists(path);
}

bool deleteFileForced(const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    QFile f(path);
    f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    return f.remove();
}

bool copyFile(const QString& from, const QString& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly)) {
        reportWriteFailure(to, out.errorString());
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return false;
        }
        if (out.write(chunk) != chunk.size()) {
            reportWriteFailure(to, out.errorString());
            out.cancelWriting();
            return false;
        }
    }
    return commitWhole(out);
}

bool commitWhole(QSaveFile& file)
{
    // QSaveFile::commit alone renames the temporary file even when the data still buffered
    // could not be written, which leaves an empty or cut file on a full disk.
    if (!file.flush() || ::fsync(file.handle()) != 0) {
        reportWriteFailure(file.fileName(), file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        reportWriteFailure(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

void reportWriteFailure(const QString& path, const QString& reason)
{
    std::fprintf(stderr, "cirrolux: cannot write %s: %s\n", qPrintable(path), qPrintable(reason));
}

bool writeFileWhole(const QString& path, const QByteArray& bytes, FileAccess access)
{
    QSaveFile out(path);
    const bool opened = out.open(QIODevice::WriteOnly);
    // The temporary file takes the old file's permissions (or the default ones) when opened and
    // keeps them through the rename, so the tighter ones are set on it before the content goes in.
    const bool permitted = opened && (access != FileAccess::OwnerOnly ||
                                      out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    if (!permitted || out.write(bytes) != bytes.size()) {
        reportWriteFailure(path, out.errorString());
        out.cancelWriting();
        return false;
    }
    return commitWhole(out);
}

void removeStaleTemporaries(const QString& folder)
{
    // QSaveFile names its temporary file after the target (with a "." and six random letters); on
    // Linux it mostly writes an unnamed file and gives it that name only while it renames it, but
    // a folder that cannot hold unnamed files gets the named one for the whole save.
    static const QRegularExpression temporaryName(QStringLiteral("^.+\\.[A-Za-z0-9]+\\.[A-Za-z]{6}$"));
    const QDateTime settled = QDateTime::currentDateTimeUtc().addSecs(-120);
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (temporaryName.match(info.fileName()).hasMatch() && info.lastModified().toUTC() < settled)
            QFile::remove(info.filePath());
    }
}

QStringList listFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

} // namespace platform
