#pragma once
// The shell link a shortcut is made of, built without the shell's link-writing interface: the link
// the shell wrote for a recent document is copied up to its string data, three header bytes are set
// (link flags, icon index, show command), and the working folder, arguments and icon location are
// appended as counted ANSI strings, then the terminal block.
#include <QByteArray>
#include <QString>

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

/// How many leading bytes of the recent-documents link are copied: up to and including the last pair
/// of zero bytes that starts at least four bytes before the end (2 when there is none; length - 2
/// for a link of four bytes or less, which may be below zero: nothing is copied).
qsizetype linkCopyLength(const QByteArray& recent);

/// The shortcut's bytes. Options that do not fit (shortcutOptionsFit) are the caller's to refuse.
QByteArray buildShortcutLink(const QByteArray& recent, const ShortcutOptions& options);

/// The file-name part of a path: the text after its last "\" or "/", the whole path when it holds
/// neither, empty when it ends with one.
QString Get_File_Name_From_Path(const QString& Path);

} // namespace setup
