// Catalogue synchronisation against the local picture server, the selection list, the slot links
// and clearing the selection.
#include "ShowTestCatalogue.h"
#include "pictures/CatalogueRules.h"
#include "pictures/show/StatusBar.h"
#include "platform/Files.h"
#include "shell/setup/SetupPanel.h"
#include "support/ServedWindowFixture.h"

#include <QRegularExpression>

using namespace platform;
using show_test::scriptQueries;
using Tags = std::vector<std::string>;

namespace {

// Fixture for the catalogue tests: it serves a sample catalogue from root() with a fixed user
// message, creates the window, points it at the served folders and script address, sets the weAre
// text that later shows in the status line, and raises flagFullRefresh so a plain
// SyncServerCatalogue call does a full refresh. Tests that want the saved-selection path set
// flagFullRefresh back to 0 first.
class Catalogue : public ServedWindowFixture {
protected:
    void SetUp() override
    {
        ServedWindowFixture::SetUp();
        // The message passed here is what FullRefreshFillsTheListAndTicksTheSavedSelection and
        // UnreadableSettingsStopAfterTheServerMessage expect to find in server.User_Message after
        // the first query.
        ASSERT_TRUE(
            serveCatalogue(show_test::writeSampleCatalogue(root(), QStringLiteral("Hello from the test server"))));
        FormPicture& f = create();
        show_test::useServedFolders(f, root(), scriptUrl());
        f.slideShow.weAre = QStringLiteral("WE");
        f.slideShow.Aggiornare = QStringLiteral(" ");
        f.server.flagFullRefresh = 1;
    }
    // Both files sit directly in Work_Path; several tests check whether a sync deleted or kept
    // them.
    QString pictureList() const { return form->paths.Work_Path + QStringLiteral("Cirrolux6_Picture_List.dat"); }
    QString settings() const { return form->paths.Work_Path + QStringLiteral("Cirrolux6_Config.dat"); }

    // The settings file gets "15" and "4", and the picture list gets the standard saved selection.
    // The "15" is later expected in SSTCfg_timeDwLoad, and the pairs give the id string
    // "[_14_1_5_20_]".
    void writeSavedSelection()
    {
        show_test::writeSettings(form->paths.Work_Path, QStringLiteral("15"), QStringLiteral("4"));
        show_test::writePictureList(form->paths.Work_Path, show_test::savedSelectionLines());
    }

    /// Indexes of the ticked rows of the selection list.
    std::vector<int> tickedRows() const { return show_test::tickedRows(*form->panel->Tabella_Mappe_Selezionate); }
};

// A full refresh sends all five script queries in order, fills one row per catalogue entry and
// ticks the saved rows 0 to 3. It links slots 0 to 3 to credits 1 to 4, one more than each saved
// row, leaves slot 4 at 0, returns 0 and clears flagFullRefresh.
TEST_F(Catalogue, FullRefreshFillsTheListAndTicksTheSavedSelection)
{
    FormPicture& f = *form;
    writeSavedSelection();
    EXPECT_EQ(f.SyncServerCatalogue(1), 0);
    EXPECT_EQ(scriptQueries(server), (Tags{"x5555", "x4444", "x6666", "x7777", "x9999"}));
    ASSERT_EQ(f.panel->Tabella_Mappe_Selezionate->count(), 5);
    EXPECT_EQ(f.panel->Tabella_Mappe_Selezionate->item(0)->text(), QStringLiteral(" - Alpha"));
    EXPECT_EQ(f.panel->Tabella_Mappe_Selezionate->item(4)->text(), QStringLiteral(" - Echo"));
    EXPECT_EQ(tickedRows(), (std::vector<int>{0, 1, 2, 3}));
    const std::array<int16_t, 5> links = {f.catalogue.listIdCopyright[0], f.catalogue.listIdCopyright[1],
                                          f.catalogue.listIdCopyright[2], f.catalogue.listIdCopyright[3],
                                          f.catalogue.listIdCopyright[4]};
    EXPECT_EQ(links, (std::array<int16_t, 5>{1, 2, 3, 4, 0}));
    EXPECT_EQ(f.catalogue.strIdForBrowser, QStringLiteral("[_14_1_5_20_]"));
    EXPECT_EQ(f.catalogue.listCopyright[1], QStringLiteral("b-Bravo credit-95-bravo line"));
    EXPECT_EQ(f.server.User_Message, QStringLiteral("Hello from the test server"));
    EXPECT_EQ(f.server.flagCatalogueSynced, 1);
    EXPECT_EQ(f.server.flagFullRefresh, 0);
    EXPECT_EQ(f.panel->SSTCfg_timeDwLoad->text(), QStringLiteral("15"));
}

// With no full refresh, the four middle queries are replaced by a single y2222 query carrying the
// saved id string. The four pictures are loaded at once, slot 4 stays empty and the selection list
// stays unfilled.
TEST_F(Catalogue, SavedSelectionIsFetchedByIdAndLoadedAtOnce)
{
    FormPicture& f = *form;
    writeSavedSelection();
    f.server.flagFullRefresh = 0;
    f.SyncServerCatalogue(0);
    EXPECT_EQ(scriptQueries(server), (Tags{"x5555", "y2222[_14_1_5_20_]", "x9999"}));
    EXPECT_TRUE(f.catalogue.listURL[3].endsWith(QStringLiteral("/delta.png")));
    EXPECT_TRUE(f.catalogue.listURL[4].isEmpty());
    EXPECT_EQ(f.load.cntPictures, 4);
    EXPECT_EQ(f.catalogue.listIMAGE[2].ownSize(), QSize(30, 60));
    EXPECT_EQ(f.panel->Tabella_Mappe_Selezionate->count(), 0);
    EXPECT_EQ(f.server.flagCatalogueSynced, 1);
}

// Two pairs are saved, row 0 with id 14 and row 1 with id 1, so the server is asked for two ids.
// The two gray files written next (widths 10 and 20) are the pictures the series entry expands to.
TEST_F(Catalogue, SavedSelectionTakesOneAddressPerIdAskedFor)
{
    FormPicture& f = *form;
    show_test::writeSettings(f.paths.Work_Path, QStringLiteral("15"), QStringLiteral("4"));
    show_test::writePictureList(f.paths.Work_Path,
                                {QStringLiteral("0"), QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1")});
    for (int n : {1, 2}) {
        QImage img(10 * n, 5, QImage::Format_RGB32);
        img.fill(Qt::gray);
        ASSERT_TRUE(img.save(root() + QStringLiteral("/catalogue/s%1.png").arg(n)));
    }
    // Asked for two ids, the server lists a two-picture series, one picture and six more.
    const std::string site = server.siteUrl();
    // The series entry puts '5' in place of the first character of the site address and names the
    // s*.png pattern. It is followed by alpha.png and then six surplus entries.
    std::string reply = "<P>5" + site.substr(1) + "s*.png,1,1,2,1<P>" + site + "alpha.png";
    for (int k = 0; k < 6; ++k)
        reply += "<P>" + site + "echo.png";
    server.queueReply("y2222", reply + "<P>");
    f.server.flagFullRefresh = 0;
    f.SyncServerCatalogue(0);

    // Slot 2 receives alpha.png as a picture (64 x 48) but keeps no stored address.
    EXPECT_TRUE(f.catalogue.listURL[2].isEmpty());
    // The series still expands, and the picture after it takes the slot behind its last one; each
    // slot keeps the credit link of its own entry (rows 0 and 1 of the picture-list file).
    EXPECT_EQ(f.load.cntPictures, 3);
    EXPECT_EQ(f.catalogue.listIMAGE[0].ownSize().width(), 10);
    EXPECT_EQ(f.catalogue.listIMAGE[1].ownSize().width(), 20);
    EXPECT_EQ(f.catalogue.listIMAGE[2].ownSize(), QSize(64, 48));
    const int16_t links[] = {1, 1, 2, 0};
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(f.catalogue.listIdCopyright[slot], links[slot]) << "slot " << slot;
    for (const std::string& target : server.requests())
        EXPECT_EQ(target.find("echo.png"), std::string::npos) << target;
}

// The description reply (x7777) carries one 1 MiB description, first at row 0 and then at row 2.
// Each time, all five rows must keep their own text, with only the huge one shortened to
// kLongestRowDescription characters.
TEST_F(Catalogue, OneHugeDescriptionLeavesEveryOtherRowsDescription)
{
    FormPicture& f = *form;
    writeSavedSelection();
    const std::vector<std::string> normal = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};
    // First, the reply cut inside it lost every row; in the middle, every row behind it.
    for (const int huge : {0, 2}) {
        std::string reply = "<P>";
        for (int r = 0; r < 5; ++r)
            reply += (r == huge ? std::string(1024 * 1024, 'h') : normal[r]) + "<P>";
        server.queueReply("x7777", reply);
        // The previous pass leaves the form marked as synced with no full refresh pending. Without
        // these resets the second call would do nothing, as AlreadySyncedTouchesNothing shows.
        f.server.flagCatalogueSynced = 0;
        f.server.flagFullRefresh = 1;
        f.SyncServerCatalogue(1);
        const QListWidget& list = *f.panel->Tabella_Mappe_Selezionate;
        ASSERT_EQ(list.count(), 5);
        for (int r = 0; r < 5; ++r) {
            const QString description =
                r == huge ? QString(pictures::kLongestRowDescription, u'h') : QString::fromStdString(normal[r]);
            EXPECT_EQ(list.item(r)->text(), QStringLiteral(" - ") + description) << "huge " << huge << ", row " << r;
        }
        // The catalogue keeps the description as the server sent it; only the row shows less.
        EXPECT_EQ(f.catalogue.listURLcomment[huge].size(), 1024 * 1024);
    }
}

// Once flagCatalogueSynced is 1, the call returns 0 at once. It sends no request, deletes no file,
// and keeps the existing links and id string, even though the settings file is missing.
TEST_F(Catalogue, AlreadySyncedTouchesNothing)
{
    FormPicture& f = *form;
    show_test::writePictureList(f.paths.Work_Path, show_test::savedSelectionLines());
    f.server.flagCatalogueSynced = 1;
    f.catalogue.listIdCopyright[0] = 9;
    f.catalogue.strIdForBrowser = QStringLiteral("old");
    EXPECT_EQ(f.SyncServerCatalogue(0), 0);
    EXPECT_TRUE(fileExists(pictureList())); // the settings file is missing, yet nothing is deleted
    EXPECT_EQ(f.catalogue.listIdCopyright[0], 9);
    EXPECT_EQ(f.catalogue.strIdForBrowser, QStringLiteral("old"));
    EXPECT_TRUE(server.requests().empty());
}

// Without a settings file, the sync deletes the picture list, sends nothing and leaves the
// catalogue unsynced.
TEST_F(Catalogue, MissingSettingsFileDeletesTheSettingsAndFetchesNothing)
{
    FormPicture& f = *form;
    show_test::writePictureList(f.paths.Work_Path, show_test::savedSelectionLines());
    f.SyncServerCatalogue(0);
    EXPECT_FALSE(fileExists(pictureList()));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(f.server.flagCatalogueSynced, 0);
}

// A settings file with an empty picture list sends no request. It still resets slot 0's link to 0
// and sets the id string to "[_", and it leaves the catalogue unsynced and the settings file in
// place.
TEST_F(Catalogue, EmptySelectionFetchesNothing)
{
    FormPicture& f = *form;
    show_test::writeSettings(f.paths.Work_Path, QStringLiteral("15"), QStringLiteral("4"));
    show_test::writePictureList(f.paths.Work_Path, {});
    f.catalogue.listIdCopyright[0] = 7;
    f.SyncServerCatalogue(1);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(f.catalogue.listIdCopyright[0], 0);
    EXPECT_EQ(f.catalogue.strIdForBrowser, QStringLiteral("[_"));
    EXPECT_EQ(f.server.flagCatalogueSynced, 0);
    EXPECT_TRUE(fileExists(settings()));
}

// An empty first settings line still lets the x5555 query run and store the user message. The sync
// then stops before any other query and is not counted as done.
TEST_F(Catalogue, UnreadableSettingsStopAfterTheServerMessage)
{
    FormPicture& f = *form;
    ASSERT_TRUE(writeTextLines(settings(), {QString(), QStringLiteral("4")}));
    show_test::writePictureList(f.paths.Work_Path, show_test::savedSelectionLines());
    f.SyncServerCatalogue(1);
    EXPECT_EQ(scriptQueries(server), (Tags{"x5555"}));
    EXPECT_EQ(f.server.User_Message, QStringLiteral("Hello from the test server"));
    EXPECT_EQ(f.server.flagCatalogueSynced, 0);
}

// An "ERR" reply to x4444 leaves the address arrays as they were (slot 0 keeps its old URL). The
// remaining queries are still sent, and the catalogue ends up synced.
TEST_F(Catalogue, RefusedQueryKeepsItsArraysAndTheSequenceGoesOn)
{
    FormPicture& f = *form;
    writeSavedSelection();
    f.catalogue.listURL[0] = QStringLiteral("http://old/one.png");
    f.catalogue.listURLcomment[0] = QStringLiteral("Old one");
    server.queueReply("x4444", "<P>ERR busy<P>");
    f.SyncServerCatalogue(1);
    EXPECT_EQ(scriptQueries(server), (Tags{"x5555", "x4444", "x6666", "x7777", "x9999"}));
    EXPECT_EQ(f.catalogue.listURL[0], QStringLiteral("http://old/one.png"));
    // The descriptions did arrive; the list follows the URLs it had.
    ASSERT_EQ(f.panel->Tabella_Mappe_Selezionate->count(), 1);
    EXPECT_EQ(f.panel->Tabella_Mappe_Selezionate->item(0)->text(), QStringLiteral(" - Alpha"));
    EXPECT_EQ(f.server.flagCatalogueSynced, 1);
}

// The pairs are (0, 14), then (2, empty id), then (3, 20). The empty id ends the saved selection
// after its own pair, which gives "[_14__]". Slot 1 is linked to row 2 plus one, and slot 2 gets
// no link.
TEST_F(Catalogue, PicturePairWithEmptyIdLineEndsTheSavedSelection)
{
    FormPicture& f = *form;
    show_test::writeSettings(f.paths.Work_Path, QStringLiteral("15"), QStringLiteral("4"));
    show_test::writePictureList(f.paths.Work_Path, {QStringLiteral("0"), QStringLiteral("14"), QStringLiteral("2"),
                                                    QString(), QStringLiteral("3"), QStringLiteral("20")});
    f.SyncServerCatalogue(1);
    EXPECT_EQ(f.catalogue.strIdForBrowser, QStringLiteral("[_14__]"));
    EXPECT_EQ(f.catalogue.listIdCopyright[1], 3);
    EXPECT_EQ(f.catalogue.listIdCopyright[2], 0);
    // The selection list reads on to the empty row line: rows 0, 2 and 3 are ticked.
    EXPECT_EQ(tickedRows(), (std::vector<int>{0, 2, 3}));
}

// Rows 0 to 2 have URLs, slot 3 is empty and slot 4 has a URL after the gap. The saved rows are 2,
// 9 and "x". Row 9 lies past the three listed rows and "x" is not a row, so only row 2 is ticked.
TEST_F(Catalogue, SelectionListEndsAtTheFirstEmptyUrlAndIgnoresRowsBeyondIt)
{
    FormPicture& f = *form;
    for (int r = 0; r < 3; ++r) {
        f.catalogue.listURL[r] = QStringLiteral("http://x/%1.png").arg(r);
        f.catalogue.listURLcomment[r] = QStringLiteral("Row %1").arg(r);
    }
    f.catalogue.listURL[4] = QStringLiteral("http://x/after-the-gap.png");
    show_test::writePictureList(f.paths.Work_Path, {QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("9"),
                                                    QStringLiteral("20"), QStringLiteral("x"), QStringLiteral("1")});
    // The stale row must disappear, which shows that Fill_Selection_List clears the list before
    // filling it.
    f.panel->Tabella_Mappe_Selezionate->addItem(QStringLiteral("stale row"));
    f.Fill_Selection_List();
    ASSERT_EQ(f.panel->Tabella_Mappe_Selezionate->count(), 3);
    EXPECT_EQ(f.panel->Tabella_Mappe_Selezionate->item(1)->text(), QStringLiteral(" - Row 1"));
    EXPECT_TRUE(f.panel->Tabella_Mappe_Selezionate->item(0)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(tickedRows(), (std::vector<int>{2}));
}

// With every one of the kCatalogueSize slots holding a URL, the list has no empty URL to stop at
// and shows them all.
TEST_F(Catalogue, FullCatalogueFillsAll2001Rows)
{
    FormPicture& f = *form;
    for (int r = 0; r < kCatalogueSize; ++r)
        f.catalogue.listURL[r] = QStringLiteral("u");
    f.Fill_Selection_List();
    EXPECT_EQ(f.panel->Tabella_Mappe_Selezionate->count(), kCatalogueSize);
}

// Add_To_ListIdCopyright with true resets the links. It stamps LastUpdate in the refreshStamp
// form, builds StatusText1 from weAre ("WE" from SetUp), a blank and the stamp, shows that plus
// "\r\n. . . " in the status bar, and clears slot 0. The next link added lands in slot 0 again.
TEST_F(Catalogue, ResetStampsTheStatusAndClearsTheLinks)
{
    FormPicture& f = *form;
    f.Add_To_ListIdCopyright(false, 5);
    f.Add_To_ListIdCopyright(true, 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ - RFRS:\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                    .match(f.slideShow.LastUpdate)
                    .hasMatch())
        << f.slideShow.LastUpdate.toStdString();
    EXPECT_EQ(f.slideShow.StatusText1, QStringLiteral("WE ") + f.slideShow.LastUpdate);
    EXPECT_EQ(f.statusBar->whoWeAre->text(), f.slideShow.StatusText1 + QStringLiteral("\r\n. . . "));
    EXPECT_EQ(f.catalogue.listIdCopyright[0], 0);
    f.Add_To_ListIdCopyright(false, 8);
    EXPECT_EQ(f.catalogue.listIdCopyright[0], 8);
}

// After a reset, kCatalogueSize + 10 links are added. The link for i = 2000 is 2000 % 100 + 1 = 1
// and fills the last slot; the counter stops at kCatalogueSize, so the ten extra links change
// nothing.
TEST_F(Catalogue, LinksPastTheLastSlotAreIgnored)
{
    FormPicture& f = *form;
    f.Add_To_ListIdCopyright(true, 0);
    for (int i = 0; i < kCatalogueSize + 10; ++i)
        f.Add_To_ListIdCopyright(false, static_cast<int16_t>(i % 100 + 1));
    EXPECT_EQ(f.catalogue.listIdCopyright[2000], 2000 % 100 + 1);
    EXPECT_EQ(f.catalogue.cntIdCopyright, kCatalogueSize);
}

// Three clearing entry points are run over the same three ticked rows. Image1_Click and
// Label11_Click also show an OK-only notice, in Italian only when Lingua is 2.
// Unselect_All_Pictures shows nothing and marks the settings as changed.
TEST_F(Catalogue, ClearingTheSelectionUnticksEveryRow)
{
    FormPicture& f = *form;
    struct Case {
        void (FormPicture::*clear)();
        int16_t lingua;
        const char* notice; // nullptr: no message box
        int16_t configChanged;
    };
    const char* english = "List cleaned - please select min. 2 pictures or load collection";
    const Case cases[] = {
        {&FormPicture::Image1_Click, 2,
         "Lista cancellata - prego selezionare minimo 2 immagini o caricare una collection", 0},
        {&FormPicture::Image1_Click, 999, english, 0},
        {&FormPicture::Label11_Click, 1, english, 0},
        {&FormPicture::Unselect_All_Pictures, 2, nullptr, 1},
    };
    for (const Case& c : cases) {
        // The rows, the language, the changed flag and the message log are reset on each pass, so
        // each case starts from the same state and sees only its own notice.
        f.panel->Tabella_Mappe_Selezionate->clear();
        for (int i = 0; i < 3; ++i) {
            auto* item = new QListWidgetItem(QStringLiteral("row"), f.panel->Tabella_Mappe_Selezionate);
            item->setCheckState(Qt::Checked);
        }
        f.settings.Lingua = c.lingua;
        f.settings.flagConfigChanged = 0;
        clearMsgBoxLog();
        (f.*c.clear)();
        EXPECT_TRUE(tickedRows().empty());
        EXPECT_EQ(f.settings.flagConfigChanged, c.configChanged);
        if (c.notice) {
            ASSERT_EQ(msgBoxLog().size(), 1u);
            EXPECT_EQ(msgBoxLog()[0].prompt, QLatin1String(c.notice));
            EXPECT_EQ(msgBoxLog()[0].buttons, vbOKOnly);
            EXPECT_EQ(msgBoxLog()[0].title, kProgramTitle);
        } else {
            EXPECT_TRUE(msgBoxLog().empty());
        }
    }
}

} // namespace
