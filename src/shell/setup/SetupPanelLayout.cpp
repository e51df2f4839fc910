// The setup panel's places, in twips from the tab control's own corner (the tab row takes the first
// 500). Every opening lays the tabs out again, so a control moved meanwhile is put back.
#include "platform/Numeric.h"
#include "shell/setup/SetupPanel.h"

using namespace platform;

namespace {

// The page background under the tab row.
constexpr double kPageTop = 500, kPageWidth = 7095, kPageHeight = 4555;
// The icon grid of tabs 0, 3 and 4: two columns and three rows.
constexpr double kColumn1 = 3721, kColumn2 = 5021;
constexpr double kRow1 = 845, kRow2 = 2345, kRow3 = 3845;
// Tab 2 has one row of five icons, 1300 apart, on the grid's last row instead.
constexpr double kStrip = 338, kStripStep = 1300;
// The timer and mode boxes of tab 0 stand right of their icons; a timer box 115 below its icon's
// top, its unit label 325 below the box.
constexpr double kBoxLeft = 4700, kBoxDrop = 115, kUnitDrop = 325;

/// A control's place on one tab. An icon names its caption label, which goes under it: 1200 wide
/// (its text wraps within), 700 lower and 270 further left, so centred on the 675-wide icon. Width
/// and height are written only where given; every other size is the one the control is built with.
struct Placement {
    int tab;
    const char* control;
    double left, top;
    const char* caption = nullptr;
    double width = 0, height = 0;
};

constexpr Placement kPlacements[] = {
    // Tab 0: display timers.
    {.tab = 0, .control = "SfondoDisplayTimer", .left = 0, .top = kPageTop, .width = kPageWidth, .height = kPageHeight},
    {0, "SSTCfg_Download", kColumn1, kRow1, "SSTCfg_Download2"},
    {0, "SSTCfg_Aggiorna", kColumn1, kRow2, "SSTCfg_Aggiorna2"},
    {0, "dyMode", kColumn1, kRow3, "dyMode2"},
    {0, "helpTime", 6084, kRow1, "helpTime2"}, // the one icon outside the grid's columns
    {0, "SSTCfg_timeDwLoad", kBoxLeft, kRow1 + kBoxDrop},
    {0, "TextMinuts", kBoxLeft, kRow1 + kBoxDrop + kUnitDrop},
    {0, "SSTCfg_timeRefresh", kBoxLeft, kRow2 + kBoxDrop},
    {0, "textSeconds", kBoxLeft, kRow2 + kBoxDrop + kUnitDrop},
    {0, "txtDisplay", kBoxLeft, kRow3},
    {0, "txtDisplay2", kBoxLeft, kRow3},
    {0, "TextTool1", 300, 650},
    {0, "TextDisplayTimers", 3480, 530},
    {0, "Box_Help_Display_Timer", 234, 3285},
    // Tab 1: connection and cleanup. Its hidden button is never placed; the cleanup icon is placed
    // with the Run / Exit tab's grid.
    {.tab = 1, .control = "SfondoConnection", .left = 0, .top = kPageTop, .width = kPageWidth, .height = kPageHeight},
    {1, "TextTool2", 300, 650},
    // Tab 2: picture selection.
    {.tab = 2, .control = "SfondoPicturSel", .left = 0, .top = kPageTop, .width = kPageWidth, .height = kPageHeight},
    {2, "SSTCfg_FileUser", kStrip, kRow3, "SSTCfg_FileUser2"},
    {2, "SSTCfg_resetUserImg", kStrip + kStripStep, kRow3, "SSTCfg_resetUserImg2"},
    {2, "helpImg", kStrip + 2 * kStripStep, kRow3, "helpImg2"},
    {2, "SSTCfg_BackUpcnf", kStrip + 3 * kStripStep, kRow3, "SSTCfg_Backupconf"},
    {2, "SSTCfg_Loadcnf", kStrip + 4 * kStripStep, kRow3, "SSTCfg_Loadconf"},
    {2, "TextTool3", 300, 650},
    {2, "TextPictureSelection", 3480, 530},
    {2, "Image3", 140, 690},
    {.tab = 2, .control = "Tabella_Mappe_Selezionate", .left = 117, .top = 1170, .height = 1992},
    // Tab 3: run / exit. Each grey twin lies on its icon; the hidden cleanup icon shares the cell of
    // the information icon.
    {.tab = 3, .control = "SfondoRunExit", .left = 0, .top = kPageTop, .width = kPageWidth, .height = kPageHeight},
    {3, "SSTCfg_cmdConferma", kColumn1, kRow1, "SSTCfg_cmdConferma2"},
    {3, "SSTCfg_ExitProgram", kColumn1, kRow2, "SSTCfg_ExitProgram2"},
    {3, "SSTCfg_salvaConfig", kColumn2, kRow1, "SSTCfg_salvaConfig2"},
    {3, "qpxStatusBar", kColumn2, kRow2, "qpxStatusBar2"},
    {3, "helpEsegui", kColumn1, kRow3, "helpEsegui2"},
    {3, "YourTownIco", kColumn2, kRow3, "YourTownLbl"},
    {3, "Cleanup", kColumn2, kRow2, "Cleanup2"},
    {3, "SSTCfg_cmdConferma_BW", kColumn1, kRow1},
    {3, "SSTCfg_ExitProgram_BW", kColumn1, kRow2},
    {3, "TextTool4", 300, 650},
    {3, "TextRunExit", 3480, 530},
    {3, "Box_Help_Run_Exit", 234, 3285},
    // Tab 4: tools.
    {.tab = 4, .control = "SfondoTools", .left = 0, .top = kPageTop, .width = kPageWidth, .height = kPageHeight},
    {4, "IcoSwapSST0", kColumn1, kRow1, "IcoSwapSST02"},
    {4, "IcoSwapSST2", kColumn1, kRow2, "IcoSwapSST22"},
    {4, "IcoSwapSST1", kColumn2, kRow1, "IcoSwapSST12"},
    {4, "IcoSwapSST3", kColumn2, kRow2, "IcoSwapSST32"},
    {4, "RunTeamViewer", kColumn1, kRow3, "IcoHelpTools2"},
    {4, "IcoSwapSST6", kColumn2, kRow3, "LabelLanguage"},
    {4, "TextTool5", 300, 650},
    {4, "TextTools", 3480, 530},
    {4, "LeftTipText", 234, 1521},
};

void place(QWidget* w, double left, double top)
{
    setLeft(w, left);
    setTop(w, top);
}

} // namespace

void SetupPanel::Layout_Setup_Tabs()
{
    hide();
    for (int t = 0; t <= 4; ++t) {
        setCurrentIndex(t);
        layoutTab(t);
    }
}

void SetupPanel::layoutTab(int tab)
{
    setHeight(this, 5055);
    setWidth(this, 7095);
    for (QWidget* page : pages_)
        Move(page, 0, 0, Width(this), Height(this));
    for (const Placement& p : kPlacements) {
        if (p.tab != tab)
            continue;
        QWidget* control = findChild<QWidget*>(QLatin1String(p.control));
        Q_ASSERT_X(control, "layoutTab", p.control);
        place(control, p.left, p.top);
        if (p.width > 0)
            setWidth(control, p.width);
        if (p.height > 0)
            setHeight(control, p.height);
        if (p.caption) {
            QWidget* caption = findChild<QWidget*>(QLatin1String(p.caption));
            Q_ASSERT_X(caption, "layoutTab", p.caption);
            setWidth(caption, 1200);
            place(caption, p.left - 270, p.top + 700);
        }
    }
    if (tab == 0 || tab == 1 || tab == 3)
        layoutIndexColumn(tab);
}

void SetupPanel::layoutIndexColumn(int tab)
{
    const double iconTops[4] = {910, 1326, 1820, 2223};
    const double labelTops[4] = {1000, 1440, 1880, 2320};
    const auto names = indexColumnNames(tab);
    for (int row = 0; row < 4; ++row) {
        place(findChild<QWidget*>(names[row].first), 117, iconTops[row]);
        place(findChild<QWidget*>(names[row].second), 740, labelTops[row]);
    }
}

void SetupPanel::Animate_Save_Bar()
{
    setWidth(BarSaveAllBG, 2000);
    BarSaveAllBG->show();
    setTop(BarSaveAllFG, Top(BarSaveAllBG));
    setLeft(BarSaveAllFG, Left(BarSaveAllBG));
    BarSaveAllFG->show();
    const int n = toInt16(Width(BarSaveAllBG)).value_or(0);
    // No pause between the steps: the bar grows as fast as it can be drawn.
    for (int w = 1; w <= n; w += 25) {
        setWidth(BarSaveAllFG, w);
        BarSaveAllFG->repaint();
    }
    BarSaveAllBG->hide();
    BarSaveAllFG->hide();
}
