// The Run button, the display-mode toggle, typing in the timer boxes, and choosing or clearing the
// own picture.
#include "shell/FormPicture.h"
#include "shell/setup/SetupPanel.h"

#include "pictures/show/StatusBar.h"
#include "platform/Events.h"
#include "platform/FileDialog.h"
#include "shell/SettingsFiles.h"

#include <QScopedValueRollback>

using namespace platform;
using settings_files::kFullScreen;
using settings_files::kNormal;

void FormPicture::SSTCfg_cmdConferma_Click()
{
    // Its check, query and load pump events: a Run clicked inside them, or inside any load cycle,
    // would start a second load nested in the first and does nothing.
    if (modes.runSequenceRunning || load.flagDownloading == 1)
        return;
    const QScopedValueRollback running(modes.runSequenceRunning, true);
    CheckVersion();
    if (modes.ExitToProgram)
        return; // the exit was clicked while the check waited
    panel->SSTCfg_ExitProgram->setEnabled(false);
    panel->SSTCfg_ExitProgram_BW->setVisible(true);
    panel->SSTCfg_ExitProgram_BW->setEnabled(true);
    panel->SSTCfg->hide();
    Sleep(200);
    saveAll();
    load.flagDownloading = 1;
    utilityTmr.setEnabled(true);
    // The loading look of the status bar: the progress line, the waiting sign instead of setup.
    statusBar->lCountDown->setText(QString());
    statusBar->lCountDown->setVisible(true);
    statusBar->lCountDown->raise();
    statusBar->showWaitSign();
    bool ok = false;
    QueryServer(server.Server_Script_Url + QStringLiteral("p=1&x00=x5555"), QUERY_MESSAGE, ok);
    Load_Selected_Pictures(LOAD_RUN_BUTTON, ok);
    if (ok) {
        load.flagDownloading = 0;
        modes.flagCmdButton = CMD_SHOW;
    } else {
        // Nothing ticked: the loader has shown its message and opened the panel again.
        statusBar->lCountDown->setVisible(false);
        statusBar->showSetupButton();
        load.flagDownloading = 0;
    }
    Show_Debug_Arrays();
}

void FormPicture::SSTCfg_cmdConferma2_Click()
{
    // The caption stays clickable while the panel waits (its catalogue fetch, a save): it acts only
    // when the Run icon itself could be clicked, so no Run sequence runs nested in such a wait.
    if (panel->SSTCfg_cmdConferma->isEnabled() && !panel->SSTCfg_cmdConferma->isHidden())
        SSTCfg_cmdConferma_Click();
}

void FormPicture::dyMode_Click()
{
    setDisplayModeWord(settings.modeWord == kNormal ? kFullScreen : kNormal);
    Show_Display_Mode_Caption();
    settings.flagConfigChanged = 1;
}

void FormPicture::setDisplayModeWord(const QString& word)
{
    panel->txtDisplay->setText(word);
}

void FormPicture::dyMode2_Click()
{
    dyMode_Click();
}

void FormPicture::Edit_Download_Timer()
{
    panel->SSTCfg_Download_Click();
}

void FormPicture::SSTCfg_timeDwLoad_KeyPress()
{
    settings.flagConfigChanged = 1;
    panel->SSTCfg_timeDwLoad->setFocus();
}

void FormPicture::SSTCfg_timeRefresh_KeyPress()
{
    settings.flagConfigChanged = 1;
}

void FormPicture::SSTCfg_resetUserImg_Click()
{
    Clear_User_Image();
}

void FormPicture::SSTCfg_resetUserImg2_Click()
{
    SSTCfg_resetUserImg_Click();
}

void FormPicture::Clear_User_Image()
{
    settings.flagConfigChanged = 1;
    panel->SSTCfg_LblinserisciImg->setText(QString());
    settings.User_Image_Path.clear();
}

void FormPicture::Choose_User_Image()
{
    const auto chosen = chooseOpenFile({});
    if (!chosen) {
        settings.User_Image_Path.clear(); // the label keeps showing the previous choice
        return;
    }
    settings.User_Image_Path = *chosen;
    panel->SSTCfg_LblinserisciImg->setTextFormat(Qt::PlainText);
    panel->SSTCfg_LblinserisciImg->setText(*chosen);
    settings.flagConfigChanged = 1;
}
