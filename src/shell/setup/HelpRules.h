#pragma once
// Rules of the help pages and of the document-opening wrapper that need no window: which page a
// language opens, how the wrapper picks the window command, what a shell result means, and the
// remote-help program and its explanation.
#include <QString>
#include <cstdint>
#include <optional>

namespace setup {

/// Help page topics.
enum HelpPage : int { HELP_GENERAL = 1, HELP_PICTURES = 3, HELP_DISPLAY = 6 };

/// The path of a help page below the site root ("/eng_help3.asp"), by language code; Spanish has
/// only page 1. nullopt for a code outside 1..4 (no page is opened).
std::optional<QString> helpPagePath(int lingua, int page);

/// The window command the wrapper passes to the shell: hidden (0) for a file name holding ".EXE" in
/// any case; with parameters and directory both empty always the normal command 1.
int shellWindowCommand(const QString& fileName, int windowStyle, const QString& parameters, const QString& directory);

/// What a failed shell result (0 to 32) reports: an error number and its description.
struct ShellError {
    int32_t number = 0;
    QString source;
    QString description;
};

/// True for a shell result that means success: above 32 or below 0.
bool shellSucceeded(int result);

/// The error of a failed result (0 to 32); `source` is filled by the caller.
ShellError shellErrorFor(int result);

/// The remote-control program in the program folder: the Italian one for code 2, else the English.
QString remoteHelpProgram(const QString& programFolder, int lingua);

/// The explanation shown before remote help starts: Italian for code 2, else English.
QString remoteHelpNotice(int lingua);

/// The message when the remote-control program cannot be started, naming the file.
QString remoteHelpMissing(int lingua, const QString& program);

} // namespace setup
