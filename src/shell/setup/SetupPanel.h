#pragma once
// The setup panel: the tab control SSTCfg with its five tabs (0 timers and display mode, 1 the
// connection and cleanup page, 2 picture selection, 3 run / exit, 4 tools) and every control on them.
// Each control's member name is also its objectName, the name the help boxes, the caption tables and
// the panel's own navigation and layout tables find it by. The panel owns what only touches its own
// controls: navigation between tabs, the highlight colours of its input boxes, the index-label
// highlight, the layout of the tabs and the save bar. Handlers that change the window's state are
// FormPicture's and are wired to these controls by the window.
#include "platform/Controls.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <array>
#include <cstdint>
#include <utility>

class SetupPanel : public QTabWidget {
    Q_OBJECT
public:
    using ImageBox = platform::ImageBox;
    using ClickLabel = platform::ClickLabel;

    /// Builds the five tabs and their controls, hidden; tab 4 selected.
    explicit SetupPanel(QWidget* parent);

    /// A colour as the panel's tables write it, 0x00BBGGRR (red in the low byte).
    static QColor oleColour(uint32_t bgr);
    /// The input-box colours: the box being edited, and every other box.
    static constexpr uint32_t kHighlight = 0x80FFFF;
    static constexpr uint32_t kRest = 0xE6937D;

    /// The tab control itself, under the name the window's procedures use for it.
    QTabWidget* const SSTCfg = this;

    // ---- Tab 0: display timers ----
    ImageBox* SfondoDisplayTimer;
    QLabel* TextDisplayTimers;
    ClickLabel* TextTool1;
    ImageBox *LittleTool00, *LittleTool01, *LittleTool02, *LittleTool03;
    ClickLabel *TextDisplayTimers0, *TextConnection0, *TextPictureSelection0, *TextRunExit0;
    ImageBox* SSTCfg_Download;
    ClickLabel* SSTCfg_Download2;
    QLineEdit* SSTCfg_timeDwLoad;
    QLabel* TextMinuts;
    ImageBox* SSTCfg_Aggiorna;
    ClickLabel* SSTCfg_Aggiorna2;
    QLineEdit* SSTCfg_timeRefresh;
    QLabel* textSeconds;
    ImageBox* dyMode;
    ClickLabel* dyMode2;
    QLineEdit* txtDisplay;  ///< the mode word "Full_Screen" or "Normal"; hidden once translated
    QLineEdit* txtDisplay2; ///< the mode word in the interface language
    ImageBox* helpTime;
    ClickLabel* helpTime2;
    QPlainTextEdit* Box_Help_Display_Timer;
    QLabel* Pallino_Rosso_Timers;

    // ---- Tab 1: connection and cleanup ----
    ImageBox* SfondoConnection;
    QPushButton* Connection; ///< built hidden; nothing shows it
    ImageBox* Cleanup;       ///< built hidden; nothing shows it
    ClickLabel* Cleanup2;
    ClickLabel* TextTool2;
    ImageBox *LittleTool10, *LittleTool11, *LittleTool12, *LittleTool13;
    ClickLabel *TextDisplayTimers1, *TextConnection1, *TextPictureSelection1, *TextRunExit1;

    // ---- Tab 2: picture selection ----
    ImageBox* SfondoPicturSel;
    QLabel* TextPictureSelection;
    ClickLabel* TextTool3;
    ImageBox* Image3;
    QListWidget* Tabella_Mappe_Selezionate;
    ImageBox* Image1;
    ClickLabel* Label11;
    QLabel* LabelOwnerImage;
    QLabel* SSTCfg_LblinserisciImg; ///< path of the user's own picture
    ImageBox* SSTCfg_FileUser;
    ClickLabel* SSTCfg_FileUser2;
    ImageBox* SSTCfg_resetUserImg;
    ClickLabel* SSTCfg_resetUserImg2;
    ImageBox* SSTCfg_BackUpcnf;
    ClickLabel* SSTCfg_Backupconf;
    ImageBox* SSTCfg_Loadcnf;
    ClickLabel* SSTCfg_Loadconf;
    ImageBox* Wait_Ico;
    ImageBox* helpImg;
    ClickLabel* helpImg2;

    // ---- Tab 3: run / exit ----
    ImageBox* SfondoRunExit;
    QLabel* TextRunExit;
    ClickLabel* TextTool4;
    ImageBox *LittleTool30, *LittleTool31, *LittleTool32, *LittleTool33;
    ClickLabel *TextDisplayTimers3, *TextConnection3, *TextPictureSelection3, *TextRunExit3;
    ImageBox* SSTCfg_cmdConferma;
    ImageBox* SSTCfg_cmdConferma_BW; ///< grey twin of the Run icon; no action
    ClickLabel* SSTCfg_cmdConferma2;
    ImageBox* SSTCfg_ExitProgram;
    ImageBox* SSTCfg_ExitProgram_BW; ///< grey twin of the Exit icon; no action
    ClickLabel* SSTCfg_ExitProgram2;
    ImageBox* SSTCfg_salvaConfig;
    ClickLabel* SSTCfg_salvaConfig2;
    QLabel* BarSaveAllBG;
    QLabel* BarSaveAllFG;
    ImageBox* helpEsegui;
    ClickLabel* helpEsegui2;
    ImageBox* qpxStatusBar;
    ClickLabel* qpxStatusBar2;
    ImageBox* YourTownIco;
    ClickLabel* YourTownLbl;
    QPlainTextEdit* Box_Help_Run_Exit;
    QLabel* Pallino_Rosso_Run_Exit;

    // ---- Tab 4: tools ----
    ImageBox* SfondoTools;
    QLabel* TextTools;
    ClickLabel* TextTool5;
    QLabel* TextTool0;
    ImageBox* IcoSwapSST0;
    ClickLabel* IcoSwapSST02;
    ImageBox* IcoSwapSST1;
    ClickLabel* IcoSwapSST12;
    ImageBox* IcoSwapSST2;
    ClickLabel* IcoSwapSST22;
    ImageBox* IcoSwapSST3;
    ClickLabel* IcoSwapSST32;
    ImageBox* RunTeamViewer;
    ClickLabel* IcoHelpTools2;
    ImageBox* IcoSwapSST6;
    ClickLabel* LabelLanguage;
    QPlainTextEdit* LeftTipText;
    QLabel* Pallino_Rosso_Tools;

    // ---- Navigation ----
    // No handlers of their own: a click on an index icon or label, on a tab's "Tools" label, on
    // Image3, or on a Tools-tab icon or its caption selects the tab the panel's link table names.

    /// Colours the index labels of rows 2 and 3 of tab 0 for Index 1 or 2 (both green otherwise);
    /// nothing when Index is the one passed last.
    void Highlight_Tab_Label(int16_t Index);

    // ---- Input boxes: highlight colours ----
    /// The timer icons and their captions: the cursor goes into the icon's box, which is highlighted.
    void SSTCfg_Download_Click();
    void SSTCfg_Aggiorna_Click();
    void SSTCfg_timeDwLoad_Click();
    void SSTCfg_timeRefresh_Click();
    void SSTCfg_timeDwLoad_LostFocus();
    void SSTCfg_timeRefresh_LostFocus();
    /// A change of the mode word, or a press in its box, highlights both mode boxes.
    void txtDisplay_Change();
    /// The background colour of an input box, 0x00BBGGRR.
    static uint32_t boxColour(const QWidget* box);
    /// The width in pixels a line edit draws its text in without scrolling it: the style's contents
    /// rectangle less the text margins and the edit's own two pixels each side, one pixel kept for
    /// the cursor.
    static int unscrolledTextWidth(const QLineEdit& box);

    // ---- Layout (SetupPanelLayout.cpp) ----
    /// Hides the panel and lays out tabs 0 to 4 in turn, each while it is selected, ending on tab 4
    /// (still hidden).
    void Layout_Setup_Tabs();
    /// Shows the save bar filling up, then hides it.
    void Animate_Save_Bar();

signals:
    /// The tab-change event: raised on every change of the selected tab, with the tab selected before.
    void tabChanged(int16_t previousTab);
    /// A mouse press anywhere in the selection list.
    void selectionListPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildPage(int tab, ImageBox*& background);
    void buildDisplayTimers(QWidget* page);
    void buildConnection(QWidget* page);
    void buildPictureSelection(QWidget* page);
    void buildRunExit(QWidget* page);
    void buildTools(QWidget* page);
    void buildHelpBoxes();
    void buildIndexColumn(QWidget* page, int tab, std::array<ImageBox**, 4> icons, std::array<ClickLabel**, 4> labels);
    void showPageOf(int tab);
    void connectControls();
    void layoutTab(int tab);
    void layoutIndexColumn(int tab);
    /// The names in the index column of tab 0, 1 or 3, row by row: the icon LittleTool<tab><row>
    /// and the label beside it, both leading to tab <row>.
    static std::array<std::pair<QString, QString>, 4> indexColumnNames(int tab);

    QWidget* pages_[5] = {};
    int16_t previousTab_ = 0;
    int16_t highlightedIndex_ = 0; ///< last Index passed to Highlight_Tab_Label
};
