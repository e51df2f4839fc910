// The setup panel driven through its handlers: opening it from the status bar, navigation, the
// tab-change event, the Run and Exit looks, the index-label highlight, the layout and the save bar.
#include "pictures/show/PictureViews.h"
#include "support/MainWindowFixture.h"

#include "pictures/show/StatusBar.h"
#include "platform/Screen.h"
#include "platform/Units.h"
#include "shell/setup/SetupPanel.h"

#include <QFontMetrics>
#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

namespace {

using SetupPanelTest = MainWindowFixture;

/// Opens the panel the way the user does: the status bar's setup button, then a mode-machine tick.
SetupPanel& openPanel(FormPicture& f)
{
    // The button is enabled first, as the user would find it. The click leaves flagCmdButton at
    // CMD_TO_SETUP, and the tick of panControl_Timer opens the panel and moves it to CMD_IN_SETUP.
    f.statusBar->btSetup->setEnabled(true);
    f.btSetup_Click();
    f.panControl_Timer();
    return *f.panel;
}

TEST_F(SetupPanelTest, StatusBarOpensThePanelOnToolsWithTheWaitingLookThenTheActiveOne)
{
    FormPicture& f = loadWithoutStartupWait();
    // Opening shows the panel on tab 4 and marks the settings changed.
    SetupPanel& p = openPanel(f);
    EXPECT_TRUE(p.SSTCfg->isVisibleTo(&f));
    EXPECT_EQ(p.SSTCfg->currentIndex(), 4);
    EXPECT_EQ(f.modes.flagCmdButton, CMD_IN_SETUP);
    EXPECT_EQ(f.settings.flagConfigChanged, 1);
    // Straight after opening, Run shows its grey twin. One more tick swaps in the active button,
    // enabled, and hides both grey twins.
    EXPECT_TRUE(p.SSTCfg_cmdConferma->isHidden());
    EXPECT_FALSE(p.SSTCfg_cmdConferma_BW->isHidden());
    f.panControl_Timer();
    EXPECT_FALSE(p.SSTCfg_cmdConferma->isHidden());
    EXPECT_TRUE(p.SSTCfg_cmdConferma->isEnabled());
    EXPECT_TRUE(p.SSTCfg_cmdConferma_BW->isHidden());
    EXPECT_TRUE(p.SSTCfg_ExitProgram_BW->isHidden());
    EXPECT_EQ(p.SSTCfg_ExitProgram2->text(), QStringLiteral("Exit Progr."));
}

QWidget* page(const SetupPanel& p, int tab)
{
    // Each tab's page is found by the object name SSTCfgPage followed by the tab number. The
    // result is null if no such page exists.
    return p.findChild<QWidget*>(QStringLiteral("SSTCfgPage%1").arg(tab));
}

struct NavigationCase {
    const char* control; // the icon or label clicked
    int standsOn;        // the tab whose page holds it
    int tab;             // the tab it selects
};

// In a LittleTool name the first digit is the tab the icon stands on and the second the tab it
// selects; the digit ending an index label's name is the tab it stands on.
const NavigationCase kNavigation[] = {
    {"IcoSwapSST0", 4, 0},
    {"IcoSwapSST1", 4, 1},
    {"IcoSwapSST2", 4, 2},
    {"IcoSwapSST3", 4, 3},
    {"IcoSwapSST02", 4, 0},
    {"IcoSwapSST12", 4, 1},
    {"IcoSwapSST22", 4, 2},
    {"IcoSwapSST32", 4, 3},
    {"Image3", 2, 4},
    {"LittleTool00", 0, 0},
    {"LittleTool01", 0, 1},
    {"LittleTool02", 0, 2},
    {"LittleTool03", 0, 3},
    {"LittleTool10", 1, 0},
    {"LittleTool11", 1, 1},
    {"LittleTool12", 1, 2},
    {"LittleTool13", 1, 3},
    {"LittleTool30", 3, 0},
    {"LittleTool31", 3, 1},
    {"LittleTool32", 3, 2},
    {"LittleTool33", 3, 3},
    {"TextDisplayTimers0", 0, 0},
    {"TextDisplayTimers1", 1, 0},
    {"TextDisplayTimers3", 3, 0},
    {"TextConnection0", 0, 1},
    {"TextConnection1", 1, 1},
    {"TextConnection3", 3, 1},
    {"TextPictureSelection0", 0, 2},
    {"TextPictureSelection1", 1, 2},
    {"TextPictureSelection3", 3, 2},
    {"TextRunExit0", 0, 3},
    {"TextRunExit1", 1, 3},
    {"TextRunExit3", 3, 3},
    {"TextTool1", 0, 4},
    {"TextTool2", 1, 4},
    {"TextTool3", 2, 4},
    {"TextTool4", 3, 4},
    {"TextTool5", 4, 4},
};

TEST_F(SetupPanelTest, EveryNavigationControlStandsOnItsTabAndSelectsItsTabAndOnlyItsPageShows)
{
    FormPicture& f = loadWithoutStartupWait();
    SetupPanel& p = *f.panel;
    for (const NavigationCase& c : kNavigation) {
        // Every control in the table must exist by name and sit directly on the page of its
        // standsOn tab.
        const QWidget* w = p.findChild<QWidget*>(QLatin1String(c.control));
        ASSERT_NE(w, nullptr) << c.control;
        EXPECT_EQ(w->parentWidget(), page(p, c.standsOn)) << c.control;
        // Start from a tab the control does not select, so that every click must change it.
        p.setCurrentIndex(c.tab == 4 ? 0 : 4);
        // The fixture's click helper clicks the control by name, as the user would.
        click(p, c.control);
        EXPECT_EQ(p.currentIndex(), c.tab) << c.control;
        // The selected tab's page is the one shown.
        for (int t = 0; t < 5; ++t)
            EXPECT_EQ(page(p, t)->isHidden(), t != c.tab) << c.control << " page " << t;
    }
}

TEST_F(SetupPanelTest, TabChangeCarriesThePreviousTab)
{
    FormPicture& f = loadWithoutStartupWait();
    QList<int> previous;
    // The signal carries the tab being left. After load the panel stands on tab 4, so moving to 2
    // reports 4, repeating 2 reports nothing, and moving to 0 reports 2.
    QObject::connect(f.panel, &SetupPanel::tabChanged, [&](int16_t before) { previous.append(before); });
    f.panel->setCurrentIndex(2);
    f.panel->setCurrentIndex(2); // the same tab again raises nothing
    f.panel->setCurrentIndex(0);
    EXPECT_EQ(previous, (QList<int>{4, 2}));
}

TEST_F(SetupPanelTest, FirstTabChangeAfterOpeningEnablesSaveAndResetsEveryShowSlotsTime)
{
    FormPicture& f = loadWithoutStartupWait();
    SetupPanel& p = openPanel(f);
    EXPECT_FALSE(p.SSTCfg_salvaConfig->isEnabled()); // the layout's changes ran before the flag was set
    // Slot 5 is given an animated kind, and slots 0 and 1999 are given times of 3 and 7. The
    // backup-load icon is hidden, so the first tab change after opening can be seen resetting or
    // keeping each of them.
    f.catalogue.listImageProperties[5] = KIND_ANIMATED;
    f.catalogue.listImageTime[0] = 3;
    f.catalogue.listImageTime[1999] = 7;
    p.SSTCfg_Loadcnf->hide();
    // The first tab change enables both save controls, sets slots 0 and 1999 to 100, keeps slot
    // 5's kind, and shows the backup-load icon again.
    click(p, "IcoSwapSST0");
    EXPECT_TRUE(p.SSTCfg_salvaConfig->isEnabled());
    EXPECT_TRUE(p.SSTCfg_salvaConfig2->isEnabled());
    // The slot keeps the kind of the picture it holds, which a Run with the same list keeps.
    EXPECT_EQ(f.catalogue.listImageProperties[5], KIND_ANIMATED);
    EXPECT_EQ(f.catalogue.listImageTime[0], 100);
    EXPECT_EQ(f.catalogue.listImageTime[1999], 100);
    EXPECT_FALSE(p.SSTCfg_Loadcnf->isHidden());
}

TEST_F(SetupPanelTest, TabChangeWithoutUnsavedChangeDisablesSaveAndRestsBothTimerBoxes)
{
    FormPicture& f = loadWithoutStartupWait();
    SetupPanel& p = *f.panel;
    // With the change flag set, moving to tab 0 enables saving. The download click then highlights
    // the download box.
    f.settings.flagConfigChanged = 1;
    p.setCurrentIndex(0);
    ASSERT_TRUE(p.SSTCfg_salvaConfig->isEnabled());
    p.SSTCfg_Download_Click();
    EXPECT_EQ(SetupPanel::boxColour(p.SSTCfg_timeDwLoad), SetupPanel::kHighlight);
    // With the flag cleared, the next tab change disables both save controls. It puts both timer
    // boxes back to kRest and leaves the slot kind alone.
    f.settings.flagConfigChanged = 0;
    f.catalogue.listImageProperties[5] = KIND_LOADED;
    p.setCurrentIndex(3);
    EXPECT_FALSE(p.SSTCfg_salvaConfig->isEnabled());
    EXPECT_FALSE(p.SSTCfg_salvaConfig2->isEnabled());
    EXPECT_EQ(f.catalogue.listImageProperties[5], KIND_LOADED);
    EXPECT_EQ(SetupPanel::boxColour(p.SSTCfg_timeDwLoad), SetupPanel::kRest);
    EXPECT_EQ(SetupPanel::boxColour(p.SSTCfg_timeRefresh), SetupPanel::kRest);
}

TEST_F(SetupPanelTest, PressInTheSelectionListMarksTheSettingsChanged)
{
    FormPicture& f = loadWithoutStartupWait();
    f.settings.flagConfigChanged = 0;
    // A press in the selection list sets flagConfigChanged to 1.
    emit f.panel->selectionListPressed();
    EXPECT_EQ(f.settings.flagConfigChanged, 1);
}

TEST_F(SetupPanelTest, GreyTwinsCarryNoAction)
{
    FormPicture& f = loadWithoutStartupWait();
    // Clicking either grey twin leaves the mode at CMD_SHOW and starts no download.
    emit f.panel->SSTCfg_cmdConferma_BW->clicked();
    emit f.panel->SSTCfg_ExitProgram_BW->clicked();
    EXPECT_EQ(f.modes.flagCmdButton, CMD_SHOW);
    EXPECT_EQ(f.load.flagDownloading, 0);
}

QColor textColour(const QWidget* w)
{
    // The label's text colour is read from its palette's WindowText role.
    return w->palette().color(QPalette::WindowText);
}

TEST_F(SetupPanelTest, HighlightTabLabelColoursOncePerNewIndex)
{
    FormPicture& f = loadWithoutStartupWait();
    SetupPanel& p = *f.panel;
    // Index 2 turns its own index label blue and another label green.
    const QColor blue = SetupPanel::oleColour(0xC00000), green = SetupPanel::oleColour(0xFF00);
    p.Highlight_Tab_Label(2);
    EXPECT_EQ(textColour(p.TextPictureSelection0), blue);
    EXPECT_EQ(textColour(p.TextConnection0), green);
    // The label is marked magenta by hand. If it stays magenta after a repeat of index 2, that
    // repeat wrote no colour.
    QPalette marked = p.TextPictureSelection0->palette();
    marked.setColor(QPalette::WindowText, Qt::magenta);
    p.TextPictureSelection0->setPalette(marked);
    p.Highlight_Tab_Label(2); // the same index: nothing is written
    EXPECT_EQ(textColour(p.TextPictureSelection0), QColor(Qt::magenta));
    // Moving to index 1 turns that label blue and turns the previous one back to green. At index 0
    // both labels checked here are green.
    p.Highlight_Tab_Label(1);
    EXPECT_EQ(textColour(p.TextConnection0), blue);
    EXPECT_EQ(textColour(p.TextPictureSelection0), green);
    p.Highlight_Tab_Label(0);
    EXPECT_EQ(textColour(p.TextConnection0), green);
    EXPECT_EQ(textColour(p.TextPictureSelection0), green);
}

struct Place {
    std::string control;
    int tab; // the tab whose page holds it
    double left, top, width, height;
};

constexpr double kUnplaced = -1; // the hidden connection button: no procedure places it

/// Where opening the panel leaves every control of every page, the built sizes included, written
/// as the layout's rules give them: the icon grid of tabs 0, 3 and 4 (columns 3721 and 5021, rows
/// 845, 2345 and 3845) and the strip of tab 2, each icon 675 square with its caption 1200 wide, 700
/// below and 270 left of it; the index columns of tabs 0, 1 and 3; the controls that keep their
/// built places.
std::vector<Place> expectedPlaces()
{
    std::vector<Place> v;
    // Each call adds the icon and its caption. For example, an icon at (3721, 845) puts its
    // caption at left 3451 and top 1545, 1200 wide, with the caption's own height (481 for
    // SSTCfg_Download2).
    const auto icon = [&v](int tab, std::string icon, std::string caption, double left, double top,
                           double captionHeight) {
        v.push_back({icon, tab, left, top, 675, 675});
        v.push_back({caption, tab, left - 270, top + 700, 1200, captionHeight});
    };
    // Each index column has four rows. Row r puts LittleTool<tab><r> at left 117 and the label
    // <stem><tab> at left 740, 1665 by 240. For tab 1 row 2, LittleTool12 is at top 1820 with
    // height 450, and TextPictureSelection1 is at top 1880.
    const auto indexColumn = [&v](int tab) {
        const char* stems[4] = {"TextDisplayTimers", "TextConnection", "TextPictureSelection", "TextRunExit"};
        const double iconTops[4] = {910, 1326, 1820, 2223}, iconHeights[4] = {450, 525, 450, 525};
        const double labelTops[4] = {1000, 1440, 1880, 2320};
        for (int row = 0; row < 4; ++row) {
            const std::string t = std::to_string(tab);
            v.push_back({"LittleTool" + t + std::to_string(row), tab, 117, iconTops[row], 600, iconHeights[row]});
            v.push_back({stems[row] + t, tab, 740, labelTops[row], 1665, 240});
        }
    };
    const char* backgrounds[5] = {"SfondoDisplayTimer", "SfondoConnection", "SfondoPicturSel", "SfondoRunExit",
                                  "SfondoTools"};
    for (int tab = 0; tab < 5; ++tab)
        v.push_back({backgrounds[tab], tab, 0, 500, 7095, 4555});

    icon(0, "SSTCfg_Download", "SSTCfg_Download2", 3721, 845, 481);
    icon(0, "SSTCfg_Aggiorna", "SSTCfg_Aggiorna2", 3721, 2345, 533);
    icon(0, "dyMode", "dyMode2", 3721, 3845, 468);
    icon(0, "helpTime", "helpTime2", 6084, 845, 234);
    // These controls keep their built places on tab 0. txtDisplay and txtDisplay2 share one
    // rectangle.
    v.insert(v.end(), {{"SSTCfg_timeDwLoad", 0, 4700, 960, 858, 312},
                       {"TextMinuts", 0, 4700, 1285, 819, 234},
                       {"SSTCfg_timeRefresh", 0, 4700, 2460, 858, 299},
                       {"textSeconds", 0, 4700, 2785, 819, 234},
                       {"txtDisplay", 0, 4700, 3845, 1455, 330},
                       {"txtDisplay2", 0, 4700, 3845, 1455, 330},
                       {"TextTool1", 0, 300, 650, 832, 195},
                       {"TextDisplayTimers", 0, 3480, 530, 1781, 221},
                       {"Box_Help_Display_Timer", 0, 234, 3285, 2821, 1530},
                       {"Pallino_Rosso_Timers", 0, 585, 3042, 130, 130}});
    indexColumn(0);

    // Connection is only checked for its parent page; its geometry is skipped.
    v.insert(v.end(), {{"TextTool2", 1, 300, 650, 715, 195}, {"Connection", 1, kUnplaced, kUnplaced, 0, 0}});
    indexColumn(1);

    icon(2, "SSTCfg_FileUser", "SSTCfg_FileUser2", 338, 3845, 481);
    icon(2, "SSTCfg_resetUserImg", "SSTCfg_resetUserImg2", 1638, 3845, 480);
    icon(2, "helpImg", "helpImg2", 2938, 3845, 364);
    icon(2, "SSTCfg_BackUpcnf", "SSTCfg_Backupconf", 4238, 3845, 480);
    icon(2, "SSTCfg_Loadcnf", "SSTCfg_Loadconf", 5538, 3845, 480);
    v.insert(v.end(), {{"TextTool3", 2, 300, 650, 715, 195},
                       {"TextPictureSelection", 2, 3480, 530, 1785, 225},
                       {"Image3", 2, 140, 690, 135, 135},
                       {"Tabella_Mappe_Selezionate", 2, 117, 1170, 6735, 1992},
                       {"Image1", 2, 3240, 840, 390, 390},
                       {"Label11", 2, 3600, 840, 2628, 228},
                       {"LabelOwnerImage", 2, 117, 3393, 1183, 221},
                       {"SSTCfg_LblinserisciImg", 2, 1404, 3396, 2928, 240},
                       {"Wait_Ico", 2, 6300, 840, 390, 390}});

    icon(3, "SSTCfg_cmdConferma", "SSTCfg_cmdConferma2", 3721, 845, 481);
    icon(3, "SSTCfg_ExitProgram", "SSTCfg_ExitProgram2", 3721, 2345, 481);
    icon(3, "SSTCfg_salvaConfig", "SSTCfg_salvaConfig2", 5021, 845, 481);
    icon(3, "qpxStatusBar", "qpxStatusBar2", 5021, 2345, 598);
    icon(3, "helpEsegui", "helpEsegui2", 3721, 3845, 364);
    icon(3, "YourTownIco", "YourTownLbl", 5021, 3845, 360);
    icon(1, "Cleanup", "Cleanup2", 5021, 2345, 465); // on tab 1's page, laid out in tab 3's information cell
    // Each grey twin sits on its icon's 675 square. The save bar's two parts start at 2002 and 1
    // wide before any animation.
    v.insert(v.end(), {{"SSTCfg_cmdConferma_BW", 3, 3721, 845, 675, 675},
                       {"SSTCfg_ExitProgram_BW", 3, 3721, 2345, 675, 675},
                       {"TextTool4", 3, 300, 650, 715, 195},
                       {"TextRunExit", 3, 3480, 530, 1785, 225},
                       {"Box_Help_Run_Exit", 3, 234, 3285, 2821, 1530},
                       {"Pallino_Rosso_Run_Exit", 3, 585, 3042, 130, 130},
                       {"BarSaveAllBG", 3, 4680, 1989, 2002, 130},
                       {"BarSaveAllFG", 3, 4680, 1989, 1, 130}});
    indexColumn(3);

    // The tools grid is not in number order: IcoSwapSST2 sits below IcoSwapSST0 in the first
    // column, and IcoSwapSST1 sits beside IcoSwapSST0 in the second.
    icon(4, "IcoSwapSST0", "IcoSwapSST02", 3721, 845, 600);
    icon(4, "IcoSwapSST2", "IcoSwapSST22", 3721, 2345, 598);
    icon(4, "IcoSwapSST1", "IcoSwapSST12", 5021, 845, 598);
    icon(4, "IcoSwapSST3", "IcoSwapSST32", 5021, 2345, 481);
    icon(4, "RunTeamViewer", "IcoHelpTools2", 3721, 3845, 481);
    icon(4, "IcoSwapSST6", "LabelLanguage", 5021, 3845, 480);
    // TextTool0 sits at left 299, one unit left of the other TextTool labels at 300.
    v.insert(v.end(), {{"TextTool5", 4, 300, 650, 715, 195},
                       {"TextTools", 4, 3480, 530, 1785, 225},
                       {"TextTool0", 4, 299, 650, 481, 195},
                       {"LeftTipText", 4, 234, 1521, 2821, 3289},
                       {"Pallino_Rosso_Tools", 4, 585, 1170, 130, 130}});
    return v;
}

TEST_F(SetupPanelTest, OpeningLaysOutEveryControlOfEveryTabAtItsPlace)
{
    FormPicture& f = loadWithoutStartupWait();
    SetupPanel& p = *f.panel;
    using namespace platform;
    Move(p.Cleanup, 10, 10, 675, 675); // moved meanwhile: put back
    // These three are also moved away, so their expected places prove that opening puts them back.
    Move(p.SSTCfg_cmdConferma, 0, 0, 675, 675);
    Move(p.LittleTool12, 0, 0, 600, 450);
    Move(p.Image3, 0, 0, 135, 135);
    openPanel(f);
    // The panel is 7095 by 5055, matching the backgrounds placed in expectedPlaces.
    EXPECT_EQ(Width(&p), 7095);
    EXPECT_EQ(Height(&p), 5055);
    const std::vector<Place> places = expectedPlaces();
    for (const Place& c : places) {
        const QWidget* w = p.findChild<QWidget*>(QString::fromStdString(c.control));
        ASSERT_NE(w, nullptr) << c.control;
        EXPECT_EQ(w->parentWidget(), page(p, c.tab)) << c.control;
        // Unplaced rows stop after the parent check.
        if (c.left == kUnplaced)
            continue;
        EXPECT_EQ(Left(w), c.left) << c.control;
        EXPECT_EQ(Top(w), c.top) << c.control;
        EXPECT_EQ(Width(w), c.width) << c.control;
        EXPECT_EQ(Height(w), c.height) << c.control;
    }
    // No page holds a named control the table above leaves out.
    for (int t = 0; t < 5; ++t)
        for (const QWidget* w : page(p, t)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(std::any_of(places.begin(), places.end(),
                                    [w](const Place& c) { return w->objectName().toStdString() == c.control; }))
                << "page " << t << ": " << w->objectName().toStdString();
    // Each icon lies exactly on its grey twin; the cleanup icon stays hidden in the info cell.
    EXPECT_EQ(Left(p.SSTCfg_cmdConferma), Left(p.SSTCfg_cmdConferma_BW));
    EXPECT_EQ(Top(p.SSTCfg_cmdConferma), Top(p.SSTCfg_cmdConferma_BW));
    EXPECT_EQ(Top(p.SSTCfg_ExitProgram), Top(p.SSTCfg_ExitProgram_BW));
    EXPECT_TRUE(p.Cleanup->isHidden());
    EXPECT_TRUE(p.Cleanup2->isHidden());
    // The panel stays centred on the screen where the load handler put it.
    EXPECT_EQ(Left(&p), roundHalfEven(screenWidthTwips() / 2.0) - roundHalfEven(7095 / 2.0));
}

TEST_F(SetupPanelTest, SaveBarEndsHiddenAndFullyGrown)
{
    FormPicture& f = loadWithoutStartupWait();
    SetupPanel& p = *f.panel;
    // The animation runs to its end within this call. Both parts finish hidden, the foreground
    // 1976 wide, the background 2000 wide, with the same left edge.
    p.Animate_Save_Bar();
    EXPECT_TRUE(p.BarSaveAllBG->isHidden());
    EXPECT_TRUE(p.BarSaveAllFG->isHidden());
    EXPECT_EQ(platform::Width(p.BarSaveAllFG), 1976);
    EXPECT_EQ(platform::Width(p.BarSaveAllBG), 2000);
    EXPECT_EQ(platform::Left(p.BarSaveAllFG), platform::Left(p.BarSaveAllBG));
}

TEST_F(SetupPanelTest, PanelOverAPictureIsDrawnOnAnOpaqueBackground)
{
    FormPicture& f = loadWithoutStartupWait();
    // A solid red picture fills the browser at 640 by 480. The browser is sized in twips as 640 ×
    // 15 by 480 × 15, and the panel is set to its full 7095 by 5055.
    QImage red(640, 480, QImage::Format_RGB32);
    red.fill(Qt::red);
    f.views->fotoBrowser->setPicture(platform::Picture(red));
    platform::Move(f.views->fotoBrowser, 0, 0, 640 * 15, 480 * 15);
    f.resize(640, 480);
    platform::Move(f.panel, 0, 0, 7095, 5055);
    f.panel->show();
    f.panel->raise();
    for (int tab = 0; tab < 5; ++tab) {
        f.panel->setCurrentIndex(tab);
        // Each tab's grab of the panel's rectangle must contain no pure red pixel. If any appears,
        // that page lets the picture show through.
        const QImage shot = f.grab(f.panel->geometry()).toImage();
        int redPixels = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                redPixels += shot.pixelColor(x, y) == QColor(Qt::red);
        EXPECT_EQ(redPixels, 0) << "tab " << tab;
    }
}

TEST_F(SetupPanelTest, EveryLanguagesModeWordFitsItsBoxAt1024x768)
{
    // The screen is forced to 1024 by 768 before load, so the layout is computed for that size. At
    // that size the mode box comes out 97 pixels wide.
    platform::setScreenSizeOverride(1024, 768);
    FormPicture& f = loadWithoutStartupWait();
    f.showFullScreen();
    SetupPanel& p = openPanel(f);
    p.setCurrentIndex(0);
    QLineEdit& box = *p.txtDisplay2;
    ASSERT_TRUE(box.isVisible());
    EXPECT_EQ(box.width(), 97);
    for (int lingua = 1; lingua <= 4; ++lingua)
        for (const QString& mode : {QStringLiteral("Full_Screen"), QStringLiteral("Normal")}) {
            // For each Lingua from 1 to 4 and each mode word, Show_Display_Mode_Caption writes the
            // caption into txtDisplay2. The word's pixel advance must fit within
            // unscrolledTextWidth.
            f.settings.Lingua = static_cast<int16_t>(lingua);
            p.txtDisplay->setText(mode);
            f.Show_Display_Mode_Caption();
            const QString word = box.text();
            ASSERT_FALSE(word.isEmpty());
            const int advance = QFontMetrics(box.font()).horizontalAdvance(word);
            EXPECT_LE(advance, SetupPanel::unscrolledTextWidth(box))
                << "language " << lingua << ": " << word.toStdString();
            // Drawn with the cursor at its end, the word is not scrolled: the cursor stands one
            // word's width right of where it stands at the start.
            box.home(false);
            // Grabbing paints the box, so the cursor rectangle reflects any scrolling the painted
            // layout applies.
            box.grab();
            const int start = box.inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
            box.end(false);
            box.grab();
            // If the word were scrolled, the cursor would move less than the word's advance
            // between the start and the end.
            EXPECT_EQ(box.inputMethodQuery(Qt::ImCursorRectangle).toRect().left() - start, advance)
                << "language " << lingua << ": " << word.toStdString();
            // The cursor goes back to the start so that the next word is measured from an
            // unscrolled box.
            box.home(false);
        }
    // The override is cleared so later tests see the real screen size again.
    platform::setScreenSizeOverride(0, 0);
}

} // namespace
