// Catalogue synchronisation with the picture server, the selection list of the setup panel and
// the link from show slots to catalogue rows (listIdCopyright).
#include "shell/FormPicture.h"

#include "pictures/CatalogueRules.h"
#include "platform/Files.h"
#include "platform/MsgBox.h"
#include "platform/TextFile.h"

using namespace platform;
using namespace pictures;

namespace {
/// The lines of a text file; none when it cannot be read.
QStringList linesOf(const QString& path)
{
    return readTextLines(path).value_or(QStringList());
}

// Reads the picture-list file into listIdCopyright and strIdForBrowser; returns the number of
// pairs, 0 when it holds none (strIdForBrowser is then "[_").
int readSavedSelection(FormPicture& f)
{
    const std::vector<SavedPair> pairs = readSavedPairs(linesOf(f.pictureListPath()));
    f.Add_To_ListIdCopyright(true, 0);
    // A row line that is no catalogue row keeps its show slot, without a credit record.
    for (const SavedPair& pair : pairs)
        f.Add_To_ListIdCopyright(false, pair.row ? static_cast<int16_t>(*pair.row + 1) : int16_t{0});
    if (pairs.empty()) {
        f.catalogue.strIdForBrowser = QStringLiteral("[_");
        return 0;
    }
    f.catalogue.strIdForBrowser = selectionForServer(pairs);
    return static_cast<int>(pairs.size());
}
} // namespace

int16_t FormPicture::SyncServerCatalogue(int16_t /*Caller: both callers run the same sequence*/)
{
    if (server.flagCatalogueSynced != 0)
        return 0;
    if (!fileExists(pictureListPath()) || !fileExists(configFilePath()))
        Delete_Settings_Files();
    if (!fileExists(pictureListPath()))
        return 0;
    const int savedIds = readSavedSelection(*this);
    if (savedIds == 0)
        return 0;
    const QString query = server.Server_Script_Url + QStringLiteral("p=1&x00=");
    bool ok = false;
    QueryServer(query + QStringLiteral("x5555"), QUERY_MESSAGE, ok);
    if (!Read_Config_File(false))
        return 0;
    if (server.flagFullRefresh == 1) {
        QueryServer(query + QStringLiteral("x4444"), QUERY_ADDRESSES, ok);
        QueryServer(query + QStringLiteral("x6666"), QUERY_IDS, ok);
        QueryServer(query + QStringLiteral("x7777"), QUERY_DESCRIPTIONS, ok);
        Fill_Selection_List();
    } else {
        QueryServer(query + QStringLiteral("y2222") + catalogue.strIdForBrowser, QUERY_ADDRESSES, ok);
        // One address per id asked for: a server listing more does not make the loader fetch and
        // hold them (a series entry still expands into its pictures).
        std::fill(catalogue.listURL.begin() + savedIds, catalogue.listURL.end(), QString());
        Load_Selected_Pictures(LOAD_SAVED_SELECTION, ok);
    }
    QueryServer(query + QStringLiteral("x9999"), QUERY_CREDITS, ok);
    server.flagCatalogueSynced = 1;
    server.flagFullRefresh = 0;
    return 0;
}

void FormPicture::Fill_Selection_List()
{
    QStringList texts;
    for (int r = 0; r <= kLastCatalogueIndex && !catalogue.listURL[r].isEmpty(); ++r)
        texts.append(selectionRowText(catalogue.listURLcomment[r]));
    fillSelectionRows(texts);
    if (!fileExists(pictureListPath()))
        return;
    for (const int16_t row : savedRowsToTick(linesOf(pictureListPath())))
        tickSelectionRow(row, true);
}

void FormPicture::Add_To_ListIdCopyright(bool Reset, int16_t Row)
{
    if (Reset) {
        slideShow.LastUpdate = refreshStamp(QDateTime::currentDateTime());
        slideShow.StatusText1 = slideShow.weAre + slideShow.Aggiornare + slideShow.LastUpdate;
        slideShow.StatusText2 = QStringLiteral(". . . ");
        Show_WhoWeAre_Caption();
        catalogue.cntIdCopyright = 0;
        std::fill(catalogue.listIdCopyright.begin(), catalogue.listIdCopyright.begin() + kLastCatalogueIndex,
                  int16_t{0});
    } else if (catalogue.cntIdCopyright <= kLastCatalogueIndex) {
        // Slots past the end of the arrays are ignored.
        catalogue.listIdCopyright[catalogue.cntIdCopyright] = Row;
        ++catalogue.cntIdCopyright;
    }
    Show_Debug_Arrays();
}

void FormPicture::Image1_Click()
{
    uncheckAllRows();
    MsgBox(selectionClearedText(settings.Lingua), vbOKOnly);
}

void FormPicture::Label11_Click()
{
    Image1_Click();
}

void FormPicture::Unselect_All_Pictures()
{
    uncheckAllRows();
    settings.flagConfigChanged = 1;
}

void FormPicture::uncheckAllRows()
{
    for (std::size_t i = 0; i < settings.selection.size(); ++i)
        tickSelectionRow(static_cast<int>(i), false);
}
