// Start-up: the main window's load handler, the installation root, the work folders and the
// command line.
#include "shell/FormPicture.h"
#include "shell/setup/SetupPanel.h"

#include "pictures/show/PictureViews.h"
#include "pictures/show/StatusBar.h"
#include "platform/Config.h"
#include "platform/Files.h"
#include "platform/MsgBox.h"
#include "platform/Screen.h"
#include "platform/Units.h"
#include "platform/WebBrowser.h"
#include "shell/DisplayDebug.h"
#include "shell/StartupRules.h"
#include "shell/setup/TownFrame.h"
#include "ucGifView/ucGifView.h"

#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>

using namespace platform;
using namespace startup;

namespace {
void applyCommandLine(FormPicture& f)
{
    if (f.command.CommandLineText.isEmpty())
        return;
    f.Splitta10();
    for (int i = 0; i <= 9; ++i) {
        const QString& word = f.command.CmdLineWords[i];
        if (word == u"DEBUG_CODE")
            f.command.flagDebugCode = 1;
        if (word == u"NOSILENT")
            f.command.flagSilent = false;
        if (word == u"LOCALHOST")
            f.server.Server_Script_Url = appConfig().local_server_script_url;
    }
}

void layOutScreen(FormPicture& f)
{
    const double halfScreenW = roundHalfEven(screenWidthTwips() / 2.0);
    const double halfScreenH = roundHalfEven(screenHeightTwips() / 2.0);
    setLeft(f.panel->SSTCfg, halfScreenW - roundHalfEven(Width(f.panel->SSTCfg) / 2.0));
    setTop(f.panel->SSTCfg, halfScreenH - roundHalfEven(Height(f.panel->SSTCfg) / 2.0));
    f.Disegna_Barra2();
    setLeft(f.statusBar->lCountDown, 0);
    setWidth(f.statusBar->lCountDown, screenWidthTwips());
    setTop(f.statusBar->lCountDown,
           screenHeightTwips() - Height(f.statusBar->whoWeAre) - Height(f.statusBar->lCountDown));
    // The face only: the size the bar computed for the status caption (about 5 points) would make
    // the count-down, progress and missing-picture lines unreadable.
    QFont font = f.statusBar->lCountDown->font();
    font.setFamily(f.statusBar->whoWeAre->font().family());
    f.statusBar->lCountDown->setFont(font);
    setWidth(f.lblMsgUser, screenWidthTwips());
}
} // namespace

void FormPicture::Form_Load()
{
    statusBar->Ratio_X_Y = static_cast<float>(screenWidthTwips()) / static_cast<float>(screenHeightTwips());
    Check_Portable_Path();
    setStyleSheet(QStringLiteral("FormPicture { background: black; }"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    FormYourTown->hide();
    setTop(FormYourTown, 55000);
    server.flagCollectionsUpdate = false;
    command.flagSilent = true;
    views->webvis->setVisible(false);
    views->ucGifView1->setVisible(false);
    Move(views->webvis, 0, 0, screenWidthTwips(), screenHeightTwips());
    load.WebPageToImgEnd = 0;
    load.cntAniGifFrame = 1;
    load.AniGif_Stem = QStringLiteral("_ANIGIF_");
    Init_Work_Dirs();
    Hide_HelpCaller();
    Grafica_Icone_Init();
    load.Http2BmpRunning = 0;
    panel->SSTCfg->setCurrentIndex(4);
    settings.Lingua = 999;
    startup.cntConnectWait = 10;
    modes.ExitToProgram = false;
    Disable_Run_Exit_Buttons();
    slideShow.weAre = creditText();
    paths.Work_Path = paths.Cirrolux_Work_Dir + u'/';
    paths.Img_Path_Prefix = paths.Cirrolux_Work_Dir + QStringLiteral("/Cirrolux6_Img");
    for (int i = 0; i <= 1999; ++i) {
        catalogue.listData[i].clear();
        catalogue.listURL[i].clear();
        catalogue.listURLnameOnly[i].clear();
        catalogue.listImageSELECTED[i].clear();
        catalogue.listOLDImageSELECTED[i].clear();
        catalogue.listIMAGEnotLoaded[i] = false;
        catalogue.listImageProperties[i] = 0;
    }
    load.cntPictures = 0;
    slideShow.GLOBAL_IMAGE_CURRENT_POINTER = 0;
    load.cntLoadIndex = 0;
    settings.User_Image_Path.clear();
    panel->SSTCfg_LblinserisciImg->clear();
    server.User_Message.clear();
    slideShow.cntCounterDwLoadImage = 0;
    server.flagFullRefresh = 0;
    command.flagDebugCode = 0;
    server.Server_Script_Url = appConfig().server_script_url;
    applyCommandLine(*this);
    Check_Config_Files();
    if (command.flagDebugCode == 1) {
        DisplayDebug()->show();
        DisplayDebug()->raise();
    }
    settings.flagConfigChanged = 0;
    slideShow.clockStatus = 0;
    layOutScreen(*this);
    server.flagReplyReady = 1;
    modes.flagCmdButton = CMD_SHOW;
    load.flagDownloading = 0;
    startup.firstLaunch = 0;
    server.flagCatalogueSynced = 0;
    load.flagRefreshLoad = 0;
    slideShow.timerClockSave = static_cast<int16_t>(imgClock.Interval());
    slideShow.clockFromDebugSet = 0;
    panControl.setEnabled(false);
    statusBar->timerflag->setStyleSheet(QStringLiteral("background: #ff0000;"));
    generalClock.setEnabled(true);
    Set_Help_File();
    // The version check is the first transfer of the process, long before the start-up wait sets
    // up the connection: on a network reached only through the proxy it must already use it.
    applySavedProxy();
    {
        // The window pumps events while the check waits; the start-up wait begins only after the
        // load handler has returned.
        const QScopedValueRollback waiting(startup.loadHandlerWaits, true);
        CheckVersion();
    }
    Close_IE_Windows();
    load.flagSavingImages = false;
}

void FormPicture::Check_Portable_Path()
{
    const PortableRoot root = portableRoot(paths.App_Path);
    paths.PortablesPath = root.root;
    if (!root.portable)
        MsgBox(QStringLiteral("ERRORE, LA DIR DELL'EXE PORTABLE DEVE CHIAMARSI \\App\\Cirrolux"), vbOKOnly);
}

void FormPicture::Init_Work_Dirs()
{
    // A portable root keeps its trailing separator: join without doubling it in every path shown.
    const QString data = joinPath(paths.PortablesPath, QStringLiteral("Data"));
    paths.Cirrolux_Work_Dir = data + QStringLiteral("/Cirrolux6_Work");
    paths.Cirrolux_PHP_Dir = data + QStringLiteral("/Cirrolux_PHP");
    paths.Cirrolux_Slide_Dir = data + QStringLiteral("/Cirrolux_SlideShow");
    paths.Cirrolux_Collections_Dir = data + QStringLiteral("/Cirrolux_Collections");
    // A missing Data folder is created with the rest; a folder that cannot be made stops the
    // program, since none of its files could be kept.
    for (const QString& dir :
         {paths.Cirrolux_Work_Dir, paths.Cirrolux_Slide_Dir, paths.Cirrolux_PHP_Dir, paths.Cirrolux_Collections_Dir}) {
        if (!createFolder(dir))
            throw WorkFolderError(dir);
    }
    // A save killed halfway may have left the whole-file writer's temporary file beside its
    // target. The slide-show folder is the user's: the program never writes there.
    for (const QString& dir : {paths.Cirrolux_Work_Dir, paths.Cirrolux_PHP_Dir, paths.Cirrolux_Collections_Dir,
                               QFileInfo(extractorPath()).path()})
        removeStaleTemporaries(dir);
    QDir::setCurrent(paths.Cirrolux_Collections_Dir);
}

void FormPicture::Splitta10()
{
    const SplitWords split = splitCommandLine(command.CommandLineText);
    command.CmdLineWords = split.words;
    for (int i = 0; i < split.tooManyMessages; ++i)
        MsgBox(QStringLiteral("Errore. troppi parametri nella linea di comando file EXE"), vbOKOnly);
}

void FormPicture::Hide_HelpCaller()
{
    setLeft(HelpCaller, screenWidthTwips() + 100);
    setTop(HelpCaller, screenWidthTwips() + 100);
}

void FormPicture::Grafica_Icone_Init() {}

void FormPicture::Empty_Procedure() {}
