// The animation timers: a frame timer re-set at every tick with the next frame's interval, and a
// one-tick 20 ms timer that decodes frames 2..n after frame 1 was shown. Both reach cb_Callback of
// this instance through the instance's own timer bridge, which tells them apart by their ids.
#include "platform/MsgBox.h"
#include "ucGifView/ucGifView.h"

#include <algorithm>
#include <new>

namespace {

constexpr int kDeferredDecodeMs = 20;
const QString kBridgeErrorTitle = QStringLiteral("Error in ucGifView.cb_Callback");

} // namespace

bool ucGifView::StartStopAnimation(bool Start, bool Deferred)
{
    if (!IsUserMode())
        return false;
    if (!Start) {
        if (m_TimerID != 0 && m_TimerProc)
            m_TimerProc->KillTimer(m_hWndTimer, m_TimerID);
        m_TimerID = 0;
        m_Action = 0;
        return true;
    }
    if (m_Action == 1)
        return false;
    m_Action = 0;
    if (m_CurrentFrame == 0 || m_Gif.frames.size() == 1)
        return false; // a still picture never gets a timer
    if (!m_TimerProc && !CreateCallbackThunk(1)) {
        cutToFirstFrame();
        return false;
    }
    m_hWndTimer = reinterpret_cast<std::intptr_t>(window());
    if (Deferred) {
        m_TimerID = -frameTimerId();
        m_TimerProc->SetTimer(m_hWndTimer, m_TimerID, kDeferredDecodeMs);
        return true;
    }
    m_TimerID = frameTimerId();
    m_TimerProc->SetTimer(m_hWndTimer, m_TimerID, frameInterval(m_CurrentFrame));
    m_Action = 1;
    return true;
}

int ucGifView::cb_Callback(std::intptr_t hWnd, unsigned, std::intptr_t idEvent, std::uint32_t)
{
    // Every timer fires once and is set again, so each frame gets its own interval.
    m_TimerProc->KillTimer(m_hWndTimer, idEvent);
    if (idEvent != frameTimerId()) {
        m_TimerID = 0;
        bool first = false;
        BuildFrameStrip(first);
        return 0;
    }
    const int frames = static_cast<int>(m_Gif.frames.size());
    const int previous = m_CurrentFrame;
    const bool wrapped = ++m_CurrentFrame > frames;
    if (wrapped)
        m_CurrentFrame = 1;
    bool ended = false;
    if (frames == 1) {
        m_LoopsRemaining = 0;
        m_Action = 0;
        ended = true;
    } else if (wrapped && m_Gif.info.Loops != 0 && --m_LoopsRemaining <= 0) {
        // The last loop is over: the last frame stays on screen, the count is ready for a replay.
        m_Action = 0;
        m_LoopsRemaining = m_Gif.info.Loops;
        m_CurrentFrame = frames;
        ended = true;
    }
    repaint();
    bool viaTimer = true;
    emit FrameChanged(previous, viaTimer);
    if (ended) {
        emit LoopsEnded();
    } else if (m_Action == 1 && m_TimerProc) {
        // A FrameChanged handler may have paused, stopped or replaced the GIF: then no timer.
        m_TimerProc->SetTimer(hWnd, idEvent, frameInterval(m_CurrentFrame));
    }
    return 0;
}

int ucGifView::frameInterval(int frame) const
{
    if (m_SteppedDelay > 0)
        return m_SteppedDelay;
    return std::max(m_Gif.frames[frame - 1].Delay, m_MinFrameDelay);
}

GifTimerBridge::TimerProc ucGifView::FindCallbackAddress()
{
    return [this](std::intptr_t hWnd, unsigned uMsg, std::intptr_t idEvent, std::uint32_t dwTime) {
        return cb_Callback(hWnd, uMsg, idEvent, dwTime);
    };
}

bool ucGifView::CreateCallbackThunk(int nThunkNo)
{
    if (nThunkNo != 1) {
        platform::MsgBox(QStringLiteral("nThunkNo doesn't exist."), platform::vbCritical, kBridgeErrorTitle);
        return false;
    }
    GifTimerBridge::TimerProc proc = FindCallbackAddress();
    if (!proc) {
        platform::MsgBox(QStringLiteral("Callback address not found."), platform::vbCritical, kBridgeErrorTitle);
        return false;
    }
    m_TimerProc.reset(new (std::nothrow) GifTimerBridge(std::move(proc)));
    return m_TimerProc != nullptr;
}

void ucGifView::FreeCallbackThunk()
{
    if (!m_TimerProc)
        return;
    m_TimerProc->killAll();
    // The bridge may be delivering the very tick that led here; it goes once that call returns.
    m_TimerProc.release()->deleteLater();
}

void ucGifView::cutToFirstFrame()
{
    // Without a bridge the GIF shows as a still picture of its first frame.
    m_Gif.frames.resize(1);
    m_Gif.frames.front().Disposal = 0;
}
