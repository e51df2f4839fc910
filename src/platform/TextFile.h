#pragma once
// Text files in the system code page (Windows-1252) with CR LF line ends. Writes go to a temporary
// name that is renamed over the old file, so a crash never leaves half a file.
#include "platform/Files.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

/// Largest text file read. The program's text files hold a few short lines; a longer file is
/// damaged (or not ours), and reading it whole would stall the start and fill the memory.
inline constexpr qint64 kMaxTextFileBytes = 1024 * 1024;

/// The whole file decoded from Windows-1252; nullopt when it cannot be opened or read, or when it
/// holds more than kMaxTextFileBytes (no more than that is ever read), so that the caller treats
/// it as a damaged file.
std::optional<QString> readTextFile(const QString& path);

/// The file's lines, split at CR LF (a lone LF or CR also ends a line); a line end at the very end
/// adds no empty line. nullopt when readTextFile gives nothing.
std::optional<QStringList> readTextLines(const QString& path);

/// Replaces the file whole with text encoded as Windows-1252; false (old file untouched) on failure.
/// `access` says who may read the file (see writeFileWhole).
bool writeTextFile(const QString& path, const QString& text, FileAccess access = FileAccess::Usual);

/// Replaces the file whole with the lines, each followed by CR LF.
bool writeTextLines(const QString& path, const QStringList& lines);

/// Splits text into lines as readTextLines does.
QStringList splitLines(const QString& text);

} // namespace platform
