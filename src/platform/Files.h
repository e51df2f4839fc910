#pragma once
// File and folder helpers of the program's file-system services.
#include <QByteArray>
#include <QString>
#include <QStringList>

class QSaveFile;

namespace platform {

bool fileExists(const QString& path);
bool folderExists(const QString& path);

/// Creates the folder (and missing parents); true when it exists afterwards.
bool createFolder(const QString& path);

/// Deletes a file even when it is read-only; true when it is gone afterwards (a missing file is gone).
bool deleteFileForced(const QString& path);

/// Copies a file over any existing target, whole or not at all.
bool copyFile(const QString& from, const QString& to);

/// Ends a whole-file write: the data is flushed and synced to the disk before the temporary file
/// replaces the target. On any failure (a full disk often shows only here) the temporary file is
/// removed, the target stays as it was, the failure is reported and false is returned.
bool commitWhole(QSaveFile& file);

/// Writes "cirrolux: cannot write <path>: <reason>" to standard error, so that a kiosk's log
/// shows why a file is missing.
void reportWriteFailure(const QString& path, const QString& reason);

/// Who may read a file the program writes.
enum class FileAccess {
    Usual,     ///< a new file gets the process's default permissions; a replaced file keeps its own
    OwnerOnly, ///< read and write for the owner alone (0600), whatever the file had before
};

/// Writes `bytes` as the whole content of the file, whole or not at all; false on failure. With
/// FileAccess::OwnerOnly the temporary file is made owner-only before anything is written into it.
bool writeFileWhole(const QString& path, const QByteArray& bytes, FileAccess access = FileAccess::Usual);

/// Removes from `folder` the temporary files of the whole-file writer that a save killed halfway
/// left beside its target. Only plain files (not links, not folders) whose name is the writer's
/// temporary name for a target in the same folder (the target's name, which has an extension of
/// its own, then "." and six ASCII letters), and that nothing has changed for two minutes (longer
/// than any save or download takes, so a save that another running copy of the program is making
/// is left alone). Every other file stays; a file that cannot be removed is left where it is.
void removeStaleTemporaries(const QString& folder);

/// Names (not paths) of the plain files in a folder, sorted by name; empty when it does not exist.
QStringList listFiles(const QString& folder);

/// Joins a folder and a name with one "/" between them.
QString joinPath(const QString& folder, const QString& name);

} // namespace platform
