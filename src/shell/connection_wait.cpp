// The start-up connection wait (generalClock: start-up dialogs, the probe of the picture server,
// the count-down until it answers; afterwards the connection icon) and the utility timer (the logo
// pause that hands over to the mode machine, then the download progress line).
#include "shell/FormPicture.h"

#include "pictures/show/StatusBar.h"
#include "platform/Events.h"
#include "platform/Inet.h"
#include "shell/ConnectionWaitTexts.h"

using namespace platform;

namespace {
/// Phases of the start-up wait kept in connectPhase.
enum : int16_t { PHASE_PROBE = 0, PHASE_WAITING = 1, PHASE_ANSWERED = 2 };

const QString kGreen = QStringLiteral("background: #00ff00;");

/// Writes the line when the language has one (nothing before a language is chosen).
void setLine(QLabel* label, const std::optional<QString>& line)
{
    if (line)
        label->setText(*line);
}

/// The status caption's look while the program runs: 8 points, blue.
void styleStatusCaption(QLabel* caption)
{
    QFont font = caption->font();
    if (font.pointSize() != 8) {
        font.setPointSize(8);
        caption->setFont(font);
    }
    if (caption->palette().color(QPalette::WindowText) != Qt::blue) {
        QPalette pal = caption->palette();
        pal.setColor(QPalette::WindowText, Qt::blue);
        caption->setPalette(pal);
    }
}

// Phase 1 of the start-up wait: the count-down line while the probe is unanswered.
void showConnectionWait(FormPicture& f)
{
    setLine(f.statusBar->lCountDown, connection_wait::waitingLine(f.settings.Lingua, f.startup.cntConnectWait));
    f.statusBar->lCountDown->raise();
    --f.startup.cntConnectWait;
    if (f.startup.cntConnectWait == 0) {
        f.askConnectionAgain();
        f.startup.cntConnectWait = 10;
    }
    f.statusBar->lCountDown->setVisible(true);
    f.statusBar->lCountDown->raise();
    f.statusBar->showWaitSign();
    f.statusBar->btTermina->setVisible(true);
    f.statusBar->BtAnimation->setVisible(true);
}

// Phase 2: the probe answered; the wait ends on the alive marker, else the next tick probes again.
void checkProbeReply(FormPicture& f)
{
    if (connection_wait::hasAliveMarker(f.server.Reply_Text)) {
        f.statusBar->lCountDown->setVisible(false);
        f.statusBar->showSetupButton();
        f.statusBar->btTermina->setVisible(false);
        f.utilityTmr.setEnabled(true);
        return;
    }
    setLine(f.statusBar->lCountDown, connection_wait::retryLine(f.settings.Lingua));
    f.statusBar->lCountDown->raise();
    f.startup.connectPhase = PHASE_PROBE; // the next tick repeats the start-up work and sends a new probe
}
} // namespace

void FormPicture::generalClock_Timer()
{
    // The connection question waits inside a tick while the clock runs on: ticks meanwhile are
    // skipped, as are ticks while the load handler still waits for its version check.
    if (startup.generalTickRunning || startup.loadHandlerWaits)
        return;
    startup.generalTickRunning = true;
    statusBar->connectStatus->setPicture(connActive() ? statusBar->ImageConnesso->picture()
                                                      : statusBar->ImageDisconnesso->picture());
    statusBar->connectStatus->raise();
    styleStatusCaption(statusBar->whoWeAre);
    if (startup.connectPhase < PHASE_ANSWERED) {
        if (startup.connectPhase == PHASE_PROBE) {
            // Off while the start-up dialogs wait (they pump events), so no second tick starts here.
            generalClock.setEnabled(false);
            Show_Picture(ImageLogoPortable->picture());
            Init_Language();
            Init_Connection();
            Init_MyTown();
            startup.connectPhase = PHASE_WAITING;
            startServerRequest(server.Server_Script_Url + connection_wait::kProbeQuery);
            generalClock.setEnabled(true);
        }
        // An error page from the server is a reply without the marker: the retry text and a new
        // probe on the next tick, rather than the count-down meant for no connection at all.
        if (startup.connectPhase == PHASE_WAITING && server.flagReplyFailed && Inet1->ServerAnsweredWithError()) {
            server.Reply_Text.clear();
            server.flagReplyReady = 1;
        }
        if (server.flagReplyReady == 1)
            startup.connectPhase = PHASE_ANSWERED;
        if (startup.connectPhase == PHASE_WAITING)
            showConnectionWait(*this);
        else
            checkProbeReply(*this);
    }
    Show_Debug_Arrays();
    startup.generalTickRunning = false;
}

void FormPicture::askConnectionAgain()
{
    Load_Proxy_File();
    Wait_Connection_Choice();
    Apply_Proxy_Settings();
    // A probe whose transfer failed can never be answered; without a new one the wait would last
    // for ever even once the server is reachable. A probe still under way is left alone.
    if (server.flagReplyFailed && !Inet1->StillExecuting())
        startServerRequest(server.Server_Script_Url + connection_wait::kProbeQuery);
}

void FormPicture::utilityTmr_Timer()
{
    utilityTmr.setEnabled(false);
    if (startup.firstLaunch == 0) {
        utilityTmr.setInterval(1000);
        Show_Picture(ImageLogoPortable->picture());
        WaitPumping(10, {}, 200); // the logo stays two seconds; ticks and clicks go on
        startup.firstLaunch = 1;
    } else {
        if (startup.firstLaunch == 1) {
            utilityTmr.setInterval(1000);
            panControl.setEnabled(true);
            statusBar->timerflag->setStyleSheet(kGreen);
            startup.firstLaunch = 2;
        }
        if (load.flagDownloading == 1) {
            if (load.Http2BmpRunning == 0) {
                statusBar->lCountDown->setVisible(true);
                statusBar->lCountDown->raise();
            }
            statusBar->showWaitSign();
            setLine(statusBar->lCountDown,
                    connection_wait::progressLine(settings.Lingua, load.cntPictures, load.cntLoadIndex));
            statusBar->lCountDown->raise();
        }
    }
    utilityTmr.setEnabled(true);
}
