#pragma once
// File and folder helpers of the program's file-system services.
#include <QString>
#include <QStringList>

namespace platform {

bool fileExists(const QString& path);
bool folderExists(const QString& path);

/// Creates the folder (and missing parents); true when it exists afterwards.
bool createFolder(const QString& path);

/// Deletes a file even when it is read-only; true when it is gone afterwards (a missing file is gone).
bool deleteFileForced(const QString& path);

/// Copies a file over any existing target, whole or not at all.
bool copyFile(const QString& from, const QString& to);

/// Names (not paths) of the plain files in a folder, sorted by name; empty when it does not exist.
QStringList listFiles(const QString& folder);

/// Joins a folder and a name with one "/" between them.
QString joinPath(const QString& folder, const QString& name);

} // namespace platform
