#pragma once
// The main window: Cirrolux's frame and the owner of all state the modules share, held in named parts
// (shell/WindowState.h: paths, command line, server exchange, load cycle, slide show, start-up wait,
// mode requests, settings, catalogue); one instance for the life of the process. The state that one
// module keeps alone is a part declared in that module's folder (pictures/ModuleState.h,
// shell/DiagnosticWindows.h, shell/setup/PanelFetchHold.h) and held in the module's group below.
// Its procedures are member functions whose bodies live in the snake_case .cpp file of the folder
// that owns them (the comment over each group names the file); the steps that the procedures of one
// file alone take are file-local functions of that file:
//   src/shell/          start-up, mode machine, start-up wait, settings files, diagnostic dump
//   src/shell/setup/    setup panel, language, connection and town frames, help pages, shortcut maker
//   src/pictures/       server queries, catalogue, downloads, decoding, placeholders, loader, series,
//                       version check
//   src/pictures/show/  slide-show tick, picture views, status bar
// Window-free rules live in CamelCase files of the same folders (library cirrolux_rules).
#include "pictures/ModuleState.h"
#include "platform/Controls.h"
#include "platform/Picture.h"
#include "platform/Timer.h"
#include "shell/DiagnosticSink.h"
#include "shell/DiagnosticWindows.h"
#include "shell/WindowState.h"
#include "shell/setup/PanelFetchHold.h"

#include <QLineEdit>
#include <QPointF>
#include <QSizeF>
#include <QVariant>
#include <QWidget>
#include <array>
#include <cstdint>

namespace platform {
class Inet;
} // namespace platform
class PictureViews;
class DisplayDebugWindow;
class TownFrame;
class DisplayDebug2Window;
namespace setup {
struct ShellError;
}
class SetupPanel;
class StatusBar;
class LanguageFrame;

class FormPicture : public QWidget {
    Q_OBJECT
public:
    /// Creates the window with its controls and timers (all timers off). programFolder is the folder
    /// of the executable, commandLine the argument text (the arguments joined by blanks).
    FormPicture(const QString& programFolder, const QString& commandLine, QWidget* parent = nullptr);
    ~FormPicture() override;

    // ---- State, in named parts (shell/WindowState.h) ----
    WindowPaths paths;
    CommandLine command;
    ServerExchange server;
    LoadCycle load;
    ShowState slideShow;
    StartupWait startup;
    ModeRequests modes;
    SettingsState settings;

    // ---- Catalogue arrays ----
    Catalogue catalogue;

    // ---- Timers ----
    platform::Timer generalClock;
    platform::Timer utilityTmr;
    platform::Timer panControl;
    platform::Timer imgClock;
    platform::Timer Timer4000;

    // ---- Controls ----
    QLabel* lblMsgUser;
    platform::ImageBox* ImageLogoPortable;
    platform::ImageBox* ImageNonDisponibile;
    platform::ImageBox* ErrLoadPicture;
    platform::ImageBox* MessaggioAggiornate;
    platform::ImageBox* Miniatura;
    QLineEdit* DownloadPreview;
    platform::ImageBox* PngBuffer;
    platform::Inet* Inet1;
    QWidget* HelpCaller;

    /// The still-picture, GIF and web views, one visible at a time (pictures/show/PictureViews.h).
    PictureViews* views;
    /// The status bar: its controls, scale, visibility stores and layout (pictures/show/StatusBar.h).
    StatusBar* statusBar;
    /// The setup panel: the tab control SSTCfg and every control of its tabs (shell/setup/SetupPanel.h).
    SetupPanel* panel;

    /// Where every procedure writes its trace for the diagnostic window (shell/DiagnosticSink.h).
    DiagnosticSink diagnostics{*this};

    // ---- Start-up (shell/startup.cpp) ----
    void Form_Load();
    void Check_Portable_Path();
    void Init_Work_Dirs();
    void Splitta10();
    void Hide_HelpCaller();
    void Grafica_Icone_Init();
    void Empty_Procedure();

    // ---- Mode machine and shut-down (shell/mode_machine.cpp) ----
    void panControl_Timer();
    void btSetup_Click();
    void SSTCfg_ExitProgram_Click();
    void SSTCfg_ExitProgram2_Click();
    void Cleanup_Click();
    void Cleanup2_Click();
    void Delete_Settings_Files();
    void btTermina_Click();
    void Close_Program();
    void Confirm_Cleanup();
    bool Confirm_Exit_Without_Save();
    void btLogo_Click();
    void whoWeAre_Click();
    void dbDisplay_Timer();

    // ---- Start-up connection wait (shell/connection_wait.cpp) ----
    void generalClock_Timer();
    void utilityTmr_Timer();
    /// The connection question of the start-up wait (every tenth tick without an answer): the saved
    /// choice in the connection frame, the user's confirmation, the choice applied and saved; then,
    /// when the last probe failed, a new one.
    void askConnectionAgain();

    // ---- Settings and picture-list files (shell/settings_files.cpp) ----
    void Check_Config_Files();
    bool Read_Config_File(bool HeaderOnly);
    void Save_PictureList_And_Config();
    void saveAll();
    void SSTCfg_salvaConfig_Click();
    void SSTCfg_salvaConfig2_Click();
    void Save_And_Animate_Bar();
    /// The settings file and the picture-list file of the work folder.
    QString configFilePath() const;
    QString pictureListPath() const;
    /// First-run defaults into the panel and both files, then the header check (RUNNING_MODE 1).
    void writeFirstRunDefaults();

    // ---- Setup panel frame (shell/setup/setup_panel.cpp); the panel's own navigation, box colours
    // and layout are SetupPanel's ----
    PanelFetchHold panelFetch;
    void Show_Setup_Panel();
    void Disable_Run_Exit_Buttons();
    void Enable_Run_Exit_Buttons();
    /// The tab-change event of SSTCfg: collection controls on, timer boxes at rest, save controls
    /// enabled while a change is unsaved (which also resets every show slot's time); while the panel
    /// fetches its catalogue the collection and save controls stay off until it ends.
    void SSTCfg_Click(int16_t PreviousTab);
    void Set_Config_Changed();
    void Tabella_Mappe_Selezionate_MouseDown();
    void Relayout_Setup_Tabs();
    /// Wires the panel's controls to the window's handlers; run once by the constructor.
    void connectPanelHandlers();
    // What the other modules ask of the panel, so that they need none of its controls.
    void hideSetupPanel();
    void selectSetupTab(int tab);
    /// Shows (and brings to the front) or hides the panel's waiting sign.
    void showPanelWaitSign(bool shown);
    /// The panel's top-left corner in twips, to place a frame beside it.
    QPointF setupPanelOrigin() const;
    /// Refills the selection list with one unticked row per text.
    void fillSelectionRows(const QStringList& texts);
    /// Ticks or unticks row `row` of the selection list; nothing for a row it does not have.
    void tickSelectionRow(int row, bool ticked);

    // ---- Run button, display mode, timer inputs, own picture (shell/setup/run_button.cpp) ----
    void SSTCfg_cmdConferma_Click();
    void SSTCfg_cmdConferma2_Click();
    void dyMode_Click();
    void dyMode2_Click();
    void Edit_Download_Timer();
    void SSTCfg_timeDwLoad_KeyPress();
    void SSTCfg_timeRefresh_KeyPress();
    void SSTCfg_resetUserImg_Click();
    void SSTCfg_resetUserImg2_Click();
    void Clear_User_Image();
    /// The own picture chosen in the open dialog, without the own-pictures folder notice first.
    void Choose_User_Image();
    /// Writes the display-mode word into txtDisplay (and so into settings.modeWord).
    void setDisplayModeWord(const QString& word);

    // ---- Language choice and language file (shell/setup/language.cpp) ----
    /// The language frame (shell/setup/LanguageFrame.h).
    LanguageFrame* Frame_Select_Language;
    void Init_Language();
    void Ask_Language();
    void Save_Language_File();
    void Read_Language_File();
    void English_01_Click();
    void Italian_02_Click();
    void French_03_Click();
    void Spanish_04_Click();
    void IcoSwapSST6_Click();
    void LabelLanguage_Click();
    void Change_Language();
    void Set_Lingua_English();
    void Set_Lingua_Italian();
    void Set_Lingua_French();
    /// Writes the captions, tool tips and help boxes in the interface language.
    void Set_Help_Box_Texts();
    /// Hides the mode word box and shows the mode word in the interface language.
    void Show_Display_Mode_Caption();
    /// The language file of the work folder.
    QString languageFilePath() const;

    // ---- Proxy and connection (pictures/proxy_settings.cpp) ----
    ConnectionChoice connection; ///< the connection frame, the wait for its answer, the proxy in use
    void createConnectionFrame();
    void Init_Connection();
    void Setup_Connection();
    void Connection_Click();
    void Show_Connection_Frame();
    void Wait_Connection_Choice();
    void Connection_Selected_Click();
    void Proxy_Click();
    void No_Proxy_Click();
    void Apply_Proxy_Settings();
    void Save_Proxy_File();
    void Save_Proxy_Bak();
    void Load_Proxy_File();
    void Load_Proxy_Bak();
    /// Gives the transfers the saved choice (the main proxy file, else its second copy) without
    /// asking, showing or saving anything; the start-up calls it before its first transfer.
    void applySavedProxy();
    /// True when the system reports a network connection.
    bool connActive();
    void Network_Alive_Message();

    // ---- Town-weather parameters (pictures/town_weather.cpp) ----
    TownFrame* FormYourTown; ///< the town frame, hidden but while it waits
    TownWait town;
    void createTownFrame();
    /// The box of town parameter k (0..13): the value of the address tag "<p01>" ... "<p14>".
    QLineEdit* PARAM(int k) const;
    /// Text of PARAM(k), k 0 to 13; empty for any other k.
    QString townParameter(int k) const;
    void Init_MyTown();
    void Open_Town_Setup();
    void YourTownIco_Click();
    void Show_YourTown_Frame();
    void OkYourTown_Click();
    void Load_MyTown_File();
    void Save_MyTown_File();
    void Write_Default_MyTown_File();
    void Reset_MyTown_Params();

    // ---- Collections and the own picture (pictures/collections.cpp) ----
    void SSTCfg_BackUpcnf_Click();
    void SSTCfg_Loadcnf_Click();
    void Load_Collection_Xml();
    /// Ticks every row whose reader's code is Code; other rows stay as they are.
    void Select_List_Entry_By_Code(const QString& Code);
    void SSTCfg_FileUser_Click();

    // ---- Diagnostic windows (shell/debug_dump.cpp) ----
    DiagnosticWindows debugWindows;
    /// The diagnostic window, created hidden on first use.
    DisplayDebugWindow* DisplayDebug();
    /// True when the diagnostic window exists (it has not been unloaded).
    bool hasDisplayDebug() const { return debugWindows.displayDebug != nullptr; }
    /// Unloads the diagnostic window.
    void unloadDisplayDebug();
    void Show_Debug_Arrays();
    /// The diagnostic list window, created hidden on first use.
    DisplayDebug2Window* DisplayDebug2();
    /// The debug branch of the help button: shows the list window with the first rows of the arrays.
    void showDebugList();

    // ---- Help pages and remote help (shell/setup/help_pages.cpp) ----
    void Set_Help_File();
    void btHelp_Click();
    void helpEsegui_Click();
    void helpImg_Click();
    void helpTime_Click();
    void qpxStatusBar_Click();
    void helpEsegui2_Click();
    void helpImg2_Click();
    void helpTime2_Click();
    void qpxStatusBar2_Click();
    void RunTeamViewer_Click();
    void IcoHelpTools2_Click();
    /// Opens a document or address with the desktop; false on failure, with the error in `error`
    /// when given. Never stops the program.
    bool GShell(const QString& FileName, int32_t WindowStyle, const QString& Parameters, const QString& Directory,
                const QString& Operation, QWidget* hWnd, setup::ShellError* error = nullptr);

    // ---- Shortcut maker (shell/setup/shortcut_maker.cpp) ----
    /// Makes the shell link ScCaption & ".lnk" to TargetPath in ScFolder (a folder path, or a number:
    /// a special-folder code, replaced by the folder's path). Refused with a message when the folder
    /// does not exist, a string is over 255 characters or a number outside 0 to 255.
    void m_CreateShortcut(QVariant& ScFolder, const QString& ScCaption, const QString& TargetPath,
                          const QString& ScParam = {}, const QString& StartFolder = {}, int16_t IcoNum = 0,
                          const QString& IcoPath = {}, int16_t WindowMode = 0);
    QString Get_Special_Folder_Path(int32_t Csidl);
    void Create_Desktop_Shortcut();

    // ---- Version check and collections extractor (pictures/version_check.cpp) ----
    VersionCheckState versionCheck;
    void CheckVersion();
    void Update_Collections_Extractor();
    /// The maker's site root of this run: the local machine's when command-line word 1 is "LOCALHOST".
    QString siteRoot() const;
    /// Where the collections extractor is downloaded: below the program folder.
    QString extractorPath() const;

    // ---- Picture server queries (pictures/server_query.cpp) ----
    void QueryServer(const QString& Url, int16_t Mode, bool& Ok);
    void Inet1_StateChanged(int16_t State);
    static QString Get_File_Name_From_Url(const QString& Url);
    /// Starts the GET of Url through Inet1 and marks the reply as awaited.
    void startServerRequest(const QString& Url);

    // ---- Catalogue (pictures/catalogue.cpp) ----
    int16_t SyncServerCatalogue(int16_t Caller);
    void Fill_Selection_List();
    void Add_To_ListIdCopyright(bool Reset, int16_t Row);
    void Image1_Click();
    void Label11_Click();
    void Unselect_All_Pictures();
    /// Unticks every row of the selection list.
    void uncheckAllRows();

    // ---- Picture download and decoding (pictures/picture_download.cpp, pictures/gdiplus.cpp) ----
    void Load_JPG_GIF_PNG_On_Array(const QString& UrlImageToLoad, int cnt);
    bool DownloadFile(const QString& url, const QString& LOCALFILENAME, const QString& Estensione);
    void Reset_Image_Props_Times();
    /// The time mark of every show slot back to 100; their kinds stay.
    void resetShowTimes();
    void Reset_Animation_Frames();
    /// Shows the picture in the download preview, held at the preview box's size when larger.
    void showInPreview(const platform::Picture& pic);
    /// Slot cnt takes the not-available picture (a failed download) or the load-error picture (a
    /// failed decoding) (pictures/placeholder_pictures.cpp), held once at the size it is shown at.
    HeldPlaceholders placeholders;
    void storeFailedDownload(int cnt);
    void storeLoadError(int cnt);

    // ---- Selected-picture loader (pictures/picture_loader.cpp, pictures/series.cpp) ----
    void Load_Selected_Pictures(int16_t Mode, bool& Ok);
    void Load_MeteoNetwork_Series(int& cnt);

    // ---- Web pages as pictures: capture (pictures/web_capture.cpp), page images
    //      (pictures/page_images.cpp), topmost window (pictures/show/topmost_window.cpp) ----
    WebPages webPages; ///< the hidden controls of the page-image saver, the page a capture shows
    /// Creates the hidden controls of the page pictures and connects the browser's notice.
    void initWebControls();
    void Prepare_Web_Page_View();
    /// Shows Capture_Url full screen, waits for it (at most 20 s) and saves it as HTTP_IMG.bmp.
    void Capture_WebPage();
    void Capture_Screen_To_Bmp();
    void Timer4000_Timer();
    void webvis_DownloadComplete();
    void Close_IE_Windows();
    platform::Picture LoadPictureWebSite(const QString& HtmlPageUrl);
    /// Sets Timer4000 to ms, switches it on and pumps events until its tick switched it off.
    void oneShotWait(int ms);
    /// Loader steps of a captured page (type "2" and "3") and of a page image (type "6").
    void loadCapturedPage(int i);
    void loadPageImage(int i);
    /// Saves the page's images into PHP.gif, the first only unless flagSavingImages is True; the
    /// number saved (0 when the page shows no image), or -1 with the reason in `error` when one
    /// cannot be saved.
    int Save_Page_Images(QString& error);
    bool Save_Image_By_Url(const QString& Dir, const QString& Url, QString& error);
    /// Saves the images of the page URLPHP into the emptied PHP folder; false when the folder
    /// then holds exactly one file, true otherwise or after an error.
    bool PHPDownloadToFile(const QString& URLPHP);
    static void Set_Always_On_Top(QWidget* hWnd, bool OnTop);
    void Set_Main_Always_On_Top();
    void Clear_Main_Always_On_Top();
    void Main_On_Top();
    void Main_Not_On_Top();
    void Show_TaskBar(bool Show);

    // ---- Slide show (pictures/show/) ----
    void imgClock_Timer();
    void Splitta5(const QString& ToSplit);
    void Show_WhoWeAre_Caption();
    void ImageConnesso_Click();
    /// Shows Pic in the picture view the current slot's kind needs, placed for the display mode.
    void Show_Picture(const platform::Picture& Pic);
    /// True when the display-mode word is exactly "Full_Screen".
    bool fullScreenMode() const;
    /// The area still pictures are fitted to in full-screen mode (twips: the screen less the status
    /// label), or an empty size in "Normal" mode, where they keep their own size.
    QSizeF stillPictureArea() const;
    /// The size in pixels the still-picture view shows a picture of `own` pixels at in the current
    /// display mode: the rectangle Show_Picture fits it to full screen, else its own size.
    QSize shownStillSize(QSize own) const;
    static void Calc_Ratio(int32_t A, int32_t B, double& R);
    /// Lays the status bar out (StatusBar::layOut) and gives it the start-up status text.
    void Disegna_Barra2();
    /// The scale bar's change: Ratio_X_Y = PotBar / 10, then Disegna_Barra2.
    void PotBar_Change();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void createControls();
    void connectHandlers();

    /// Loads the placeholder pictures into their hidden controls (pictures/placeholder_pictures.cpp).
    void loadPlaceholderPictures();
};
