#pragma once
// The shell link a shortcut is made of, built without the shell's link-writing interface: the link
// the shell wrote for a recent document is copied up to its string data, three header bytes are set
// (link flags, icon index, show command), and the working folder, arguments and icon location are
// appended as counted ANSI strings, then the terminal block.
#include <QByteArray>
#include <QString>

#include <optional>

namespace setup {

/// What the shortcut holds besides its target.
struct ShortcutOptions {
    QString TargetPath;
    QString ScParam;     ///< arguments; empty for none
    QString StartFolder; ///< working folder; empty for none
    int IcoNum = 0;      ///< icon index
    QString IcoPath;     ///< icon file; empty for none (the target's icon when IcoNum is above 0)
    int WindowMode = 0;  ///< show command
};

/// True when the options can be written: every string that is written at most 255 characters, the
/// icon index and show command 0 to 255.
bool shortcutOptionsFit(const ShortcutOptions& options);

/// How many leading bytes of the recent-documents link are copied: its header, item-id list and
/// link info, found by their sizes, so that the copy ends exactly where string data may start.
/// nullopt when the link is not one to copy: a header of another size, no item-id list or no link
/// info, or a size that runs past the end.
std::optional<qsizetype> linkCopyLength(const QByteArray& recent);

/// The shortcut's bytes; nullopt when the recent link is not one to copy (linkCopyLength). Options
/// that do not fit (shortcutOptionsFit) are the caller's to refuse.
std::optional<QByteArray> buildShortcutLink(const QByteArray& recent, const ShortcutOptions& options);

/// The file-name part of a path: the text after its last "\" or "/", the whole path when it holds
/// neither, empty when it ends with one.
QString Get_File_Name_From_Path(const QString& Path);

} // namespace setup
