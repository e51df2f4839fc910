// Help pages in the user's browser, the application help file and remote help.
#include "shell/FormPicture.h"

#include "platform/Controls.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "shell/setup/HelpRules.h"
#include "shell/setup/SetupPanel.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace platform;

namespace {
// Opens help page `page` (setup::HelpPage) of the current language; nothing while none is chosen.
void openHelpPage(FormPicture& f, int page)
{
    const auto path = setup::helpPagePath(f.settings.Lingua, page);
    if (path)
        f.GShell(f.siteRoot() + *path, 10, {}, {}, QStringLiteral("open"), &f);
}
} // namespace

// Builds the window command from the style, target, parameters and folder, then runs ShellExecute.
// Returns true when the result counts as success. On failure it fills `error` if one is given,
// tagging it with the executable's base name plus ".GShell".
bool FormPicture::GShell(const QString& FileName, int32_t WindowStyle, const QString& Parameters,
                         const QString& Directory, const QString& Operation, QWidget* hWnd, setup::ShellError* error)
{
    Q_UNUSED(hWnd) // the desktop places what it opens
    const int command = setup::shellWindowCommand(FileName, WindowStyle, Parameters, Directory);
    const int result = ShellExecute({Operation, FileName, Parameters, Directory, command});
    if (setup::shellSucceeded(result))
        return true;
    // A null `error` leaves the caller with only the false result.
    if (error) {
        *error = setup::shellErrorFor(result);
        error->source =
            QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".GShell");
    }
    return false;
}

void FormPicture::Set_Help_File()
{
    // Kept for the desktop's help key; the program never opens the file itself.
    qApp->setProperty("HelpFile", paths.App_Path + QStringLiteral("/Cirrolux.html"));
}

void FormPicture::btHelp_Click()
{
    // flagDebugCode is set to 1 by the DEBUG_CODE command-line word; in that mode this button
    // lists debug data instead of opening help.
    if (command.flagDebugCode == 1)
        showDebugList();
    else
        openHelpPage(*this, setup::HELP_GENERAL);
}

void FormPicture::helpEsegui_Click()
{
    openHelpPage(*this, setup::HELP_GENERAL);
}

void FormPicture::helpImg_Click()
{
    openHelpPage(*this, setup::HELP_PICTURES);
}

void FormPicture::helpTime_Click()
{
    // Puts the four timer and mode boxes back to the panel's rest colour before the display help
    // page opens.
    for (QWidget* box : {panel->txtDisplay, panel->txtDisplay2, panel->SSTCfg_timeDwLoad, panel->SSTCfg_timeRefresh})
        setBackColor(box, SetupPanel::kRest);
    openHelpPage(*this, setup::HELP_DISPLAY);
}

void FormPicture::qpxStatusBar_Click()
{
    openHelpPage(*this, setup::HELP_GENERAL);
}

// The handlers ending in 2 belong to the caption labels and forward to their icon's handler, so an
// icon and its caption act the same.
void FormPicture::helpEsegui2_Click()
{
    helpEsegui_Click();
}

void FormPicture::helpImg2_Click()
{
    helpImg_Click();
}

void FormPicture::helpTime2_Click()
{
    helpTime_Click();
}

void FormPicture::qpxStatusBar2_Click()
{
    qpxStatusBar_Click();
}

void FormPicture::RunTeamViewer_Click()
{
    // The notice is acknowledged before the start is tried, and a failed start names the program
    // it looked for.
    MsgBox(setup::remoteHelpNotice(settings.Lingua), vbOKOnly);
    const QString program = setup::remoteHelpProgram(paths.App_Path, settings.Lingua);
    if (!StartProgram(program, paths.App_Path))
        MsgBox(setup::remoteHelpMissing(settings.Lingua, program), vbOKOnly | vbExclamation);
}

void FormPicture::IcoHelpTools2_Click()
{
    RunTeamViewer_Click();
}
