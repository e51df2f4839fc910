// The slide-show tick: one picture per tick with its credit lines and its own interval, the first
// catalogue synchronisation after start-up, and the periodic reload of all pictures.
#include "shell/FormPicture.h"

#include "pictures/CatalogueRules.h"
#include "pictures/CreditRecord.h"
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
} // namespace

void FormPicture::imgClock_Timer()
{
    if (modes.flagCmdButton != CMD_SHOW)
        return;
    imgClock.setEnabled(false);
    slideShow.clockStatus = 1;
    if (slideShow.clockFromDebugSet == 1)
        imgClock.setInterval(slideShow.timerClockSave);
    slideShow.clockFromDebugSet = 0;
    showInterimStatus();
    if (server.flagCatalogueSynced == 0) {
        showLoadingLook();
        load.flagDownloading = 1;
        utilityTmr.setEnabled(true);
        SyncServerCatalogue(0);
        load.flagDownloading = 0;
    }
    slideShow.cntCounterDwLoadImage = addShowSeconds(slideShow.cntCounterDwLoadImage, settings.slideSeconds);
    if (reloadDue(slideShow.cntCounterDwLoadImage, settings.downloadMinutes))
        reloadAllPictures();
    if (load.cntPictures == 0) {
        stopShowForSetup();
        return;
    }
    showCurrentSlot();
    slideShow.clockStatus = 0;
}

void FormPicture::showInterimStatus()
{
    // While a reload of this tick runs, the bar shows the whole, unsplit record of the slot.
    const int row = creditRowOf(catalogue.listIdCopyright, slideShow.GLOBAL_IMAGE_CURRENT_POINTER);
    slideShow.StatusText1 =
        (row < 0 ? slideShow.weAre : catalogue.listCopyright[row]) + slideShow.Aggiornare + slideShow.LastUpdate;
    slideShow.StatusText2 = QStringLiteral("- - - ");
    Show_WhoWeAre_Caption();
    BtAnimation->hide();
}

void FormPicture::showLoadingLook()
{
    lCountDown->clear();
    lCountDown->show();
    btSetup->hide();
    btWait->show();
    btHelp->setVisible(!btSetup->isHidden());
}

void FormPicture::reloadAllPictures()
{
    Reset_Image_Props_Times();
    Reset_Animation_Frames();
    load.cntAniGifFrame = 1;
    slideShow.cntCounterDwLoadImage = 0;
    btSetup->setEnabled(false);
    showLoadingLook();
    load.flagDownloading = 1;
    utilityTmr.setEnabled(true);
    load.flagRefreshLoad = 1;
    bool ok = false;
    Load_Selected_Pictures(LOAD_RELOAD, ok);
    load.flagRefreshLoad = 0;
    load.flagDownloading = 0;
}

void FormPicture::stopShowForSetup()
{
    // Nothing could be loaded: back to the setup panel (panControl carries the request out).
    modes.flagCmdButton = CMD_TO_SETUP;
    whoWeAre->setEnabled(false);
    btSetup->setEnabled(false);
    settings.DisplayMode = 1;
    setDisplayModeWord(settings_files::kFullScreen);
    Show_Display_Mode_Caption();
    slideShow.clockStatus = 0;
}

void FormPicture::showCurrentSlot()
{
    if (slideShow.GLOBAL_IMAGE_CURRENT_POINTER >= load.cntPictures ||
        slideShow.GLOBAL_IMAGE_CURRENT_POINTER > kLastCatalogueIndex)
        slideShow.GLOBAL_IMAGE_CURRENT_POINTER = 0;
    const int p = slideShow.GLOBAL_IMAGE_CURRENT_POINTER;
    lblMsgUser->hide();
    if (p == 0)
        load.cntAniGifFrame = 1;
    Show_Picture(catalogue.listIMAGE[p]);
    diagnostics.showAddress(catalogue.listURL[p]);
    showCreditOfSlot(p);
    if (p == load.cntPictures - 1)
        showUserMessage();
    if (catalogue.listIMAGEnotLoaded[p]) {
        lCountDown->setText(kMissingPictureLine);
        lCountDown->show();
    } else {
        lCountDown->hide();
    }
    slideShow.GLOBAL_IMAGE_CURRENT_POINTER = static_cast<int16_t>(p + 1);
}

void FormPicture::showCreditOfSlot(int p)
{
    const int row = creditRowOf(catalogue.listIdCopyright, p);
    if (row < 0) {
        slideShow.StatusText1 = slideShow.weAre;
        slideShow.StatusText2 = QStringLiteral(". . . ");
        Show_WhoWeAre_Caption();
        imgClock.setInterval(intervalForCode(QString(), slideShow.Base_Interval, imgClock.Interval()).intervalMs);
        return;
    }
    slideShow.Copyright_Record = catalogue.listCopyright[row];
    Splitta5(slideShow.Copyright_Record);
    slideShow.StatusText1 = slideShow.CopyrightFields[1] + slideShow.Aggiornare + slideShow.LastUpdate;
    slideShow.StatusText2 = slideShow.CopyrightFields[3];
    Show_WhoWeAre_Caption();
    const IntervalChoice next =
        intervalForCode(slideShow.CopyrightFields[2], slideShow.Base_Interval, imgClock.Interval());
    imgClock.setInterval(next.intervalMs);
    BtAnimation->setVisible(next.showAnimation);
    if (next.animationToFront)
        BtAnimation->raise();
}

void FormPicture::showUserMessage()
{
    if (server.User_Message.isEmpty()) {
        lblMsgUser->hide();
        return;
    }
    lblMsgUser->setText(server.User_Message);
    lblMsgUser->show();
    setLeft(lblMsgUser, roundHalfEven(Width(this) / 2.0 - Width(lblMsgUser) / 2.0));
    setTop(lblMsgUser, roundHalfEven(Height(this) / 2.0 - Height(lblMsgUser) / 2.0));
}

void FormPicture::Splitta5(const QString& ToSplit)
{
    slideShow.CopyrightFields = splitCreditRecord(ToSplit);
}

void FormPicture::Show_WhoWeAre_Caption()
{
    slideShow.StatusText1 = cutStatusLine(slideShow.StatusText1);
    slideShow.StatusText2 = cutStatusLine(slideShow.StatusText2);
    whoWeAre->setText(statusCaption(slideShow.StatusText1, slideShow.StatusText2));
}

void FormPicture::ImageConnesso_Click()
{
    slideShow.cntCounterDwLoadImage = forcedReloadCounter(settings.downloadMinutes);
}
