// Handlers that wait for a transfer pump events, so clicks and ticks run inside their waits: a
// click that would start the same step again does nothing, the exit ends the transfer it was
// clicked in and the step that waited goes no further, and the start-up wait begins only after
// the load handler has returned.
#include "pictures/PictureTestSupport.h"
#include "pictures/show/PictureViews.h"
#include "pictures/show/StatusBar.h"
#include "platform/HttpTransfer.h"
#include "shell/setup/SetupPanel.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace pictures_test;

namespace {

const QByteArray kCurrentPage("Cirrolux_6.1.1P,Collection_001");

class TransferWaits : public PictureWindowTest {
protected:
    void SetUp() override
    {
        PictureWindowTest::SetUp();
        useSiteAsMakersSite();
        site.put("/currentversion.html", kCurrentPage);
    }

    /// The panel open in setup mode with row 0 ticked, whose picture comes at 400 bytes a second.
    FormPicture& openPanelWithSlowPicture()
    {
        FormPicture& f = window();
        f.settings.Lingua = 1;
        addServedRows(1);
        site.putPaced("/cat/p0.jpg", encode(noise(), "JPG"), 20);
        f.panel->Tabella_Mappe_Selezionate->item(0)->setCheckState(Qt::Checked);
        openPanelInSetupMode(f);
        f.statusBar->btSetup->setVisible(true);
        return f;
    }

    /// A 40 x 30 picture of noise: its JPEG takes a few seconds at 400 bytes a second.
    static QImage noise()
    {
        QImage img(40, 30, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, qRgb((x * 97 + y * 31) % 256, (x * 13 + y * 151) % 256, (x * y * 7) % 256));
        return img;
    }
};

// Clicks on Run (icon and caption) and on the status bar's setup button, every 100 ms while a Run
// checks, queries and loads: the Run loads once and nothing else starts.
TEST_F(TransferWaits, RunAndSetupClickedWhileARunWaitsDoNothing)
{
    FormPicture& f = openPanelWithSlowPicture();
    int clicks = 0;
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        if (++clicks > 20)
            return;
        click(*f.panel, "SSTCfg_cmdConferma");
        click(*f.panel, "SSTCfg_cmdConferma2");
        emit f.statusBar->btSetup->clicked();
    });
    clicker.start(100);
    f.SSTCfg_cmdConferma_Click();
    clicker.stop();
    EXPECT_GE(clicks, 10) << "the clicks did not come while the Run waited";
    EXPECT_EQ(site.requestsFor("/cat/p0.jpg"), 1);
    EXPECT_EQ(site.requestsFor("/currentversion.html"), 1);
    EXPECT_EQ(f.modes.flagCmdButton, CMD_SHOW);
    EXPECT_EQ(f.load.cntPictures, 1);
    EXPECT_EQ(f.catalogue.listIMAGE[0].image().size(), QSize(40, 30));
    EXPECT_FALSE(f.modes.runSequenceRunning);

    // Once the Run is over, the setup button works again.
    f.statusBar->btSetup->setEnabled(true);
    emit f.statusBar->btSetup->clicked();
    EXPECT_EQ(f.modes.flagCmdButton, CMD_TO_SETUP);
    EXPECT_EQ(site.requestsFor("/currentversion.html"), 2);
}

// The exit clicked while a Run waits for its version page: the exit sequence runs at once (settings
// saved, goodbye), the version page's transfer ends, and the Run loads nothing.
TEST_F(TransferWaits, ExitClickedWhileARunChecksTheVersionEndsTheTransferAndTheRun)
{
    FormPicture& f = openPanelWithSlowPicture();
    site.putPaced("/currentversion.html", QByteArray(4000, ' ') + kCurrentPage, 1);
    QTimer::singleShot(300, &f, [this, &f] {
        click(*f.panel, "SSTCfg_ExitProgram");
        f.panControl_Timer();
    });
    QElapsedTimer clock;
    clock.start();
    f.SSTCfg_cmdConferma_Click();
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_TRUE(f.modes.ExitToProgram);
    EXPECT_TRUE(platform::transfersClosed());
    EXPECT_EQ(site.requestsFor("/cat/p0.jpg"), 0);
    EXPECT_TRUE(f.catalogue.listImageSELECTED[0].isEmpty());
    EXPECT_NE(f.modes.flagCmdButton, CMD_SHOW);
    EXPECT_FALSE(boxPrompts().isEmpty()) << "no goodbye";
    EXPECT_TRUE(QFile::exists(workFile(QStringLiteral("Cirrolux6_Config.dat"))));
}

// The setup button clicked during the show while its version page takes 1.5 s: the show's clock
// ticks many times meanwhile, and a reload is due, yet no picture is shown or fetched inside the
// click and the show stands still; the panel is asked for once the checks are over.
TEST_F(TransferWaits, ShowStandsStillWhileTheSetupButtonChecks)
{
    FormPicture& f = window();
    f.settings.Lingua = 1;
    addServedRows(1);
    prepareDueReload(f, {f.catalogue.listURL[0]}); // the next tick reloads
    site.putPaced("/currentversion.html", kCurrentPage, 1);
    f.imgClock.setInterval(500); // 5 ms at the tests' time scale
    f.imgClock.setEnabled(true);
    int ticksDuringTheClick = 0;
    QTimer counter;
    QObject::connect(&counter, &QTimer::timeout, [&] { ticksDuringTheClick += f.imgClock.Enabled() ? 1 : 0; });
    counter.start(20);
    emit f.statusBar->btSetup->clicked();
    counter.stop();
    EXPECT_GE(ticksDuringTheClick, 20) << "the show's clock was not running during the click";
    EXPECT_EQ(site.requestsFor("/cat/p0.jpg"), 0) << "a load cycle ran inside the click";
    EXPECT_EQ(f.slideShow.GLOBAL_IMAGE_CURRENT_POINTER, 0) << "a picture was shown inside the click";
    EXPECT_EQ(f.slideShow.clockStatus, 0);
    EXPECT_TRUE(f.views->fotoBrowser->picture().isNothing());
    EXPECT_EQ(f.modes.flagCmdButton, CMD_TO_SETUP);
}

// The load handler waits for its version page pumping events; the start-up wait's clock, enabled
// before the check, ticks only after the handler has returned.
TEST_F(TransferWaits, StartUpWaitBeginsOnlyAfterTheLoadHandlersVersionCheck)
{
    site.putPaced("/currentversion.html", kCurrentPage, 1); // 1.5 s, the clock ticks every 5 ms
    FormPicture& f = create(QStringLiteral("-LOCALHOST"));
    f.Form_Load();
    EXPECT_EQ(site.requestsFor("/currentversion.html"), 1);
    EXPECT_EQ(f.slideShow.Aggiornare, QStringLiteral(" ")); // the page was read
    EXPECT_EQ(f.startup.connectPhase, 0);
    EXPECT_EQ(f.settings.Lingua, 999);
    EXPECT_TRUE(f.generalClock.Enabled());
}

} // namespace
