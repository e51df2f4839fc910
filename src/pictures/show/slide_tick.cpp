// The slide-show tick: one picture per tick with its credit lines and its own interval, the first
// catalogue synchronisation after start-up, and the periodic reload of all pictures.
#include "shell/FormPicture.h"

#include "pictures/CatalogueRules.h"
#include "pictures/CreditRecord.h"
#include "pictures/show/StatusBar.h"
#include "pictures/show/TickRules.h"
#include "platform/Units.h"
#include "shell/SettingsFiles.h"

using namespace platform;
using namespace pictures;
using namespace show;

namespace {
const QString kMissingPictureLine = QStringLiteral("IMAGE MISSING - PLEASE OPEN A TICKET ON OUR WEBSITE");

/// The catalogue row of the credit record of a show slot; -1 when the slot has none (0 in
/// listIdCopyright) or the slot or its link lies outside the catalogue arrays.
int creditRowOf(const CatalogueArray<int16_t>& links, int slot)
{
    if (slot < 0 || slot > kLastCatalogueIndex)
        return -1;
    const int row = links[slot] - 1;
    return row >= 0 && row <= kLastCatalogueIndex ? row : -1;
}

void showInterimStatus(FormPicture& f)
{
    // While a reload of this tick runs, the bar shows the whole, unsplit record of the slot.
    const int row = creditRowOf(f.catalogue.listIdCopyright, f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER);
    f.slideShow.StatusText1 = (row < 0 ? f.slideShow.weAre : f.catalogue.listCopyright[row]) + f.slideShow.Aggiornare +
                              f.slideShow.LastUpdate;
    f.slideShow.StatusText2 = QStringLiteral("- - - ");
    f.Show_WhoWeAre_Caption();
    f.statusBar->BtAnimation->hide();
}

void showLoadingLook(FormPicture& f)
{
    f.statusBar->lCountDown->clear();
    f.statusBar->lCountDown->show();
    f.statusBar->showWaitSign();
}

void reloadAllPictures(FormPicture& f)
{
    f.Reset_Image_Props_Times();
    f.Reset_Animation_Frames();
    f.load.cntAniGifFrame = 1;
    f.slideShow.cntCounterDwLoadImage = 0;
    f.statusBar->btSetup->setEnabled(false);
    showLoadingLook(f);
    f.load.flagDownloading = 1;
    f.utilityTmr.setEnabled(true);
    f.load.flagRefreshLoad = 1;
    bool ok = false;
    f.Load_Selected_Pictures(LOAD_RELOAD, ok);
    f.load.flagRefreshLoad = 0;
    f.load.flagDownloading = 0;
}

void stopShowForSetup(FormPicture& f)
{
    // Nothing could be loaded: back to the setup panel (panControl carries the request out). No
    // picture is shown, which would take the loading look away: the cycle has given up, so the bar
    // shows its setup button again (disabled until a load ends) and no progress line.
    f.modes.flagCmdButton = CMD_TO_SETUP;
    f.statusBar->lCountDown->hide();
    f.statusBar->showSetupButton();
    f.statusBar->whoWeAre->setEnabled(false);
    f.statusBar->btSetup->setEnabled(false);
    f.settings.DisplayMode = 1;
    f.setDisplayModeWord(settings_files::kFullScreen);
    f.Show_Display_Mode_Caption();
    f.slideShow.clockStatus = 0;
}

void showCreditOfSlot(FormPicture& f, int p)
{
    const int row = creditRowOf(f.catalogue.listIdCopyright, p);
    if (row < 0) {
        f.slideShow.StatusText1 = f.slideShow.weAre;
        f.slideShow.StatusText2 = QStringLiteral(". . . ");
        f.Show_WhoWeAre_Caption();
        f.imgClock.setInterval(intervalForCode(QString(), f.slideShow.Base_Interval, f.imgClock.Interval()).intervalMs);
        return;
    }
    f.slideShow.Copyright_Record = f.catalogue.listCopyright[row];
    f.Splitta5(f.slideShow.Copyright_Record);
    f.slideShow.StatusText1 = f.slideShow.CopyrightFields[1] + f.slideShow.Aggiornare + f.slideShow.LastUpdate;
    f.slideShow.StatusText2 = f.slideShow.CopyrightFields[3];
    f.Show_WhoWeAre_Caption();
    const IntervalChoice next =
        intervalForCode(f.slideShow.CopyrightFields[2], f.slideShow.Base_Interval, f.imgClock.Interval());
    f.imgClock.setInterval(next.intervalMs);
    f.statusBar->BtAnimation->setVisible(next.showAnimation);
    if (next.animationToFront)
        f.statusBar->BtAnimation->raise();
}

void showUserMessage(FormPicture& f)
{
    if (f.server.User_Message.isEmpty()) {
        f.lblMsgUser->hide();
        return;
    }
    f.lblMsgUser->setText(f.server.User_Message);
    f.lblMsgUser->show();
    setLeft(f.lblMsgUser, roundHalfEven(Width(&f) / 2.0 - Width(f.lblMsgUser) / 2.0));
    setTop(f.lblMsgUser, roundHalfEven(Height(&f) / 2.0 - Height(f.lblMsgUser) / 2.0));
}

void showCurrentSlot(FormPicture& f)
{
    if (f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER >= f.load.cntPictures ||
        f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER > kLastCatalogueIndex)
        f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER = 0;
    const int p = f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER;
    f.lblMsgUser->hide();
    if (p == 0)
        f.load.cntAniGifFrame = 1;
    f.Show_Picture(f.catalogue.listIMAGE[p]);
    f.diagnostics.showAddress(f.catalogue.listURL[p]);
    showCreditOfSlot(f, p);
    if (p == f.load.cntPictures - 1)
        showUserMessage(f);
    if (f.catalogue.listIMAGEnotLoaded[p]) {
        f.statusBar->lCountDown->setText(kMissingPictureLine);
        f.statusBar->lCountDown->show();
    } else {
        f.statusBar->lCountDown->hide();
    }
    f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER = static_cast<int16_t>(p + 1);
}
} // namespace

void FormPicture::imgClock_Timer()
{
    // The setup button has hidden the show and waits (for its town frame, its checks) before it
    // asks for the panel: a tick there would show the next picture around the panel, or run a whole
    // load cycle inside the click.
    if (modes.flagCmdButton != CMD_SHOW || modes.setupClickRunning)
        return;
    imgClock.setEnabled(false);
    slideShow.clockStatus = 1;
    if (slideShow.clockFromDebugSet == 1)
        imgClock.setInterval(slideShow.timerClockSave);
    slideShow.clockFromDebugSet = 0;
    showInterimStatus(*this);
    if (server.flagCatalogueSynced == 0) {
        showLoadingLook(*this);
        load.flagDownloading = 1;
        utilityTmr.setEnabled(true);
        SyncServerCatalogue(0);
        load.flagDownloading = 0;
    }
    slideShow.cntCounterDwLoadImage = addShowSeconds(slideShow.cntCounterDwLoadImage, settings.slideSeconds);
    if (reloadDue(slideShow.cntCounterDwLoadImage, settings.downloadMinutes))
        reloadAllPictures(*this);
    if (load.cntPictures == 0) {
        stopShowForSetup(*this);
        return;
    }
    showCurrentSlot(*this);
    slideShow.clockStatus = 0;
}

void FormPicture::Splitta5(const QString& ToSplit)
{
    slideShow.CopyrightFields = splitCreditRecord(ToSplit);
}

void FormPicture::Show_WhoWeAre_Caption()
{
    slideShow.StatusText1 = cutStatusLine(slideShow.StatusText1);
    slideShow.StatusText2 = cutStatusLine(slideShow.StatusText2);
    statusBar->whoWeAre->setText(statusCaption(slideShow.StatusText1, slideShow.StatusText2));
}

void FormPicture::ImageConnesso_Click()
{
    slideShow.cntCounterDwLoadImage = forcedReloadCounter(settings.downloadMinutes);
}
