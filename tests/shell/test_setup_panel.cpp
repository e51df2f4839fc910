// The setup panel driven through its handlers: opening it from the status bar, navigation, the
// tab-change event, the Run and Exit looks, the index-label highlight, the layout and the save bar.
#include "support/MainWindowFixture.h"

#include "platform/Screen.h"
#include "platform/Units.h"
#include "shell/setup/SetupPanel.h"

#include <QImage>

namespace {

using SetupPanelTest = MainWindowFixture;

/// Opens the panel the way the user does: the status bar's setup button, then a mode-machine tick.
SetupPanel& openPanel(FormPicture& f)
{
    f.btSetup->setEnabled(true);
    f.btSetup_Click();
    f.panControl_Timer();
    return *f.panel;
}

TEST_F(SetupPanelTest, StatusBarOpensThePanelOnToolsWithTheWaitingLookThenTheActiveOne)
{
    FormPicture& f = loadWithoutStartupWait();
    SetupPanel& p = openPanel(f);
    EXPECT_TRUE(p.SSTCfg->isVisibleTo(&f));
    EXPECT_EQ(p.SSTCfg->currentIndex(), 4);
    EXPECT_EQ(f.modes.flagCmdButton, CMD_IN_SETUP);
    EXPECT_EQ(f.settings.flagConfigChanged, 1);
    EXPECT_TRUE(p.SSTCfg_cmdConferma->isHidden());
    EXPECT_FALSE(p.SSTCfg_cmdConferma_BW->isHidden());
    f.panControl_Timer();
    EXPECT_FALSE(p.SSTCfg_cmdConferma->isHidden());
    EXPECT_TRUE(p.SSTCfg_cmdConferma->isEnabled());
    EXPECT_TRUE(p.SSTCfg_cmdConferma_BW->isHidden());
    EXPECT_TRUE(p.SSTCfg_ExitProgram_BW->isHidden());
    EXPECT_EQ(p.SSTCfg_ExitProgram2->text(), QStringLiteral("Exit Progr."));
}

struct NavigationCase {
    const char* control; // the icon or label clicked
    void (SetupPanel::*handler)();
    int tab;
};

const NavigationCase kNavigation[] = {
    {"IcoSwapSST0", &SetupPanel::IcoSwapSST0_Click, 0},
    {"IcoSwapSST1", &SetupPanel::IcoSwapSST1_Click, 1},
    {"IcoSwapSST2", &SetupPanel::IcoSwapSST2_Click, 2},
    {"IcoSwapSST3", &SetupPanel::IcoSwapSST3_Click, 3},
    {"IcoSwapSST02", &SetupPanel::IcoSwapSST02_Click, 0},
    {"IcoSwapSST12", &SetupPanel::IcoSwapSST12_Click, 1},
    {"IcoSwapSST22", &SetupPanel::IcoSwapSST22_Click, 2},
    {"IcoSwapSST32", &SetupPanel::IcoSwapSST32_Click, 3},
    {"Image3", &SetupPanel::Image3_Click, 4},
    {"LittleTool00", &SetupPanel::LittleTool00_Click, 0},
    {"LittleTool01", &SetupPanel::LittleTool01_Click, 1},
    {"LittleTool02", &SetupPanel::LittleTool02_Click, 2},
    {"LittleTool03", &SetupPanel::LittleTool03_Click, 3},
    {"LittleTool10", &SetupPanel::LittleTool10_Click, 0},
    {"LittleTool11", &SetupPanel::LittleTool11_Click, 1},
    {"LittleTool12", &SetupPanel::LittleTool12_Click, 2},
    {"LittleTool13", &SetupPanel::LittleTool13_Click, 3},
    {"LittleTool30", &SetupPanel::LittleTool30_Click, 0},
    {"LittleTool31", &SetupPanel::LittleTool31_Click, 1},
    {"LittleTool32", &SetupPanel::LittleTool32_Click, 2},
    {"LittleTool33", &SetupPanel::LittleTool33_Click, 3},
    {"TextDisplayTimers0", &SetupPanel::TextDisplayTimers0_Click, 0},
    {"TextDisplayTimers1", &SetupPanel::TextDisplayTimers1_Click, 0},
    {"TextDisplayTimers3", &SetupPanel::TextDisplayTimers3_Click, 0},
    {"TextConnection0", &SetupPanel::TextConnection0_Click, 1},
    {"TextConnection1", &SetupPanel::TextConnection1_Click, 1},
    {"TextConnection3", &SetupPanel::TextConnection3_Click, 1},
    {"TextPictureSelection0", &SetupPanel::TextPictureSelection0_Click, 2},
    {"TextPictureSelection1", &SetupPanel::TextPictureSelection1_Click, 2},
    {"TextPictureSelection3", &SetupPanel::TextPictureSelection3_Click, 2},
    {"TextRunExit0", &SetupPanel::TextRunExit0_Click, 3},
    {"TextRunExit1", &SetupPanel::TextRunExit1_Click, 3},
    {"TextRunExit3", &SetupPanel::TextRunExit3_Click, 3},
    {"TextTool1", &SetupPanel::TextTool1_Click, 4},
    {"TextTool2", &SetupPanel::TextTool2_Click, 4},
    {"TextTool3", &SetupPanel::TextTool3_Click, 4},
    {"TextTool4", &SetupPanel::TextTool4_Click, 4},
    {"TextTool5", &SetupPanel::TextTool5_Click, 4},
    {nullptr, &SetupPanel::Select_Setup_Tab0, 0},
    {nullptr, &SetupPanel::Select_Setup_Tab1, 1},
    {nullptr, &SetupPanel::Select_Setup_Tab2, 2},
    {nullptr, &SetupPanel::Select_Setup_Tab3, 3},
    {nullptr, &SetupPanel::Show_First_Setup_Tab, 0},
};

TEST_F(SetupPanelTest, EveryNavigationHandlerAndItsControlSelectItsTabAndOnlyItsPageShows)
{
    FormPicture& f = loadWithoutStartupWait();
    SetupPanel& p = *f.panel;
    for (const NavigationCase& c : kNavigation) {
        const int other = c.tab == 4 ? 0 : 4;
        p.setCurrentIndex(other);
        (p.*c.handler)();
        EXPECT_EQ(p.currentIndex(), c.tab) << (c.control ? c.control : "operation");
        if (!c.control)
            continue;
        p.setCurrentIndex(other);
        click(p, c.control);
        EXPECT_EQ(p.currentIndex(), c.tab) << c.control;
        // The clicked control's page is the one that was shown.
        for (int t = 0; t < 5; ++t)
            EXPECT_EQ(p.findChild<QWidget*>(QStringLiteral("SSTCfgPage%1").arg(t))->isHidden(), t != c.tab);
    }
}

TEST_F(SetupPanelTest, TabChangeCarriesThePreviousTab)
{
    FormPicture& f = loadWithoutStartupWait();
    QList<int> previous;
    QObject::connect(f.panel, &SetupPanel::tabChanged, [&](int16_t before) { previous.append(before); });
    f.panel->setCurrentIndex(2);
    f.panel->setCurrentIndex(2); // the same tab again raises nothing
    f.panel->setCurrentIndex(0);
    EXPECT_EQ(previous, (QList<int>{4, 2}));
}

TEST_F(SetupPanelTest, FirstTabChangeAfterOpeningEnablesSaveAndResetsEveryShowSlot)
{
    FormPicture& f = loadWithoutStartupWait();
    SetupPanel& p = openPanel(f);
    EXPECT_FALSE(p.SSTCfg_salvaConfig->isEnabled()); // the layout's changes ran before the flag was set
    f.catalogue.listImageProperties[5] = KIND_LOADED;
    f.catalogue.listImageTime[1999] = 7;
    p.SSTCfg_Loadcnf->hide();
    p.IcoSwapSST0_Click();
    EXPECT_TRUE(p.SSTCfg_salvaConfig->isEnabled());
    EXPECT_TRUE(p.SSTCfg_salvaConfig2->isEnabled());
    EXPECT_EQ(f.catalogue.listImageProperties[5], KIND_NEW);
    EXPECT_EQ(f.catalogue.listImageTime[1999], 100);
    EXPECT_FALSE(p.SSTCfg_Loadcnf->isHidden());
}

TEST_F(SetupPanelTest, TabChangeWithoutUnsavedChangeDisablesSaveAndRestsBothTimerBoxes)
{
    FormPicture& f = loadWithoutStartupWait();
    SetupPanel& p = *f.panel;
    f.settings.flagConfigChanged = 1;
    p.setCurrentIndex(0);
    ASSERT_TRUE(p.SSTCfg_salvaConfig->isEnabled());
    p.SSTCfg_Download_Click();
    EXPECT_EQ(SetupPanel::boxColour(p.SSTCfg_timeDwLoad), SetupPanel::kHighlight);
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
    emit f.panel->selectionListPressed();
    EXPECT_EQ(f.settings.flagConfigChanged, 1);
}

TEST_F(SetupPanelTest, GreyTwinsCarryNoAction)
{
    FormPicture& f = loadWithoutStartupWait();
    emit f.panel->SSTCfg_cmdConferma_BW->clicked();
    emit f.panel->SSTCfg_ExitProgram_BW->clicked();
    EXPECT_EQ(f.modes.flagCmdButton, CMD_SHOW);
    EXPECT_EQ(f.load.flagDownloading, 0);
}

QColor textColour(const QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}

TEST_F(SetupPanelTest, HighlightTabLabelColoursOncePerNewIndex)
{
    FormPicture& f = loadWithoutStartupWait();
    SetupPanel& p = *f.panel;
    const QColor blue = SetupPanel::oleColour(0xC00000), green = SetupPanel::oleColour(0xFF00);
    p.Highlight_Tab_Label(2);
    EXPECT_EQ(textColour(p.TextPictureSelection0), blue);
    EXPECT_EQ(textColour(p.TextConnection0), green);
    QPalette marked = p.TextPictureSelection0->palette();
    marked.setColor(QPalette::WindowText, Qt::magenta);
    p.TextPictureSelection0->setPalette(marked);
    p.Highlight_Tab_Label(2); // the same index: nothing is written
    EXPECT_EQ(textColour(p.TextPictureSelection0), QColor(Qt::magenta));
    p.Highlight_Tab_Label(1);
    EXPECT_EQ(textColour(p.TextConnection0), blue);
    EXPECT_EQ(textColour(p.TextPictureSelection0), green);
    p.Highlight_Tab_Label(0);
    EXPECT_EQ(textColour(p.TextConnection0), green);
    EXPECT_EQ(textColour(p.TextPictureSelection0), green);
}

struct Place {
    const char* control;
    double left, top, width, height;
};

// A sample of every tab's places, the built sizes included.
const Place kPlaces[] = {
    {"SSTCfg", -1, -1, 7095, 5055},
    {"SfondoDisplayTimer", 0, 500, 7095, 4555},
    {"SSTCfg_Download2", 3451, 1545, 1200, 481},
    {"SSTCfg_timeDwLoad", 4700, 960, 858, 312},
    {"TextMinuts", 4700, 1285, 819, 234},
    {"SSTCfg_timeRefresh", 4700, 2460, 858, 299},
    {"textSeconds", 4700, 2785, 819, 234},
    {"txtDisplay2", 4700, 3845, 1455, 330},
    {"helpTime2", 5814, 1545, 1200, 234},
    {"LittleTool03", 117, 2223, 600, 525},
    {"TextConnection0", 740, 1440, 1665, 240},
    {"TextConnection1", 740, 1440, 1665, 240},
    {"TextConnection3", 740, 1440, 1665, 240},
    {"Box_Help_Display_Timer", 234, 3285, 2821, 1530},
    {"SSTCfg_Loadconf", 5268, 4545, 1200, 480},
    {"helpImg", 2938, 3845, 675, 675},
    {"Image3", 140, 690, 135, 135},
    {"Tabella_Mappe_Selezionate", 117, 1170, 6735, 1992},
    {"SSTCfg_cmdConferma_BW", 3721, 845, 675, 675},
    {"SSTCfg_ExitProgram_BW", 3721, 2345, 675, 675},
    {"Cleanup", 5021, 2345, 675, 675},
    {"YourTownLbl", 4751, 4545, 1200, 360},
    {"TextRunExit", 3480, 530, 1785, 225},
    {"IcoSwapSST12", 4751, 1545, 1200, 598},
    {"LabelLanguage", 4751, 4545, 1200, 480},
    {"LeftTipText", 234, 1521, 2821, 3289},
    {"TextTool5", 300, 650, 715, 195},
};

TEST_F(SetupPanelTest, OpeningLaysOutEveryTabAtItsPlaces)
{
    FormPicture& f = loadWithoutStartupWait();
    SetupPanel& p = *f.panel;
    using namespace platform;
    Move(p.Cleanup, 10, 10, 675, 675); // moved meanwhile: put back
    Move(p.SSTCfg_cmdConferma, 0, 0, 675, 675);
    openPanel(f);
    for (const Place& c : kPlaces) {
        const QWidget* w = c.control == QLatin1String("SSTCfg") ? &p : p.findChild<QWidget*>(QLatin1String(c.control));
        ASSERT_NE(w, nullptr) << c.control;
        if (c.left >= 0) {
            EXPECT_EQ(Left(w), c.left) << c.control;
            EXPECT_EQ(Top(w), c.top) << c.control;
        }
        EXPECT_EQ(Width(w), c.width) << c.control;
        EXPECT_EQ(Height(w), c.height) << c.control;
    }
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
    QImage red(640, 480, QImage::Format_RGB32);
    red.fill(Qt::red);
    f.fotoBrowser->setPicture(platform::Picture(red));
    platform::Move(f.fotoBrowser, 0, 0, 640 * 15, 480 * 15);
    f.resize(640, 480);
    platform::Move(f.panel, 0, 0, 7095, 5055);
    f.panel->show();
    f.panel->raise();
    for (int tab = 0; tab < 5; ++tab) {
        f.panel->setCurrentIndex(tab);
        const QImage shot = f.grab(f.panel->geometry()).toImage();
        int redPixels = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                redPixels += shot.pixelColor(x, y) == QColor(Qt::red);
        EXPECT_EQ(redPixels, 0) << "tab " << tab;
    }
}

} // namespace
