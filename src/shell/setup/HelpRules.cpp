/*
 * Maps language codes and shell results to help-page paths, window commands, error numbers and
 * remote-help texts, without touching any window. Each function depends only on its arguments.
 * Code 2 selects the Italian program and texts, and helpPagePath accepts only codes 1 to 4.
 */
#include "shell/setup/HelpRules.h"

namespace setup {

std::optional<QString> helpPagePath(int lingua, int page)
{
    // Indexed by lingua - 1, so the range check below must come first or the index would leave the
    // four-element array.
    static const char* const kPrefix[] = {"eng", "ita", "fra", "spa"};
    if (lingua < 1 || lingua > 4)
        return std::nullopt;
    // Code 4 is sent to the general page whatever topic was asked, so page 6 and page 1 give the
    // same path for it.
    if (lingua == 4)
        page = HELP_GENERAL;
    // Example: lingua 2, page 3 takes prefix index 1 and yields "/ita_help3.asp".
    return QStringLiteral("/%1_help%2.asp").arg(QLatin1String(kPrefix[lingua - 1])).arg(page);
}

int shellWindowCommand(const QString& fileName, int windowStyle, const QString& parameters, const QString& directory)
{
    // This test comes before the file-name test, so a name holding .EXE still gets command 1 when
    // both strings are empty.
    if (parameters.isEmpty() && directory.isEmpty())
        return 1;
    // The upper-cased copy makes the match case-insensitive, and it may sit anywhere in the name,
    // so "a.exe.txt" also yields 0.
    return fileName.toUpper().contains(QLatin1String(".EXE")) ? 0 : windowStyle;
}

bool shellSucceeded(int result)
{
    // Results 0 through 32 fail; every negative value counts as success.
    return result > 32 || result < 0;
}

ShellError shellErrorFor(int result)
{
    // The object-error base plus 1048, added as a signed 32-bit number.
    const int32_t base = static_cast<int32_t>(0x80040418u);
    // The lambda builds every return value, so each case supplies only a number and a Latin-1
    // text, and source stays empty.
    const auto at = [&](int32_t number, const char* text) { return ShellError{number, {}, QString::fromLatin1(text)}; };
    // Several results share a number: 0 and 8 both report 7, 5 and 26 both report 75, and 29 and
    // 30 both report 285, with different texts.
    switch (result) {
    case 0:
    case 8:
        return at(7, "Out of memory");
    case 2:
        return at(53, "File not found");
    case 3:
        return at(76, "Path not found");
    case 5:
        return at(75, "Path/file access error");
    case 11:
        return at(base + 11, "The executable file is invalid or corrupt");
    case 26:
        return at(75, "A sharing violation occurred.");
    case 27:
        return at(base + 27, "This file type does not have a valid file association.");
    case 28:
        return at(286, "The file could not be opened due to time out.  Please try again in a moment.");
    case 29:
        return at(285,
                  "The file could not be opened because the DDE transaction failed.  Please try again in a moment.");
    case 30:
        return at(
            285, "The file could not be opened because the target application is busy.  Please try again in a moment.");
    case 31:
        return at(base + 31, "No application is associated with this file type.");
    case 32:
        return at(48, "The specified dynamic-link library was not found.");
    // Any unlisted result, such as 1 or 4, falls here and reports the base plus the result itself,
    // so result 4 reports base + 4.
    default:
        return at(base + result, "An error occurred occurred whilst trying to open or print the selected file.");
    }
}

QString remoteHelpProgram(const QString& programFolder, int lingua)
{
    // The folder is joined with a forward slash, so a folder that already ends in a separator
    // gives a doubled one.
    return programFolder + (lingua == 2 ? QStringLiteral("/TeamViewer.exe") : QStringLiteral("/TeamViewerEng.exe"));
}

QString remoteHelpNotice(int lingua)
{
    // Each line ends in \r\n, and any code other than 2 falls through to the English text.
    if (lingua == 2)
        return QStringLiteral("Stai per lanciare il software di assistenza Remota TeamViewer\r\n"
                              "Il software è freeware per usi non professionali \r\n"
                              "E' necessario essere in collegamento telefonico con un operatore che \r\n"
                              "provvederà ad aiutarti a configurare Cirrolux e su tua autorizzazione,\r\n"
                              "prenderà il controllo remoto del tuo computer.");
    return QStringLiteral("You are incoming to run TeamViewer, a Remote Control software.\r\n"
                          "It is freeware fon no profit use. \r\n"
                          "You have to be connected by phone with our operator that \r\n"
                          "try to hel you for Cirrolux configuration, and under your authorization,\r\n"
                          "try to remote control your computer.");
}

QString remoteHelpMissing(int lingua, const QString& program)
{
    // The program path is appended unchanged after the prefix.
    return (lingua == 2 ? QStringLiteral("Impossibile avviare l'assistenza remota, file mancante: ")
                        : QStringLiteral("Remote help cannot start, missing file: ")) +
           program;
}

} // namespace setup
