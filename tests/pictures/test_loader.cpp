// The selected-picture loader against a local server: the three modes, change detection, the show
// interval, type codes, own pictures, the notice and the status stamp, and its error paths.
#include "pictures/GdiPlus.h"
#include "platform/Controls.h"
#include "platform/Events.h"
#include "shell/DisplayDebug.h"
#include "shell/setup/SetupPanel.h"

#include "PictureTestSupport.h"
#include "pictures/show/StatusBar.h"

#include <QRegularExpression>
#include <QTimer>

using namespace pictures_test;

namespace {

// Fixture on the picture window. It sets the slide time field to 7 seconds, which the tests expect
// as 7000 ms, and serves four catalogue rows whose pictures are 10, 20, 30 and 40 pixels wide. A
// slot's width thereby shows which row it was loaded from.
class LoaderTest : public PictureWindowTest {
protected:
    void SetUp() override
    {
        PictureWindowTest::SetUp();
        FormPicture& f = window();
        f.panel->SSTCfg_timeRefresh->setText(QStringLiteral("7"));
        addServedRows(4); // pictures 10, 20, 30 and 40 pixels wide
    }

    // Only checks the named rows and never unchecks any. Ticks therefore add up across runs until
    // a test unchecks a row itself.
    void tick(std::initializer_list<int> rows)
    {
        for (int row : rows)
            form->panel->Tabella_Mappe_Selezionate->item(row)->setCheckState(Qt::Checked);
    }

    // Load_Selected_Pictures reports success through its out-parameter, so this wrapper returns
    // that flag.
    bool run(int16_t mode)
    {
        bool ok = false;
        form->Load_Selected_Pictures(mode, ok);
        return ok;
    }

    int width(int slot) const { return form->catalogue.listIMAGE[slot].image().width(); }

    /// What a cycle lets other handlers see while it waits: the progress counts in order, and on
    /// how many of the window's turns the updated notice was on screen.
    struct Observed {
        QList<int> counts;
        int noticeTurns = 0;
    };
    // A zero-interval timer fires on each pass of the event loop that the cycle allows while it
    // waits. It appends cntPictures only when the value changes, giving the progress counts in
    // order without repeats, and counts the passes on which the notice was visible.
    Observed runWatched(int16_t mode)
    {
        Observed seen;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (seen.counts.isEmpty() || seen.counts.last() != form->load.cntPictures)
                seen.counts.append(form->load.cntPictures);
            // isVisibleTo judges the notice relative to the window, so the result does not depend
            // on the window itself being on screen.
            seen.noticeTurns += form->MessaggioAggiornate->isVisibleTo(form.get()) ? 1 : 0;
        });
        watcher.start(0);
        EXPECT_TRUE(run(mode));
        return seen;
    }

    /// Writes a JPEG picture `w` pixels wide.
    QString ownPicture(const QString& path, int w)
    {
        // EXPECT rather than ASSERT because the helper returns a value; the picture is 5 pixels
        // high and coloured blue.
        EXPECT_TRUE(writeBytes(path, encode(solidImage(w, 5, Qt::blue), "JPG")));
        return path;
    }
};

TEST_F(LoaderTest, RunButtonLoadsTheTickedRowsInListOrder)
{
    FormPicture& f = window();
    // Ticked rows 1 and 3 become slots 0 and 1 in list order. Widths 20 and 40 confirm it, and
    // slot 2 stays empty.
    tick({1, 3});
    f.panel->SSTCfg->setVisible(true);
    ASSERT_TRUE(run(LOAD_RUN_BUTTON));

    EXPECT_EQ(f.catalogue.listImageSELECTED[0], f.catalogue.listURL[1]);
    EXPECT_EQ(f.catalogue.listImageSELECTED[1], f.catalogue.listURL[3]);
    EXPECT_TRUE(f.catalogue.listImageSELECTED[2].isEmpty());
    EXPECT_EQ(f.catalogue.listOLDImageSELECTED[1], f.catalogue.listURL[3]);
    EXPECT_EQ(f.load.cntPictures, 2);
    EXPECT_EQ(width(0), 20);
    EXPECT_EQ(width(1), 40);
    EXPECT_EQ(f.catalogue.listImageProperties[0], KIND_LOADED);
    // The 7-second field becomes 7000 ms in both the base interval and the show clock. The run
    // button also hides the panel, sets the synced flag and closes the GDI+ session.
    EXPECT_EQ(f.slideShow.Base_Interval, 7000);
    EXPECT_EQ(f.imgClock.Interval(), 7000);
    EXPECT_FALSE(f.panel->SSTCfg->isVisibleTo(&f));
    EXPECT_EQ(f.server.flagCatalogueSynced, 1);
    EXPECT_FALSE(gdiplus::gdiplusRunning());
}

TEST_F(LoaderTest, CycleEndsWithTheStatusStampAndTheBarGivenBack)
{
    FormPicture& f = window();
    tick({0});
    f.slideShow.weAre = QStringLiteral("w w w ");
    f.slideShow.Aggiornare = QStringLiteral(" ");
    // The pointer at 5 and the GIF frame at 4 are set so that their reset to 0 and 1 after the
    // cycle can be seen.
    f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER = 5;
    f.load.cntAniGifFrame = 4;
    f.statusBar->btSetup->setEnabled(false);
    f.statusBar->whoWeAre->setEnabled(false);
    f.statusBar->btHelp->setVisible(true);
    ASSERT_TRUE(run(LOAD_RUN_BUTTON));

    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^ - RFRS:\d\d-\d\d-\d{4} \d\d:\d\d:\d\d$)"))
                    .match(f.slideShow.LastUpdate)
                    .hasMatch())
        << f.slideShow.LastUpdate.toStdString();
    EXPECT_EQ(f.slideShow.StatusText1, QStringLiteral("w w w  ") + f.slideShow.LastUpdate);
    EXPECT_EQ(f.slideShow.StatusText2, QStringLiteral(". . . "));
    EXPECT_EQ(f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER, 0);
    EXPECT_EQ(f.load.cntAniGifFrame, 1);
    EXPECT_FALSE(f.statusBar->btSetup->isVisibleTo(&f));
    EXPECT_TRUE(f.statusBar->btWait->isVisibleTo(&f));
    EXPECT_FALSE(f.statusBar->btHelp->isVisibleTo(&f));
    EXPECT_TRUE(f.statusBar->btSetup->isEnabled());
    EXPECT_TRUE(f.statusBar->whoWeAre->isEnabled());
    EXPECT_TRUE(f.statusBar->btWait->isEnabled());
    EXPECT_FALSE(f.Miniatura->isVisibleTo(&f));
    EXPECT_FALSE(f.DownloadPreview->isVisibleTo(&f));
}

// The notice's three seconds (0.6 s here) answer the window like the transfers before them: a
// notice that held the window would be seen on one turn at the most.
TEST_F(LoaderTest, WaitsLetTicksRunAndTheNoticeShowsBetweenThem)
{
    FormPicture& f = window();
    tick({0, 1, 2});
    // At a scale of 0.2 the notice's three seconds last 0.6 s. Counts 0, 1, 2 and 3 show the three
    // pictures being counted one at a time while handlers run.
    platform::setTimeScale(0.2);
    const Observed seen = runWatched(LOAD_RUN_BUTTON);
    EXPECT_EQ(seen.counts, (QList<int>{0, 1, 2, 3}));
    EXPECT_GE(seen.noticeTurns, 3) << "the window did not answer while the notice was up";
    EXPECT_FALSE(f.MessaggioAggiornate->isVisibleTo(&f));
    // After the notice is hidden, its position and size are checked against these fixed values.
    EXPECT_EQ(platform::Left(f.MessaggioAggiornate), 3000);
    EXPECT_EQ(platform::Top(f.MessaggioAggiornate), 2000);
    EXPECT_EQ(platform::Width(f.MessaggioAggiornate), 488 * 15);
    EXPECT_EQ(platform::Height(f.MessaggioAggiornate), 328 * 15);
}

TEST_F(LoaderTest, DiagnosticWindowListsTheTickedRowsAndTheInterval)
{
    FormPicture& f = window();
    f.command.flagDebugCode = 1;
    // Text left in the list beforehand, which the run must replace entirely.
    f.DisplayDebug()->labelLst->setText(QStringLiteral("old"));
    f.settings.User_Image_Path = ownPicture(root() + QStringLiteral("/mine.jpg"), 6);
    f.server.User_Message = QStringLiteral("server says hello");
    tick({1, 3});
    ASSERT_TRUE(run(LOAD_RUN_BUTTON));
    QLabel* list = f.DisplayDebug()->labelLst;
    // One line per ticked row, then the own picture's path, then the server message, separated by
    // newlines. The label is also left disabled but visible, and the interval field shows 7000.
    EXPECT_EQ(list->text(),
              QStringLiteral("row 1\nrow 3\n") + f.settings.User_Image_Path + QStringLiteral("\nserver says hello"));
    EXPECT_FALSE(list->isEnabled());
    EXPECT_TRUE(list->isVisibleTo(f.DisplayDebug()));
    EXPECT_EQ(f.DisplayDebug()->ImgTimerValue->text(), QStringLiteral("7000"));
}

TEST_F(LoaderTest, ProgressCountsFromZeroWhileDownloading)
{
    FormPicture& f = window();
    tick({0, 2, 3});
    // A stale count of 9 with downloading flagged: the counter restarts from zero and ends at 3
    // for the three ticked rows.
    f.load.flagDownloading = 1;
    f.load.cntPictures = 9;
    ASSERT_TRUE(run(LOAD_RUN_BUTTON));
    EXPECT_EQ(f.load.cntLoadIndex, 3);
    EXPECT_EQ(f.load.cntPictures, 3);
}

TEST_F(LoaderTest, ProgressTotalCountsTheSlotsOfASeriesAndTheOwnPictures)
{
    FormPicture& f = window();
    for (int n : {1, 2, 3})
        site.put(QStringLiteral("/s/img%1.jpg").arg(n).toStdString(), encode(solidImage(60 + n, 5, Qt::red), "JPG"));
    // The served address has its first character replaced by the type code '5'. The pattern with
    // count 3 then yields img1 to img3, 61 to 63 pixels wide.
    f.catalogue.listURL[1] = u'5' + site.url(QStringLiteral("/s/img*.jpg,1,1,3,1")).mid(1);
    // Slots: row 0 in slot 0, the series in slots 1 to 3, row 3 in slot 4 (width 40), and the own
    // picture in slot 5 (width 77), for six in all.
    tick({0, 1, 3}); // one slot, three for the series, one, and the own picture
    f.settings.User_Image_Path = ownPicture(root() + QStringLiteral("/mine.jpg"), 77);
    f.load.flagDownloading = 1;
    int highest = 0;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] { highest = std::max<int>(highest, f.load.cntPictures); });
    watcher.start(0);
    ASSERT_TRUE(run(LOAD_RUN_BUTTON));
    EXPECT_EQ(f.load.cntPictures, 6);
    EXPECT_EQ(f.load.cntLoadIndex, 6);
    // The highest count seen while loading never passed the final total, so progress never
    // overshoots.
    EXPECT_LE(highest, f.load.cntLoadIndex);
    EXPECT_EQ(width(3), 63);
    EXPECT_EQ(width(4), 40);
    EXPECT_EQ(width(5), 77);
}

TEST_F(LoaderTest, EntriesAfterASeriesAreLoadedIntoTheSlotsBehindItEachWithItsOwnCreditAndKind)
{
    FormPicture& f = window();
    site.put("/anim.gif", sampleGif());
    for (int n : {1, 2, 3})
        site.put(QStringLiteral("/s/img%1.jpg").arg(n).toStdString(), encode(solidImage(60 + n, 5, Qt::red), "JPG"));
    // Row 1 is an animation (code '4') and row 2 a series (code '5'). The first run shows only the
    // animation, in slot 1.
    f.catalogue.listURL[1] = u'4' + site.url(QStringLiteral("/anim.gif")).mid(1);
    f.catalogue.listURL[2] = u'5' + site.url(QStringLiteral("/s/img*.jpg,1,1,3,1")).mid(1);
    auto* list = f.panel->Tabella_Mappe_Selezionate;
    tick({0, 1, 3}); // first the animation in slot 1
    ASSERT_TRUE(run(LOAD_RUN_BUTTON));
    ASSERT_EQ(f.catalogue.listImageProperties[1], KIND_ANIMATED);
    list->item(1)->setCheckState(Qt::Unchecked);
    // The list is now rows 0, 2 and 3: row 0 in slot 0, the series in slots 1 to 3 and row 3 in
    // slot 4, which is five requests.
    tick({2}); // now the series from slot 1 on, and row 3 behind it
    const int before = site.requests();
    ASSERT_TRUE(run(LOAD_RUN_BUTTON));

    EXPECT_EQ(site.requests() - before, 5);
    EXPECT_EQ(f.load.cntPictures, 5);
    const int widths[] = {10, 61, 62, 63, 40};
    // Catalogue row + 1 of each slot's entry: row 0, the series' row 2 three times, row 3.
    const int16_t links[] = {1, 3, 3, 3, 4, 0};
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(width(slot), widths[slot]) << "slot " << slot;
        // Slot 1 held the animation after the first run; it must now be a plain loaded picture.
        EXPECT_EQ(f.catalogue.listImageProperties[slot], KIND_LOADED) << "slot " << slot;
    }
    // Slot 5 must read 0, so no link is left over past the end of the new list.
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_EQ(f.catalogue.listIdCopyright[slot], links[slot]) << "slot " << slot;

    // A reload fetches the same slots again and keeps their links.
    f.load.flagRefreshLoad = 1;
    ASSERT_TRUE(run(LOAD_RELOAD));
    // Five more requests, one for each slot, bringing the total to 10.
    EXPECT_EQ(site.requests() - before, 10);
    EXPECT_EQ(f.load.cntPictures, 5);
    EXPECT_EQ(width(4), 40);
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_EQ(f.catalogue.listIdCopyright[slot], links[slot]) << "slot " << slot;
}

TEST_F(LoaderTest, SameSelectionAgainKeepsThePicturesWithoutFetching)
{
    FormPicture& f = window();
    tick({1, 3});
    ASSERT_TRUE(run(LOAD_RUN_BUTTON));
    const int fetched = site.requests();
    EXPECT_EQ(fetched, 2);
    // The cache key identifies the image data, so an equal key after the second run means the
    // picture was kept, not decoded again.
    const qint64 kept = f.catalogue.listIMAGE[1].image().cacheKey();
    const Observed again = runWatched(LOAD_RUN_BUTTON);
    EXPECT_EQ(site.requests(), fetched);
    EXPECT_EQ(f.catalogue.listIMAGE[1].image().cacheKey(), kept);
    EXPECT_EQ(f.load.cntPictures, 2);
    // Even when nothing is fetched, the updated notice is still shown.
    EXPECT_GT(again.noticeTurns, 0);
}

TEST_F(LoaderTest, OneMoreTickedRowFetchesEverySlotAgain)
{
    FormPicture& f = window();
    tick({1, 3});
    ASSERT_TRUE(run(LOAD_RUN_BUTTON));
    // Row 0 is added to rows 1 and 3, which stay ticked. The new list 0, 1, 3 differs from the old
    // one, so all three slots are fetched again.
    tick({0});
    ASSERT_TRUE(run(LOAD_RUN_BUTTON));
    EXPECT_EQ(site.requests(), 2 + 3);
    EXPECT_EQ(width(0), 10);
    EXPECT_EQ(width(2), 40);
    EXPECT_EQ(f.catalogue.listOLDImageSELECTED[0], f.catalogue.listURL[0]);
    EXPECT_EQ(f.load.cntPictures, 3);
}

TEST_F(LoaderTest, ReloadFetchesTheCurrentListAgainOnlyWhenFlagged)
{
    FormPicture& f = window();
    tick({1, 3});
    ASSERT_TRUE(run(LOAD_RUN_BUTTON));
    // The field, the panel and the synced flag are all changed before the reloads, to show that a
    // reload leaves each of them alone.
    f.panel->SSTCfg_timeRefresh->setText(QStringLiteral("9"));
    f.panel->SSTCfg->setVisible(true);
    f.server.flagCatalogueSynced = 0;

    ASSERT_TRUE(run(LOAD_RELOAD));
    // Without flagRefreshLoad, a reload fetches nothing.
    EXPECT_EQ(site.requests(), 2); // not flagged: the slots keep their pictures
    f.load.flagRefreshLoad = 1;
    ASSERT_TRUE(run(LOAD_RELOAD));
    EXPECT_EQ(site.requests(), 4);
    // A flagged reload fetches both slots again and clears the flag.
    EXPECT_EQ(f.load.flagRefreshLoad, 0);
    EXPECT_EQ(f.load.cntPictures, 2);
    EXPECT_EQ(f.imgClock.Interval(), 7000); // a reload keeps the interval
    EXPECT_TRUE(f.panel->SSTCfg->isVisibleTo(&f));
    EXPECT_EQ(f.server.flagCatalogueSynced, 0);
}

TEST_F(LoaderTest, SavedSelectionLoadsListUrl)
{
    FormPicture& f = window();
    // With row 3's address cleared, three pictures load from the saved list in order, as widths
    // 10, 20 and 30 show.
    f.catalogue.listURL[3].clear();
    f.catalogue.listOLDImageSELECTED[5] = QStringLiteral("stale");
    ASSERT_TRUE(run(LOAD_SAVED_SELECTION));
    EXPECT_EQ(f.load.cntPictures, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.catalogue.listImageSELECTED[i], f.catalogue.listURL[i]);
        EXPECT_EQ(f.catalogue.listOLDImageSELECTED[i], f.catalogue.listURL[i]);
        EXPECT_EQ(width(i), 10 * (i + 1));
    }
    // Only the loaded slots are copied into the old list; slot 5 keeps its text.
    EXPECT_EQ(f.catalogue.listOLDImageSELECTED[5], QStringLiteral("stale"));
    EXPECT_EQ(f.server.flagCatalogueSynced, 0);
}

TEST_F(LoaderTest, SlideTimesBeyondSixteenBitsAreHonouredAndNonNumbersKeepTheInterval)
{
    FormPicture& f = window();
    tick({0});
    f.panel->SSTCfg_timeRefresh->setText(QStringLiteral("70"));
    ASSERT_TRUE(run(LOAD_RUN_BUTTON));
    // 70000 does not fit in a signed 16-bit value (at most 32767) and is still used in full.
    EXPECT_EQ(f.slideShow.Base_Interval, 70000);
    EXPECT_EQ(f.imgClock.Interval(), 70000);
    // Text that is not a number leaves the interval from the previous run in place.
    f.panel->SSTCfg_timeRefresh->setText(QStringLiteral("seventy"));
    ASSERT_TRUE(run(LOAD_RUN_BUTTON));
    EXPECT_EQ(f.slideShow.Base_Interval, 70000);
    EXPECT_EQ(f.imgClock.Interval(), 70000);
}

// One language setting and the box text it should give; a null message means no box is expected.
struct NoRowCase {
    int lingua;
    const char* message; // nullptr: no box
};

class LoaderNoRowTest : public LoaderTest, public ::testing::WithParamInterface<NoRowCase> {};

TEST_P(LoaderNoRowTest, RunWithoutTickedRowsSaysSoAndOpensTheSetupPanel)
{
    FormPicture& f = window();
    f.settings.Lingua = static_cast<int16_t>(GetParam().lingua);
    f.load.flagRefreshLoad = 1;
    f.load.flagDownloading = 1;
    f.server.flagReplyReady = 0;
    f.server.flagCatalogueSynced = 1; // the panel's synchronisation has nothing to do
    f.statusBar->btSetup->setEnabled(false);
    // With nothing ticked the run reports failure. The flags are then set back, the setup button
    // re-enabled and the panel shown, without any request or GDI+ session.
    EXPECT_FALSE(run(LOAD_RUN_BUTTON));

    if (GetParam().message) {
        ASSERT_EQ(boxPrompts(), QStringList{QString::fromUtf8(GetParam().message)});
        // The box offers only an OK button.
        EXPECT_EQ(platform::msgBoxLog()[0].buttons, platform::vbOKOnly);
    } else {
        EXPECT_TRUE(boxPrompts().isEmpty());
    }
    EXPECT_EQ(f.load.flagRefreshLoad, 0);
    EXPECT_EQ(f.server.flagReplyReady, 1);
    EXPECT_EQ(f.load.flagDownloading, 0);
    EXPECT_TRUE(f.statusBar->btSetup->isEnabled());
    EXPECT_TRUE(f.panel->SSTCfg->isVisibleTo(&f));
    EXPECT_EQ(site.requests(), 0);
    EXPECT_FALSE(gdiplus::gdiplusRunning());
}

// Language values 1 to 4 each have their own message. The value 999 gives no box at all.
const NoRowCase kNoRowCases[] = {
    {1, "Error: you have to check at least one Image from list!"},
    {2, "Errore: occorre selezionare almeno una immagine dalla lista!"},
    {3, "Erreur : vous devez sélectionner au moins une image dans la liste !"},
    {4, "Error: hace falta seleccionar al menos una imagen de la lista!"},
    {999, nullptr},
};
// Names each instance after its language value, for example Lingua2.
INSTANTIATE_TEST_SUITE_P(Languages, LoaderNoRowTest, ::testing::ValuesIn(kNoRowCases),
                         [](const auto& info) { return "Lingua" + std::to_string(info.param.lingua); });

TEST_F(LoaderTest, TypeCodesChooseHowASlotLoads)
{
    FormPicture& f = window();
    site.put("/anim.gif", sampleGif());
    for (int n : {1, 2})
        site.put(QStringLiteral("/s/img%1.jpg").arg(n).toStdString(), encode(solidImage(50 + n, 5, Qt::red), "JPG"));
    const QString anim = site.url(QStringLiteral("/anim.gif"));
    const QString series = site.url(QStringLiteral("/s/img*.jpg,1,1,2,1"));
    // Type code '4' makes slot 0 an animation. Code '5' makes slots 1 and 2 a two-picture series
    // (widths 51 and 52).
    f.catalogue.listURL[0] = u'4' + anim.mid(1);
    f.catalogue.listURL[1] = u'5' + series.mid(1);
    // The entries after the two-picture series take the slots behind its second picture.
    f.catalogue.listURL[2] = site.url(QStringLiteral("/cat/p1.jpg"));
    // The blanks around the address do not stop row 3 from loading; it ends up in slot 4 with
    // width 10.
    f.catalogue.listURL[3] = QStringLiteral("  ") + site.url(QStringLiteral("/cat/p0.jpg")) + QStringLiteral(" ");
    f.catalogue.listImageProperties.fill(KIND_NEW);
    // The credit links the picture-list file gave the four entries.
    const int16_t entryLinks[] = {11, 12, 13, 14};
    std::copy(std::begin(entryLinks), std::end(entryLinks), f.catalogue.listIdCopyright.begin());
    // A stale link in a slot past the five used ones, which must be cleared to 0.
    f.catalogue.listIdCopyright[7] = 99;
    ASSERT_TRUE(run(LOAD_SAVED_SELECTION));

    EXPECT_EQ(f.load.cntPictures, 5);
    EXPECT_EQ(f.catalogue.listImageProperties[0], KIND_ANIMATED);
    EXPECT_EQ(width(0), 400);
    // The two image files named here must hold the same bytes.
    EXPECT_EQ(readBytes(imgFile(QStringLiteral("_ANIGIF_1.gif"))), readBytes(imgFile(QStringLiteral(".gif"))));
    EXPECT_EQ(width(1), 51);
    EXPECT_EQ(width(2), 52);
    EXPECT_EQ(width(3), 20);
    EXPECT_EQ(width(4), 10);
    EXPECT_EQ(site.requests(), 5); // the animation, two series pictures and the two plain pictures
    // Both series slots take the series entry's link 12. Every slot after the last loaded one is
    // cleared to 0, including the 99 set above.
    const int16_t slotLinks[] = {11, 12, 12, 13, 14, 0, 0, 0};
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ(f.catalogue.listIdCopyright[slot], slotLinks[slot]) << "slot " << slot;
}

TEST_F(LoaderTest, SeriesWithoutPicturesTakesItsSlotAsNotAvailableAndTheCycleGoesOn)
{
    FormPicture& f = window();
    for (const char* count : {"0", "-2"}) {
        SCOPED_TRACE(count);
        // Each pass starts from a fresh selected list and clears the not-loaded marks, so the
        // second count does not see the first pass's state.
        f.catalogue.listImageSELECTED.fill(QString());
        f.catalogue.listImageSELECTED[0] = f.catalogue.listURL[0];
        f.catalogue.listImageSELECTED[1] = u'5' + site.url(QStringLiteral("/s/img*.jpg,1,1,%1,1").arg(count)).mid(1);
        f.catalogue.listImageSELECTED[2] = f.catalogue.listURL[2];
        f.catalogue.listIMAGEnotLoaded.fill(false);
        // A cycle that never ends is cut short by emptying its list, so the test can report it.
        bool cutShort = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            cutShort = true;
            f.catalogue.listImageSELECTED.fill(QString());
        });
        watchdog.start(20000);
        f.load.flagRefreshLoad = 1;
        ASSERT_TRUE(run(LOAD_RELOAD));
        // If the watchdog fired, the loop ended only because the list was emptied, so the rest of
        // the checks would not mean anything.
        ASSERT_FALSE(cutShort) << "the cycle went round the empty series without end";
        EXPECT_EQ(f.load.cntPictures, 3);
        EXPECT_EQ(width(0), 10);
        EXPECT_TRUE(f.catalogue.listIMAGEnotLoaded[1]);
        // The same cache key shows slot 1 holds the window's not-available picture itself, while
        // slot 2 still gets row 2 (width 30).
        EXPECT_EQ(f.catalogue.listIMAGE[1].image().cacheKey(), f.ImageNonDisponibile->picture().image().cacheKey());
        EXPECT_EQ(width(2), 30);
    }
    // Neither empty count brings up a message box.
    EXPECT_TRUE(boxPrompts().isEmpty());
}

TEST_F(LoaderTest, OwnPictureThenAtMostNineJpgFilesOfTheSlideFolder)
{
    FormPicture& f = window();
    tick({0});
    f.settings.User_Image_Path = ownPicture(root() + QStringLiteral("/mine.jpg"), 77);
    // Ten pictures s0 to s9, 100 to 109 pixels wide, plus two 5-pixel pictures with other
    // extensions.
    for (int n = 0; n < 10; ++n)
        ownPicture(f.paths.Cirrolux_Slide_Dir + QStringLiteral("/s%1.jpg").arg(n), 100 + n);
    ownPicture(f.paths.Cirrolux_Slide_Dir + QStringLiteral("/a.Jpg"), 5);
    ownPicture(f.paths.Cirrolux_Slide_Dir + QStringLiteral("/b.jpeg"), 5);
    for (int i = 0; i < 12; ++i)
        f.catalogue.listIMAGEnotLoaded[i] = true; // left from an earlier, longer cycle
    ASSERT_TRUE(run(LOAD_RUN_BUTTON));

    // One ticked row, the own picture and nine slide pictures make 11. Slots 2 to 10 hold s0 to
    // s8, widths 100 to 108.
    EXPECT_EQ(f.load.cntPictures, 11);
    EXPECT_EQ(width(0), 10);
    EXPECT_EQ(width(1), 77);
    for (int n = 0; n < 9; ++n)
        EXPECT_EQ(width(2 + n), 100 + n) << n;
    // Marks left from the earlier cycle are cleared for each slot that loaded.
    for (int slot = 1; slot <= 10; ++slot) {
        EXPECT_EQ(f.catalogue.listImageProperties[slot], KIND_LOADED);
        EXPECT_FALSE(f.catalogue.listIMAGEnotLoaded[slot]);
    }
    // Slot 11 stays empty: no tenth slide picture is taken.
    EXPECT_TRUE(f.catalogue.listIMAGE[11].isNothing());
    EXPECT_EQ(endProcessCalls, 0);
}

struct OwnFailure {
    const char* name;
    bool missingFolder;
};

class LoaderOwnFailureTest : public LoaderTest, public ::testing::WithParamInterface<OwnFailure> {};

TEST_P(LoaderOwnFailureTest, StopsTheShowTellsTheUserAndEndsTheProgram)
{
    FormPicture& f = window();
    tick({2});
    // Either the slide folder is missing, or it holds a .jpg file that is not a picture. Both end
    // the same way.
    if (GetParam().missingFolder) {
        ASSERT_TRUE(QDir(f.paths.Cirrolux_Slide_Dir).removeRecursively());
    } else {
        ASSERT_TRUE(writeBytes(f.paths.Cirrolux_Slide_Dir + QStringLiteral("/notes.jpg"), "not a picture"));
    }
    f.modes.flagCmdButton = CMD_IN_SETUP; // a show tick falling due during the waits does nothing
    f.imgClock.setEnabled(true);
    f.load.flagRefreshLoad = 1;
    // The return value is not checked; the test judges only what the failure leaves behind.
    run(LOAD_RUN_BUTTON);

    const QString code = f.catalogue.listURL[2];
    // The failing picture code is the ticked row's address, shown in the first two boxes.
    EXPECT_EQ(f.load.tmpStrUrl, code);
    EXPECT_EQ(boxPrompts(),
              (QStringList{QStringLiteral("Picture Error on PIC code:\r\n ____") + code + QStringLiteral("___"),
                           QStringLiteral("Please open a ticket on our website and cite this string:\r\n") + code,
                           QStringLiteral("Execute cleanup before restart Cirrolux")}));
    EXPECT_EQ(endProcessCalls, 1);
    // The program ends once, with EXIT_FAILURE, after the show clock is stopped and
    // flagRefreshLoad is cleared.
    EXPECT_EQ(endStatus, EXIT_FAILURE) << "the end reads as a success to whatever started the program";
    EXPECT_FALSE(f.imgClock.Enabled());
    EXPECT_EQ(f.load.flagRefreshLoad, 0);
}

const OwnFailure kOwnFailures[] = {{"NotAPicture", false}, {"MissingSlideFolder", true}};
INSTANTIATE_TEST_SUITE_P(OwnPictures, LoaderOwnFailureTest, ::testing::ValuesIn(kOwnFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoaderTest, AFullShowListEndsAtTheLastSlot)
{
    FormPicture& f = window();
    // Every slot points at an address on port 1, and one picture sits in the slide folder.
    for (int i = 0; i < kCatalogueSize; ++i)
        f.catalogue.listImageSELECTED[i] = QStringLiteral("http://127.0.0.1:1/x.jpg");
    ownPicture(f.paths.Cirrolux_Slide_Dir + QStringLiteral("/s.jpg"), 9);
    ASSERT_TRUE(run(LOAD_RELOAD));
    // The count stays at kCatalogueSize and the program is not ended, so the slide picture after a
    // full list causes no error.
    EXPECT_EQ(f.load.cntPictures, kCatalogueSize);
    EXPECT_EQ(endProcessCalls, 0);
}

} // namespace
