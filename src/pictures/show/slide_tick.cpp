// The slide-show tick: one picture per tick with its credit lines and its own interval, the first
// catalogue synchronisation after start-up, and the periodic reload of all pictures.
#include "shell/FormPicture.h"
#include "shell/setup/SetupPanel.h"

#include "pictures/CatalogueRules.h"
#include "pictures/CreditRecord.h"
#include "pictures/show/TickRules.h"
#include "platform/Units.h"
#include "shell/DisplayDebug.h"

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
    if (flagCmdButton != CMD_SHOW)
        return;
    imgClock.setEnabled(false);
    clockStatus = 1;
    if (clockFromDebugSet == 1)
        imgClock.setInterval(timerClockSave);
    clockFromDebugSet = 0;
    showInterimStatus();
    if (flagCatalogueSynced == 0) {
        showLoadingLook();
        flagDownloading = 1;
        utilityTmr.setEnabled(true);
        SyncServerCatalogue(0);
        flagDownloading = 0;
    }
    cntCounterDwLoadImage = addShowSeconds(cntCounterDwLoadImage, panel->SSTCfg_timeRefresh->text());
    if (reloadDue(cntCounterDwLoadImage, panel->SSTCfg_timeDwLoad->text()))
        reloadAllPictures();
    if (cntPictures == 0) {
        stopShowForSetup();
        return;
    }
    showCurrentSlot();
    clockStatus = 0;
}

void FormPicture::showInterimStatus()
{
    // While a reload of this tick runs, the bar shows the whole, unsplit record of the slot.
    const int row = creditRowOf(catalogue.listIdCopyright, GLOBAL_IMAGE_CURRENT_POINTER);
    StatusText1 = (row < 0 ? weAre : catalogue.listCopyright[row]) + Aggiornare + LastUpdate;
    StatusText2 = QStringLiteral("- - - ");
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
    cntAniGifFrame = 1;
    cntCounterDwLoadImage = 0;
    btSetup->setEnabled(false);
    showLoadingLook();
    flagDownloading = 1;
    utilityTmr.setEnabled(true);
    flagRefreshLoad = 1;
    bool ok = false;
    Load_Selected_Pictures(LOAD_RELOAD, ok);
    flagRefreshLoad = 0;
    flagDownloading = 0;
}

void FormPicture::stopShowForSetup()
{
    // Nothing could be loaded: back to the setup panel (panControl carries the request out).
    flagCmdButton = CMD_TO_SETUP;
    whoWeAre->setEnabled(false);
    btSetup->setEnabled(false);
    DisplayMode = 1;
    panel->txtDisplay->setText(QStringLiteral("Full_Screen"));
    Show_Display_Mode_Caption();
    clockStatus = 0;
}

void FormPicture::showCurrentSlot()
{
    if (GLOBAL_IMAGE_CURRENT_POINTER >= cntPictures || GLOBAL_IMAGE_CURRENT_POINTER > kLastCatalogueIndex)
        GLOBAL_IMAGE_CURRENT_POINTER = 0;
    const int p = GLOBAL_IMAGE_CURRENT_POINTER;
    lblMsgUser->hide();
    if (p == 0)
        cntAniGifFrame = 1;
    Show_Picture(catalogue.listIMAGE[p]);
    DisplayDebug()->url_attuale->setText(catalogue.listURL[p]);
    showCreditOfSlot(p);
    if (p == cntPictures - 1)
        showUserMessage();
    if (catalogue.listIMAGEnotLoaded[p]) {
        lCountDown->setText(kMissingPictureLine);
        lCountDown->show();
    } else {
        lCountDown->hide();
    }
    GLOBAL_IMAGE_CURRENT_POINTER = static_cast<int16_t>(p + 1);
}

void FormPicture::showCreditOfSlot(int p)
{
    const int row = creditRowOf(catalogue.listIdCopyright, p);
    if (row < 0) {
        StatusText1 = weAre;
        StatusText2 = QStringLiteral(". . . ");
        Show_WhoWeAre_Caption();
        imgClock.setInterval(intervalForCode(QString(), Base_Interval, imgClock.Interval()).intervalMs);
        return;
    }
    Copyright_Record = catalogue.listCopyright[row];
    Splitta5(Copyright_Record);
    StatusText1 = CopyrightFields[1] + Aggiornare + LastUpdate;
    StatusText2 = CopyrightFields[3];
    Show_WhoWeAre_Caption();
    const IntervalChoice next = intervalForCode(CopyrightFields[2], Base_Interval, imgClock.Interval());
    imgClock.setInterval(next.intervalMs);
    BtAnimation->setVisible(next.showAnimation);
    if (next.animationToFront)
        BtAnimation->raise();
}

void FormPicture::showUserMessage()
{
    if (User_Message.isEmpty()) {
        lblMsgUser->hide();
        return;
    }
    lblMsgUser->setText(User_Message);
    lblMsgUser->show();
    setLeft(lblMsgUser, roundHalfEven(Width(this) / 2.0 - Width(lblMsgUser) / 2.0));
    setTop(lblMsgUser, roundHalfEven(Height(this) / 2.0 - Height(lblMsgUser) / 2.0));
}

void FormPicture::Splitta5(const QString& ToSplit)
{
    CopyrightFields = splitCreditRecord(ToSplit);
}

void FormPicture::Show_WhoWeAre_Caption()
{
    StatusText1 = cutStatusLine(StatusText1);
    StatusText2 = cutStatusLine(StatusText2);
    whoWeAre->setText(statusCaption(StatusText1, StatusText2));
}

void FormPicture::ImageConnesso_Click()
{
    cntCounterDwLoadImage = forcedReloadCounter(panel->SSTCfg_timeDwLoad->text());
}
