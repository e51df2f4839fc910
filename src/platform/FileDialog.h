#pragma once
// The system's Open File dialog. A test hook answers in its place, so no test waits on a dialog.
#include <QString>
#include <functional>
#include <optional>

namespace platform {

/// What the program asked the dialog for.
struct OpenFileCall {
    QString title;   ///< empty: the dialog's own title
    QString filter;  ///< Qt filter text, e.g. "All Files (*.xml)"; empty: every file
    QString folder;  ///< the folder the dialog opens in
    QString initial; ///< the file name proposed
};

/// Shows a modal Open File dialog over the active window. The chosen file's path, or nullopt when
/// the user cancels. With a hook installed, the hook answers and nothing is shown.
std::optional<QString> chooseOpenFile(const OpenFileCall& call);

/// The Open File dialog as the collection and own-picture choosers use it: the chosen path, or, on Cancel,
/// InitialFile followed by 1024 blanks. Filter is "description|pattern"; the dialog opens in the
/// current folder.
QString Open_File_Dialog(const QString& Title, const QString& Filter, const QString& InitialFile);

using OpenFileHook = std::function<std::optional<QString>(const OpenFileCall&)>;

/// Installs (or, with an empty function, removes) the test hook.
void setOpenFileHook(OpenFileHook hook);

} // namespace platform
