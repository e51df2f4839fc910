// Start-up: the main window's load handler, the installation root, the work folders and the
// command line.
#include "shell/FormPicture.h"
#include "shell/setup/SetupPanel.h"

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

using namespace platform;
using namespace startup;

void FormPicture::Form_Load()
{
    Ratio_X_Y = static_cast<float>(screenWidthTwips()) / static_cast<float>(screenHeightTwips());
    Check_Portable_Path();
    setStyleSheet(QStringLiteral("FormPicture { background: black; }"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    FormYourTown->hide();
    setTop(FormYourTown, 55000);
    flagCollectionsUpdate = false;
    flagSilent = true;
    webvis->setVisible(false);
    ucGifView1->setVisible(false);
    Move(webvis, 0, 0, screenWidthTwips(), screenHeightTwips());
    WebPageToImgEnd = 0;
    cntAniGifFrame = 1;
    AniGif_Stem = QStringLiteral("_ANIGIF_");
    Init_Work_Dirs();
    Hide_HelpCaller();
    Grafica_Icone_Init();
    Http2BmpRunning = 0;
    panel->SSTCfg->setCurrentIndex(4);
    Lingua = 999;
    cntConnectWait = 10;
    ExitToProgram = false;
    Disable_Run_Exit_Buttons();
    weAre = creditText();
    Work_Path = Cirrolux_Work_Dir + u'/';
    Img_Path_Prefix = Cirrolux_Work_Dir + QStringLiteral("/Cirrolux6_Img");
    for (int i = 0; i <= 1999; ++i) {
        catalogue.listData[i].clear();
        catalogue.listURL[i].clear();
        catalogue.listURLnameOnly[i].clear();
        catalogue.listImageSELECTED[i].clear();
        catalogue.listOLDImageSELECTED[i].clear();
        catalogue.listIMAGEnotLoaded[i] = false;
        catalogue.listImageProperties[i] = 0;
    }
    cntPictures = 0;
    GLOBAL_IMAGE_CURRENT_POINTER = 0;
    cntLoadIndex = 0;
    User_Image_Path.clear();
    panel->SSTCfg_LblinserisciImg->clear();
    User_Message.clear();
    cntCounterDwLoadImage = 0;
    flagFullRefresh = 0;
    flagDebugCode = 0;
    Server_Script_Url = appConfig().server_script_url;
    applyCommandLine();
    Check_Config_Files();
    if (flagDebugCode == 1) {
        DisplayDebug()->show();
        DisplayDebug()->raise();
    }
    flagConfigChanged = 0;
    clockStatus = 0;
    layOutScreen();
    flagReplyReady = 1;
    flagCmdButton = CMD_SHOW;
    flagDownloading = 0;
    firstLaunch = 0;
    flagCatalogueSynced = 0;
    flagRefreshLoad = 0;
    timerClockSave = static_cast<int16_t>(imgClock.Interval());
    clockFromDebugSet = 0;
    panControl.setEnabled(false);
    timerflag->setStyleSheet(QStringLiteral("background: #ff0000;"));
    generalClock.setEnabled(true);
    Set_Help_File();
    // The version check is the first transfer of the process, long before the start-up wait sets
    // up the connection: on a network reached only through the proxy it must already use it.
    applySavedProxy();
    CheckVersion();
    Close_IE_Windows();
    flagSavingImages = false;
}

void FormPicture::applyCommandLine()
{
    if (CommandLineText.isEmpty())
        return;
    Splitta10();
    for (int i = 0; i <= 9; ++i) {
        const QString& word = CmdLineWords[i];
        if (word == u"DEBUG_CODE")
            flagDebugCode = 1;
        if (word == u"NOSILENT")
            flagSilent = false;
        if (word == u"LOCALHOST")
            Server_Script_Url = appConfig().local_server_script_url;
    }
}

void FormPicture::layOutScreen()
{
    const double halfScreenW = roundHalfEven(screenWidthTwips() / 2.0);
    const double halfScreenH = roundHalfEven(screenHeightTwips() / 2.0);
    setLeft(panel->SSTCfg, halfScreenW - roundHalfEven(Width(panel->SSTCfg) / 2.0));
    setTop(panel->SSTCfg, halfScreenH - roundHalfEven(Height(panel->SSTCfg) / 2.0));
    Disegna_Barra2();
    setLeft(lCountDown, 0);
    setWidth(lCountDown, screenWidthTwips());
    setTop(lCountDown, screenHeightTwips() - Height(whoWeAre) - Height(lCountDown));
    // The face only: the size the bar computed for the status caption (about 5 points) would make
    // the count-down, progress and missing-picture lines unreadable.
    QFont font = lCountDown->font();
    font.setFamily(whoWeAre->font().family());
    lCountDown->setFont(font);
    setWidth(lblMsgUser, screenWidthTwips());
}

void FormPicture::Check_Portable_Path()
{
    const PortableRoot root = portableRoot(App_Path);
    PortablesPath = root.root;
    if (!root.portable)
        MsgBox(QStringLiteral("ERRORE, LA DIR DELL'EXE PORTABLE DEVE CHIAMARSI \\App\\Cirrolux"), vbOKOnly);
}

void FormPicture::Init_Work_Dirs()
{
    // A portable root keeps its trailing separator: join without doubling it in every path shown.
    const QString data = joinPath(PortablesPath, QStringLiteral("Data"));
    Cirrolux_Work_Dir = data + QStringLiteral("/Cirrolux6_Work");
    Cirrolux_PHP_Dir = data + QStringLiteral("/Cirrolux_PHP");
    Cirrolux_Slide_Dir = data + QStringLiteral("/Cirrolux_SlideShow");
    Cirrolux_Collections_Dir = data + QStringLiteral("/Cirrolux_Collections");
    // A missing Data folder is created with the rest; a folder that cannot be made stops the
    // program, since none of its files could be kept.
    for (const QString& dir : {Cirrolux_Work_Dir, Cirrolux_Slide_Dir, Cirrolux_PHP_Dir, Cirrolux_Collections_Dir}) {
        if (!createFolder(dir))
            throw WorkFolderError(dir);
    }
    // A save killed halfway may have left the whole-file writer's temporary file beside its
    // target. The slide-show folder is the user's: the program never writes there.
    for (const QString& dir :
         {Cirrolux_Work_Dir, Cirrolux_PHP_Dir, Cirrolux_Collections_Dir, QFileInfo(extractorPath()).path()})
        removeStaleTemporaries(dir);
    QDir::setCurrent(Cirrolux_Collections_Dir);
}

void FormPicture::Splitta10()
{
    const SplitWords split = splitCommandLine(CommandLineText);
    CmdLineWords = split.words;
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
