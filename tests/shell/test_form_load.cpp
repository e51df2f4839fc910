/*
 * Checks what Form_Load does at start-up, each test building the window through the fixture's
 * create() or load() under root(). It covers the portable folder layout and working directory, the
 * start values of flags, timers and arrays, and the command-line keywords. It also covers the
 * diagnostic window, the error on an uncreatable work folder, the message line's font, the
 * window's geometry, plain-text labels and the removal of stale save temporaries. Warnings shown
 * are read back from boxPrompts(), and form.reset() drops a window so that another load can follow
 * in the same test.
 */
#include "shell/setup/SetupPanel.h"
#include "support/MainWindowFixture.h"

#include "pictures/show/StatusBar.h"
#include "platform/Config.h"
#include "platform/Files.h"
#include "platform/PlatformTestHelpers.h"
#include "shell/DisplayDebug.h"
#include "shell/StartupRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

using namespace startup;

using FormLoad = MainWindowFixture;

// In the portable layout root() is the program's folder. PortablesPath is that folder with a
// trailing slash, the four work folders are made under Data, and the current directory becomes the
// collections folder.
TEST_F(FormLoad, PortableInstallCreatesWorkFoldersWithoutWarning)
{
    FormPicture& f = load();
    EXPECT_TRUE(boxPrompts().isEmpty());
    EXPECT_EQ(f.paths.PortablesPath, root() + u'/');
    for (const QString& dir : {f.paths.Cirrolux_Work_Dir, f.paths.Cirrolux_Slide_Dir, f.paths.Cirrolux_PHP_Dir,
                               f.paths.Cirrolux_Collections_Dir})
        EXPECT_TRUE(platform::folderExists(dir)) << dir.toStdString();
    // canonicalPath on both sides, so that links or relative parts in the root do not break the
    // comparison.
    EXPECT_EQ(QDir::current().canonicalPath(),
              QDir(root() + QStringLiteral("/Data/Cirrolux_Collections")).canonicalPath());
    EXPECT_EQ(f.paths.Work_Path, f.paths.Cirrolux_Work_Dir + u'/');
    EXPECT_EQ(f.paths.Img_Path_Prefix, f.paths.Cirrolux_Work_Dir + QStringLiteral("/Cirrolux6_Img"));
}

// A program folder named App/CIRROLUX rather than App/Cirrolux brings one Italian warning, yet the
// start goes on. PortablesPath is that folder itself, with no trailing slash, and the work folder
// is still made under its Data.
TEST_F(FormLoad, NonPortableFolderWarnsInItalianAndUsesTheProgramFolder)
{
    const QString folder = root() + QStringLiteral("/App/CIRROLUX");
    create({}, folder).Form_Load();
    ASSERT_EQ(boxPrompts().size(), 1);
    EXPECT_EQ(boxPrompts()[0], QStringLiteral("ERRORE, LA DIR DELL'EXE PORTABLE DEVE CHIAMARSI \\App\\Cirrolux"));
    EXPECT_EQ(form->paths.PortablesPath, folder);
    EXPECT_TRUE(platform::folderExists(folder + QStringLiteral("/Data/Cirrolux6_Work")));
}

// Every list is checked across indices 0 to 1999. ASSERT stops at the first filled entry instead
// of reporting up to two thousand failures.
TEST_F(FormLoad, StartUpValues)
{
    FormPicture& f = load();
    EXPECT_EQ(f.settings.Lingua, 999);
    EXPECT_EQ(f.modes.flagCmdButton, CMD_SHOW);
    EXPECT_EQ(f.server.flagReplyReady, 1);
    EXPECT_EQ(f.startup.cntConnectWait, 10);
    EXPECT_EQ(f.load.AniGif_Stem, QStringLiteral("_ANIGIF_"));
    EXPECT_EQ(f.slideShow.timerClockSave, 500);
    EXPECT_FALSE(f.modes.ExitToProgram);
    EXPECT_TRUE(f.generalClock.Enabled());
    EXPECT_FALSE(f.panControl.Enabled());
    EXPECT_FALSE(f.imgClock.Enabled());
    EXPECT_FALSE(f.utilityTmr.Enabled());
    // Page 4 of the setup panel is current, while the panel itself stays hidden.
    EXPECT_EQ(f.panel->SSTCfg->currentIndex(), 4);
    EXPECT_FALSE(f.panel->SSTCfg->isVisibleTo(&f));
    EXPECT_EQ(f.server.Server_Script_Url, platform::appConfig().server_script_url);
    EXPECT_TRUE(f.slideShow.weAre.endsWith(QStringLiteral(" Ver. 6.1.1P ")));
    for (int i = 0; i <= 1999; ++i) {
        ASSERT_TRUE(f.catalogue.listURL[i].isEmpty());
        ASSERT_TRUE(f.catalogue.listImageSELECTED[i].isEmpty());
        ASSERT_FALSE(f.catalogue.listIMAGEnotLoaded[i]);
        ASSERT_EQ(f.catalogue.listImageProperties[i], 0);
    }
}

// One command line and its three expected outcomes: debug code on, silent mode, and the local
// server script address chosen.
struct KeywordCase {
    const char* commandLine;
    bool debug;
    bool silent;
    bool local;
};

// Keywords match exactly and by case, so lower case or a trailing space fails, and silent is on
// unless NOSILENT is read. LOCALHOST after nine dashes still counts but after ten does not, while
// NOSILENT before ten dashes still counts.
TEST_F(FormLoad, CommandLineKeywordsCompareExactly)
{
    const KeywordCase cases[] = {
        {"-DEBUG_CODE-NOSILENT", true, false, false}, {"-LOCALHOST", false, true, true},
        {"debug_code", false, true, false},           {"DEBUG_CODE ", false, true, false},
        {"NOSILENT----------", false, false, false},  {"---------LOCALHOST", false, true, true},
        {"----------LOCALHOST", false, true, false},
    };
    for (const KeywordCase& c : cases) {
        FormPicture& f = load(QString::fromUtf8(c.commandLine));
        EXPECT_EQ(f.command.flagDebugCode == 1, c.debug) << c.commandLine;
        EXPECT_EQ(f.command.flagSilent, c.silent) << c.commandLine;
        EXPECT_EQ(f.server.Server_Script_Url == platform::appConfig().local_server_script_url, c.local)
            << c.commandLine;
        // The window is dropped so that the next case loads a fresh one.
        form.reset();
    }
}

// Ten dashes bring exactly one error box, and -DEBUG_CODE, read before them, still sets the flag.
TEST_F(FormLoad, TenDashesShowOneMessageAndEarlierKeywordsStillWork)
{
    FormPicture& f = load(QStringLiteral("-DEBUG_CODE---------"));
    EXPECT_EQ(boxPrompts(), QStringList{QStringLiteral("Errore. troppi parametri nella linea di comando file EXE")});
    EXPECT_EQ(f.command.flagDebugCode, 1);
}

// -DEBUG_CODE alone creates the diagnostic window, shows it and enables its dbDisplay.
TEST_F(FormLoad, DebugCodeShowsTheDiagnosticWindow)
{
    FormPicture& f = load(QStringLiteral("-DEBUG_CODE"));
    ASSERT_TRUE(f.hasDisplayDebug());
    EXPECT_TRUE(f.DisplayDebug()->isVisible());
    EXPECT_TRUE(f.DisplayDebug()->dbDisplay.Enabled());
}

TEST_F(FormLoad, UncreatableWorkFolderStopsWithAnError)
{
    // A plain file where the Data folder should be: no folder can be made below it.
    QFile blocker(root() + QStringLiteral("/Data"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // With Data taken by a plain file, load() must throw WorkFolderError instead of returning a
    // window.
    EXPECT_THROW(load(), WorkFolderError);
}

// Form_Load copies the caption's font family to the message line but not its size. The ASSERT
// makes sure the two sizes differ to begin with; otherwise the kept size would prove nothing.
TEST_F(FormLoad, MessageLineTakesTheFaceOfTheStatusCaptionButKeepsItsOwnSize)
{
    FormPicture& f = create();
    const qreal ownSize = f.statusBar->lCountDown->font().pointSizeF();
    QFont face = f.statusBar->whoWeAre->font();
    face.setFamily(QStringLiteral("Courier New"));
    f.statusBar->whoWeAre->setFont(face);
    f.Form_Load();
    ASSERT_NE(f.statusBar->whoWeAre->font().pointSizeF(), ownSize) << "the bar gives the caption a size of its own";
    EXPECT_EQ(f.statusBar->lCountDown->font().family(), f.statusBar->whoWeAre->font().family());
    EXPECT_EQ(f.statusBar->lCountDown->font().pointSizeF(), ownSize);
}

// geometryChanged is emitted by hand with each new size, and the window must follow each one
// exactly.
TEST_F(FormLoad, MainWindowHasExactlyTheScreenGeometryAlsoAfterAResolutionChange)
{
    FormPicture& f = load();
    QScreen* screen = QGuiApplication::primaryScreen();
    // Frameless and shown without a window manager's help: nobody else sizes the window.
    f.setWindowFlag(Qt::FramelessWindowHint);
    f.show();
    EXPECT_EQ(f.geometry(), screen->geometry());
    // A change of resolution as the screen reports it.
    emit screen->geometryChanged(QRect(0, 0, 1920, 1080));
    EXPECT_EQ(f.geometry(), QRect(0, 0, 1920, 1080));
    emit screen->geometryChanged(QRect(0, 0, 1024, 768));
    EXPECT_EQ(f.geometry(), QRect(0, 0, 1024, 768));
}

// Every label that shows text from outside must use Qt::PlainText, so markup such as an img tag
// pointing at a local file stays literal text and is never rendered.
TEST_F(FormLoad, LabelsShowingOutsideTextShowItAsPlainText)
{
    FormPicture& f = load(QStringLiteral("-DEBUG_CODE"));
    const std::pair<const char*, QLabel*> labels[] = {
        {"whoWeAre (credit lines)", f.statusBar->whoWeAre},
        {"lblMsgUser (server message)", f.lblMsgUser},
        {"lCountDown (message line)", f.statusBar->lCountDown},
        {"SSTCfg_LblinserisciImg (own picture path)", f.panel->SSTCfg_LblinserisciImg},
        {"labelLst (addresses, server message)", f.DisplayDebug()->labelLst},
        {"url_attuale (address)", f.DisplayDebug()->url_attuale},
    };
    for (const auto& [name, label] : labels) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
        label->setText(QStringLiteral("<img src=\"file:///etc/hostname\"><b>x</b>"));
        EXPECT_EQ(label->text(), QStringLiteral("<img src=\"file:///etc/hostname\"><b>x</b>")) << name;
    }
}

// A save killed halfway leaves the writer's temporary file beside its target: the start removes
// those of the program's own folders, and no other file, whatever its name looks like: the
// collections folder and the slide-show folder hold the user's own files.
TEST_F(FormLoad, StaleTemporariesOfTheProgramsFoldersAreRemovedAtStart)
{
    const QString data = root() + QStringLiteral("/Data");
    // Removed: names with the .cirrolux-save- prefix and a twelve-character tail, in the work
    // folder, the PHP folder and both collections folders.
    const QStringList temporaries = {
        data + QStringLiteral("/Cirrolux6_Work/.cirrolux-save-nAdrDbX1y2z3"),
        data + QStringLiteral("/Cirrolux_PHP/.cirrolux-save-fbHBPs000000"),
        data + QStringLiteral("/Cirrolux_Collections/.cirrolux-save-hDULHwabcdef"),
        appFolder() + QStringLiteral("/Cirrolux_Collections/.cirrolux-save-QwErTyQwErTy"),
    };
    // Kept: other tails such as .bak or six characters, and the prefixed name inside the
    // slide-show folder.
    const QStringList kept = {
        data + QStringLiteral("/Cirrolux6_Work/Cirrolux6_Proxy.bak"),
        data + QStringLiteral("/Cirrolux6_Work/Cirrolux6_Config.dat.nAdrDb"),
        data + QStringLiteral("/Cirrolux_PHP/notes.txt.edited"),
        data + QStringLiteral("/Cirrolux_Collections/Europe.backup"),
        data + QStringLiteral("/Cirrolux_Collections/MyTrip.xml.backup"),
        data + QStringLiteral("/Cirrolux_Collections/Europe.xml.Before"),
        data + QStringLiteral("/Cirrolux_Collections/Collection_20240101.xml.hDULHw"),
        data + QStringLiteral("/Cirrolux_Collections/Collection_20240101.xml"),
        appFolder() + QStringLiteral("/Cirrolux_Collections/photo.jpg.signed"),
        data + QStringLiteral("/Cirrolux_SlideShow/holiday.jpg.AbCdEf"),
        data + QStringLiteral("/Cirrolux_SlideShow/.cirrolux-save-AbCdEfAbCdEf"),
    };
    for (const QString& path : temporaries + kept) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("left by an earlier run");
        f.close();
        // Removed and kept files alike are backdated by 600, so only name and folder separate the
        // two lists.
        ASSERT_TRUE(platform_test::backdate(path, 600));
    }
    load();
    for (const QString& path : temporaries)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : kept)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}
