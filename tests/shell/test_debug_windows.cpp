// The diagnostic window's buttons and array dump: the forced reload and its refusals, the state
// readouts, the screen readouts, the masked proxy password.
#include "pictures/show/StatusBar.h"
#include "platform/Controls.h"
#include "platform/Screen.h"
#include "shell/DisplayDebug.h"
#include "shell/DisplayDebug2.h"
#include "shell/setup/SetupPanel.h"
#include "support/MainWindowFixture.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

using namespace platform;

using DebugWindows = MainWindowFixture;

// With setup not busy, the click takes the minutes box and the clock's interval. It saves the old
// 4000 in timerClockSave, drops the clock to 1000 and enables it, and sets clockFromDebugSet to 1.
// It also rewinds the current-picture pointer from 5 to 0, leaves the counter at 910 and shows no
// box.
TEST_F(DebugWindows, ForcedReloadSetsTheNextTickToReloadFromSlotZero)
{
    FormPicture& f = create();
    f.panel->SSTCfg_timeDwLoad->setText(QStringLiteral("15"));
    f.imgClock.setInterval(4000);
    f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER = 5;
    f.DisplayDebug()->dbSetDwload_Click();
    EXPECT_EQ(f.slideShow.cntCounterDwLoadImage, 910);
    EXPECT_EQ(f.slideShow.timerClockSave, 4000);
    EXPECT_EQ(f.imgClock.Interval(), 1000);
    EXPECT_TRUE(f.imgClock.Enabled());
    EXPECT_EQ(f.slideShow.clockFromDebugSet, 1);
    EXPECT_EQ(f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER, 0);
    EXPECT_TRUE(boxPrompts().isEmpty());
}

// Two busy states with a valid 15, and the show state with minutes that are letters, empty or in
// exponent form. Each gives the same single warning box and leaves the counter, the interval and
// clockFromDebugSet as they were.
TEST_F(DebugWindows, ForcedReloadRefusedWhileBusyOrWithoutANumber)
{
    FormPicture& f = create();
    const struct {
        int16_t flag;
        const char* minutes;
    } cases[] = {{CMD_IN_SETUP, "15"}, {CMD_TO_SETUP, "15"}, {CMD_SHOW, "abc"}, {CMD_SHOW, ""}, {CMD_SHOW, "1e12"}};
    for (const auto& c : cases) {
        // The log is cleared on each turn so that the size check counts only this case's box.
        clearMsgBoxLog();
        f.modes.flagCmdButton = c.flag;
        f.panel->SSTCfg_timeDwLoad->setText(QString::fromLatin1(c.minutes));
        f.imgClock.setInterval(4000);
        f.slideShow.cntCounterDwLoadImage = 3;
        f.DisplayDebug()->dbSetDwload_Click();
        // ASSERT rather than EXPECT: the checks below read entry 0, which must exist.
        ASSERT_EQ(msgBoxLog().size(), 1u) << c.minutes;
        EXPECT_EQ(msgBoxLog()[0].prompt, QStringLiteral("Clock busy Dwload"));
        EXPECT_EQ(msgBoxLog()[0].title, QStringLiteral("Warning!"));
        EXPECT_EQ(msgBoxLog()[0].buttons, vbOKOnly | vbExclamation);
        EXPECT_EQ(f.slideShow.cntCounterDwLoadImage, 3) << c.minutes;
        EXPECT_EQ(f.imgClock.Interval(), 4000) << c.minutes;
        EXPECT_EQ(f.slideShow.clockFromDebugSet, 0) << c.minutes;
    }
}

// The flag and clock-status readouts show the raw integers, so CMD_IN_SETUP reads as 3.
TEST_F(DebugWindows, StateAndScreenReadouts)
{
    setScreenSizeOverride(1920, 1200);
    FormPicture& f = create();
    DisplayDebugWindow* d = f.DisplayDebug();
    f.modes.flagCmdButton = CMD_IN_SETUP;
    f.slideShow.clockStatus = 1;
    d->FlagflagCmdButton_Click();
    d->ViewClockStatus_Click();
    EXPECT_EQ(d->DisplayflagCmdButton->text(), QStringLiteral("3"));
    EXPECT_EQ(d->ValueClockStatus->text(), QStringLiteral("1"));
    setHeight(f.statusBar->whoWeAre, 720);
    // The override makes the readout use 1920 x 1200 whatever the host screen. It is cleared right
    // after the run, before the checks, which read labels already filled.
    d->RunCalcolaSchermo_Click();
    setScreenSizeOverride(0, 0);
    EXPECT_EQ(d->Label2->text(), QStringLiteral("50800")); // 1920 px = 28800 twips = 20 inches
    // As Label2 shows, each inch counts 2540 here: 1200 px = 18000 twips = 12.5 inches gives
    // 31750.
    EXPECT_EQ(d->Label4->text(), QStringLiteral("31750"));
    // The ratio 1920 / 1200.
    EXPECT_EQ(d->Label10->text(), QStringLiteral("1.6"));
    EXPECT_EQ(d->Label6->text(), QStringLiteral("1270"));
    // Twips to a pixel, as 28800 / 1920.
    EXPECT_EQ(d->Label8->text(), QStringLiteral("15"));
}

// Show_Debug_Arrays writes only while the Aggiorna box is ticked; unticked, the earlier text
// stays.
TEST_F(DebugWindows, ArrayDumpOnlyWhenTicked)
{
    FormPicture& f = create();
    DisplayDebugWindow* d = f.DisplayDebug();
    d->ArrayDebug->setPlainText(QStringLiteral("old"));
    f.Show_Debug_Arrays();
    EXPECT_EQ(d->ArrayDebug->toPlainText(), QStringLiteral("old"));
    d->Aggiorna->setChecked(true);
    f.catalogue.listURL[2] = QStringLiteral("http://a/b.jpg");
    f.Show_Debug_Arrays();
    const QString dump = d->ArrayDebug->toPlainText(); // the box keeps each CR LF as one line break
    // Each array gets its name on a line, then indices 0 to 5, each followed by " | ". Numbers
    // show as 0, booleans as False and empty strings as nothing, so listURL[2] lands in the third
    // place.
    EXPECT_TRUE(dump.startsWith(QStringLiteral("Debug Array\n\nlistIdCopyright\n0 | 0 | 0 | 0 | 0 | 0 | \n")));
    EXPECT_TRUE(dump.contains(QStringLiteral("listIMAGEnotLoaded\nFalse | False | False | False | False | False | ")));
    EXPECT_TRUE(dump.contains(QStringLiteral("listURL\n |  | http://a/b.jpg |  |  |  | \n")));
    // listData is the last array of the dump.
    EXPECT_TRUE(dump.endsWith(QStringLiteral("listData\n |  |  |  |  |  | \n")));
}

// The password box hides what is typed, and each button's caption is its own name.
TEST_F(DebugWindows, ProxyPasswordIsMaskedAndButtonsCarryTheirCaptions)
{
    FormPicture& f = create();
    DisplayDebugWindow* d = f.DisplayDebug();
    EXPECT_EQ(d->Proxy_Password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d->dbSetDwload->text(), QStringLiteral("setDwLoad"));
    EXPECT_EQ(d->Delete_Help_box->text(), QStringLiteral("Delete_Help_box"));
    EXPECT_EQ(d->Aggiorna->text(), QStringLiteral("Aggiorna"));
}

// Sixteen rows, 0 to 15, of addresses and credits hundreds of characters long, with the debug code
// on; Help then opens the list window. Its frame must stay within the screen's available area, and
// what overflows must be reachable by scrolling.
TEST_F(DebugWindows, ListWindowStaysOnTheScreenAndScrollsToEveryRow)
{
    FormPicture& f = create();
    f.command.flagDebugCode = 1;
    for (int i = 0; i <= 15; ++i) {
        f.catalogue.listURL[i] = QStringLiteral("http://pictures.example/") + QString(250, u'u');
        f.catalogue.listCopyright[i] = QStringLiteral("credit-") + QString(200, u'c');
    }
    f.btHelp_Click();
    DisplayDebug2Window* list = f.DisplayDebug2();
    const QRect screen = list->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(list->frameGeometry()))
        << list->frameGeometry().width() << " x " << list->frameGeometry().height() << " on " << screen.width() << " x "
        << screen.height();
    // What does not fit is scrolled to: the last row of the last array can be brought into view.
    auto* scroll = list->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // ListData_txt[12] is taken as the last row of the last array.
    QLabel* last = list->ListData_txt[12];
    // Zero margins: afterwards the label only has to overlap the viewport.
    scroll->ensureWidgetVisible(last, 0, 0);
    const QRect lastOnView(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(scroll->viewport()->rect().intersects(lastOnView));
    // The 250-character addresses are wider than the viewport, so the horizontal bar has a range.
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
}
