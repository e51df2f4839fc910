// The program's end asked in the middle of a step that waits pumping events, for real: the suite
// starts itself again as a child process, which makes the window and begins the step against this
// process's picture site; once the step's slow transfer is under way the child closes the window
// (or clicks Exit). The child must be gone within two seconds of the close, the site must see no
// request after it (no further entry, no page), the settings files must be as they were, and no
// process of the child's web engine may be left working.
#include "pictures/PictureTestSupport.h"
#include "platform/ChildProcesses.h"
#include "platform/Config.h"
#include "platform/Events.h"
#include "platform/Shell.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <sys/prctl.h>

using namespace pictures_test;
using namespace std::chrono_literals;

namespace {

constexpr char kCaseVariable[] = "CIRROLUX_EXIT_CASE";
constexpr char kSiteVariable[] = "CIRROLUX_EXIT_SITE";
constexpr char kSignalVariable[] = "CIRROLUX_EXIT_SIGNAL";

constexpr char kCurrentPage[] = "Cirrolux_6.1.1P,Collection_001";
constexpr char kNewCollectionsPage[] = "Cirrolux_6.1.1P,Collection_002,";

/// One step that waits, set up in the child against the site `site` and started there.
struct ExitCase {
    const char* name;
    const char* slowPath;    ///< the resource that comes slowly while the step waits
    int slowRequest;         ///< the request of it the step waits for (a page's image: the second)
    const char* versionPage; ///< what the site's version page says; none: it comes slowly
    bool panelExit;          ///< the Exit of the setup panel, else a close of the window
    void (*run)(FormPicture& f, const QString& site);
};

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

/// The panel open with one ticked row, the slow picture, then the Run.
void runLoad(FormPicture& f, const QString& site)
{
    f.catalogue.listURL[0] = site + QStringLiteral("/slow.jpg");
    const QStringList pages = pagesAfter(site);
    for (int row = 0; row < 3; ++row) {
        if (row > 0)
            f.catalogue.listURL[row] = pages[row - 1];
        auto* item = new QListWidgetItem(QStringLiteral("row %1").arg(row), f.panel->Tabella_Mappe_Selezionate);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    openPanelInSetupMode(f);
    f.SSTCfg_cmdConferma_Click();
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
    {"ShowTickLoad", "/slow.jpg", 1, kCurrentPage, false, &showTickLoad},
    {"SeriesLoad", "/s/img01.jpg", 1, kCurrentPage, false, &seriesLoad},
    // The browser asks for the page's image first; the program's own download of it comes second.
    {"PageImageLoad", "/pi/slow.gif", 2, kCurrentPage, false, &pageImageLoad},
    {"RunLoad", "/slow.jpg", 1, kCurrentPage, false, &runLoad},
    {"VersionCheckOfTheSetupButton", "/currentversion.html", 1, nullptr, false, &setupButton},
    {"ExtractorOfTheSetupButton", "/collections.exe", 1, kNewCollectionsPage, false, &setupButton},
    {"VersionCheckAtStartUp", "/currentversion.html", 1, nullptr, false, &startUp},
    {"PanelExitDuringTheRunsVersionCheck", "/currentversion.html", 1, nullptr, true, &runLoad},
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
    platform::setEndProcessHook({}); // the program's own end
    platform::setTimeScale(0.2);     // the web engine needs time to load a page inside the waits
    platform::AppConfig config = loopbackConfig();
    config.site_url = site;
    config.local_site_url = site;
    config.extractor_public_key = QByteArray(32, 'k'); // without a key the extractor is never fetched
    platform::setAppConfig(config);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(window().extractorPath()).path()));
    FormPicture& f = window();
    f.settings.Lingua = 1;
    // Once the slow transfer is under way, the close (or the Exit) comes inside the step's wait.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!QFile::exists(signal))
            return;
        closer.stop();
        std::printf("CLOSE %lld %s %s\n", static_cast<long long>(steadyNowNs()), settingsDigest(root()).constData(),
                    QFile::encodeName(root()).constData());
        std::fflush(stdout);
        if (c->panelExit) {
            click(*f.panel, "SSTCfg_ExitProgram");
            f.panControl_Timer();
        } else {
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
    }

    PictureSite site;
    QTemporaryDir signalDir;
};

TEST_P(ExitDuringWait, ProcessIsGoneWithinTwoSecondsAndDoesNothingMore)
{
    const ExitCase& c = GetParam();
    const QString signal = signalDir.filePath(QStringLiteral("under-way"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kCaseVariable), QString::fromLatin1(c.name));
    env.insert(QString::fromLatin1(kSiteVariable), site.url(QString()));
    env.insert(QString::fromLatin1(kSignalVariable), signal);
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
        if (site.requestsFor(c.slowPath) >= c.slowRequest && !underWay.isValid())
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

    const bool ended = child.waitForFinished(10000);
    const auto endedAt = std::chrono::steady_clock::now();
    output += child.readAllStandardOutput();
    ASSERT_TRUE(ended) << "the child still runs 10 s after the close";
    EXPECT_LT(endedAt - closedAt, 2s)
        << "the child ended " << std::chrono::duration_cast<std::chrono::milliseconds>(endedAt - closedAt).count()
        << " ms after the close";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "the child crashed";
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    const std::vector<std::string> after = site.requestedAfter(closedAt);
    EXPECT_TRUE(after.empty()) << "requested after the close: " << after.front();
    if (!c.panelExit) {
        EXPECT_EQ(settingsDigest(childRoot), fields[2]) << "a settings file was written after the close";
    }
    EXPECT_TRUE(platform_test::waitUntil([] { return platform_test::descendants().empty(); }, 5000)) << stillRunning();
    QDir(childRoot).removeRecursively();
}

INSTANTIATE_TEST_SUITE_P(Waits, ExitDuringWait, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

} // namespace
