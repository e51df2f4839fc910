// Collections in the main window: saving the ticked rows with the picture list's copy, loading a
// collection into the selection, refusals, and the own-picture dialog.
#include "platform/FileDialog.h"
#include "platform/Files.h"
#include "platform/PlatformTestHelpers.h"
#include "shell/setup/SetupPanel.h"
#include "support/MainWindowFixture.h"

#include <QDir>
#include <QFile>

namespace {

// Each test starts from a loaded window whose catalogue holds five rows with none ticked. The
// open-file dialog is replaced by a hook that records every request and answers with chosenFile.
class Collections : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The base fixture must build the window before load() can return it.
        MainWindowFixture::SetUp();
        FormPicture& f = load();
        f.generalClock.setEnabled(false);
        // Lingua 1 gives the English prompts compared below; the failed-write test shows 2 giving
        // the Italian ones.
        f.settings.Lingua = 1;
        // These comments are the rows' text that a saved collection writes out. Row 0's "ITA-01"
        // comes back as the code ITA01, and row 3's markup characters become "_" in its
        // description.
        const char* comments[] = {"Radar ITA-01 north", "A B C", "Sat EU", "Rain <B&W> map", "Temp T2 x"};
        for (int r = 0; r < 5; ++r) {
            // Row r gets the id 10 + r, so the ticked rows 1, 2 and 4 later appear in the picture
            // list as 11, 12 and 14.
            f.catalogue.listURL[r] = QStringLiteral("1http://127.0.0.1:9/p%1.jpg").arg(r);
            f.catalogue.listURLcomment[r] = QString::fromLatin1(comments[r]);
            f.catalogue.listIdUrl[r] = static_cast<int16_t>(10 + r);
        }
        // The catalogue must be filled before the table is built from it, and the ticks cleared
        // only after the build.
        f.Fill_Selection_List();
        f.uncheckAllRows(); // the first start's default selection is not wanted here
        // An empty chosenFile plays a cancelled dialog. Tests that leave it unset get the refusal
        // for an invalid selection.
        platform::setOpenFileHook([this](const platform::OpenFileCall& call) {
            dialogCalls.append(call);
            return chosenFile;
        });
    }

    // Each index must be an existing row, because item(r) is used without a check.
    void tick(std::initializer_list<int> rows)
    {
        for (int r : rows)
            form->panel->Tabella_Mappe_Selezionate->item(r)->setCheckState(Qt::Checked);
    }
    // Scans the rows in order, so the result is ascending and can be compared with a literal list.
    QList<int> ticked() const
    {
        QList<int> rows;
        for (int r = 0; r < form->panel->Tabella_Mappe_Selezionate->count(); ++r)
            if (form->panel->Tabella_Mappe_Selezionate->item(r)->checkState() == Qt::Checked)
                rows.append(r);
        return rows;
    }
    /// The collection files of one kind in the collections folder.
    QStringList saved(const QString& pattern) const
    {
        // entryList returns bare names, so callers join them with the folder through filePath
        // before reading.
        return QDir(form->paths.Cirrolux_Collections_Dir).entryList({pattern}, QDir::Files);
    }
    static QByteArray bytes(const QString& path)
    {
        QFile file(path);
        // A missing or unreadable file yields an empty array, so a comparison fails instead of the
        // test stopping.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Shared by every dialog request in a test until it is changed or reset.
    std::optional<QString> chosenFile;
    QList<platform::OpenFileCall> dialogCalls;
};

// Saves all five rows, then loads the collection into a selection where only row 1 is ticked, so
// that rows added by the load can be told from rows already ticked.
TEST_F(Collections, SavedCollectionTicksAgainOnlyWhatTheCodesAllow)
{
    FormPicture& f = *form;
    tick({0, 1, 2, 3, 4});
    // One save writes an .xml file and a .dat file. Both carry the same stamp in their names, and
    // the .dat is a byte copy of the picture list.
    f.SSTCfg_BackUpcnf_Click();
    const QStringList xml = saved(QStringLiteral("Cirrolux_Collection_*.xml"));
    const QStringList dat = saved(QStringLiteral("Cirrolux_Collection_*.dat"));
    ASSERT_EQ(xml.size(), 1);
    ASSERT_EQ(dat.size(), 1);
    // chopped(4) drops ".xml" and ".dat", leaving the two stems to compare.
    EXPECT_EQ(xml[0].chopped(4), dat[0].chopped(4)); // the same stamp
    EXPECT_EQ(bytes(QDir(f.paths.Cirrolux_Collections_Dir).filePath(dat[0])), bytes(f.pictureListPath()));
    const QString path = QDir(f.paths.Cirrolux_Collections_Dir).filePath(xml[0]);
    ASSERT_EQ(boxPrompts().size(), 1);
    // The prompt names the saved path with its extension shown as ".XML".
    EXPECT_EQ(boxPrompts()[0], QStringLiteral("Collection Saved with date and time info on:\r\n") + path.chopped(4) +
                                   QStringLiteral(".XML"));
    const QByteArray text = bytes(path);
    EXPECT_TRUE(text.contains("\t\t\t<CodePic>ITA01</CodePic>\r\n"));
    EXPECT_TRUE(text.contains("<Description> - Rain _B_W_ map</Description>"));

    f.Unselect_All_Pictures();
    tick({1});
    // Index 0 is set first so that the later check for 3 shows the load switched the page.
    f.panel->SSTCfg->setCurrentIndex(0);
    chosenFile = path;
    f.Load_Collection_Xml();
    // Row 0 was written without its dash, row 1 with its third word, row 3 with "_" for markup: only
    // rows 2 and 4 come back; row 1, ticked before, stays ticked.
    EXPECT_EQ(ticked(), QList<int>({1, 2, 4}));
    ASSERT_EQ(dialogCalls.size(), 1);
    EXPECT_EQ(dialogCalls[0].title, QStringLiteral("Restore or Load Configuration File"));
    EXPECT_EQ(dialogCalls[0].filter, QStringLiteral("All Files (*.xml)"));
    EXPECT_EQ(boxPrompts().last(),
              QStringLiteral("Table reloaded, Please restart Cirrolux to trim exact time for every picture"));
    // A successful load sets page 3, marks the configuration changed and points the show back at
    // its first picture.
    EXPECT_EQ(f.panel->SSTCfg->currentIndex(), 3);
    EXPECT_EQ(f.settings.flagConfigChanged, 1);
    EXPECT_EQ(f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER, 0);
    // The selection was saved: the picture list names the ticked rows.
    EXPECT_TRUE(bytes(f.pictureListPath()).startsWith("1\r\n11\r\n2\r\n12\r\n4\r\n14\r\n"));
}

// The message hook lists the XML files at the moment the box appears, so it checks the file's
// state at that point, not after the call returns.
TEST_F(Collections, SavedMessageComesOnlyAfterTheWholeWrite)
{
    FormPicture& f = *form;
    tick({2});
    QStringList xmlAtMessage;
    // Answering vbOK lets the save carry on as if the user had closed the box.
    platform::setMsgBoxHook([&](const platform::MsgBoxCall&) {
        xmlAtMessage = saved(QStringLiteral("Cirrolux_Collection_*.xml"));
        return platform::vbOK;
    });
    f.SSTCfg_BackUpcnf_Click();
    ASSERT_EQ(boxPrompts().size(), 1);
    EXPECT_TRUE(boxPrompts()[0].startsWith(QStringLiteral("Collection Saved with date and time info on:")));
    ASSERT_EQ(xmlAtMessage.size(), 1); // the file was there, whole, when the user was told
    EXPECT_TRUE(
        bytes(QDir(f.paths.Cirrolux_Collections_Dir).filePath(xmlAtMessage[0])).endsWith("</CirroluxCollection>\r\n"));
}

TEST_F(Collections, FailedWriteIsReportedAsAWriteError)
{
    FormPicture& f = *form;
    tick({2});
    // A file in the place of a folder on the way: nothing below it can be written.
    const QString blocker = root() + QStringLiteral("/blocker");
    ASSERT_TRUE(QFile(blocker).open(QIODevice::WriteOnly));
    f.paths.Cirrolux_Collections_Dir = blocker + QStringLiteral("/Cirrolux_Collections");
    const struct {
        int lingua;
        const char* text;
    } cases[] = {{1, "ERROR WRITING CONFIGURATION FILES!"},
                 {2, "ERRORE DURANTE LA SCRITTURA DEL FILE DI CONFIGURAZIONE!"}};
    for (const auto& c : cases) {
        // The log is cleared each round, so each language's case sees only its own prompt.
        platform::clearMsgBoxLog();
        f.settings.Lingua = static_cast<int16_t>(c.lingua);
        ::testing::internal::CaptureStderr();
        f.SSTCfg_BackUpcnf_Click();
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(boxPrompts(), QStringList{QString::fromUtf8(c.text)}) << c.lingua;
    }
}

TEST_F(Collections, PathsShownToTheUserHaveNoDoubledSeparator)
{
    FormPicture& f = *form;
    // Every configured folder is checked before any prompt is built from it.
    for (const QString& folder : {f.paths.Cirrolux_Work_Dir, f.paths.Cirrolux_Slide_Dir, f.paths.Cirrolux_PHP_Dir,
                                  f.paths.Cirrolux_Collections_Dir, f.paths.Work_Path, f.paths.Img_Path_Prefix})
        EXPECT_FALSE(folder.contains(QStringLiteral("//"))) << folder.toStdString();
    f.SSTCfg_FileUser_Click(); // tells where own pictures go
    f.SSTCfg_BackUpcnf_Click();
    // Exactly one prompt comes from each call: the own-picture notice and the save notice.
    ASSERT_EQ(boxPrompts().size(), 2);
    for (const QString& prompt : boxPrompts()) {
        EXPECT_TRUE(prompt.contains(root())) << prompt.toStdString();
        EXPECT_FALSE(prompt.contains(QStringLiteral("//"))) << prompt.toStdString();
    }
}

TEST_F(Collections, CancelledChoiceIsRefusedButTheSelectionIsSaved)
{
    FormPicture& f = *form;
    tick({2});
    // chosenFile was never set, so the dialog answers as cancelled. The checks that follow show
    // that the page switch, the ticks and the changed flag were already in place before the
    // refusal.
    f.Load_Collection_Xml();
    ASSERT_EQ(platform::msgBoxLog().size(), 1u);
    EXPECT_EQ(platform::msgBoxLog()[0].prompt, QStringLiteral("INVALID FILE SELECTION - REPEAT PLEASE"));
    EXPECT_EQ(platform::msgBoxLog()[0].buttons, platform::vbCritical);
    EXPECT_EQ(f.panel->SSTCfg->currentIndex(), 3);
    EXPECT_EQ(ticked(), QList<int>({2}));
    EXPECT_EQ(f.settings.flagConfigChanged, 1);
}

// Three choices that cannot load are a 50 MiB file, a document whose entity b expands to four
// copies of entity a, and a path that does not exist. Each gets the same message and leaves the
// page and the flag as they were.
TEST_F(Collections, UnloadableFilesChangeNothing)
{
    FormPicture& f = *form;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString big = dir.filePath(QStringLiteral("big.xml"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(50LL * 1024 * 1024));
    }
    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?><!DOCTYPE C [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                   "<C><PicItem><CodePic>&b;</CodePic></PicItem></C>");
    }
    // Counts opens of the large file. Zero opens means it was refused from its size alone.
    platform_test::FileOpenCount bigOpens(big);
    for (const QString& path : {big, broken, dir.filePath(QStringLiteral("missing.xml"))}) {
        platform::clearMsgBoxLog();
        // The page and the flag are reset each round, so a change made by any one path would be
        // seen.
        f.panel->SSTCfg->setCurrentIndex(1);
        f.settings.flagConfigChanged = 0;
        chosenFile = path;
        f.Load_Collection_Xml();
        EXPECT_EQ(boxPrompts(), QStringList{QStringLiteral("Error: Failed to load xml data from file.")})
            << path.toStdString();
        EXPECT_EQ(f.panel->SSTCfg->currentIndex(), 1);
        EXPECT_EQ(f.settings.flagConfigChanged, 0);
    }
    EXPECT_EQ(bigOpens.opens(), 0) << "the oversized file was read";
}

TEST_F(Collections, EmptyListAfterTheRebuildIsReported)
{
    FormPicture& f = *form;
    // An empty address in the first slot leaves the rebuilt table with no rows at all, not just
    // without row 0.
    f.catalogue.listURL[0].clear();
    f.Load_Collection_Xml();
    EXPECT_EQ(f.panel->Tabella_Mappe_Selezionate->count(), 0);
    EXPECT_EQ(boxPrompts().last(), QStringLiteral("Error: reaload valid XML file"));
}

TEST_F(Collections, SelectByCodeUsesTheReadersCode)
{
    FormPicture& f = *form;
    // "ITA-01" ticks row 0 and "B" ticks row 1, while "t2" ticks nothing even though row 4's
    // comment holds "T2".
    f.Select_List_Entry_By_Code(QStringLiteral("ITA-01"));
    f.Select_List_Entry_By_Code(QStringLiteral("B"));
    f.Select_List_Entry_By_Code(QStringLiteral("t2"));
    EXPECT_EQ(ticked(), QList<int>({0, 1}));
}

TEST_F(Collections, OwnPictureChosenOrCancelled)
{
    FormPicture& f = *form;
    // The path holds markup, so a rich-text label would show something other than the string; the
    // PlainText check confirms it does not.
    chosenFile = QStringLiteral("/pics/<b>own</b>.jpg");
    f.settings.flagConfigChanged = 0;
    f.SSTCfg_FileUser_Click();
    EXPECT_EQ(f.settings.User_Image_Path, *chosenFile);
    EXPECT_EQ(f.panel->SSTCfg_LblinserisciImg->text(), *chosenFile);
    EXPECT_EQ(f.panel->SSTCfg_LblinserisciImg->textFormat(), Qt::PlainText);
    EXPECT_EQ(f.settings.flagConfigChanged, 1);
    ASSERT_EQ(boxPrompts().size(), 1);
    EXPECT_TRUE(boxPrompts()[0].endsWith(f.paths.Cirrolux_Slide_Dir));
    // An empty answer plays a cancel: the stored path is cleared, the flag stays 0, and the notice
    // is still shown a second time.
    chosenFile.reset();
    f.settings.flagConfigChanged = 0;
    f.SSTCfg_FileUser_Click();
    EXPECT_TRUE(f.settings.User_Image_Path.isEmpty());
    EXPECT_EQ(f.panel->SSTCfg_LblinserisciImg->text(), QStringLiteral("/pics/<b>own</b>.jpg")); // the label keeps it
    EXPECT_EQ(f.settings.flagConfigChanged, 0);
    EXPECT_EQ(boxPrompts().size(), 2);
    // The window's own operation chooses without the notice.
    chosenFile = QStringLiteral("/pics/second.png");
    // Choose_User_Image stores the path and marks the change like the click does, but shows no
    // notice, so the prompt count stays at 2.
    f.Choose_User_Image();
    EXPECT_EQ(f.settings.User_Image_Path, *chosenFile);
    EXPECT_EQ(f.panel->SSTCfg_LblinserisciImg->text(), *chosenFile);
    EXPECT_EQ(f.settings.flagConfigChanged, 1);
    EXPECT_EQ(boxPrompts().size(), 2);
}

} // namespace
