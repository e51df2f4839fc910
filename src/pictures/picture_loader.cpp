// The selected-picture loader: one load cycle of the slide show (Run button, periodic reload, saved
// selection at the first show tick).
#include "shell/FormPicture.h"

#include "lang/Messages.h"
#include "pictures/GdiPlus.h"
#include "pictures/LoaderRules.h"
#include "pictures/PlaceholderPictures.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "platform/Units.h"
#include "shell/DisplayDebug.h"

#include <QApplication>
#include <QDateTime>
#include <algorithm>
#include <memory>

using namespace platform;

namespace {

using ShowList = CatalogueArray<QString>;

// Modes of a load cycle that build a new show list (mode 1, the reload, shows the current one).
enum LoadMode : int16_t { RUN_BUTTON = 0, SAVED_SELECTION = 2 };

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

// A wait of rounds x 10 ms that lets timer ticks and clicks run in between.
void pumpingWait(int rounds)
{
    for (int r = 0; r < rounds; ++r) {
        Sleep(10);
        DoEvents();
    }
}

// With the diagnostic windows on, one more line in the loader's list of the diagnostic window.
void debugLine(FormPicture& f, const QString& line)
{
    if (f.flagDebugCode != 1)
        return;
    QLabel* list = f.DisplayDebug()->labelLst;
    list->setText(list->text().isEmpty() ? line : list->text() + u'\n' + line);
    f.DisplayDebug()->raise();
}

// Mode 0: the addresses of the ticked rows in list order; returns how many rows are ticked.
int collectTickedRows(FormPicture& f, ShowList& fresh)
{
    int ticked = 0;
    const int rows = std::min(f.Tabella_Mappe_Selezionate->count(), kCatalogueSize);
    for (int i = 0; i < rows; ++i) {
        const QListWidgetItem* row = f.Tabella_Mappe_Selezionate->item(i);
        if (row->checkState() != Qt::Checked)
            continue;
        fresh[ticked++] = f.listURL[i];
        debugLine(f, row->text());
    }
    return ticked;
}

// Mode 0: compares the new list with the previous cycle's over the rows of the list and keeps it.
bool takeChangedList(FormPicture& f, const ShowList& fresh)
{
    const int rows = std::min(f.Tabella_Mappe_Selezionate->count(), kCatalogueSize);
    if (!pictures::showListChanged(f.listOLDImageSELECTED, fresh, rows))
        return false;
    std::copy_n(fresh.begin(), rows, f.listOLDImageSELECTED.begin());
    return true;
}

// Mode 2: the saved selection the server has just put into listURL.
void takeSavedSelection(FormPicture& f, ShowList& fresh)
{
    for (int i = 0; i < kCatalogueSize && !f.listURL[i].isEmpty(); ++i) {
        fresh[i] = f.listURL[i];
        f.listOLDImageSELECTED[i] = f.listURL[i];
        debugLine(f, f.listURL[i]);
    }
}

void enableBar(FormPicture& f)
{
    f.whoWeAre->setEnabled(true);
    f.btSetup->setEnabled(true);
    f.btWait->setEnabled(true);
}

// Mode 0 with no ticked row: says so, gives the bar back and opens the setup panel again.
void refuseEmptySelection(FormPicture& f)
{
    static const LangTexts texts = {
        QStringLiteral("Error: you have to check at least one Image from list!"),
        QStringLiteral("Errore: occorre selezionare almeno una immagine dalla lista!"),
        QStringLiteral("Erreur : vous devez sélectionner au moins une image dans la liste !"),
        QStringLiteral("Error: hace falta seleccionar al menos una imagen de la lista!"),
    };
    if (const QString* text = textFor(texts, f.Lingua))
        MsgBox(*text, vbOKOnly);
    f.flagRefreshLoad = 0;
    f.flagReplyReady = 1;
    f.flagDownloading = 0;
    enableBar(f);
    f.Show_Setup_Panel();
}

// Modes 0 and 2: the show interval from the slide time and the new show list.
void installShowList(FormPicture& f, const ShowList& fresh)
{
    if (const std::optional<int32_t> ms = pictures::showIntervalMs(f.SSTCfg_timeRefresh->text())) {
        f.Base_Interval = *ms;
        f.imgClock.setInterval(*ms);
    }
    if (f.flagDebugCode == 1) {
        f.DisplayDebug()->labelLst->setEnabled(false);
        f.DisplayDebug()->ImgTimerValue->setText(QString::number(f.imgClock.Interval()));
        f.DisplayDebug()->labelLst->setVisible(true);
    }
    std::copy_n(fresh.begin(), 2000, f.listImageSELECTED.begin());
    if (f.flagDownloading == 1) {
        f.cntPictures = 0;
        f.cntLoadIndex = static_cast<int16_t>(pictures::showListLength(f.listImageSELECTED));
    }
}

// Fetches show slot i by the type code of its entry; a series moves i to its last slot.
void loadSlot(FormPicture& f, int& i)
{
    pumpingWait(100);
    f.tmpStrUrl = f.listImageSELECTED[i].trimmed();
    const char16_t code = f.tmpStrUrl.isEmpty() ? u'\0' : f.tmpStrUrl[0].unicode();
    switch (code) {
    case u'2':
    case u'3':
    case u'6':
        // Captured pages and page images need the web capture, which is not part of this build:
        // such a slot shows the not-available picture.
        storeFailedDownload(f, i);
        break;
    case u'4':
        f.Close_IE_Windows();
        f.tmpStrUrl = u'h' + f.tmpStrUrl.mid(1);
        f.listImageProperties[i] = KIND_ANIMATED;
        f.Load_JPG_GIF_PNG_On_Array(f.tmpStrUrl, i);
        break;
    case u'5':
        f.Load_MeteoNetwork_Series(i);
        break;
    default:
        f.Load_JPG_GIF_PNG_On_Array(f.tmpStrUrl, i);
    }
}

// The "pictures updated" notice for three seconds, between two beeps.
void showUpdatedNotice(FormPicture& f)
{
    platform::ImageBox* notice = f.MessaggioAggiornate;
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

void stampStatus(FormPicture& f)
{
    f.btSetup->setVisible(false);
    f.btWait->setVisible(true);
    f.btHelp->setVisible(!f.btSetup->isHidden());
    f.cntAniGifFrame = 1;
    f.LastUpdate = pictures::refreshStamp(QDateTime::currentDateTime());
    f.StatusText1 = f.weAre + f.Aggiornare + f.LastUpdate;
    f.StatusText2 = QStringLiteral(". . . ");
    f.Show_WhoWeAre_Caption();
}

// The user's own picture, then at most nine jpg pictures of the slide folder, after the catalogue
// pictures; false when one is not a picture or the slide folder is missing.
bool loadOwnPictures(FormPicture& f, int& i)
{
    QStringList paths;
    if (!f.User_Image_Path.isEmpty())
        paths.append(f.User_Image_Path);
    debugLine(f, f.User_Image_Path);
    if (!f.User_Message.isEmpty())
        debugLine(f, f.User_Message);
    if (!folderExists(f.Cirrolux_Slide_Dir))
        return false;
    QStringList folderPaths;
    for (const QString& name : listFiles(f.Cirrolux_Slide_Dir))
        folderPaths.append(joinPath(f.Cirrolux_Slide_Dir, name));
    paths += pictures::slideFolderPictures(folderPaths);
    for (const QString& path : paths) {
        if (i >= kCatalogueSize)
            break;
        const Picture pic = LoadPicture(path);
        if (pic.isNothing())
            return false;
        f.listIMAGE[i] = pic;
        f.listImageProperties[i] = KIND_LOADED;
        // The slot may have held a failed catalogue picture in an earlier, longer cycle.
        f.listIMAGEnotLoaded[i] = false;
        ++i;
        f.cntPictures = static_cast<int16_t>(i);
    }
    return true;
}

// An own picture could not be loaded: the show stops, the user is told and the program ends.
void failOnOwnPicture(FormPicture& f)
{
    f.flagRefreshLoad = 0;
    f.imgClock.setEnabled(false);
    MsgBox(QStringLiteral("Picture Error on PIC code:\r\n ____") + f.tmpStrUrl + QStringLiteral("___"), vbOKOnly);
    MsgBox(QStringLiteral("Please open a ticket on our website and cite this string:\r\n") + f.tmpStrUrl, vbOKOnly);
    MsgBox(QStringLiteral("Execute cleanup before restart Cirrolux"), vbOKOnly);
    EndProcess();
}

// Steps from the start of a cycle to the catalogue fetch: which list is shown and whether it
// changed. False when mode 0 finds no ticked row.
bool settleShowList(FormPicture& f, int16_t Mode, bool& changed)
{
    changed = false;
    if (Mode != RUN_BUTTON && Mode != SAVED_SELECTION)
        return true; // a reload shows the current list again
    auto fresh = std::make_unique<ShowList>();
    if (Mode == RUN_BUTTON) {
        if (f.flagDebugCode == 1)
            f.DisplayDebug()->labelLst->clear();
        const int ticked = collectTickedRows(f, *fresh);
        changed = takeChangedList(f, *fresh);
        if (ticked == 0)
            return false;
    } else {
        changed = true;
        takeSavedSelection(f, *fresh);
    }
    installShowList(f, *fresh);
    return true;
}

} // namespace

void FormPicture::Load_Selected_Pictures(int16_t Mode, bool& Ok)
{
    GdiplusSession gdiplusSession;
    Ok = true;
    bool changed = false;
    if (!settleShowList(*this, Mode, changed)) {
        gdiplusSession.stop();
        Ok = false;
        refuseEmptySelection(*this);
        return;
    }
    pumpingWait(200);
    int i = 0;
    while (i < kCatalogueSize && !listImageSELECTED[i].isEmpty()) {
        if (changed || flagRefreshLoad == 1)
            loadSlot(*this, i);
        ++i;
        cntPictures = static_cast<int16_t>(i);
    }
    flagRefreshLoad = 0;
    showUpdatedNotice(*this);
    stampStatus(*this);
    gdiplusSession.stop();
    Miniatura->setVisible(false);
    DownloadPreview->setVisible(false);
    Sleep(100);
    if (!loadOwnPictures(*this, i)) {
        failOnOwnPicture(*this);
        return;
    }
    GLOBAL_IMAGE_CURRENT_POINTER = 0;
    if (Mode == RUN_BUTTON) {
        SSTCfg->setVisible(false);
        flagCatalogueSynced = 1;
    }
    enableBar(*this);
}
