// The selected-picture loader: one load cycle of the slide show (Run button, periodic reload, saved
// selection at the first show tick).
#include "shell/FormPicture.h"

#include "lang/Messages.h"
#include "pictures/CatalogueRules.h"
#include "pictures/GdiPlus.h"
#include "pictures/LoaderRules.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "platform/Units.h"

#include <QApplication>
#include <QDateTime>
#include <algorithm>
#include <memory>

using namespace platform;
using namespace pictures;

namespace {

using ShowList = CatalogueArray<QString>;

// The bicubic loader's session of one cycle; closed early by stop() or on any way out.
class GdiplusSession {
public:
    GdiplusSession() : token_(gdiplus::Gdiplus_Start()) {}
    ~GdiplusSession() { stop(); }
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;

    void stop()
    {
        if (token_ != 0)
            gdiplus::Gdiplus_Stop(token_);
        token_ = 0;
    }

private:
    uint32_t token_;
};

} // namespace

// Mode 0: the addresses of the ticked rows in list order; returns how many rows are ticked.
int FormPicture::collectTickedRows(ShowList& fresh)
{
    int ticked = 0;
    const int rows = std::min(static_cast<int>(settings.selection.size()), kCatalogueSize);
    for (int i = 0; i < rows; ++i) {
        const SelectionRow& row = settings.selection[static_cast<std::size_t>(i)];
        if (!row.ticked)
            continue;
        fresh[ticked++] = catalogue.listURL[i];
        diagnostics.addLoadLine(row.text);
    }
    return ticked;
}

// Mode 0: compares the new list with the previous cycle's over the rows of the list and keeps it.
bool FormPicture::takeChangedList(const ShowList& fresh)
{
    const int rows = std::min(static_cast<int>(settings.selection.size()), kCatalogueSize);
    if (!pictures::showListChanged(catalogue.listOLDImageSELECTED, fresh, rows))
        return false;
    std::copy_n(fresh.begin(), rows, catalogue.listOLDImageSELECTED.begin());
    return true;
}

// Mode 2: the saved selection the server has just put into listURL.
void FormPicture::takeSavedSelection(ShowList& fresh)
{
    for (int i = 0; i < kCatalogueSize && !catalogue.listURL[i].isEmpty(); ++i) {
        fresh[i] = catalogue.listURL[i];
        catalogue.listOLDImageSELECTED[i] = catalogue.listURL[i];
        diagnostics.addLoadLine(catalogue.listURL[i]);
    }
}
void FormPicture::enableBar()
{
    whoWeAre->setEnabled(true);
    btSetup->setEnabled(true);
    btWait->setEnabled(true);
}

// Mode 0 with no ticked row: says so, gives the bar back and opens the setup panel again.
void FormPicture::refuseEmptySelection()
{
    static const LangTexts texts = {
        QStringLiteral("Error: you have to check at least one Image from list!"),
        QStringLiteral("Errore: occorre selezionare almeno una immagine dalla lista!"),
        QStringLiteral("Erreur : vous devez sélectionner au moins une image dans la liste !"),
        QStringLiteral("Error: hace falta seleccionar al menos una imagen de la lista!"),
    };
    if (const QString* text = textFor(texts, settings.Lingua))
        MsgBox(*text, vbOKOnly);
    load.flagRefreshLoad = 0;
    server.flagReplyReady = 1;
    load.flagDownloading = 0;
    enableBar();
    Show_Setup_Panel();
}

// Modes 0 and 2: the show interval from the slide time and the new show list.
void FormPicture::installShowList(const ShowList& fresh)
{
    if (const std::optional<int32_t> ms = pictures::showIntervalMs(settings.slideSeconds)) {
        slideShow.Base_Interval = *ms;
        imgClock.setInterval(*ms);
    }
    diagnostics.showInterval(imgClock.Interval());
    std::copy_n(fresh.begin(), 2000, catalogue.listImageSELECTED.begin());
    if (load.flagDownloading == 1) {
        // The progress total counts the slots the cycle fills, as the count of loaded pictures
        // does: a series' pictures and the own pictures included.
        const std::optional<QStringList> own = ownPicturePaths();
        const int filled = pictures::showSlotCount(catalogue.listImageSELECTED, kCatalogueSize) +
                           static_cast<int>(own ? own->size() : 0);
        load.cntPictures = 0;
        load.cntLoadIndex = static_cast<int16_t>(std::min(filled, kCatalogueSize));
    }
}

// Fetches show slot i by the type code of its entry; a series moves i to its last slot.
void FormPicture::loadSlot(int& i)
{
    WaitPumping(10, {}, 100);
    load.tmpStrUrl = catalogue.listImageSELECTED[i].trimmed();
    const char16_t code = load.tmpStrUrl.isEmpty() ? u'\0' : load.tmpStrUrl[0].unicode();
    switch (code) {
    case u'2':
    case u'3':
        loadCapturedPage(i);
        break;
    case u'6':
        loadPageImage(i);
        break;
    case u'4':
        Close_IE_Windows();
        load.tmpStrUrl = u'h' + load.tmpStrUrl.mid(1);
        catalogue.listImageProperties[i] = KIND_ANIMATED;
        Load_JPG_GIF_PNG_On_Array(load.tmpStrUrl, i);
        break;
    case u'5':
        loadSeries(i);
        break;
    default:
        Load_JPG_GIF_PNG_On_Array(load.tmpStrUrl, i);
    }
}

// A series entry in show slot i; i is left on the series' last slot. A series without pictures
// hands back the slot before its own, and the walk would take the same entry again without end:
// its slot keeps the not-available picture instead, and the walk goes on with the next entry.
void FormPicture::loadSeries(int& i)
{
    const int slot = i;
    Load_MeteoNetwork_Series(i);
    if (i < slot) {
        storeFailedDownload(slot);
        i = slot;
    }
}

// The "pictures updated" notice for three seconds, between two beeps.
void FormPicture::showUpdatedNotice()
{
    platform::ImageBox* notice = MessaggioAggiornate;
    const QImage& picture = notice->picture().image();
    Move(notice, 3000, 2000, pixelsToTwips(picture.width()), pixelsToTwips(picture.height()));
    notice->setVisible(true);
    notice->raise();
    QApplication::beep();
    DoEvents();
    Sleep(3000);
    QApplication::beep();
    notice->setVisible(false);
}
void FormPicture::stampStatus()
{
    btSetup->setVisible(false);
    btWait->setVisible(true);
    btHelp->setVisible(!btSetup->isHidden());
    load.cntAniGifFrame = 1;
    slideShow.LastUpdate = pictures::refreshStamp(QDateTime::currentDateTime());
    slideShow.StatusText1 = slideShow.weAre + slideShow.Aggiornare + slideShow.LastUpdate;
    slideShow.StatusText2 = QStringLiteral(". . . ");
    Show_WhoWeAre_Caption();
}

// The user's own picture, then at most nine jpg pictures of the slide folder; nullopt when the
// slide folder is missing.
std::optional<QStringList> FormPicture::ownPicturePaths() const
{
    if (!folderExists(paths.Cirrolux_Slide_Dir))
        return std::nullopt;
    QStringList ownPictures;
    if (!settings.User_Image_Path.isEmpty())
        ownPictures.append(settings.User_Image_Path);
    QStringList folderPaths;
    for (const QString& name : listFiles(paths.Cirrolux_Slide_Dir))
        folderPaths.append(joinPath(paths.Cirrolux_Slide_Dir, name));
    return ownPictures + pictures::slideFolderPictures(folderPaths);
}

// The own pictures after the catalogue pictures; false when one is not a picture or the slide
// folder is missing.
bool FormPicture::loadOwnPictures(int& i)
{
    diagnostics.addLoadLine(settings.User_Image_Path);
    if (!server.User_Message.isEmpty())
        diagnostics.addLoadLine(server.User_Message);
    const std::optional<QStringList> ownPictures = ownPicturePaths();
    if (!ownPictures)
        return false;
    for (const QString& path : *ownPictures) {
        if (i >= kCatalogueSize)
            break;
        const Picture pic = LoadPicture(path, shownStillSize(pictureFileSize(path)));
        if (pic.isNothing())
            return false;
        catalogue.listIMAGE[i] = pic;
        catalogue.listImageProperties[i] = KIND_LOADED;
        // The slot may have held a failed catalogue picture in an earlier, longer cycle.
        catalogue.listIMAGEnotLoaded[i] = false;
        ++i;
        load.cntPictures = static_cast<int16_t>(i);
    }
    return true;
}

// An own picture could not be loaded: the show stops, the user is told and the program ends.
void FormPicture::failOnOwnPicture()
{
    load.flagRefreshLoad = 0;
    imgClock.setEnabled(false);
    MsgBox(QStringLiteral("Picture Error on PIC code:\r\n ____") + load.tmpStrUrl + QStringLiteral("___"), vbOKOnly);
    MsgBox(QStringLiteral("Please open a ticket on our website and cite this string:\r\n") + load.tmpStrUrl, vbOKOnly);
    MsgBox(QStringLiteral("Execute cleanup before restart Cirrolux"), vbOKOnly);
    EndProcess();
}

// Steps from the start of a cycle to the catalogue fetch: which list is shown and whether it
// changed. False when mode 0 finds no ticked row.
bool FormPicture::settleShowList(int16_t Mode, bool& changed)
{
    changed = false;
    if (Mode != LOAD_RUN_BUTTON && Mode != LOAD_SAVED_SELECTION)
        return true; // a reload shows the current list again
    auto fresh = std::make_unique<ShowList>();
    if (Mode == LOAD_RUN_BUTTON) {
        diagnostics.clearLoadList();
        const int ticked = collectTickedRows(*fresh);
        changed = takeChangedList(*fresh);
        if (ticked == 0)
            return false;
    } else {
        changed = true;
        takeSavedSelection(*fresh);
    }
    installShowList(*fresh);
    return true;
}

void FormPicture::Load_Selected_Pictures(int16_t Mode, bool& Ok)
{
    GdiplusSession gdiplusSession;
    Ok = true;
    bool changed = false;
    if (!settleShowList(Mode, changed)) {
        gdiplusSession.stop();
        Ok = false;
        refuseEmptySelection();
        return;
    }
    WaitPumping(10, {}, 200);
    // Pictures are held at the size they are shown at: after a change of display mode or of the
    // screen they are fetched again, as for a changed list.
    const QSizeF area = stillPictureArea();
    const bool heldForAnotherView = area != load.picturesHeldFor;
    int i = 0;
    while (i < kCatalogueSize && !catalogue.listImageSELECTED[i].isEmpty()) {
        if (changed || load.flagRefreshLoad == 1 || heldForAnotherView)
            loadSlot(i);
        ++i;
        load.cntPictures = static_cast<int16_t>(i);
    }
    load.picturesHeldFor = area;
    load.flagRefreshLoad = 0;
    showUpdatedNotice();
    stampStatus();
    gdiplusSession.stop();
    Miniatura->setVisible(false);
    DownloadPreview->setVisible(false);
    Sleep(100);
    if (!loadOwnPictures(i)) {
        failOnOwnPicture();
        return;
    }
    slideShow.GLOBAL_IMAGE_CURRENT_POINTER = 0;
    if (Mode == LOAD_RUN_BUTTON) {
        hideSetupPanel();
        server.flagCatalogueSynced = 1;
    }
    enableBar();
}
