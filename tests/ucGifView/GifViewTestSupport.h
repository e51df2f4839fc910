#pragma once
// Helpers for the GIF control's tests: a GIF builder with explicit palettes and pixels (the LZW
// data comes from the core tests' reference encoder), white-box access to the control, and
// rendering the control into an image.
#include "ucGifView/ucGifView.h"

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <utility>
#include <vector>

namespace gifview_test {

/// One frame of a test GIF. pixels are width x height colour indices, top row first.
struct FrameSpec {
    int left = 0;
    int top = 0;
    int width = 1;
    int height = 1;
    std::vector<std::uint8_t> pixels;
    int disposal = 0;
    int transIndex = -1;              // -1: no transparent colour
    int delay = 0;                    // hundredths of a second
    bool control = true;              // false: no graphic control block at all
    std::vector<std::uint32_t> local; // local table 0x00RRGGBB (2, 4, ... 256 entries); empty: none
    bool interlaced = false;
};

/// A GIF89a file: the logical screen, a global table (empty: none), the frames, and a NETSCAPE2.0
/// loop count when loops >= 0.
QByteArray makeGif(int screenW, int screenH, const std::vector<std::uint32_t>& global,
                   const std::vector<FrameSpec>& frames, int loops = -1);

/// A frame of one colour index.
FrameSpec solidFrame(int left, int top, int width, int height, std::uint8_t index, int disposal = 0,
                     int transIndex = -1, int delay = 0);

/// The four colours most tests draw with: 0 red, 1 green, 2 blue, 3 white.
std::vector<std::uint32_t> basicPalette();

/// Paints the control as the screen would (one paint, running the frame's composition) into a
/// transparent image of the control's size.
QImage renderControl(ucGifView& view);

/// Records FrameChanged as (FrameIndex, viaTimer) pairs (QSignalSpy cannot take its bool&).
struct FrameChangedLog {
    explicit FrameChangedLog(ucGifView& view);
    std::vector<std::pair<int, bool>> calls;
    std::vector<int> frames() const;
};

/// The colour of a rendered pixel as 0xAARRGGBB.
inline std::uint32_t argbAt(const QImage& image, int x, int y)
{
    return image.pixel(x, y);
}

} // namespace gifview_test

/// White-box access to the control's private state and operations.
struct ucGifViewProbe {
    static const QImage& strip(const ucGifView& v) { return v.m_Strip; }
    static std::size_t stripMemory(const ucGifView& v) { return v.m_StripMemory.size(); }
    static const QImage& canvas(const ucGifView& v) { return v.m_Canvas; }
    static const void* canvasMemory(const ucGifView& v) { return v.m_CanvasMemory.data(); }
    static const QImage& mask(const ucGifView& v) { return v.m_CanvasMask; }
    static const platform::LargeBuffer& savedCanvasMemory(const ucGifView& v) { return v.m_SavedCanvas.memory; }
    static const gifcore::ParsedGif& gif(const ucGifView& v) { return v.m_Gif; }
    static const QByteArray& gifBytes(const ucGifView& v) { return v.m_GifBytes; }
    static int rawMirrored(const ucGifView& v) { return v.m_Mirrored; }
    static int stretchWord(const ucGifView& v) { return v.m_Stretch; }
    static bool windowed(const ucGifView& v) { return v.m_Windowed; }
    static GifTimerBridge* bridge(const ucGifView& v) { return v.m_TimerProc.get(); }
    static std::intptr_t timerId(const ucGifView& v) { return v.m_TimerID; }
    static std::intptr_t frameTimerId(const ucGifView& v) { return v.frameTimerId(); }
    static std::intptr_t timerWindow(const ucGifView& v) { return v.m_hWndTimer; }
    /// The interval the frame timer is set to, -1 when it is not set.
    static int frameTimerInterval(const ucGifView& v)
    {
        return v.m_TimerProc ? v.m_TimerProc->intervalOf(v.m_hWndTimer, v.frameTimerId()) : -1;
    }
    /// Delivers one tick of the timer with this id, as the bridge would.
    static void tick(ucGifView& v, std::intptr_t id)
    {
        v.cb_Callback(v.m_hWndTimer, GifTimerBridge::kTimerMessage, id, 0);
    }
    static void frameTick(ucGifView& v) { tick(v, v.frameTimerId()); }
    static bool startStop(ucGifView& v, bool start, bool deferred) { return v.StartStopAnimation(start, deferred); }
    static bool createThunk(ucGifView& v, int n) { return v.CreateCallbackThunk(n); }
    static void asyncReadComplete(ucGifView& v, const QByteArray& bytes) { v.UserControl_AsyncReadComplete(bytes); }
    static void calcScaledSize(ucGifView& v, int& w, int& h) { v.CalcScaledSize(w, h); }
};
