// Memory and responsiveness over a long show: the program runs the first-run selection of the
// sample catalogue (two pictures, the radar loop and the infrared series) from the in-process
// picture server with a reload every minute of show time, time compressed, until a day's worth of
// reloads (1440) has passed. It prints the resident memory after the first and after the last
// reload, and the longest gap between two ticks of a 100 ms watchdog timer (downloads block the
// user-interface thread by design; this shows how long). Exit status 1 when memory grew by more
// than 10 %.
#include "picture-server/PictureServer.h"
#include "pictures/ProxyRules.h"
#include "pictures/TownRules.h"
#include "platform/Config.h"
#include "platform/Events.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "platform/TextFile.h"
#include "shell/FormPicture.h"
#include "shell/SettingsFiles.h"
#include "shell/setup/LanguageFile.h"
#include "shell/setup/SetupPanel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

double residentMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    statm >> pages >> pages;
    return static_cast<double>(pages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A portable install in `root` with the first-run settings (4 s per picture) and selection.
bool prepareInstall(const QString& root)
{
    const QString work = root + QStringLiteral("/Data/Cirrolux6_Work/");
    if (!QDir().mkpath(root + QStringLiteral("/App/Cirrolux")) || !QDir().mkpath(work))
        return false;
    // Language, connection and town are chosen already, as on a kiosk that has been set up: their
    // frames wait for the user without a time limit.
    return platform::writeTextLines(work + settings_files::kConfigFileName,
                                    settings_files::formatConfig(settings_files::defaultConfig())) &&
           platform::writeTextLines(work + settings_files::kPictureListFileName,
                                    settings_files::formatPictureList(settings_files::defaultPictureList())) &&
           platform::writeTextFile(work + QStringLiteral("Cirrolux6_Language.dat"), setup::languageFileText(1)) &&
           platform::writeTextFile(work + QStringLiteral("Cirrolux6_Proxy.dat"), pictures::proxyFileText({})) &&
           platform::writeTextFile(work + QStringLiteral("Cirrolux6_MyTown.dat"),
                                   pictures::townFileText(pictures::defaultTownParams(), false));
}

void pointAtServer(const picture_server::PictureServer& server)
{
    platform::AppConfig config = platform::defaultConfig();
    config.local_server_script_url = QString::fromStdString(server.scriptUrl());
    config.local_site_url = QString::fromStdString(server.siteUrl());
    platform::setAppConfig(config);
    platform::setMsgBoxHook([](const platform::MsgBoxCall&) { return platform::vbOK; });
    platform::setEndProcessHook([](int) {});
    platform::setOpenInBrowserHook([](const QString&) {});
}

struct Figures {
    int reloads = 0;
    double firstMb = 0;
    double lastMb = 0;
    qint64 longestGapMs = 0;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const double hours = argc > 1 ? std::atof(argv[1]) : 24.0;
    const double scale = argc > 2 ? std::atof(argv[2]) : 0.004;
    const int wantedReloads = static_cast<int>(hours * 60.0);

    QTemporaryDir root;
    picture_server::PictureServer server;
    if (!root.isValid() || !prepareInstall(root.path()) ||
        !server.loadCatalogue(picture_server::PictureServer::sampleCatalogueDir()) || !server.start()) {
        std::fprintf(stderr, "soak_bench: cannot set up the install or the picture server\n");
        return 2;
    }
    pointAtServer(server);
    platform::setTimeScale(scale);
    auto form =
        std::make_unique<FormPicture>(root.path() + QStringLiteral("/App/Cirrolux"), QStringLiteral("-LOCALHOST"));
    form->Form_Load();

    Figures figures;
    QElapsedTimer sinceWatchdog;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout,
                     [&] { figures.longestGapMs = std::max(figures.longestGapMs, sinceWatchdog.restart()); });
    // A reload sets the show-seconds counter back to 0; seen after the tick that did it. The
    // settings file holds at least 15 minutes: once the show runs, the panel's download interval
    // becomes one minute, as a user would type it.
    int32_t lastCounter = 0;
    QTimer reloadWatch;
    QObject::connect(&reloadWatch, &QTimer::timeout, [&] {
        const int32_t counter = form->slideShow.cntCounterDwLoadImage;
        if (counter > 0 && form->panel->SSTCfg_timeDwLoad->text() != u"1")
            form->panel->SSTCfg_timeDwLoad->setText(QStringLiteral("1"));
        if (counter < lastCounter) {
            ++figures.reloads;
            (figures.reloads == 1 ? figures.firstMb : figures.lastMb) = residentMb();
            if (figures.reloads % 60 == 0) {
                std::printf("%d reloads, %.1f MB resident\n", figures.reloads, figures.lastMb);
                std::fflush(stdout);
            }
            if (figures.reloads >= wantedReloads)
                app.quit();
        }
        lastCounter = counter;
    });
    QElapsedTimer clock;
    clock.start();
    sinceWatchdog.start();
    watchdog.start(100);
    reloadWatch.start(2);
    app.exec();

    std::printf("soak: %d reloads (%.1f h of show at one a minute) in %.1f s, time scale %g\n", figures.reloads,
                figures.reloads / 60.0, clock.elapsed() / 1000.0, scale);
    std::printf("resident memory after the first reload: %.1f MB, after the last: %.1f MB (%+.1f %%)\n",
                figures.firstMb, figures.lastMb, 100.0 * (figures.lastMb - figures.firstMb) / figures.firstMb);
    std::printf("longest gap between two ticks of the 100 ms watchdog: %lld ms\n",
                static_cast<long long>(figures.longestGapMs));
    form.reset();
    server.stop();
    return figures.lastMb > 1.10 * figures.firstMb ? 1 : 0;
}
