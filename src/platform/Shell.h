#pragma once
// Shell services: opening an address or a document with the desktop, starting a program, the
// special folders, the recent-documents list, and ending the process. Tests replace what would
// leave the test (the browser, the desktop, the process end) through hooks.
#include <QString>
#include <functional>

namespace platform {

/// Opens an http or https address in the user's browser; other schemes are refused (false).
bool OpenInBrowser(const QString& url);

/// Ends the process at once with `status`, wherever it is called from (inside a wait too): the
/// temporary files of whole-file writes still under way (a download, a save) are removed first,
/// then the windows and every thread go with the process.
void EndProcess(int status = 0);

/// What ShellExecute was asked to do.
struct ShellCall {
    QString operation;
    QString file;
    QString parameters;
    QString directory;
    int showCommand = 1;
};

/// The desktop's "open" of an address or a document, with the results of the system's shell: above
/// 32 on success, 2 for a missing file, 3 for a missing folder, 31 when nothing can open it. Only
/// the operation "open" is known; http and https addresses go to OpenInBrowser, existing local files
/// to the desktop's handler for their type. Nothing is ever started as a program here, so parameters,
/// directory and show command change nothing (the test hook sees them).
int ShellExecute(const ShellCall& call);

/// Starts the executable file `program` without arguments in `workingFolder`, without waiting;
/// false when it is missing, not executable or cannot be started.
bool StartProgram(const QString& program, const QString& workingFolder);

/// Special-folder codes the program uses.
enum SpecialFolder : int { CSIDL_DESKTOP = 0, CSIDL_PERSONAL = 5, CSIDL_RECENT = 8 };

/// The path of a special folder: the desktop and the documents folder from the XDG user folders,
/// the recent-documents folder of this program (created on demand); empty for any other code or a
/// folder that does not exist.
QString SpecialFolderPath(int csidl);

/// Lists `target` among the recent documents: writes a shell link to it, named after the target's
/// file name (the part after the last "/" or "\") and ".lnk", into the recent-documents folder.
/// False when the target is empty or the link cannot be written.
bool AddToRecentDocs(const QString& target);

/// Test hooks: replace what OpenInBrowser, ShellExecute and EndProcess do (an empty function
/// restores the default).
void setOpenInBrowserHook(std::function<void(const QString&)> hook);
void setShellExecuteHook(std::function<int(const ShellCall&)> hook);
/// The end's hook receives the status the process would have ended with.
void setEndProcessHook(std::function<void(int status)> hook);

} // namespace platform
