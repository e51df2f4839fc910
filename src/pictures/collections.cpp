// Collections: saving the ticked rows of the selection list as a collection file (with a copy of the
// picture list beside it), loading one to tick its rows again, and the user's own picture.
#include "shell/FormPicture.h"

#include "lang/Messages.h"
#include "pictures/CollectionRules.h"
#include "platform/Events.h"
#include "platform/FileDialog.h"
#include "platform/Files.h"
#include "platform/MsgBox.h"
#include "platform/TextFile.h"

#include <QApplication>
#include <QDateTime>

using namespace platform;

namespace {
/// The rows of the selection list that have a place in the catalogue arrays.
int listedRows(const SettingsState& settings)
{
    return std::min(static_cast<int>(settings.selection.size()), kCatalogueSize);
}
} // namespace

void FormPicture::SSTCfg_BackUpcnf_Click()
{
    Save_And_Animate_Bar();
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = pictures::collectionStamp(now);
    std::vector<pictures::CollectionRow> rows;
    for (const SelectionRow& row : settings.selection)
        rows.push_back({row.text, row.ticked});
    // The user is told the collection is saved only once both files are written whole.
    const bool written =
        copyFile(pictureListPath(), joinPath(paths.Cirrolux_Collections_Dir,
                                             pictures::collectionFileName(stamp, QStringLiteral(".dat")))) &&
        writeTextFile(
            joinPath(paths.Cirrolux_Collections_Dir, pictures::collectionFileName(stamp, QStringLiteral(".xml"))),
            pictures::collectionXml(now, rows));
    if (!written) {
        Msg_Config_Write_Error(settings.Lingua);
        return;
    }
    if (const QString* text = textFor(pictures::collectionSavedTexts(), settings.Lingua))
        MsgBox(*text + QStringLiteral("\r\n") +
               joinPath(paths.Cirrolux_Collections_Dir, pictures::collectionFileName(stamp, QStringLiteral(".XML"))));
}

void FormPicture::SSTCfg_Loadcnf_Click()
{
    QApplication::beep();
    Load_Collection_Xml();
}

void FormPicture::Load_Collection_Xml()
{
    const QString name = Open_File_Dialog(QStringLiteral("Restore or Load Configuration File"),
                                          QStringLiteral("All Files|*.xml"), QString());
    if (name.isEmpty() || name.startsWith(u' ')) {
        MsgBox(QStringLiteral("INVALID FILE SELECTION - REPEAT PLEASE"), vbCritical | vbOKOnly);
    } else {
        std::fill(catalogue.ItemsCodePic.begin(), catalogue.ItemsCodePic.begin() + 2000, QStringLiteral("0"));
        for (int r = 0; r < listedRows(settings); ++r)
            catalogue.ItemsCodePic[r] = pictures::List_Entry_Code(settings.selection[r].text);
        showPanelWaitSign(true);
        DoEvents();
        const auto codes = pictures::readCollectionFile(name);
        showPanelWaitSign(false);
        if (!codes) {
            MsgBox(QStringLiteral("Error: Failed to load xml data from file."));
            return;
        }
        // Rows already ticked stay ticked: a collection adds to the selection.
        for (const QString& code : *codes)
            for (int r = 0; r < listedRows(settings); ++r)
                if (catalogue.ItemsCodePic[r] == code)
                    tickSelectionRow(r, true);
        if (const QString* text = textFor(pictures::collectionLoadedTexts(), settings.Lingua))
            MsgBox(*text);
    }
    selectSetupTab(3);
    Save_And_Animate_Bar();
    Fill_Selection_List();
    if (settings.selection.empty())
        MsgBox(QStringLiteral("Error: reaload valid XML file"));
    settings.flagConfigChanged = 1;
    slideShow.GLOBAL_IMAGE_CURRENT_POINTER = 0;
}

void FormPicture::Select_List_Entry_By_Code(const QString& Code)
{
    for (std::size_t r = 0; r < settings.selection.size(); ++r)
        if (pictures::List_Entry_Code(settings.selection[r].text) == Code)
            tickSelectionRow(static_cast<int>(r), true);
}

void FormPicture::SSTCfg_FileUser_Click()
{
    Msg_Own_Pictures_Folder(settings.Lingua, paths.Cirrolux_Slide_Dir);
    Choose_User_Image();
}
