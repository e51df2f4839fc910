#pragma once
// File and folder helpers of the program's file-system services.
#include "platform/WholeFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

bool fileExists(const QString& path);
bool folderExists(const QString& path);

/// Creates the folder (and missing parents); true when it exists afterwards.
bool createFolder(const QString& path);

/// Deletes a file even when it is read-only; true when it is gone afterwards (a missing file is gone).
/// A link is deleted as a link: the file it points to and its permissions stay as they are.
bool deleteFileForced(const QString& path);

/// The bytes of the plain file at `path`, read without following a link; nullopt for a link, a
/// folder, a missing or an unreadable file, and for one longer than `maxBytes`.
std::optional<QByteArray> readPlainFile(const QString& path, qint64 maxBytes);

/// Copies a file over any existing target, whole or not at all.
bool copyFile(const QString& from, const QString& to);

/// Writes "cirrolux: cannot write <path>: <reason>" to standard error, so that a kiosk's log
/// shows why a file is missing.
void reportWriteFailure(const QString& path, const QString& reason);

/// Writes `bytes` as the whole content of the file, whole or not at all, with WholeFile; false on
/// failure, which is reported on standard error.
bool writeFileWhole(const QString& path, const QByteArray& bytes, FileAccess access = FileAccess::Usual);

/// Removes from `folder` the temporary files of the whole-file writer that a save killed halfway
/// left beside its target. Only plain files (not links, not folders) with the writer's own
/// temporary name (WholeFile::isTemporaryName), and that nothing has changed for two minutes
/// (longer than any save or download takes, so a save that another running copy of the program is
/// making is left alone). Every other file stays, whatever its name looks like; a file that cannot
/// be removed is left where it is.
void removeStaleTemporaries(const QString& folder);

/// Names (not paths) of the plain files in a folder, sorted by name; empty when it does not exist.
QStringList listFiles(const QString& folder);

/// Joins a folder and a name with one "/" between them.
QString joinPath(const QString& folder, const QString& name);

} // namespace platform
