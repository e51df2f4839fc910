// Collections: saving the ticked rows of the selection list as a collection file (with a copy of the
// picture list beside it), loading one to tick its rows again, and the user's own picture.
#include "shell/FormPicture.h"
#include "shell/setup/SetupPanel.h"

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

void FormPicture::SSTCfg_BackUpcnf_Click()
{
    saveAll();
    panel->Animate_Save_Bar();
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = pictures::collectionStamp(now);
    std::vector<pictures::CollectionRow> rows;
    for (int i = 0; i < panel->Tabella_Mappe_Selezionate->count(); ++i) {
        const QListWidgetItem* item = panel->Tabella_Mappe_Selezionate->item(i);
        rows.push_back({item->text(), item->checkState() == Qt::Checked});
    }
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
        for (int r = 0; r < panel->Tabella_Mappe_Selezionate->count() && r < kCatalogueSize; ++r)
            catalogue.ItemsCodePic[r] = pictures::List_Entry_Code(panel->Tabella_Mappe_Selezionate->item(r)->text());
        panel->Wait_Ico->show();
        panel->Wait_Ico->raise();
        DoEvents();
        const auto codes = pictures::readCollectionFile(name);
        panel->Wait_Ico->hide();
        if (!codes) {
            MsgBox(QStringLiteral("Error: Failed to load xml data from file."));
            return;
        }
        // Rows already ticked stay ticked: a collection adds to the selection.
        for (const QString& code : *codes)
            for (int r = 0; r < panel->Tabella_Mappe_Selezionate->count() && r < kCatalogueSize; ++r)
                if (catalogue.ItemsCodePic[r] == code)
                    panel->Tabella_Mappe_Selezionate->item(r)->setCheckState(Qt::Checked);
        if (const QString* text = textFor(pictures::collectionLoadedTexts(), settings.Lingua))
            MsgBox(*text);
    }
    panel->SSTCfg->setCurrentIndex(3);
    saveAll();
    panel->Animate_Save_Bar();
    Fill_Selection_List();
    if (panel->Tabella_Mappe_Selezionate->count() == 0)
        MsgBox(QStringLiteral("Error: reaload valid XML file"));
    settings.flagConfigChanged = 1;
    slideShow.GLOBAL_IMAGE_CURRENT_POINTER = 0;
}

void FormPicture::Select_List_Entry_By_Code(const QString& Code)
{
    for (int r = 0; r < panel->Tabella_Mappe_Selezionate->count(); ++r)
        if (pictures::List_Entry_Code(panel->Tabella_Mappe_Selezionate->item(r)->text()) == Code)
            panel->Tabella_Mappe_Selezionate->item(r)->setCheckState(Qt::Checked);
}

void FormPicture::SSTCfg_FileUser_Click()
{
    Msg_Own_Pictures_Folder(settings.Lingua, paths.Cirrolux_Slide_Dir);
    Choose_User_Image();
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
