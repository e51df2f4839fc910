// The start-up connection wait against the local picture server: the probe and its marker, the
// retry, the count-down with the connection question, and the hand-over to the mode machine.
#include "shell/ConnectionWaitTexts.h"
#include "support/ServedWindowFixture.h"

#include "pictures/show/StatusBar.h"
#include "platform/Config.h"
#include "platform/Events.h"
#include "platform/Inet.h"
#include "platform/TextFile.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace connection_wait;

namespace {

// ---- Texts and the marker ----

TEST(ConnectionWaitTexts, MarkerIsFoundInAnyCapitals)
{
    EXPECT_EQ(kAliveMarker.size(), 19);
    EXPECT_TRUE(hasAliveMarker(QStringLiteral("<P>CirroluxServerAlive<P>")));
    EXPECT_TRUE(hasAliveMarker(QStringLiteral("<html>status: cIRROLUXserverALIVE, ok</html>")));
    EXPECT_FALSE(hasAliveMarker(QStringLiteral("CirroluxServerAliv")));
    EXPECT_FALSE(hasAliveMarker(QStringLiteral("Cirrolux Server Alive")));
    EXPECT_FALSE(hasAliveMarker(QString()));
}

TEST(ConnectionWaitTexts, LinesByLanguage)
{
    EXPECT_EQ(waitingLine(1, 10), QStringLiteral("Waiting for Internet connection (have to be active!).....10"));
    EXPECT_EQ(waitingLine(2, 7), QStringLiteral("Attesa di connessione ad Internet (deve essere attiva).....7"));
    EXPECT_EQ(waitingLine(3, 1), QStringLiteral("Attente de la connexion à Internet (doit être active !).....1"));
    EXPECT_EQ(waitingLine(4, 3), QStringLiteral("Espera de conexión a Internet (tiene que ser activa!).....3"));
    EXPECT_EQ(retryLine(1), QStringLiteral("Waiting Internet Connection......??????"));
    EXPECT_EQ(retryLine(2), QStringLiteral("Attesa di connessione ad Internet.....??????"));
    EXPECT_EQ(retryLine(3), QStringLiteral("Attente de la connexion à Internet......??????"));
    EXPECT_EQ(retryLine(4), QStringLiteral("Espera de conexión a Internet.....??????"));
    EXPECT_EQ(progressLine(1, 3, 12), QStringLiteral("Loading Pictures from WEB... 3 of 12"));
    EXPECT_EQ(progressLine(2, 0, 4), QStringLiteral("Caricamento immagini dal WEB... 0 di 4"));
    EXPECT_EQ(progressLine(3, 1, 2), QStringLiteral("Téléchargement des images à partir du web... 1 du 2"));
    EXPECT_EQ(progressLine(4, 5, 9), QStringLiteral("Carga imagina del WEB... 5 de 9"));
    for (const int code : {999, 0, 5}) {
        EXPECT_FALSE(waitingLine(code, 10)) << code;
        EXPECT_FALSE(retryLine(code)) << code;
        EXPECT_FALSE(progressLine(code, 1, 2)) << code;
    }
}

// ---- The two timers of the main window ----

class ConnectionWait : public ServedWindowFixture {
protected:
    void SetUp() override
    {
        ServedWindowFixture::SetUp();
        ASSERT_TRUE(serveSampleCatalogue());
    }

    /// Loads the window with its timers stopped, so that the test ticks them by hand, in the
    /// given language (its language file holds the code, which the first tick reads), asking the
    /// local server.
    FormPicture& start(int16_t lingua)
    {
        FormPicture& f = load();
        f.generalClock.setEnabled(false);
        f.server.Server_Script_Url = scriptUrl();
        f.settings.Lingua = lingua;
        EXPECT_TRUE(
            platform::writeTextFile(workFile(QStringLiteral("Cirrolux6_Language.dat")), QString::number(lingua)));
        return f;
    }

    /// One start-up tick, run by hand. The handler switches its timer back on; the test switches it
    /// off again so that no real tick can slip in while the test pumps events.
    void tick()
    {
        form->generalClock_Timer();
        clockOnAfterTick = form->generalClock.Enabled();
        form->generalClock.setEnabled(false);
    }

    bool clockOnAfterTick = false;

    /// Pumps events until the probe's transfer has ended (reply or failure), at most five seconds.
    void waitForProbe()
    {
        QElapsedTimer clock;
        clock.start();
        while (form->server.flagReplyReady == 0 && !form->server.flagReplyFailed && clock.elapsed() < 5000)
            platform::DoEvents();
        ASSERT_TRUE(form->server.flagReplyReady == 1 || form->server.flagReplyFailed) << "the probe never ended";
    }

    /// How many probes the server received.
    int probes() const
    {
        int n = 0;
        for (const std::string& r : server.requests())
            n += r.find("p=1&x00=x8888") != std::string::npos ? 1 : 0;
        return n;
    }

    /// The server's answer to probe number n arrives, and the next tick ends the wait with it.
    void expectAnswerToProbe(int n)
    {
        waitForProbe();
        EXPECT_EQ(probes(), n);
        tick();
        EXPECT_EQ(form->startup.connectPhase, 2);
        EXPECT_TRUE(form->utilityTmr.Enabled());
    }

    void expectWaitLook(const FormPicture& f)
    {
        EXPECT_TRUE(f.statusBar->lCountDown->isVisibleTo(&f));
        EXPECT_FALSE(f.statusBar->btSetup->isVisibleTo(&f));
        EXPECT_FALSE(f.statusBar->btHelp->isVisibleTo(&f));
        EXPECT_TRUE(f.statusBar->btWait->isVisibleTo(&f));
        EXPECT_TRUE(f.statusBar->btTermina->isVisibleTo(&f));
        EXPECT_TRUE(f.statusBar->BtAnimation->isVisibleTo(&f));
    }
};

TEST_F(ConnectionWait, MarkerInOtherCapitalsEndsTheWait)
{
    FormPicture& f = start(1);
    server.queueReply("x8888", "<html><body>Server says: cirroluxSERVERalive</body></html>");
    tick();
    EXPECT_EQ(f.startup.connectPhase, 1);
    EXPECT_TRUE(clockOnAfterTick);
    EXPECT_EQ(f.statusBar->lCountDown->text(),
              QStringLiteral("Waiting for Internet connection (have to be active!).....10"));
    expectWaitLook(f);
    EXPECT_EQ(f.statusBar->whoWeAre->font().pointSize(), 8);
    waitForProbe();
    tick();
    EXPECT_EQ(f.startup.connectPhase, 2);
    EXPECT_FALSE(f.statusBar->lCountDown->isVisibleTo(&f));
    EXPECT_TRUE(f.statusBar->btSetup->isVisibleTo(&f));
    EXPECT_TRUE(f.statusBar->btHelp->isVisibleTo(&f));
    EXPECT_FALSE(f.statusBar->btWait->isVisibleTo(&f));
    EXPECT_FALSE(f.statusBar->btTermina->isVisibleTo(&f));
    EXPECT_TRUE(f.utilityTmr.Enabled());
    // From now on the ticks only keep the connection icon; no further probe is sent.
    tick();
    tick();
    EXPECT_EQ(f.startup.connectPhase, 2);
    EXPECT_EQ(probes(), 1);
}

// A reply without the marker: a refusal piece of the server protocol, or an error page.
struct NoMarkerCase {
    const char* name;
    int status; // 0: the refusal piece
};

class ConnectionWaitNoMarker : public ConnectionWait, public ::testing::WithParamInterface<NoMarkerCase> {};

TEST_P(ConnectionWaitNoMarker, IsProbedAgainOnTheNextTick)
{
    FormPicture& f = start(3);
    if (GetParam().status != 0)
        server.forceStatus(picture_server::PictureServer::kScriptPath, GetParam().status);
    else
        server.queueReply("x8888", "<P>ERR busy<P>");
    tick();
    waitForProbe();
    tick();
    EXPECT_EQ(f.startup.connectPhase, 0);
    EXPECT_EQ(f.statusBar->lCountDown->text(), QStringLiteral("Attente de la connexion à Internet......??????"));
    EXPECT_FALSE(f.utilityTmr.Enabled());
    server.forceStatus(picture_server::PictureServer::kScriptPath, 0);
    tick(); // the start-up work again and a new probe at once, not at the tenth tick
    EXPECT_EQ(f.startup.connectPhase, 1);
    expectAnswerToProbe(2);
}

INSTANTIATE_TEST_SUITE_P(Replies, ConnectionWaitNoMarker,
                         ::testing::Values(NoMarkerCase{"RefusalPiece", 0}, NoMarkerCase{"NotFound", 404},
                                           NoMarkerCase{"ServiceUnavailable", 503}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectionWait, CountDownAsksForTheConnectionEveryTenthTick)
{
    FormPicture& f = start(2);
    server.setHoldReplies(true); // the server never answers
    QStringList counts;
    for (int n = 0; n < 12; ++n) {
        tick();
        const QString text = f.statusBar->lCountDown->text();
        counts.append(text.mid(text.lastIndexOf(u'.') + 1));
        EXPECT_TRUE(text.startsWith(QStringLiteral("Attesa di connessione ad Internet (deve essere attiva).....")));
        expectWaitLook(f);
        platform::DoEvents();
    }
    EXPECT_EQ(counts, QStringList({"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "10", "9"}));
    EXPECT_EQ(f.startup.cntConnectWait, 8);
    EXPECT_EQ(f.startup.connectPhase, 1);
    // The probe under way is not sent again by the connection question.
    QElapsedTimer clock;
    clock.start();
    while (probes() < 1 && clock.elapsed() < 2000)
        platform::DoEvents();
    EXPECT_EQ(probes(), 1);
}

TEST_F(ConnectionWait, NoLanguageYetCountsDownWithoutText)
{
    FormPicture& f = start(999);
    server.setHoldReplies(true);
    tick();
    tick();
    EXPECT_TRUE(f.statusBar->lCountDown->text().isEmpty());
    EXPECT_EQ(f.startup.cntConnectWait, 8);
    expectWaitLook(f);
}

TEST_F(ConnectionWait, FailedProbeIsSentAgainAtTheConnectionQuestion)
{
    FormPicture& f = start(1);
    f.server.Server_Script_Url = refusedScriptUrl();
    ASSERT_FALSE(f.server.Server_Script_Url.isEmpty());

    tick();
    waitForProbe();
    ASSERT_TRUE(f.server.flagReplyFailed);
    // A failed probe is no reply: the count-down goes on, without the retry text.
    for (int n = 2; n <= 9; ++n)
        tick();
    EXPECT_EQ(f.startup.connectPhase, 1);
    EXPECT_EQ(f.statusBar->lCountDown->text(),
              QStringLiteral("Waiting for Internet connection (have to be active!).....2"));
    EXPECT_EQ(probes(), 0);
    // The server is reachable by the time of the connection question.
    f.server.Server_Script_Url = scriptUrl();
    tick();
    EXPECT_EQ(f.startup.cntConnectWait, 10);
    expectAnswerToProbe(1);
}

TEST_F(ConnectionWait, LogoPauseThenHandOverToTheModeMachine)
{
    FormPicture& f = start(1);
    f.utilityTmr.setEnabled(true);
    bool served = false;
    QTimer::singleShot(0, &f, [&] { served = true; });
    f.utilityTmr_Timer();
    EXPECT_TRUE(served); // events are pumped during the two seconds
    EXPECT_EQ(f.startup.firstLaunch, 1);
    EXPECT_EQ(f.utilityTmr.Interval(), 1000);
    EXPECT_TRUE(f.utilityTmr.Enabled());
    EXPECT_FALSE(f.panControl.Enabled());
    f.utilityTmr_Timer();
    EXPECT_EQ(f.startup.firstLaunch, 2);
    EXPECT_TRUE(f.panControl.Enabled());
    EXPECT_TRUE(f.statusBar->timerflag->styleSheet().contains(QStringLiteral("#00ff00")));
    EXPECT_TRUE(f.utilityTmr.Enabled());
}

TEST_F(ConnectionWait, ProgressLineWhileADownloadCycleRuns)
{
    FormPicture& f = start(1);
    f.startup.firstLaunch = 2;
    f.statusBar->lCountDown->setVisible(false);
    f.utilityTmr_Timer();
    EXPECT_FALSE(f.statusBar->lCountDown->isVisibleTo(&f)); // no cycle: nothing written
    f.load.flagDownloading = 1;
    f.load.cntPictures = 3;
    f.load.cntLoadIndex = 12;
    f.load.Http2BmpRunning = 1; // a page capture runs: the line is written but not shown
    f.utilityTmr_Timer();
    EXPECT_EQ(f.statusBar->lCountDown->text(), QStringLiteral("Loading Pictures from WEB... 3 of 12"));
    EXPECT_FALSE(f.statusBar->lCountDown->isVisibleTo(&f));
    EXPECT_FALSE(f.statusBar->btSetup->isVisibleTo(&f));
    EXPECT_TRUE(f.statusBar->btWait->isVisibleTo(&f));
    f.load.Http2BmpRunning = 0;
    f.load.cntPictures = 4;
    f.utilityTmr_Timer();
    EXPECT_TRUE(f.statusBar->lCountDown->isVisibleTo(&f));
    EXPECT_EQ(f.statusBar->lCountDown->text(), QStringLiteral("Loading Pictures from WEB... 4 of 12"));
}

TEST_F(ConnectionWait, LocalhostStartLeavesTheWaitOnItsOwn)
{
    platform::AppConfig config = platform::defaultConfig();
    config.local_server_script_url = scriptUrl();
    platform::setAppConfig(config);
    FormPicture& f = load(QStringLiteral("-LOCALHOST"));
    // Real timers, time compressed a hundredfold: probe, marker, logo pause, hand-over.
    QElapsedTimer clock;
    clock.start();
    while (f.startup.firstLaunch < 2 && clock.elapsed() < 10000)
        platform::DoEvents();
    EXPECT_EQ(f.startup.firstLaunch, 2);
    EXPECT_EQ(f.startup.connectPhase, 2);
    EXPECT_TRUE(f.panControl.Enabled());
    EXPECT_GE(probes(), 1);
}

} // namespace
