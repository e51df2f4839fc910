#pragma once
// The main window's state in named parts: where the installation lives, the command line, the
// exchange with the picture server, the load cycle, the slide show, the start-up wait, the mode
// requests, the user's settings and the catalogue arrays. Plain values; the window holds one of each
// (FormPicture.h) and its procedures read and write them under the system's field names.
#include "platform/Picture.h"

#include <QSizeF>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

/// Requested modes of flagCmdButton.
enum : int16_t { CMD_SHOW = 0, CMD_TO_SETUP = 1, CMD_EXIT = 2, CMD_IN_SETUP = 3 };

/// What QueryServer stores from an accepted reply: nothing (only Ok), the addresses, the server
/// message, the ids, the descriptions or the credit records of the catalogue rows.
enum : int16_t {
    QUERY_OK_ONLY = 1,
    QUERY_ADDRESSES = 2,
    QUERY_MESSAGE = 3,
    QUERY_IDS = 4,
    QUERY_DESCRIPTIONS = 5,
    QUERY_CREDITS = 6
};

/// Load cycles of Load_Selected_Pictures: the Run button, the periodic reload, the saved selection
/// at the first show tick.
enum : int16_t { LOAD_RUN_BUTTON = 0, LOAD_RELOAD = 1, LOAD_SAVED_SELECTION = 2 };

/// Picture kind codes of listImageProperties.
enum : int16_t { KIND_NEW = 0, KIND_LOADED = 1, KIND_CAPTURED_PAGE = 2, KIND_ANIMATED = 4, KIND_PAGE_IMAGE = 6 };

inline constexpr int kCatalogueSize = 2001; ///< catalogue arrays hold indexes 0..2000

template <typename T> using CatalogueArray = std::array<T, kCatalogueSize>;

/// The catalogue arrays, indexes 0..2000, in two index spaces: by catalogue row (listURL,
/// listURLnameOnly, listURLcomment, listIdUrl, listCopyright) and by show slot (listIMAGE,
/// listImageProperties, listImageTime, listIMAGEnotLoaded, listImageSELECTED, listIdCopyright).
struct Catalogue {
    CatalogueArray<QString> listData;              ///< pieces of the last server reply
    CatalogueArray<QString> listURL;               ///< stored address of each catalogue row
    CatalogueArray<int16_t> listImageProperties{}; ///< picture kind of each slot (KIND_*)
    CatalogueArray<int16_t> listImageTime{};       ///< display time mark of each slot, 100 after a reset
    CatalogueArray<QString> listURLnameOnly;       ///< file name part of listURL
    CatalogueArray<QString> listURLcomment;        ///< description of each catalogue row
    CatalogueArray<int16_t> listIdUrl{};           ///< server id of each catalogue row
    CatalogueArray<platform::Picture> listIMAGE;   ///< the picture held for each slot
    CatalogueArray<QString> ItemsCodePic;          ///< code of each row, to match a loaded collection
    CatalogueArray<bool> listIMAGEnotLoaded{};     ///< slot shows a placeholder ("IMAGE MISSING")
    CatalogueArray<QString> listImageSELECTED;     ///< entries of the current cycle (a series fills several slots)
    CatalogueArray<QString> listOLDImageSELECTED;  ///< entries of the previous Run, to spot a change
    CatalogueArray<QString> listCopyright;         ///< credit record of each catalogue row
    CatalogueArray<int16_t> listIdCopyright{};     ///< catalogue row + 1 of each slot, 0 for none
    int16_t cntIdCopyright = 0;                    ///< next slot Add_To_ListIdCopyright fills
    QString strIdForBrowser;                       ///< the saved selection as the server expects it, "[_id_id_]"
};

/// Where the installation and its data live, set by the start-up.
struct WindowPaths {
    QString PortablesPath; ///< installation root, base of the four work folders
    QString App_Path;      ///< the program folder
    QString Cirrolux_Work_Dir;
    QString Cirrolux_Slide_Dir;
    QString Cirrolux_PHP_Dir; ///< pictures made by server scripts and page images
    QString Cirrolux_Collections_Dir;
    QString Work_Path;       ///< Cirrolux_Work_Dir and a separator: prefix of every work file
    QString Img_Path_Prefix; ///< file-name prefix of downloaded pictures and frame files
};

/// The command line and the switches its words set.
struct CommandLine {
    QString CommandLineText;              ///< the argument text Cirrolux was started with
    std::array<QString, 11> CmdLineWords; ///< the command line split at every "-"
    int16_t flagDebugCode = 0;            ///< 1 with DEBUG_CODE: diagnostic windows on
    bool flagSilent = true;               ///< the web view hides script errors (False with NOSILENT)
};

/// The exchange with the picture server and the maker's site: the query script, the reply awaited,
/// what the replies left for the show.
struct ServerExchange {
    QString Server_Script_Url;          ///< the query script's address, ending in "?"
    QString Reply_Text;                 ///< the last complete reply
    int16_t flagReplyReady = 1;         ///< 1 when a complete reply is in Reply_Text
    bool flagReplyFailed = false;       ///< the transfer of the request last started failed
    QString User_Message;               ///< server message, shown after the last picture of a cycle
    int16_t flagCatalogueSynced = 0;    ///< while 0 the first show tick synchronises the catalogue
    int16_t flagFullRefresh = 0;        ///< 1: the next synchronisation reloads the whole catalogue
    bool flagCollectionsUpdate = false; ///< the version check found newer collections
};

/// The load cycle under way: its counters, the picture and the page being loaded.
struct LoadCycle {
    QString tmpStrUrl;             ///< catalogue address of the picture being loaded, type code first
    int16_t cntPictures = 0;       ///< pictures loaded so far in the current cycle
    int16_t cntLoadIndex = 0;      ///< pictures in the current cycle
    int16_t flagDownloading = 0;   ///< 1 while a download cycle runs
    int16_t flagRefreshLoad = 0;   ///< 1 while the tick runs a refresh download cycle
    int16_t cntAniGifFrame = 1;    ///< number of the next animation-frame file
    QString AniGif_Stem;           ///< middle part of animation-frame file names
    int16_t Http2BmpRunning = 0;   ///< state of a web-page capture in progress
    int16_t WebPageToImgEnd = 0;   ///< end-of-page-load flag of a web-page capture
    bool flagSavingImages = false; ///< True while the page-image saver walks a page
    /// The still-picture area the catalogue pictures were decoded for ("Normal" mode's empty area
    /// at start); none once the slots' kinds were reset, so that the next load fetches every slot.
    std::optional<QSizeF> picturesHeldFor = QSizeF();
};

/// The slide show: the slot shown next, the show clock and the status texts.
struct ShowState {
    int16_t GLOBAL_IMAGE_CURRENT_POINTER = 0; ///< show slot of the next picture to show
    int32_t cntCounterDwLoadImage = 0;        ///< show seconds since the last download cycle
    int16_t clockStatus = 0;                  ///< 1 while a slide-show tick runs
    int16_t clockFromDebugSet = 0;            ///< 1 after a diagnostic button forced imgClock to 1000 ms
    int16_t timerClockSave = 0;               ///< imgClock interval saved while it is forced
    double Base_Interval = 0;                 ///< show time per picture in ms; empty (0) until the loader sets it
    QString StatusText1;
    QString StatusText2;
    QString weAre;            ///< fixed credit text, start of the first status line
    QString Aggiornare;       ///< update notice appended to the first status line
    QString LastUpdate;       ///< refresh stamp appended to the first status line
    QString Copyright_Record; ///< credit record of the picture on show
    std::array<QString, 6> CopyrightFields;
};

/// The start-up connection wait: the logo pause, the probe of the picture server and its count-down.
struct StartupWait {
    int16_t firstLaunch = 0;         ///< utilityTmr phase: 0 logo not shown, 1 shown, 2 start-up complete
    int16_t cntConnectWait = 10;     ///< start-up wait count-down
    int16_t connectPhase = 0;        ///< start-up wait phase, kept between ticks
    bool generalTickRunning = false; ///< a start-up wait tick runs (a tick arriving meanwhile is skipped)
    bool loadHandlerWaits = false;   ///< the load handler waits for its version check: no tick yet
};

/// The mode machine: the mode requested and the way out.
struct ModeRequests {
    int16_t flagCmdButton = 0;       ///< requested mode (CMD_*), carried out by panControl
    bool ExitToProgram = false;      ///< set once Cirrolux is to end; a step that waits goes no further
    int16_t cntPanTicks = 0;         ///< mode-timer tick counter
    bool exitAfterCleanup = false;   ///< the pending exit was requested by a settings cleanup
    bool goodbyeOpen = false;        ///< the goodbye message is on screen; the exit watcher waits
    bool setupClickRunning = false;  ///< the setup button's click runs: clicks do nothing, the show stands still
    bool runSequenceRunning = false; ///< a Run waits for its check, query or load: Run and setup do nothing
};

/// One row of the selection list: its text (" - " and the catalogue row's description) and whether
/// it is ticked, that is chosen for the show.
struct SelectionRow {
    QString text;
    bool ticked = false;
};

/// The user's settings as the window holds them.
struct SettingsState {
    int16_t RUNNING_MODE = 0;      ///< 2 no valid settings file (first start), 1 settings read
    int16_t flagConfigChanged = 0; ///< 1 after a setup change not yet saved
    int16_t DisplayMode = 1;       ///< 1 full screen, 0 picture at its own size
    QString User_Image_Path;       ///< the user's own picture; empty for none
    int16_t Lingua = 999;          ///< 1 English, 2 Italian, 3 French, 4 Spanish, 999 not chosen
    // What the setup panel's boxes and selection list hold, kept in step with them by the panel's
    // change events (shell/setup/setup_panel.cpp): the show, the loader and the settings files read
    // these values, never the controls.
    QString downloadMinutes;             ///< download interval in minutes, as typed in SSTCfg_timeDwLoad
    QString slideSeconds;                ///< slide time per picture in seconds, as typed in SSTCfg_timeRefresh
    QString modeWord;                    ///< txtDisplay's mode word: "Full_Screen" full screen, else own size
    std::vector<SelectionRow> selection; ///< the rows of Tabella_Mappe_Selezionate, in list order
};
