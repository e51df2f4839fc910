// The program's end asked in the middle of a step that waits pumping events, for real: the suite
// starts itself again as a child process, which makes the window and begins the step against this
// process's picture site; once the step's slow transfer is under way (or its "updated" notice is
// up) the child closes the window, clicks Exit or gets SIGTERM. The child must be gone at once with
// a success, the site must see no request after the close (no further entry, no page, no query), no
// half-written file may be left, the settings files must be as they were (the panel's Exit saves
// them whole first), and no process of the child's web engine may be left working.
#include "pictures/PictureTestSupport.h"
#include "pictures/ShowTestCatalogue.h"
#include "platform/ChildProcesses.h"
#include "platform/Config.h"
#include "platform/Events.h"
#include "platform/Shell.h"
#include "platform/TextFile.h"
#include "platform/WholeFile.h"
#include "shell/SettingsFiles.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/prctl.h>

using namespace pictures_test;
using namespace std::chrono_literals;

namespace {

constexpr char kCaseVariable[] = "CIRROLUX_EXIT_CASE";
constexpr char kSiteVariable[] = "CIRROLUX_EXIT_SITE";
constexpr char kSignalVariable[] = "CIRROLUX_EXIT_SIGNAL";
constexpr char kScriptVariable[] = "CIRROLUX_EXIT_SCRIPT";

constexpr char kCurrentPage[] = "Cirrolux_6.1.1P,Collection_001";
constexpr char kNewCollectionsPage[] = "Cirrolux_6.1.1P,Collection_002,";

/// How the program is asked to end.
enum class Quit {
    WindowClose, ///< the window is closed, as by the window manager
    PanelExit,   ///< the setup panel's Exit: the settings are saved, then the goodbye
    Terminate,   ///< SIGTERM from outside, as a desktop session sends it at logout
};

/// One step that waits, set up in the child against the site `site` and started there.
struct ExitCase {
    const char* name;
    const char* slowPath;    ///< the resource that comes slowly while the step waits; none: the
                             ///< close comes while the "updated" notice is up
    int slowRequest;         ///< the request of it the step waits for (a page's image: the second)
    const char* versionPage; ///< what the site's version page says; none: it comes slowly
    Quit quit;
    void (*run)(FormPicture& f, const QString& site);
    /// The child's time scale: the notice keeps its real three seconds, so that the close surely
    /// comes while it is up however busy the machine is.
    double timeScale = 0.2;
};

void PrintTo(const ExitCase& c, std::ostream* out)
{
    *out << c.name;
}

// ---- The steps, as the child runs them ----

/// The entries that follow the slow one: a captured page and a page image, each fetched at once
/// by a step that goes on.
QStringList pagesAfter(const QString& site)
{
    return {u'2' + site.mid(1) + QStringLiteral("/pages/blue.html"),
            u'6' + site.mid(1) + QStringLiteral("/pages/image.html")};
}

/// A show tick whose reload is due, over `entries`.
void showTickReload(FormPicture& f, const QStringList& entries)
{
    prepareDueReload(f, entries);
    f.imgClock_Timer();
}

void showTickLoad(FormPicture& f, const QString& site)
{
    showTickReload(f, QStringList{site + QStringLiteral("/slow.jpg")} + pagesAfter(site));
}

void seriesLoad(FormPicture& f, const QString& site)
{
    showTickReload(f, QStringList{u'5' + site.mid(1) + QStringLiteral("/s/img*.jpg,1,1,2,2")} + pagesAfter(site));
}

void pageImageLoad(FormPicture& f, const QString& site)
{
    showTickReload(f, {u'6' + site.mid(1) + QStringLiteral("/pi/page.html"),
                       u'2' + site.mid(1) + QStringLiteral("/pages/blue.html")});
}

/// The settings the panel's Exit saves: the timer boxes and the three ticked rows with their ids.
const settings_files::ConfigValues kTypedSettings{QStringLiteral("17"), QStringLiteral("6"),
                                                  settings_files::kFullScreen, QString()};
const std::vector<settings_files::RowId> kTickedRows{{0, 101}, {1, 102}, {2, 103}};

/// The panel open with three ticked rows (the slow picture, then the pages) and new timer values,
/// then the Run.
void runLoad(FormPicture& f, const QString& site)
{
    f.catalogue.listURL[0] = site + QStringLiteral("/slow.jpg");
    const QStringList pages = pagesAfter(site);
    for (const auto& [row, id] : kTickedRows) {
        if (row > 0)
            f.catalogue.listURL[row] = pages[row - 1];
        f.catalogue.listIdUrl[row] = id;
        auto* item = new QListWidgetItem(QStringLiteral("row %1").arg(row), f.panel->Tabella_Mappe_Selezionate);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    openPanelInSetupMode(f);
    f.setDisplayModeWord(kTypedSettings.modeWord);
    f.panel->SSTCfg_timeDwLoad->setText(kTypedSettings.downloadMinutes);
    f.panel->SSTCfg_timeRefresh->setText(kTypedSettings.slideSeconds);
    f.SSTCfg_cmdConferma_Click();
}

/// The first show tick after start-up: the saved selection fetched from the picture server, its
/// pictures loaded, the "updated" notice, then the credit records.
void firstShowTick(FormPicture& f, const QString&)
{
    show_test::writeSettings(f.paths.Work_Path, QStringLiteral("15"), QStringLiteral("4"));
    show_test::writePictureList(f.paths.Work_Path, show_test::savedSelectionLines());
    f.server.Server_Script_Url = QString::fromLocal8Bit(qgetenv(kScriptVariable));
    f.server.flagCatalogueSynced = 0;
    f.modes.flagCmdButton = CMD_SHOW;
    f.imgClock_Timer();
}

void setupButton(FormPicture& f, const QString&)
{
    f.modes.flagCmdButton = CMD_SHOW;
    f.btSetup_Click();
}

void startUp(FormPicture& f, const QString&)
{
    f.Form_Load();
}

const ExitCase kCases[] = {
    {"ShowTickLoad", "/slow.jpg", 1, kCurrentPage, Quit::WindowClose, &showTickLoad},
    {"TerminateDuringAShowTickLoad", "/slow.jpg", 1, kCurrentPage, Quit::Terminate, &showTickLoad},
    {"SeriesLoad", "/s/img01.jpg", 1, kCurrentPage, Quit::WindowClose, &seriesLoad},
    // The browser asks for the page's image first; the program's own download of it comes second.
    {"PageImageLoad", "/pi/slow.gif", 2, kCurrentPage, Quit::WindowClose, &pageImageLoad},
    {"RunLoad", "/slow.jpg", 1, kCurrentPage, Quit::WindowClose, &runLoad},
    {"VersionCheckOfTheSetupButton", "/currentversion.html", 1, nullptr, Quit::WindowClose, &setupButton},
    {"ExtractorOfTheSetupButton", "/collections.exe", 1, kNewCollectionsPage, Quit::WindowClose, &setupButton},
    {"VersionCheckAtStartUp", "/currentversion.html", 1, nullptr, Quit::WindowClose, &startUp},
    {"PanelExitDuringTheRunsVersionCheck", "/currentversion.html", 1, nullptr, Quit::PanelExit, &runLoad},
    {"UpdatedNoticeOfTheFirstShowTick", nullptr, 0, kCurrentPage, Quit::WindowClose, &firstShowTick, 1.0},
};

const ExitCase* caseNamed(const QByteArray& name)
{
    for (const ExitCase& c : kCases)
        if (name == c.name)
            return &c;
    return nullptr;
}

/// A digest of every settings file below `folder` (names and contents).
QByteArray settingsDigest(const QString& folder)
{
    QStringList files;
    for (QDirIterator it(folder, {QStringLiteral("*.dat")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next();
    files.sort();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& file : files) {
        hash.addData(file.toUtf8());
        hash.addData(readBytes(file));
    }
    return hash.result().toHex();
}

/// A file's lines joined by "|", for a readable message; "(no file)" when it cannot be read.
std::string joined(const std::optional<QStringList>& lines)
{
    return lines ? lines->join(u'|').toStdString() : "(no file)";
}

qint64 steadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// ---- The child ----

class ExitChild : public PictureWindowTest {
protected:
    void SetUp() override
    {
        // Skipped before any window exists: the parent must start no web engine of its own.
        if (!caseNamed(qgetenv(kCaseVariable)))
            GTEST_SKIP() << "runs only as the child process of ExitDuringWait";
        PictureWindowTest::SetUp();
    }
};

TEST_F(ExitChild, RunsOneCase)
{
    const ExitCase* c = caseNamed(qgetenv(kCaseVariable));
    const QString site = QString::fromLocal8Bit(qgetenv(kSiteVariable));
    const QString signal = QString::fromLocal8Bit(qgetenv(kSignalVariable));
    platform::setEndProcessHook({});      // the program's own end
    platform::setTimeScale(c->timeScale); // the web engine needs time to load a page inside the waits
    platform::AppConfig config = loopbackConfig();
    config.site_url = site;
    config.local_site_url = site;
    config.extractor_public_key = QByteArray(32, 'k'); // without a key the extractor is never fetched
    platform::setAppConfig(config);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(window().extractorPath()).path()));
    FormPicture& f = window();
    f.settings.Lingua = 1;
    // The close (the Exit, or the parent's SIGTERM once this says CLOSE) comes inside the step's
    // wait: once the parent has seen the slow transfer under way, or once the notice has been up on
    // two of the window's turns (a notice that held the window would be seen on one at the most).
    int noticeTurns = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        noticeTurns += f.MessaggioAggiornate->isVisibleTo(&f) ? 1 : 0;
        if (c->slowPath ? !QFile::exists(signal) : noticeTurns < 2)
            return;
        closer.stop();
        std::printf("CLOSE %lld %s %s\n", static_cast<long long>(steadyNowNs()), settingsDigest(root()).constData(),
                    QFile::encodeName(root()).constData());
        std::fflush(stdout);
        if (c->quit == Quit::PanelExit) {
            click(*f.panel, "SSTCfg_ExitProgram");
            f.panControl_Timer();
        } else if (c->quit == Quit::WindowClose) {
            f.close();
        }
    });
    closer.start(10);
    c->run(f, site);
    std::printf("STEP WENT ON\n");
    std::fflush(stdout);
    std::_Exit(3);
}

// ---- The parent ----

/// The command lines of this process's descendants, one a line.
std::string stillRunning()
{
    std::string lines;
    for (const auto& [pid, sample] : platform_test::descendants())
        lines += std::to_string(pid) + ": " +
                 readBytes(QStringLiteral("/proc/%1/cmdline").arg(pid)).replace('\0', ' ').toStdString() + "\n";
    return lines;
}

class ExitDuringWait : public ::testing::TestWithParam<ExitCase> {
protected:
    void SetUp() override
    {
        // The child's web-engine processes are handed to this process when the child is gone, so
        // that any left working are seen.
        ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        const ExitCase& c = GetParam();
        const QByteArray picture = noiseJpeg(120); // some 17 s at 1200 bytes a second
        site.put("/currentversion.html", c.versionPage ? QByteArray(c.versionPage) : QByteArray());
        site.put("/pages/blue.html", "<html><body style=\"background:#00f\"></body></html>");
        site.put("/pages/image.html", "<html><body><img src=\"../first.gif\"></body></html>");
        site.put("/first.gif", sampleGif());
        site.put("/pi/page.html", "<html><body><img src=\"slow.gif\"></body></html>");
        site.put("/s/img02.jpg", picture);
        for (const char* path : {"/slow.jpg", "/s/img01.jpg", "/pi/slow.gif", "/collections.exe"})
            site.putPaced(path, picture, 60); // 1200 bytes a second
        if (!c.versionPage)
            site.putPaced("/currentversion.html", QByteArray(4000, ' ') + kCurrentPage, 1); // 20 bytes a second
        ASSERT_TRUE(signalDir.isValid());
        // The picture server's catalogue for the first show tick.
        ASSERT_TRUE(server.loadCatalogue(
            show_test::writeSampleCatalogue(signalDir.path(), QStringLiteral("Hello")).toStdString()));
        ASSERT_TRUE(server.start());
    }

    /// The files below `folder` that a whole-file write left half-written.
    static QStringList halfWritten(const QString& folder)
    {
        QStringList left;
        for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            if (platform::WholeFile::isTemporaryName(it.nextFileInfo().fileName()))
                left << it.filePath();
        return left;
    }

    PictureSite site;
    QTemporaryDir signalDir;
    picture_server::PictureServer server;
};

// A step that went on after the close would fetch its next entries, pages or queries, which the
// sites see, and take ten seconds or more (a speed floor, a page); a starved machine may take a
// second or two to let the child end.
TEST_P(ExitDuringWait, ProcessIsGoneAtOnceAndDoesNothingMore)
{
    const ExitCase& c = GetParam();
    const QString signal = signalDir.filePath(QStringLiteral("under-way"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kCaseVariable), QString::fromLatin1(c.name));
    env.insert(QString::fromLatin1(kSiteVariable), site.url(QString()));
    env.insert(QString::fromLatin1(kSignalVariable), signal);
    env.insert(QString::fromLatin1(kScriptVariable), QString::fromStdString(server.scriptUrl()));
    // The child runs its one test whatever shard this process is.
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ExitChild.RunsOneCase")});
    ASSERT_TRUE(child.waitForStarted());

    // Tell the child once the slow resource has been asked for and has been coming for a moment.
    QByteArray output;
    QElapsedTimer underWay;
    const auto closeLine = [&] {
        const qsizetype at = output.indexOf("CLOSE ");
        return at >= 0 && output.indexOf('\n', at) >= 0;
    };
    QElapsedTimer clock;
    clock.start();
    while (!closeLine() && child.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
        if (c.slowPath && site.requestsFor(c.slowPath) >= c.slowRequest && !underWay.isValid())
            underWay.start();
        if (underWay.isValid() && underWay.elapsed() >= 300 && !QFile::exists(signal))
            writeBytes(signal, "go");
        child.waitForReadyRead(10);
        output += child.readAllStandardOutput();
    }
    if (!closeLine()) {
        std::string requested;
        for (const std::string& path : site.requestedAfter({}))
            requested += path + ' ';
        FAIL() << "the child never came to the close; requested: " << requested << "\n" << output.toStdString();
    }
    const QList<QByteArray> fields = output.mid(output.indexOf("CLOSE ")).split('\n').first().split(' ');
    ASSERT_EQ(fields.size(), 4) << output.toStdString();
    const std::chrono::steady_clock::time_point closedAt{std::chrono::nanoseconds(fields[1].toLongLong())};
    const QString childRoot = QFile::decodeName(fields[3]);
    if (c.quit == Quit::Terminate) {
        ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), SIGTERM), 0);
    }

    const bool ended = child.waitForFinished(30000);
    const auto endedAt = std::chrono::steady_clock::now();
    output += child.readAllStandardOutput();
    ASSERT_TRUE(ended) << "the child still runs 30 s after the close";
    EXPECT_LT(endedAt - closedAt, 5s)
        << "the child ended " << std::chrono::duration_cast<std::chrono::milliseconds>(endedAt - closedAt).count()
        << " ms after the close";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "the child crashed";
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    const std::vector<std::string> after = site.requestedAfter(closedAt);
    EXPECT_TRUE(after.empty()) << "requested after the close: " << after.front();
    const std::vector<std::string> queries = show_test::scriptQueries(server);
    EXPECT_EQ(std::count(queries.begin(), queries.end(), "x9999"), 0)
        << "the credit records were fetched after the close";
    EXPECT_EQ(halfWritten(childRoot).join(u' ').toStdString(), "");
    const QString work = childRoot + QStringLiteral("/Data/Cirrolux6_Work/");
    if (c.quit == Quit::PanelExit) {
        // Saved whole before the end: every line of both files, as the panel held them.
        EXPECT_EQ(joined(platform::readTextLines(work + settings_files::kConfigFileName)),
                  joined(settings_files::formatConfig(kTypedSettings)));
        EXPECT_EQ(joined(platform::readTextLines(work + settings_files::kPictureListFileName)),
                  joined(settings_files::formatPictureList(kTickedRows)));
    } else {
        EXPECT_EQ(settingsDigest(childRoot), fields[2]) << "a settings file was written after the close";
    }
    EXPECT_TRUE(platform_test::waitUntil([] { return platform_test::descendants().empty(); }, 30000)) << stillRunning();
    QDir(childRoot).removeRecursively();
}

INSTANTIATE_TEST_SUITE_P(Waits, ExitDuringWait, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

} // namespace
