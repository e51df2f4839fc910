// The mode machine: buttons only store a request in flagCmdButton; the one-second panControl tick
// carries it out while no slide-show tick runs. Also every way out of the program.
#include "shell/FormPicture.h"
#include "shell/setup/SetupPanel.h"

#include "lang/Messages.h"
#include "pictures/show/PictureViews.h"
#include "pictures/show/StatusBar.h"
#include "platform/Files.h"
#include "platform/HttpTransfer.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "ucGifView/ucGifView.h"

#include <QScopedValueRollback>

using namespace platform;

namespace {
const QString kRed = QStringLiteral("background: #ff0000;");
const QString kGreen = QStringLiteral("background: #00ff00;");

/// The settings files a reset removes, in deletion order.
const char* const kSettingsFiles[] = {"Cirrolux6_Picture_List.dat", "Cirrolux6_Config.dat", "Cirrolux6_Proxy.dat",
                                      "Cirrolux6_Language.dat"};

/// Next value of the mode-tick counter: 1..31999, then 1 again.
int16_t nextPanTick(int16_t n)
{
    return n + 1 >= 32000 ? 1 : static_cast<int16_t>(n + 1);
}

void runExitSequence(FormPicture& f)
{
    f.views->fotoBrowser->setPicture(Picture());
    f.panel->SSTCfg->hide();
    f.panControl.setEnabled(false);
    f.statusBar->timerflag->setStyleSheet(kRed);
    f.panel->SSTCfg_cmdConferma->setEnabled(false);
    f.panel->SSTCfg_ExitProgram->setEnabled(false);
    f.panel->SSTCfg_ExitProgram_BW->setVisible(true);
    f.panel->SSTCfg_ExitProgram_BW->setEnabled(true);
    if (!f.modes.exitAfterCleanup)
        f.Save_PictureList_And_Config();
    f.modes.ExitToProgram = true;
    // A transfer the exit was clicked in ends now; its caller sees a failure and unwinds.
    closeTransfers();
    if (f.command.flagDebugCode == 1)
        f.unloadDisplayDebug();
    f.close();
    // The exit watcher keeps ticking inside the modal box; it must not end the process before the
    // user has closed the box and the information page was requested.
    f.modes.goodbyeOpen = true;
    Msg_Exit_Open_Info_Page(f.settings.Lingua);
    f.modes.goodbyeOpen = false;
    // Now, not at the watcher's next tick: the exit may have been clicked inside a step that waits
    // (a Run's version check), which must go no further.
    EndProcess();
}
} // namespace

void FormPicture::panControl_Timer()
{
    modes.cntPanTicks = nextPanTick(modes.cntPanTicks);
    diagnostics.showModeTicks(modes.cntPanTicks);
    statusBar->timerflag->setText(QString::number(modes.flagCmdButton));
    if (slideShow.clockStatus != 0)
        return;
    switch (modes.flagCmdButton) {
    case CMD_SHOW:
        if (!imgClock.Enabled())
            imgClock.setEnabled(true);
        break;
    case CMD_TO_SETUP:
        Disable_Run_Exit_Buttons();
        panel->SSTCfg_ExitProgram2->setVisible(true);
        slideShow.cntCounterDwLoadImage = 0;
        panControl.setEnabled(false);
        Load_MyTown_File();
        statusBar->timerflag->setStyleSheet(kRed);
        Show_Setup_Panel();
        panControl.setEnabled(true);
        statusBar->timerflag->setStyleSheet(kGreen);
        modes.flagCmdButton = CMD_IN_SETUP;
        break;
    case CMD_EXIT:
        runExitSequence(*this);
        break;
    case CMD_IN_SETUP:
        Enable_Run_Exit_Buttons();
        break;
    default:
        break;
    }
}

void FormPicture::btSetup_Click()
{
    // A click inside one of this handler's own waits (the town frame or its box, the version check,
    // the extractor), or inside a Run, which would open the panel in the middle of that Run's load,
    // does nothing; the show stands still from here to the request for the panel.
    if (modes.setupClickRunning || modes.runSequenceRunning)
        return;
    const QScopedValueRollback running(modes.setupClickRunning, true);
    views->Disable_AniGif_AutoStart();
    views->ucGifView1->setVisible(false);
    Init_MyTown();
    for (QWidget* w :
         {static_cast<QWidget*>(panel->SSTCfg_Loadcnf), static_cast<QWidget*>(panel->SSTCfg_BackUpcnf),
          static_cast<QWidget*>(panel->SSTCfg_Loadconf), static_cast<QWidget*>(panel->SSTCfg_Backupconf)}) {
        w->setEnabled(true);
        w->setVisible(true);
    }
    CheckVersion();
    Update_Collections_Extractor();
    if (modes.ExitToProgram)
        return; // the program was left while the checks waited
    Set_Help_Box_Texts();
    if (slideShow.clockStatus == 0) {
        statusBar->whoWeAre->setEnabled(false);
        statusBar->btSetup->setEnabled(false);
        modes.flagCmdButton = CMD_TO_SETUP;
    }
}

void FormPicture::SSTCfg_ExitProgram_Click()
{
    modes.flagCmdButton = CMD_EXIT;
}

void FormPicture::SSTCfg_ExitProgram2_Click()
{
    SSTCfg_ExitProgram_Click();
}

void FormPicture::Cleanup_Click()
{
    Delete_Settings_Files();
    Msg_Configuration_Cleaned(settings.Lingua);
    modes.exitAfterCleanup = true;
    modes.flagCmdButton = CMD_EXIT;
}

void FormPicture::Cleanup2_Click()
{
    Cleanup_Click();
}

void FormPicture::Delete_Settings_Files()
{
    // A file that cannot be deleted (locked) does not stop the others.
    for (const char* name : kSettingsFiles)
        deleteFileForced(paths.Work_Path + QLatin1String(name));
}

void FormPicture::btTermina_Click()
{
    modes.ExitToProgram = true;
    closeTransfers();
    generalClock.setEnabled(false);
    if (command.flagDebugCode == 1)
        unloadDisplayDebug();
    close();
    // A close can come inside any step that waits pumping events (a load cycle, a page capture, the
    // version check): the process ends here, so that step never goes on.
    EndProcess();
}

void FormPicture::Close_Program()
{
    btTermina_Click();
}

void FormPicture::Confirm_Cleanup()
{
    const QString text = QStringLiteral("Confermi il CLEANUP ?.\r\n\r\ncancellazione della configurazione");
    if (MsgBox(text, vbYesNo | vbQuestion, QStringLiteral("Attenzione!")) == vbYes)
        Delete_Settings_Files();
}

bool FormPicture::Confirm_Exit_Without_Save()
{
    return Ask_Exit_Without_Save(settings.Lingua);
}

void FormPicture::btLogo_Click() {}

void FormPicture::whoWeAre_Click() {}

void FormPicture::dbDisplay_Timer()
{
    if (modes.ExitToProgram && !modes.goodbyeOpen)
        EndProcess();
}
