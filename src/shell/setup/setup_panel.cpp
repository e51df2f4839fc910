// The setup panel's frame: opening it, and the Run and Exit looks.
#include "shell/FormPicture.h"

#include "platform/Events.h"

using namespace platform;

void FormPicture::Show_Setup_Panel()
{
    WaitPumping(200, [this] { return flagReplyReady != 0; });
    WaitPumping(200, [this] { return clockStatus != 1; });
    SSTCfg->setCurrentIndex(4);
    SSTCfg->setVisible(true);
    SSTCfg->raise();
    flagConfigChanged = 1;
    fotoBrowser->setPicture(Picture());
    lblMsgUser->setVisible(false);
    imgClock.setEnabled(false);
    flagFullRefresh = 1;
    flagCatalogueSynced = 0;
    SyncServerCatalogue(1);
}

namespace {
void setLook(QWidget* w, bool active)
{
    w->setEnabled(active);
    w->setVisible(active);
}
} // namespace

void FormPicture::Enable_Run_Exit_Buttons()
{
    setLook(SSTCfg_ExitProgram, true);
    setLook(SSTCfg_ExitProgram_BW, false);
    SSTCfg_ExitProgram2->setText(QStringLiteral("Exit Progr."));
    setLook(SSTCfg_cmdConferma, true);
    setLook(SSTCfg_cmdConferma_BW, false);
}

void FormPicture::Disable_Run_Exit_Buttons()
{
    setLook(SSTCfg_ExitProgram, false);
    setLook(SSTCfg_ExitProgram_BW, true);
    SSTCfg_ExitProgram2->setText(QStringLiteral("Wait.."));
    setLook(SSTCfg_cmdConferma, false);
    setLook(SSTCfg_cmdConferma_BW, true);
}

void FormPicture::Animate_Save_Bar() {}
