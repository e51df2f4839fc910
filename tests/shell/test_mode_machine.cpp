/*
 * Tests the timer-driven mode machine. Button handlers store a request in modes.flagCmdButton, and
 * each panControl_Timer tick carries it out, unless slideShow.clockStatus is 1, which holds the
 * request for a later tick. Exits from the setup panel show a goodbye box in the chosen language,
 * open the information page, then call the end-process hook once. The quit image, a window-manager
 * close and SIGTERM end the program at once, writing nothing. The fixture's hooks record boxes,
 * opened pages and end calls, so each test checks both what happened and in which order.
 */
#include "shell/setup/SetupPanel.h"
#include "support/MainWindowFixture.h"

#include "pictures/show/StatusBar.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Shell.h"
#include "platform/TextFile.h"
#include "shell/DisplayDebug.h"

#include <csignal>
#include <unistd.h>

using ModeMachine = MainWindowFixture;

// The counter rises by one per tick and restarts at 1, not 0, after 31999. For example, 31998
// becomes 31999, then 1. The diagnostic window's label shows the new value.
TEST_F(ModeMachine, TickCounterWrapsFrom31999ToOne)
{
    FormPicture& f = load();
    f.modes.cntPanTicks = 31998;
    f.panControl_Timer();
    EXPECT_EQ(f.modes.cntPanTicks, 31999);
    f.panControl_Timer();
    EXPECT_EQ(f.modes.cntPanTicks, 1);
    EXPECT_EQ(f.DisplayDebug()->DisplaypanControl_Timer->text(), QStringLiteral("1"));
}

// A tick in CMD_SHOW enables the slide clock and writes "0" into the status bar's timerflag
// indicator.
TEST_F(ModeMachine, ShowModeEnablesTheSlideClockAndShowsTheModeInTheIndicator)
{
    FormPicture& f = load();
    f.modes.flagCmdButton = CMD_SHOW;
    f.panControl_Timer();
    EXPECT_TRUE(f.imgClock.Enabled());
    EXPECT_EQ(f.statusBar->timerflag->text(), QStringLiteral("0"));
}

// While clockStatus is 1, the stored CMD_EXIT waits, ExitToProgram stays false and timerflag shows
// "2". The first tick after clockStatus returns to 0 carries the exit out.
TEST_F(ModeMachine, RequestsWaitWhileASlideTickRuns)
{
    FormPicture& f = load();
    f.slideShow.clockStatus = 1;
    f.SSTCfg_ExitProgram_Click();
    f.panControl_Timer();
    EXPECT_FALSE(f.modes.ExitToProgram);
    EXPECT_EQ(f.modes.flagCmdButton, CMD_EXIT);
    EXPECT_EQ(f.statusBar->timerflag->text(), QStringLiteral("2"));
    f.slideShow.clockStatus = 0;
    f.panControl_Timer();
    EXPECT_TRUE(f.modes.ExitToProgram);
}

// During a running slide tick the setup click is dropped, not queued. The flag stays CMD_SHOW and
// the button stays enabled, so the user must click again. Once the tick ends, the click stores
// CMD_TO_SETUP and disables both status bar buttons against a second request.
TEST_F(ModeMachine, SetupClickDuringATickIsNotStored)
{
    FormPicture& f = load();
    f.statusBar->btSetup->setEnabled(true); // as the end of the start-up wait leaves it
    f.slideShow.clockStatus = 1;
    f.btSetup_Click();
    EXPECT_EQ(f.modes.flagCmdButton, CMD_SHOW);
    EXPECT_TRUE(f.statusBar->btSetup->isEnabled());
    f.slideShow.clockStatus = 0;
    f.btSetup_Click();
    EXPECT_EQ(f.modes.flagCmdButton, CMD_TO_SETUP);
    EXPECT_FALSE(f.statusBar->btSetup->isEnabled());
    EXPECT_FALSE(f.statusBar->whoWeAre->isEnabled());
}

// One tick turns CMD_TO_SETUP into CMD_IN_SETUP. It shows the panel on tab 4, stops the slide
// clock, keeps panControl running and resets the download counter to 0. The exit caption reads
// "Wait.." until the next tick restores "Exit Progr." and enables the button.
TEST_F(ModeMachine, SetupRequestOpensThePanelAndEntersSetupMode)
{
    // Without the start-up wait, the test enables both timers itself.
    FormPicture& f = loadWithoutStartupWait();
    f.panControl.setEnabled(true);
    f.imgClock.setEnabled(true);
    f.slideShow.cntCounterDwLoadImage = 77;
    f.btSetup_Click();
    f.panControl_Timer();
    EXPECT_EQ(f.modes.flagCmdButton, CMD_IN_SETUP);
    EXPECT_TRUE(f.panel->SSTCfg->isVisibleTo(&f));
    EXPECT_EQ(f.panel->SSTCfg->currentIndex(), 4);
    EXPECT_FALSE(f.imgClock.Enabled());
    EXPECT_TRUE(f.panControl.Enabled());
    EXPECT_EQ(f.slideShow.cntCounterDwLoadImage, 0);
    EXPECT_EQ(f.panel->SSTCfg_ExitProgram2->text(), QStringLiteral("Wait.."));
    f.panControl_Timer();
    EXPECT_EQ(f.panel->SSTCfg_ExitProgram2->text(), QStringLiteral("Exit Progr."));
    EXPECT_TRUE(f.panel->SSTCfg_ExitProgram->isEnabled());
}

TEST_F(ModeMachine, ExitShowsGoodbyeOpensInfoPageAndThenEnds)
{
    FormPicture& f = load();
    f.settings.Lingua = 2;
    int pagesAtTheEnd = -1;
    platform::setEndProcessHook([&](int status) {
        ++endProcessCalls;
        endStatus = status;
        // The hook records how many pages were open at the moment the process ended. Expecting 1
        // shows the information page is requested before the end.
        pagesAtTheEnd = static_cast<int>(openedPages.size());
    });
    f.SSTCfg_ExitProgram_Click();
    // A second exit click before the tick still yields one box, one page and one end.
    f.SSTCfg_ExitProgram_Click();
    f.panControl_Timer();
    EXPECT_TRUE(f.modes.ExitToProgram);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.panControl.Enabled());
    EXPECT_EQ(boxPrompts(),
              QStringList{QStringLiteral("Programma Terminato \r\nSi aprirà una pagina con informazioni utili")});
    ASSERT_EQ(openedPages.size(), 1);
    EXPECT_TRUE(openedPages[0].endsWith(QStringLiteral("/public/infoCirrolux.html")));
    EXPECT_EQ(endProcessCalls, 1);
    EXPECT_EQ(endStatus, 0);
    EXPECT_EQ(pagesAtTheEnd, 1) << "the process ended before the information page was requested";
}

TEST_F(ModeMachine, GoodbyeStaysUntilClosedWhileTheWatcherTicks)
{
    FormPicture& f = load();
    f.settings.Lingua = 1;
    f.DisplayDebug(); // the hidden diagnostic window and its exit watcher exist from start-up on
    int endsWhileOpen = -1;
    // The box hook sleeps and pumps events 40 times, so timers, including the exit watcher, keep
    // firing while the goodbye is open. endsWhileOpen must stay 0: nothing may end the process
    // until the box returns.
    platform::setMsgBoxHook([&](const platform::MsgBoxCall&) {
        // The user reads the message for a while: timers tick inside the box.
        for (int i = 0; i < 40; ++i) {
            platform::Sleep(1000);
            platform::DoEvents();
        }
        endsWhileOpen = endProcessCalls;
        return platform::vbOK;
    });
    f.SSTCfg_ExitProgram_Click();
    f.panControl_Timer();
    EXPECT_EQ(endsWhileOpen, 0) << "the process ended under the open goodbye message";
    EXPECT_EQ(openedPages.size(), 1);
    EXPECT_EQ(endProcessCalls, 1) << "the process ends once the message is closed";
}

// With no language set, the goodbye box is skipped, but the information page is still opened.
TEST_F(ModeMachine, ExitWithoutLanguageShowsNoBoxButStillOpensThePage)
{
    FormPicture& f = load();
    f.SSTCfg_ExitProgram_Click();
    f.panControl_Timer();
    EXPECT_TRUE(boxPrompts().isEmpty());
    EXPECT_EQ(openedPages.size(), 1);
}

// With "-DEBUG_CODE", the exit also unloads the diagnostic window and still ends the process
// exactly once.
TEST_F(ModeMachine, DebugExitUnloadsTheDiagnosticWindowAndStillEnds)
{
    FormPicture& f = load(QStringLiteral("-DEBUG_CODE"));
    f.SSTCfg_ExitProgram_Click();
    f.panControl_Timer();
    EXPECT_FALSE(f.hasDisplayDebug());
    EXPECT_EQ(endProcessCalls, 1);
}

// Close_Program with debug code unloads the diagnostic window and ends at once, without a tick.
TEST_F(ModeMachine, QuitWithDebugCodeEndsAtOnce)
{
    FormPicture& f = load(QStringLiteral("-DEBUG_CODE"));
    f.Close_Program();
    EXPECT_FALSE(f.hasDisplayDebug());
    EXPECT_EQ(endProcessCalls, 1);
}

// The ways out that do not pass the setup panel: the quit image (during the start-up wait too), a
// close by the window manager, and SIGTERM, what a desktop session sends at logout. Each ends the
// program at once with a success: nothing saved, no box, no page.
struct OutsideQuit {
    // The name becomes the instantiated test's suffix through the name generator below.
    const char* name;
    // The end counter is passed by const reference, so the signal case can watch it change while
    // it waits.
    void (*quit)(FormPicture& f, const int& endProcessCalls);
};

class QuitFromOutsideThePanel : public MainWindowFixture, public ::testing::WithParamInterface<OutsideQuit> {};

TEST_P(QuitFromOutsideThePanel, SavesNothingShowsNothingAndEnds)
{
    FormPicture& f = load();
    f.DisplayDebug();          // the first start-up tick has created the hidden diagnostic window
    f.Delete_Settings_Files(); // the load wrote the first-run settings; the quit must write nothing
    GetParam().quit(f, endProcessCalls);
    EXPECT_TRUE(f.modes.ExitToProgram);
    EXPECT_FALSE(f.generalClock.Enabled());
    EXPECT_TRUE(boxPrompts().isEmpty());
    EXPECT_TRUE(openedPages.isEmpty());
    // An empty work folder shows the quit wrote no settings, since the files had just been
    // deleted.
    EXPECT_TRUE(platform::listFiles(f.paths.Cirrolux_Work_Dir).isEmpty());
    // The program has ended here; under the tests' end, which returns, the exit watcher may end it
    // once more while the signal's wait pumps.
    EXPECT_GE(endProcessCalls, 1);
    EXPECT_EQ(endStatus, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, QuitFromOutsideThePanel,
    ::testing::Values(OutsideQuit{"QuitImage", [](FormPicture& f, const int&) { f.btTermina_Click(); }},
                      OutsideQuit{"WindowManagerClose",
                                  [](FormPicture& f, const int&) {
                                      // The window is shown first, so the close reaches a window
                                      // that is on screen.
                                      f.show();
                                      f.close();
                                  }},
                      OutsideQuit{"TerminateSignal",
                                  [](FormPicture&, const int& ends) {
                                      // The signal goes to this process. The end is not counted at
                                      // once, so the test pumps events until the end hook has run.
                                      ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
                                      EXPECT_TRUE(platform::WaitPumping(
                                          10, [&ends] { return ends > 0; }, 10000));
                                  }}),
    [](const ::testing::TestParamInfo<OutsideQuit>& info) { return std::string(info.param.name); });

// Without a DisplayDebug() call, the quit image still ends the process once.
TEST_F(ModeMachine, QuitBeforeTheWatcherExistsEndsAtOnce)
{
    FormPicture& f = load();
    f.btTermina_Click();
    EXPECT_EQ(endProcessCalls, 1);
}

// Once DisplayDebug() has created the watcher, setting ExitToProgram alone must end the process
// within 300 rounds of pumping and 10 ms sleeps.
TEST_F(ModeMachine, WatcherEndsTheProcessByItself)
{
    FormPicture& f = load();
    f.DisplayDebug();
    f.modes.ExitToProgram = true;
    for (int i = 0; i < 300 && endProcessCalls == 0; ++i) {
        platform::DoEvents();
        platform::Sleep(10);
    }
    EXPECT_GE(endProcessCalls, 1);
}

TEST_F(ModeMachine, CleanupDeletesSettingsKeepsBackupsAndExitsWithoutSaving)
{
    FormPicture& f = load();
    const QStringList names = {"Cirrolux6_Picture_List.dat", "Cirrolux6_Config.dat", "Cirrolux6_Proxy.dat",
                               "Cirrolux6_Language.dat",     "Cirrolux6_Proxy.bak",  "Cirrolux6_MyTown.dat"};
    for (const QString& n : names)
        ASSERT_TRUE(platform::writeTextFile(workFile(n), QStringLiteral("x")));
    // The config file is made read-only for its owner, yet it is still expected gone, so deleting
    // it must not fail on that.
    QFile(workFile(QStringLiteral("Cirrolux6_Config.dat"))).setPermissions(QFileDevice::ReadOwner);
    f.settings.Lingua = 1;
    f.Cleanup_Click();
    EXPECT_EQ(f.modes.flagCmdButton, CMD_EXIT);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(platform::fileExists(workFile(names[i]))) << names[i].toStdString();
    EXPECT_TRUE(platform::fileExists(workFile(QStringLiteral("Cirrolux6_Proxy.bak"))));
    EXPECT_TRUE(platform::fileExists(workFile(QStringLiteral("Cirrolux6_MyTown.dat"))));
    ASSERT_EQ(platform::msgBoxLog().size(), 1u);
    EXPECT_EQ(platform::msgBoxLog()[0].title, QStringLiteral("Warning!"));
    EXPECT_EQ(platform::msgBoxLog()[0].buttons, platform::vbOKOnly | platform::vbInformation);
    f.panControl_Timer();
    EXPECT_TRUE(f.modes.ExitToProgram);
    EXPECT_FALSE(platform::fileExists(workFile(QStringLiteral("Cirrolux6_Config.dat"))));
    EXPECT_FALSE(platform::fileExists(workFile(QStringLiteral("Cirrolux6_Picture_List.dat"))));
}

// The box title follows the language. The result is true only for the vbYes answer, and Lingua 2
// answering vbNo returns false.
TEST_F(ModeMachine, ConfirmExitWithoutSaveAnswers)
{
    FormPicture& f = load();
    struct Case {
        int16_t lingua;
        int answer;
        bool expected;
        const char* title;
    } cases[] = {
        {1, platform::vbYes, true, "Warning!"},
        {2, platform::vbNo, false, "Attenzione!"},
        {3, platform::vbYes, true, "Attention !"},
        {4, platform::vbYes, true, "Atención!"},
    };
    for (const Case& c : cases) {
        platform::clearMsgBoxLog();
        f.settings.Lingua = c.lingua;
        msgBoxAnswer = c.answer;
        EXPECT_EQ(f.Confirm_Exit_Without_Save(), c.expected);
        ASSERT_EQ(platform::msgBoxLog().size(), 1u);
        EXPECT_EQ(platform::msgBoxLog()[0].title, QString::fromUtf8(c.title));
        // Masking with 7 keeps only the button-set bits, so an icon flag added to the buttons does
        // not affect the comparison.
        EXPECT_EQ(platform::msgBoxLog()[0].buttons & 7, platform::vbYesNo);
    }
    platform::clearMsgBoxLog();
    // With no language chosen, no box is shown and the answer is false, even though the hook would
    // answer Yes.
    f.settings.Lingua = 999;
    msgBoxAnswer = platform::vbYes;
    EXPECT_FALSE(f.Confirm_Exit_Without_Save());
    EXPECT_TRUE(platform::msgBoxLog().empty());
}

// The config file survives a No and is deleted on Yes. The last prompt is the Italian cleanup
// confirmation.
TEST_F(ModeMachine, ConfirmCleanupDeletesOnlyOnYes)
{
    FormPicture& f = load();
    const QString cfg = workFile(QStringLiteral("Cirrolux6_Config.dat"));
    ASSERT_TRUE(platform::writeTextFile(cfg, QStringLiteral("x")));
    msgBoxAnswer = platform::vbNo;
    f.Confirm_Cleanup();
    EXPECT_TRUE(platform::fileExists(cfg));
    msgBoxAnswer = platform::vbYes;
    f.Confirm_Cleanup();
    EXPECT_FALSE(platform::fileExists(cfg));
    EXPECT_EQ(platform::msgBoxLog().back().prompt,
              QStringLiteral("Confermi il CLEANUP ?.\r\n\r\ncancellazione della configurazione"));
}
