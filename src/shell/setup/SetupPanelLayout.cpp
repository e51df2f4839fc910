// The setup panel's places, in twips from the tab control's own corner (the tab row takes the first
// 500). Every opening lays the tabs out again, so a control moved meanwhile is put back.
#include "platform/Numeric.h"
#include "shell/setup/SetupPanel.h"

using namespace platform;

namespace {

// The icon grid of tabs 0, 3 and 4: two columns and three rows.
constexpr double kColumn1 = 3721, kColumn2 = 5021;
constexpr double kRow1 = 845, kRow2 = 2345, kRow3 = 3845;

/// Places an icon at (left, top) and its caption label under it, 1200 wide and centred on it.
void placeIcon(QWidget* icon, QWidget* caption, double left, double top)
{
    setLeft(icon, left);
    setTop(icon, top);
    setWidth(caption, 1200);
    setTop(caption, Top(icon) + 700);
    setLeft(caption, Left(icon) - 270);
}

struct IconCell {
    QWidget* icon;
    QWidget* caption;
    double left, top;
};

void placeIcons(std::initializer_list<IconCell> cells)
{
    for (const IconCell& c : cells)
        placeIcon(c.icon, c.caption, c.left, c.top);
}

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
        if (t == 0)
            Layout_Tab_Display_Timers();
        if (t == 1) {
            layoutCommon(SfondoConnection);
            place(TextTool2, 300, 650);
            layoutIndexColumn({LittleTool10, LittleTool11, LittleTool12, LittleTool13},
                              {TextDisplayTimers1, TextConnection1, TextPictureSelection1, TextRunExit1});
        }
        if (t == 2)
            Layout_Tab_Picture_Selection();
        if (t == 3)
            Layout_Tab_Run_Exit();
        if (t == 4)
            Layout_Tab_Tools();
    }
}

void SetupPanel::layoutCommon(ImageBox* background)
{
    setHeight(this, 5055);
    setWidth(this, 7095);
    for (QWidget* page : pages_)
        Move(page, 0, 0, Width(this), Height(this));
    setTop(background, 500);
    setLeft(background, 0);
    setHeight(background, 4555);
    setWidth(background, 7095);
}

void SetupPanel::layoutIndexColumn(std::initializer_list<ImageBox*> icons, std::initializer_list<ClickLabel*> labels)
{
    const double iconTops[4] = {910, 1326, 1820, 2223};
    const double labelTops[4] = {1000, 1440, 1880, 2320};
    int row = 0;
    for (ImageBox* icon : icons)
        place(icon, 117, iconTops[row++]);
    row = 0;
    for (ClickLabel* label : labels)
        place(label, 740, labelTops[row++]);
}

void SetupPanel::Layout_Tab_Display_Timers()
{
    layoutCommon(SfondoDisplayTimer);
    placeIcons({{SSTCfg_Download, SSTCfg_Download2, kColumn1, kRow1},
                {SSTCfg_Aggiorna, SSTCfg_Aggiorna2, kColumn1, kRow2},
                {dyMode, dyMode2, kColumn1, kRow3},
                {helpTime, helpTime2, 6084, kRow1}});
    // The timer boxes stand 115 below their icon's top, their unit labels 325 below the box.
    place(SSTCfg_timeDwLoad, 4700, kRow1 + 115);
    place(TextMinuts, 4700, Top(SSTCfg_timeDwLoad) + 325);
    place(SSTCfg_timeRefresh, 4700, kRow2 + 115);
    place(textSeconds, 4700, Top(SSTCfg_timeRefresh) + 325);
    place(txtDisplay, 4700, kRow3);
    place(txtDisplay2, 4700, kRow3);
    place(TextTool1, 300, 650);
    place(TextDisplayTimers, 3480, 530);
    place(Box_Help_Display_Timer, 234, 3285);
    layoutIndexColumn({LittleTool00, LittleTool01, LittleTool02, LittleTool03},
                      {TextDisplayTimers0, TextConnection0, TextPictureSelection0, TextRunExit0});
}

void SetupPanel::Layout_Tab_Picture_Selection()
{
    layoutCommon(SfondoPicturSel);
    // One row of five icons, 1300 apart, instead of the grid.
    placeIcons({{SSTCfg_FileUser, SSTCfg_FileUser2, 338, kRow3},
                {SSTCfg_resetUserImg, SSTCfg_resetUserImg2, 338 + 1300, kRow3},
                {helpImg, helpImg2, 338 + 2 * 1300, kRow3},
                {SSTCfg_BackUpcnf, SSTCfg_Backupconf, 338 + 3 * 1300, kRow3},
                {SSTCfg_Loadcnf, SSTCfg_Loadconf, 338 + 4 * 1300, kRow3}});
    place(TextTool3, 300, 650);
    place(TextPictureSelection, 3480, 530);
    place(Image3, 140, 690);
    place(Tabella_Mappe_Selezionate, 117, 1170);
    setHeight(Tabella_Mappe_Selezionate, 1992);
}

void SetupPanel::Layout_Tab_Run_Exit()
{
    layoutCommon(SfondoRunExit);
    // The hidden cleanup icon shares the cell of the information icon.
    placeIcons({{SSTCfg_cmdConferma, SSTCfg_cmdConferma2, kColumn1, kRow1},
                {SSTCfg_ExitProgram, SSTCfg_ExitProgram2, kColumn1, kRow2},
                {SSTCfg_salvaConfig, SSTCfg_salvaConfig2, kColumn2, kRow1},
                {qpxStatusBar, qpxStatusBar2, kColumn2, kRow2},
                {helpEsegui, helpEsegui2, kColumn1, kRow3},
                {YourTownIco, YourTownLbl, kColumn2, kRow3},
                {Cleanup, Cleanup2, kColumn2, kRow2}});
    place(SSTCfg_cmdConferma_BW, kColumn1, kRow1);
    place(SSTCfg_ExitProgram_BW, kColumn1, kRow2);
    place(TextTool4, 300, 650);
    place(TextRunExit, 3480, 530);
    place(Box_Help_Run_Exit, 234, 3285);
    layoutIndexColumn({LittleTool30, LittleTool31, LittleTool32, LittleTool33},
                      {TextDisplayTimers3, TextConnection3, TextPictureSelection3, TextRunExit3});
}

void SetupPanel::Layout_Tab_Tools()
{
    layoutCommon(SfondoTools);
    placeIcons({{IcoSwapSST0, IcoSwapSST02, kColumn1, kRow1},
                {IcoSwapSST2, IcoSwapSST22, kColumn1, kRow2},
                {IcoSwapSST1, IcoSwapSST12, kColumn2, kRow1},
                {IcoSwapSST3, IcoSwapSST32, kColumn2, kRow2},
                {RunTeamViewer, IcoHelpTools2, kColumn1, kRow3},
                {IcoSwapSST6, LabelLanguage, kColumn2, kRow3}});
    place(TextTool5, 300, 650);
    place(TextTools, 3480, 530);
    place(LeftTipText, 234, 1521);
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
