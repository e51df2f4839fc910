// The selected-picture loader: one load cycle of the slide show (Run button, periodic reload, saved
// selection at the first show tick).
#include "shell/FormPicture.h"

#include "lang/Messages.h"
#include "pictures/CatalogueRules.h"
#include "pictures/GdiPlus.h"
#include "pictures/LoaderRules.h"
#include "pictures/show/StatusBar.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "platform/Units.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace platform;
using namespace pictures;

namespace {

using ShowList = CatalogueArray<QString>;

// A show list built by a Run or from the saved selection: its entries and, for each entry, the
// credit link of its catalogue row (row + 1, 0 for none).
struct NewShowList {
    ShowList entries;
    CatalogueArray<int16_t> links{};
};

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

// Mode 0: the addresses of the ticked rows in list order; returns how many rows are ticked.
int collectTickedRows(FormPicture& f, NewShowList& fresh)
{
    int ticked = 0;
    const int rows = std::min(static_cast<int>(f.settings.selection.size()), kCatalogueSize);
    for (int i = 0; i < rows; ++i) {
        const SelectionRow& row = f.settings.selection[static_cast<std::size_t>(i)];
        if (!row.ticked)
            continue;
        fresh.entries[ticked] = f.catalogue.listURL[i];
        fresh.links[ticked] = static_cast<int16_t>(i + 1);
        ++ticked;
        f.diagnostics.addLoadLine(row.text);
    }
    return ticked;
}

// Mode 0: compares the new list with the previous cycle's over the rows of the list and keeps it.
bool takeChangedList(FormPicture& f, const ShowList& fresh)
{
    const int rows = std::min(static_cast<int>(f.settings.selection.size()), kCatalogueSize);
    if (!pictures::showListChanged(f.catalogue.listOLDImageSELECTED, fresh, rows))
        return false;
    std::copy_n(fresh.begin(), rows, f.catalogue.listOLDImageSELECTED.begin());
    return true;
}

// Mode 2: the saved selection the server has just put into listURL, with the credit links the
// picture-list file gave its entries.
void takeSavedSelection(FormPicture& f, NewShowList& fresh)
{
    for (int i = 0; i < kCatalogueSize && !f.catalogue.listURL[i].isEmpty(); ++i) {
        fresh.entries[i] = f.catalogue.listURL[i];
        fresh.links[i] = f.catalogue.listIdCopyright[i];
        f.catalogue.listOLDImageSELECTED[i] = f.catalogue.listURL[i];
        f.diagnostics.addLoadLine(f.catalogue.listURL[i]);
    }
}

void enableBar(FormPicture& f)
{
    f.statusBar->whoWeAre->setEnabled(true);
    f.statusBar->btSetup->setEnabled(true);
    f.statusBar->btWait->setEnabled(true);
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
    if (const QString* text = textFor(texts, f.settings.Lingua))
        MsgBox(*text, vbOKOnly);
    f.load.flagRefreshLoad = 0;
    f.server.flagReplyReady = 1;
    f.load.flagDownloading = 0;
    enableBar(f);
    f.Show_Setup_Panel();
}

// The user's own picture, then at most nine jpg pictures of the slide folder; nullopt when the
// slide folder is missing.
std::optional<QStringList> ownPicturePaths(const FormPicture& f)
{
    if (!folderExists(f.paths.Cirrolux_Slide_Dir))
        return std::nullopt;
    QStringList ownPictures;
    if (!f.settings.User_Image_Path.isEmpty())
        ownPictures.append(f.settings.User_Image_Path);
    QStringList folderPaths;
    for (const QString& name : listFiles(f.paths.Cirrolux_Slide_Dir))
        folderPaths.append(joinPath(f.paths.Cirrolux_Slide_Dir, name));
    return ownPictures + pictures::slideFolderPictures(folderPaths);
}

// Modes 0 and 2: the show interval from the slide time and the new show list; each slot takes the
// credit link of the entry it is filled from, the slots of a series that of the series.
void installShowList(FormPicture& f, const NewShowList& fresh)
{
    if (const std::optional<int32_t> ms = pictures::showIntervalMs(f.settings.slideSeconds)) {
        f.slideShow.Base_Interval = *ms;
        f.imgClock.setInterval(*ms);
    }
    f.diagnostics.showInterval(f.imgClock.Interval());
    std::copy_n(fresh.entries.begin(), 2000, f.catalogue.listImageSELECTED.begin());
    const std::vector<EntrySlots> layout = showSlotLayout(f.catalogue.listImageSELECTED, kCatalogueSize);
    spreadEntryLinks(layout, fresh.links, f.catalogue.listIdCopyright);
    if (f.load.flagDownloading == 1) {
        // The progress total counts the slots the cycle fills, as the count of loaded pictures
        // does: a series' pictures and the own pictures included.
        const std::optional<QStringList> own = ownPicturePaths(f);
        const int catalogueSlots = layout.empty() ? 0 : layout.back().first + layout.back().count;
        const int filled = catalogueSlots + static_cast<int>(own ? own->size() : 0);
        f.load.cntPictures = 0;
        f.load.cntLoadIndex = static_cast<int16_t>(std::min(filled, kCatalogueSize));
    }
}

// A series entry into its slots from `slot` on. A series without pictures fills none: its one
// slot takes the not-available picture.
void loadSeries(FormPicture& f, int slot)
{
    int last = slot;
    f.Load_MeteoNetwork_Series(last);
    if (last < slot)
        f.storeFailedDownload(slot);
}

// Fetches a show-list entry into its slots by the entry's type code.
void loadEntry(FormPicture& f, const EntrySlots& place)
{
    const int i = place.first;
    WaitPumping(10, {}, 100);
    f.load.tmpStrUrl = f.catalogue.listImageSELECTED[place.entry].trimmed();
    const char16_t code = f.load.tmpStrUrl.isEmpty() ? u'\0' : f.load.tmpStrUrl[0].unicode();
    switch (code) {
    case u'2':
    case u'3':
        f.loadCapturedPage(i);
        break;
    case u'6':
        f.loadPageImage(i);
        break;
    case u'4':
        f.Close_IE_Windows();
        f.load.tmpStrUrl = u'h' + f.load.tmpStrUrl.mid(1);
        f.catalogue.listImageProperties[i] = KIND_ANIMATED;
        f.Load_JPG_GIF_PNG_On_Array(f.load.tmpStrUrl, i);
        break;
    case u'5':
        loadSeries(f, i);
        break;
    default:
        // The slot may have held an animation of another entry.
        f.catalogue.listImageProperties[i] = KIND_NEW;
        f.Load_JPG_GIF_PNG_On_Array(f.load.tmpStrUrl, i);
    }
}

// The "pictures updated" notice for three seconds, between two beeps. The window answers
// meanwhile (it paints, keeps its timers, and a close ends the program at once); what can run in
// these three seconds is what can run in the transfers of the same load.
void showUpdatedNotice(FormPicture& f)
{
    platform::ImageBox* notice = f.MessaggioAggiornate;
    const QImage& picture = notice->picture().image();
    Move(notice, 3000, 2000, pixelsToTwips(picture.width()), pixelsToTwips(picture.height()));
    notice->setVisible(true);
    notice->raise();
    QApplication::beep();
    QElapsedTimer shown;
    shown.start();
    const qint64 lasts = scaledMs(3000);
    WaitPumping(10, [&] { return shown.elapsed() >= lasts || f.modes.ExitToProgram; });
    QApplication::beep();
    notice->setVisible(false);
}

void stampStatus(FormPicture& f)
{
    f.statusBar->showWaitSign();
    f.load.cntAniGifFrame = 1;
    f.slideShow.LastUpdate = pictures::refreshStamp(QDateTime::currentDateTime());
    f.slideShow.StatusText1 = f.slideShow.weAre + f.slideShow.Aggiornare + f.slideShow.LastUpdate;
    f.slideShow.StatusText2 = QStringLiteral(". . . ");
    f.Show_WhoWeAre_Caption();
}

// The own pictures after the catalogue pictures; false when one is not a picture or the slide
// folder is missing.
bool loadOwnPictures(FormPicture& f, int& i)
{
    f.diagnostics.addLoadLine(f.settings.User_Image_Path);
    if (!f.server.User_Message.isEmpty())
        f.diagnostics.addLoadLine(f.server.User_Message);
    const std::optional<QStringList> ownPictures = ownPicturePaths(f);
    if (!ownPictures)
        return false;
    for (const QString& path : *ownPictures) {
        if (i >= kCatalogueSize)
            break;
        const Picture pic = LoadPicture(path, f.shownStillSize(pictureFileSize(path)));
        if (pic.isNothing())
            return false;
        f.catalogue.listIMAGE[i] = pic;
        f.catalogue.listImageProperties[i] = KIND_LOADED;
        // The slot may have held a failed catalogue picture in an earlier, longer cycle.
        f.catalogue.listIMAGEnotLoaded[i] = false;
        ++i;
        f.load.cntPictures = static_cast<int16_t>(i);
    }
    return true;
}

// An own picture could not be loaded: the show stops, the user is told and the program ends.
void failOnOwnPicture(FormPicture& f)
{
    f.load.flagRefreshLoad = 0;
    f.imgClock.setEnabled(false);
    MsgBox(QStringLiteral("Picture Error on PIC code:\r\n ____") + f.load.tmpStrUrl + QStringLiteral("___"), vbOKOnly);
    MsgBox(QStringLiteral("Please open a ticket on our website and cite this string:\r\n") + f.load.tmpStrUrl,
           vbOKOnly);
    MsgBox(QStringLiteral("Execute cleanup before restart Cirrolux"), vbOKOnly);
    EndProcess(EXIT_FAILURE); // whatever started the program learns that it failed
}

// Steps from the start of a cycle to the catalogue fetch: which list is shown and whether it
// changed. False when mode 0 finds no ticked row.
bool settleShowList(FormPicture& f, int16_t Mode, bool& changed)
{
    changed = false;
    if (Mode != LOAD_RUN_BUTTON && Mode != LOAD_SAVED_SELECTION)
        return true; // a reload shows the current list again, each slot with the link it had
    auto fresh = std::make_unique<NewShowList>();
    if (Mode == LOAD_RUN_BUTTON) {
        f.diagnostics.clearLoadList();
        const int ticked = collectTickedRows(f, *fresh);
        changed = takeChangedList(f, fresh->entries);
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
    WaitPumping(10, {}, 200);
    // Pictures are held at the size they are shown at: after a change of display mode or of the
    // screen they are fetched again, as for a changed list; so are slots whose kinds were reset.
    const QSizeF area = stillPictureArea();
    const bool fetch = changed || load.flagRefreshLoad == 1 || load.picturesHeldFor != area;
    // A cycle that fetches numbers its animations' frame files from 1 in load order, the order the
    // show takes them in; a Run comes after the show has counted on for the animations it played.
    if (fetch)
        load.cntAniGifFrame = 1;
    int i = 0;
    for (const EntrySlots& place : showSlotLayout(catalogue.listImageSELECTED, kCatalogueSize)) {
        if (fetch)
            loadEntry(*this, place);
        i = place.first + place.count;
        load.cntPictures = static_cast<int16_t>(i);
    }
    load.picturesHeldFor = area;
    load.flagRefreshLoad = 0;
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
    slideShow.GLOBAL_IMAGE_CURRENT_POINTER = 0;
    if (Mode == LOAD_RUN_BUTTON) {
        hideSetupPanel();
        server.flagCatalogueSynced = 1;
    }
    enableBar(*this);
}
