// The slide-show tick on the main window: slot order, credit lines, intervals, the server message,
// missing pictures, the reload counter, and the hand-over to the setup panel.
#include "pictures/show/PictureViews.h"
#include "pictures/show/StatusBar.h"
#include "platform/Screen.h"
#include "platform/Units.h"
#include "shell/DisplayDebug.h"
#include "shell/setup/SetupPanel.h"
#include "support/MainWindowFixture.h"

#include <QDir>

using namespace platform;

namespace {

class SlideTick : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The screen override is set before the window is laid out, so the positions checked in
        // the tests come from a fixed 1024 by 768 screen. TearDown sets it back to 0 by 0.
        setScreenSizeOverride(1024, 768);
        FormPicture& f = create();
        // 15360 by 11520 is fifteen times the 1024 by 768 override. The message-centring test
        // derives its expected Left and Top from these numbers.
        Move(&f, 0, 0, 15360, 11520);
        QDir(root()).mkpath(QStringLiteral("slides"));
        f.paths.Work_Path = root() + u'/';
        f.paths.Img_Path_Prefix = root() + QStringLiteral("/Cirrolux6_Img");
        f.paths.Cirrolux_Slide_Dir = root() + QStringLiteral("/slides");
        f.slideShow.weAre = QStringLiteral("WE");
        f.slideShow.Aggiornare = QStringLiteral(" A");
        f.slideShow.LastUpdate = QStringLiteral(" L");
        f.server.flagCatalogueSynced = 1;
        // The refresh field "4" is the number of seconds each tick adds to the reload counter. The
        // download field "15" is the number of minutes that gives the reload threshold of 450.
        f.panel->SSTCfg_timeRefresh->setText(QStringLiteral("4"));
        f.panel->SSTCfg_timeDwLoad->setText(QStringLiteral("15"));
        f.panel->txtDisplay->setText(QStringLiteral("Full_Screen"));
        f.slideShow.Base_Interval = 4000;
        // A starting interval of 500 ms matches none of the intervals a tick chooses (100, 16000,
        // 4000), so every interval check sees the tick's own choice.
        f.imgClock.setInterval(500);
        f.load.cntPictures = 3;
        const Qt::GlobalColor colours[] = {Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < 3; ++i) {
            // The widths 40, 41 and 42 make each slot's image different from the others, so
            // slotOnShow can match at most one slot.
            QImage img(40 + i, 30, QImage::Format_RGB32);
            img.fill(colours[i]);
            f.catalogue.listIMAGE[i] = Picture(img);
            // Links 1 to 3 point inside the catalogue. Setting 0 or 2500 instead makes the tick
            // treat the slot as having no credit record.
            f.catalogue.listIdCopyright[i] = static_cast<int16_t>(i + 1);
            f.catalogue.listURL[i] = QStringLiteral("http://pictures/%1.png").arg(i);
        }
        // Each record splits at its dashes into x, a text, a code and a second line. The tick
        // shows the text with " A" and " L" appended, for example "T0 A L", and shows "S0" beneath
        // it. The codes 95, 200 and 99 choose the intervals.
        f.catalogue.listCopyright[0] = QStringLiteral("x-T0-95-S0");
        f.catalogue.listCopyright[1] = QStringLiteral("x-T1-200-S1");
        f.catalogue.listCopyright[2] = QStringLiteral("x-T2-99-S2");
    }
    void TearDown() override
    {
        setScreenSizeOverride(0, 0);
        MainWindowFixture::TearDown();
    }

    /// The show slot whose picture the still-picture view holds; -1 for none of the three.
    int slotOnShow() const
    {
        // This compares QImage contents. The fixture's images have different widths and colours,
        // so a match identifies exactly one slot.
        for (int i = 0; i < 3; ++i)
            if (form->views->fotoBrowser->picture().image() == form->catalogue.listIMAGE[i].image())
                return i;
        return -1;
    }

    /// Runs one tick and checks what every tick that shows a picture leaves behind.
    void tick()
    {
        form->imgClock_Timer();
        // A tick that shows a picture leaves the timer stopped. That is why the tests call the
        // tick directly instead of waiting for the timer.
        EXPECT_FALSE(form->imgClock.Enabled());
        EXPECT_EQ(form->slideShow.clockStatus, 0);
    }
};

TEST_F(SlideTick, DoesNothingWhileTheShowIsNotRequested)
{
    FormPicture& f = *form;
    // With the command word CMD_IN_SETUP the tick returns at once. The timer stays enabled and the
    // pointer, the counter and the view are left untouched.
    f.modes.flagCmdButton = CMD_IN_SETUP;
    f.imgClock.setEnabled(true);
    f.imgClock_Timer();
    EXPECT_TRUE(f.imgClock.Enabled());
    EXPECT_EQ(f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER, 0);
    EXPECT_EQ(f.slideShow.cntCounterDwLoadImage, 0);
    EXPECT_TRUE(f.views->fotoBrowser->picture().isNothing());
}

TEST_F(SlideTick, ShowsSlotsInOrderWithCreditLinesAndIntervals)
{
    FormPicture& f = *form;
    struct Step {
        int slot;
        const char* line1;
        const char* line2;
        int interval;
        bool animationSign;
    };
    // Worked trace: code 95 gives 100 ms and shows the sign. Code 200 gives 4 × 4000 = 16000 and
    // shows the sign. Code 99 keeps the 16000 already set and hides the sign. After slot 2 the
    // pointer wraps, so the fourth tick repeats slot 0.
    const Step steps[] = {{0, "T0 A L", "S0", 100, true},
                          {1, "T1 A L", "S1", 16000, true},
                          {2, "T2 A L", "S2", 16000, false}, // "99" keeps the interval
                          {0, "T0 A L", "S0", 100, true}};
    for (const Step& s : steps) {
        tick();
        EXPECT_EQ(slotOnShow(), s.slot);
        EXPECT_EQ(f.slideShow.StatusText1, QLatin1String(s.line1));
        EXPECT_EQ(f.slideShow.StatusText2, QLatin1String(s.line2));
        EXPECT_EQ(f.statusBar->whoWeAre->text(),
                  QLatin1String(s.line1) + QStringLiteral("\r\n") + QLatin1String(s.line2));
        EXPECT_EQ(f.imgClock.Interval(), s.interval) << "slot " << s.slot;
        EXPECT_EQ(!f.statusBar->BtAnimation->isHidden(), s.animationSign) << "slot " << s.slot;
        // The pointer names the slot the next tick will show, one past the slot now on show.
        EXPECT_EQ(f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER, s.slot + 1);
        EXPECT_EQ(f.DisplayDebug()->url_attuale->text(), f.catalogue.listURL[s.slot]);
    }
    // Four ticks at 4 seconds each give 16. The interval codes do not change what is added.
    EXPECT_EQ(f.slideShow.cntCounterDwLoadImage, 16); // 4 seconds per tick, whatever the code
}

TEST_F(SlideTick, LongIntervalCodeBringsTheAnimationSignToTheFront)
{
    FormPicture& f = *form;
    // Pointer 1 makes the next tick show slot 1, whose code 200 brings the sign forward. Lowering
    // the sign first makes that raise visible to the test.
    f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER = 1;
    f.statusBar->BtAnimation->lower();
    tick();
    const QObjectList& order = f.children();
    // A later position in children() means higher in the stacking order, so the sign must come
    // after both the credit label and the logo.
    EXPECT_GT(order.indexOf(f.statusBar->BtAnimation), order.indexOf(f.statusBar->whoWeAre));
    EXPECT_GT(order.indexOf(f.statusBar->BtAnimation), order.indexOf(f.statusBar->btLogo));
}

TEST_F(SlideTick, SlotWithoutCreditRecordShowsTheFixedCreditText)
{
    FormPicture& f = *form;
    // With no credit record the tick shows the fixed text and falls back to Base_Interval. The
    // interval is set to 100 first so that the fall-back to 4000 can be seen.
    f.catalogue.listIdCopyright[0] = 0;
    f.imgClock.setInterval(100);
    tick();
    EXPECT_EQ(f.statusBar->whoWeAre->text(), QStringLiteral("WE\r\n. . . "));
    EXPECT_EQ(f.imgClock.Interval(), 4000);
    EXPECT_TRUE(f.statusBar->BtAnimation->isHidden());
}

TEST_F(SlideTick, LinkOutsideTheCatalogueCountsAsNoCreditRecord)
{
    FormPicture& f = *form;
    f.catalogue.listIdCopyright[0] = 2500;
    tick();
    EXPECT_EQ(f.statusBar->whoWeAre->text(), QStringLiteral("WE\r\n. . . "));
}

TEST_F(SlideTick, LongCreditTextIsCutWithTheUpdateNotice)
{
    FormPicture& f = *form;
    // The text field is 120 characters long and the code "0" is not one of the known codes. The "
    // A L" notice appended after the text lies past character 95, so it is cut away with the tail.
    f.catalogue.listCopyright[0] = QStringLiteral("x-") + QString(120, u'c') + QStringLiteral("-0-S");
    tick();
    EXPECT_EQ(f.slideShow.StatusText1, QString(95, u'c'));
    EXPECT_EQ(f.statusBar->whoWeAre->text(), QString(95, u'c') + QStringLiteral("\r\nS"));
}

TEST_F(SlideTick, PointerAtTheEndWrapsToSlotZeroAndRestartsTheFrameFiles)
{
    FormPicture& f = *form;
    // A pointer equal to cntPictures (3) wraps to slot 0. It also resets the frame-file counter to
    // 1 and leaves the pointer at 1.
    f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER = 3;
    f.load.cntAniGifFrame = 5;
    tick();
    EXPECT_EQ(slotOnShow(), 0);
    EXPECT_EQ(f.load.cntAniGifFrame, 1);
    EXPECT_EQ(f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER, 1);
}

TEST_F(SlideTick, ServerMessageIsCentredOnTheLastSlotOnly)
{
    FormPicture& f = *form;
    f.server.User_Message = QStringLiteral("Maintenance tonight");
    setWidth(f.lblMsgUser, 6000);
    setHeight(f.lblMsgUser, 500);
    // Only the tick that shows slot 2, the last of the three pictures, shows the message. The next
    // tick hides it again.
    const bool shownOnTick[] = {false, false, true, false};
    for (bool shown : shownOnTick) {
        tick();
        EXPECT_EQ(!f.lblMsgUser->isHidden(), shown);
    }
    f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER = 2;
    tick();
    EXPECT_EQ(f.lblMsgUser->text(), f.server.User_Message);
    // The label is centred in the window: (15360 − 6000) / 2 = 4680 and (11520 − 500) / 2 = 5510.
    EXPECT_EQ(Left(f.lblMsgUser), 4680);
    EXPECT_EQ(Top(f.lblMsgUser), 5510);
    // An empty message stays hidden even when the last slot is shown.
    f.server.User_Message.clear();
    f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER = 2;
    tick();
    EXPECT_TRUE(f.lblMsgUser->isHidden());
}

TEST_F(SlideTick, OnePictureMakesEveryTickTheLast)
{
    FormPicture& f = *form;
    // With a single picture, slot 0 is both the first and the last slot, so the message shows on
    // every tick.
    f.load.cntPictures = 1;
    f.server.User_Message = QStringLiteral("Hello");
    for (int i = 0; i < 2; ++i) {
        tick();
        EXPECT_EQ(slotOnShow(), 0);
        EXPECT_FALSE(f.lblMsgUser->isHidden());
    }
}

TEST_F(SlideTick, MissingPictureLineShowsDuringItsSlotOnly)
{
    FormPicture& f = *form;
    // The line flags only the slot whose picture failed to load. It shows on the second tick,
    // which shows slot 1, and is hidden on the ticks before and after.
    f.catalogue.listIMAGEnotLoaded[1] = true;
    const bool lineOnTick[] = {false, true, false};
    for (bool line : lineOnTick) {
        tick();
        EXPECT_EQ(!f.statusBar->lCountDown->isHidden(), line);
        if (line) {
            EXPECT_EQ(f.statusBar->lCountDown->text(),
                      QStringLiteral("IMAGE MISSING - PLEASE OPEN A TICKET ON OUR WEBSITE"));
        }
    }
}

TEST_F(SlideTick, NothingLoadedHandsOverToTheSetupPanel)
{
    FormPicture& f = *form;
    // With zero pictures the tick switches the window to the setup panel instead of showing a
    // picture. The display mode 0 and the "Normal" text let the test see the switch to 1 and
    // "Full_Screen".
    f.load.cntPictures = 0;
    f.panel->txtDisplay->setText(QStringLiteral("Normal"));
    f.settings.DisplayMode = 0;
    tick();
    EXPECT_EQ(f.modes.flagCmdButton, CMD_TO_SETUP);
    EXPECT_FALSE(f.statusBar->whoWeAre->isEnabled());
    EXPECT_FALSE(f.statusBar->btSetup->isEnabled());
    EXPECT_EQ(f.settings.DisplayMode, 1);
    EXPECT_EQ(f.panel->txtDisplay->text(), QStringLiteral("Full_Screen"));
    EXPECT_TRUE(f.panel->txtDisplay->isHidden());
    EXPECT_TRUE(f.views->fotoBrowser->picture().isNothing());
    // The tick returns at once from now on, until the show is requested again.
    f.imgClock_Timer();
    // The total is 4 seconds from the first tick alone, because the second tick added nothing.
    EXPECT_EQ(f.slideShow.cntCounterDwLoadImage, 4);
}

TEST_F(SlideTick, ReloadOnlyWhenTheCounterPassesTheThreshold)
{
    FormPicture& f = *form;
    struct Case {
        int32_t before;
        int32_t after;
    };
    // 15 minutes: the threshold is 450; reaching it is not passing it.
    for (const Case c : {Case{444, 448}, Case{446, 450}, Case{448, 0}}) {
        // From 448 the tick adds 4 to reach 452, which passes 450, and the counter goes back to 0.
        // The two load flags are still 0 after each case.
        f.slideShow.cntCounterDwLoadImage = c.before;
        tick();
        EXPECT_EQ(f.slideShow.cntCounterDwLoadImage, c.after) << c.before;
        EXPECT_EQ(f.load.flagRefreshLoad, 0);
        EXPECT_EQ(f.load.flagDownloading, 0);
    }
}

TEST_F(SlideTick, ConnectedIconForcesAReloadOnTheNextTick)
{
    FormPicture& f = *form;
    // The click sets the counter to 550, well past the threshold of 450, so the next tick reloads
    // and resets it to 0.
    f.ImageConnesso_Click();
    EXPECT_EQ(f.slideShow.cntCounterDwLoadImage, 550);
    tick();
    EXPECT_EQ(f.slideShow.cntCounterDwLoadImage, 0);
}

TEST_F(SlideTick, IntervalForcedByTheDiagnosticWindowIsRestored)
{
    FormPicture& f = *form;
    f.catalogue.listCopyright[0] = QStringLiteral("x-T0-99-S0");
    // Code 99 would keep the current 1000 ms. While clockFromDebugSet is set, the tick instead
    // restores the saved 700 and clears the flag.
    f.slideShow.clockFromDebugSet = 1;
    f.slideShow.timerClockSave = 700;
    f.imgClock.setInterval(1000);
    tick();
    EXPECT_EQ(f.imgClock.Interval(), 700);
    EXPECT_EQ(f.slideShow.clockFromDebugSet, 0);
}

} // namespace
