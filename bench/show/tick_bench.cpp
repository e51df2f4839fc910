// Cost of one slide-show tick on a 1920 x 1080 screen: the tick alone (placing the picture, the
// credit lines, the next interval), and the tick followed by drawing the still-picture view (the
// picture stretched to the screen) into an image. Two full-screen pictures alternate, as in a running show; the reload
// never comes due.
#include "pictures/show/PictureViews.h"
#include "pictures/show/StatusBar.h"
#include "platform/Screen.h"
#include "platform/Units.h"
#include "shell/FormPicture.h"
#include "shell/setup/SetupPanel.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

FormPicture* g_form = nullptr;

/// A 1920 x 1080 picture with some structure, so no drawing path can skip work.
platform::Picture fullScreenPicture(int seed)
{
    QImage img(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = qRgb((x + seed) & 0xff, (y * 3) & 0xff, (x ^ y) & 0xff);
    }
    return platform::Picture(img);
}

void prepareShow(FormPicture& f)
{
    f.paths.Work_Path = QDir::tempPath() + u'/';
    f.slideShow.weAre = QStringLiteral("w w w . e x a m p l e . o r g Ver. 6.1.1P ");
    f.slideShow.Aggiornare = QStringLiteral(" ");
    f.slideShow.LastUpdate = QStringLiteral(" - RFRS:01-02-2024 03:04:05");
    f.server.flagCatalogueSynced = 1;
    f.panel->SSTCfg_timeRefresh->setText(QStringLiteral("4"));
    f.panel->SSTCfg_timeDwLoad->setText(QStringLiteral("15"));
    f.panel->txtDisplay->setText(QStringLiteral("Full_Screen"));
    f.slideShow.Base_Interval = 4000;
    f.load.cntPictures = 2;
    for (int i = 0; i < 2; ++i) {
        f.catalogue.listIMAGE[i] = fullScreenPicture(i * 40);
        f.catalogue.listIdCopyright[i] = static_cast<int16_t>(i + 1);
        f.catalogue.listURL[i] = QStringLiteral("http://127.0.0.1/p%1.jpg").arg(i);
    }
    f.catalogue.listCopyright[0] = QStringLiteral("sat-EUMETSAT visible composite, 12:00 UTC-0-Synthetic picture");
    f.catalogue.listCopyright[1] = QStringLiteral("radar-Radar echoes every 5 minutes-200-Loop of 2 hours");
    f.statusBar->Ratio_X_Y = 1920.0 / 1080.0;
    f.Disegna_Barra2();
}

/// Runs one tick with the reload kept from coming due.
void tickOnce(FormPicture& f)
{
    f.slideShow.cntCounterDwLoadImage = 0;
    f.imgClock_Timer();
}

void BM_Tick(benchmark::State& state)
{
    for (auto _ : state)
        tickOnce(*g_form);
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TickAndDraw(benchmark::State& state)
{
    for (auto _ : state) {
        tickOnce(*g_form);
        benchmark::DoNotOptimize(g_form->views->fotoBrowser->grab());
    }
}
BENCHMARK(BM_TickAndDraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    // Headless by default; the embedded browser of the window refuses its sandbox as root.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    platform::setScreenSizeOverride(1920, 1080);
    QTemporaryDir root;
    FormPicture form(root.path() + QStringLiteral("/App/Cirrolux"), QString());
    platform::Move(&form, 0, 0, platform::screenWidthTwips(), platform::screenHeightTwips());
    form.show();
    prepareShow(form);
    g_form = &form;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
