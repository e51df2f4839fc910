#pragma once
// ucGifView: the animated GIF control. It loads a GIF (file, byte array, remote address, saved
// settings or a design-time assignment), keeps every frame's colour indices in one 8-bit strip,
// draws frames with their colour tables, transparency, disposal, scaling and mirroring, and plays
// them on its own timers. Properties, methods and events carry the names its containers call it by;
// events are Qt signals, and the container's property-changed notification is propertyChanged().
// Sizes handed to the container (ActualWidth, mouse positions, RemoteLoadComplete) are in twips.
#include "platform/LargeBuffer.h"
#include "platform/PageToucher.h"
#include "ucGifView/ComposedRows.h"
#include "ucGifView/DisplayCopy.h"
#include "ucGifView/GifTimerBridge.h"
#include "ucGifView/core/GifLzwDecoder.h"
#include "ucGifView/core/GifParser.h"

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class PropertyBag;
class QPainter;
namespace platform {
class Inet;
}

class ucGifView : public QWidget {
    Q_OBJECT
public:
    /// A palette as callers see it: one 0x00RRGGBB value per colour.
    using PaletteEntries = std::vector<std::uint32_t>;

    /// UserControl_Initialize: the defaults of a new control (Stretch 1, MinFrameDelay 50,
    /// DelayAnimation 1), in user mode.
    explicit ucGifView(QWidget* parent = nullptr);
    /// UserControl_Terminate: releases the GIF and the timer bridge.
    ~ucGifView() override;

    // --- hosting ---
    /// The container's ambient user mode: true in the program, false to get design-time behaviour.
    bool IsUserMode() const { return m_UserMode; }
    void setUserMode(bool userMode) { m_UserMode = userMode; }

    // --- properties ---
    /// The frame shown, encoded as a one-frame GIF file; empty without a GIF.
    QByteArray AnimatedGIF() const;
    /// Design time only: the GIF file bytes become the control's GIF (empty bytes clear it).
    void setAnimatedGIF(const QByteArray& gifFileBytes);
    /// 1-based index of the frame shown; 0 when nothing is loaded.
    int CurrentFrame() const { return m_CurrentFrame; }
    bool AutoSize() const { return (m_Stretch & kAutoSizeFlag) != 0; }
    void setAutoSize(bool newValue);
    bool Enabled() const { return isEnabled(); }
    /// Hides QWidget::setEnabled so that the container hears of the change.
    void setEnabled(bool enable);
    int FrameCount() const;
    /// The image's size in twips, truncated downward.
    int ActualWidth() const;
    int ActualHeight() const;
    int Stretch() const { return m_Stretch & ~kAutoSizeFlag; }
    void setStretch(int newScale);
    int MinFrameDelay() const { return m_MinFrameDelay; }
    void setMinFrameDelay(int delay);
    int Loops() const { return m_Gif.info.Loops; }
    void setLoops(int count);
    int LoopsRemaining() const;
    int Mirrored() const { return m_Mirrored & 3; }
    void setMirrored(int mirrorStyle);
    int Action() const { return m_Action; }
    /// Commands: 0 stop, 1 play, 2 pause, 3 step, 4 restart (run time, with a GIF loaded).
    void setAction(int act);
    int DelayAnimation() const { return m_DelayAnimation; }
    void setDelayAnimation(int mode);
    QImage MouseIcon() const { return m_MouseIcon; }
    void setMouseIcon(const QImage& mousePic);
    int MousePointer() const { return m_MousePointer; }
    void setMousePointer(int pointer);
    int OffsetX() const { return m_OffsetX; }
    void setOffsetX(int newOffset);
    int OffsetY() const { return m_OffsetY; }
    void setOffsetY(int newOffset);
    /// The background colour as 0x00BBGGRR, or a system colour 0x80000000 + index.
    int BackColor() const { return m_BackColor; }
    void setBackColor(int color);
    int BackStyle() const { return m_BackStyle; }
    void setBackStyle(int newStyle);
    int SteppedDelay() const { return m_SteppedDelay; }
    void setSteppedDelay(int newDelay);

    // --- methods ---
    /// Loads a GIF file; true when at least one frame was loaded. A failure leaves the control empty.
    bool LoadAnimatedGIF_File(const QString& FileName);
    /// Starts downloading a GIF; RemoteLoadComplete or RemoteLoadFailure follows.
    void LoadAnimatedGIF_Remote(const QString& RemotePath);
    /// Loads a GIF held in memory; true on success. A failure leaves the control empty.
    bool LoadAnimatedGIF_Array(const QByteArray& bytes);
    /// Copies the colour table of FrameIndex (0 = global, k = frame k's local table).
    bool GetPalette(int FrameIndex, PaletteEntries& paletteEntries);
    /// Overwrites that table with the first entries of paletteEntries (it needs at least as many).
    bool SetPalette(int FrameIndex, const PaletteEntries& paletteEntries);
    /// Repaints at once.
    void Refresh();
    /// Keeps one copy of all colour tables; false when a copy is already kept.
    bool CacheColorTables();
    /// Copies the kept tables back, releasing the copy when bReleaseCache; false without a copy.
    bool RestoreColorTables(bool bReleaseCache);

    // --- persistence ---
    /// UserControl_ReadProperties: applies a saved property bag (format GifView_Property_Bag).
    void ReadProperties(const PropertyBag& bag);
    /// UserControl_WriteProperties: saves the settings and the GIF into the bag.
    void WriteProperties(PropertyBag& bag) const;

signals:
    void Click();
    void MouseDown(short& Button, short& Shift, float& x, float& y);
    void MouseUp(short& Button, short& Shift, float& x, float& y);
    void MouseMove(short& Button, short& Shift, float& x, float& y);
    void LoopsEnded();
    void FrameChanged(int FrameIndex, bool& viaTimer);
    void RemoteLoadComplete(float gifWidth, float gifHeight, bool& Cancel);
    void RemoteLoadFailure();
    /// The container's property-changed notification (its saved settings are now out of date).
    void propertyChanged(const QString& propertyName);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    /// Locates the timer procedure the bridge forwards to; an empty procedure means it cannot be
    /// found (the bridge then reports it and the GIF stays a still picture).
    virtual GifTimerBridge::TimerProc FindCallbackAddress();

private:
    friend struct ucGifViewProbe; // white-box access for the control's tests

    static constexpr int kAutoSizeFlag = 0x8;
    static constexpr int kFirstMirroredFlag = 0x20;

    // surface handlers (ucGifView.cpp)
    void UserControl_Resize();
    void UserControl_Show();
    void UserControl_Hide();
    void raiseMouse(int kind, QMouseEvent* event);
    /// Pixels to the container's units (twips), truncated downward.
    static float toContainerUnits(double pixels);
    void notify(const char* propertyName) { emit propertyChanged(QString::fromLatin1(propertyName)); }
    void applyStretch(int mode);
    void applyMouseIcon(const QImage& mousePic);
    void applyMousePointer(int pointer);
    bool applyBackColor(int color);
    void applyMirror(int mirrorStyle);
    void runActionCommand(int act);

    // loading (gif_loading.cpp)
    int LoadGifFromBuffer();
    void ClearGif();
    void UserControl_AsyncReadComplete(const QByteArray& bytes);
    void onRemoteStateChanged(int state);

    // frame strip (gif_strip.cpp)
    bool BuildFrameStrip(bool& First);
    bool decodeRemainingFrames();
    /// Decodes frames 2..n at once when they still wait for the deferred-decode timer, and kills
    /// that timer; the animation is neither started nor reported.
    void finishDeferredDecoding();
    void decodeFramesAfterFirst();
    void releaseDecodingState();
    void completeDecoding();

    // rendering (gif_render.cpp)
    bool RenderFrame(int Frame, QPainter& painter);
    void BltFrame(int Frame, QPainter& painter, bool Scaled, const WideRect& Dest);
    void fillBackground(QPainter& painter);
    void ComposeCanvasFrame(int Frame, bool AfterDisplay);
    /// ComposeCanvasFrame over the canvas rows flagged in `rows` alone.
    void composeCanvasRows(int Frame, bool AfterDisplay, const std::vector<std::uint8_t>* rows);
    /// Keeps the canvas rows a paint over `dest` reads, bringing those not kept so far up to date.
    void keepRowsRead(const WideRect& dest, bool scaled);
    void CalcScaledSize(int& W, int& H);
    void MirrorFrames(int NewMirror, bool FirstOnly, bool IncludeCanvas);
    bool CreateCanvas(bool WithMask);
    /// Readies the display copy's memory for the first paint.
    void prepareDisplayCopy();
    /// Readies the memory of the copy that frames restoring their rectangle keep.
    void prepareSavedRows();
    /// Returns once the blocks readied during the load are mapped.
    void waitForPages();

    // animation timer (gif_timer.cpp)
    bool StartStopAnimation(bool Start, bool Deferred);
    int cb_Callback(std::intptr_t hWnd, unsigned uMsg, std::intptr_t idEvent, std::uint32_t dwTime);
    int frameInterval(int frame) const;
    bool CreateCallbackThunk(int nThunkNo);
    void FreeCallbackThunk();
    void cutToFirstFrame();
    std::intptr_t frameTimerId() const { return reinterpret_cast<std::intptr_t>(this); }

    // colour tables (gif_palette.cpp)
    gifcore::GifColorTable* paletteOf(int FrameIndex);

    bool m_UserMode = true;
    int m_OffsetX = 0;
    int m_OffsetY = 0;
    int m_BackStyle = 0;
    int m_BackColor = static_cast<int>(0x8000000F);
    int m_MinFrameDelay = 50;
    int m_LoopsRemaining = 0; // wider than 16 bits, so loop counts up to 65535 fit
    int m_Action = 0;
    int m_Stretch = 1;
    int m_CurrentFrame = 0;
    int m_DelayAnimation = 1;
    int m_Mirrored = 0;
    int m_SteppedDelay = 0;
    int m_MousePointer = 0;
    QImage m_MouseIcon;
    bool m_Windowed = false;

    gifcore::ParsedGif m_Gif; // m_Info, m_Frames and m_ColorTables of the loaded GIF
    gifcore::ColorTableSet m_ColorCache;
    QByteArray m_GifBytes;                             // the file, until every frame is decoded (kept at design time)
    std::unique_ptr<gifcore::GifLzwDecoder> m_Decoder; // lives while frames wait for decoding

    platform::LargeBuffer m_StripMemory;  // the strip's bits, kept across loads while they fit
    QImage m_Strip;                       // Indexed8 over m_StripMemory: every frame's colour indices side by side
    platform::LargeBuffer m_CanvasMemory; // the canvas's bytes, kept across loads while they fit
    QImage m_Canvas;                      // RGB888 over m_CanvasMemory: the image composed so far
    platform::PageToucher m_CanvasPages;  // maps a fresh canvas block during the load; goes before it
    QImage m_CanvasMask;                  // Mono: white where nothing opaque covers the canvas
    DisplayCopy m_Shown;                  // the canvas (or a frame drawn from the strip) as it goes on screen
    ComposedRows m_ComposedRows;          // the canvas rows kept up to date: those the display reads
    SavedRows m_SavedCanvas;              // what a frame that restores its rectangle covered, while shown
    SavedRows m_SavedMask;                // the same of the mask
    platform::PageToucher m_SavedPages;   // maps a fresh block for m_SavedCanvas during the load; goes before it
    QRect m_PaintArea;                    // the part of the surface the paint under way covers

    std::intptr_t m_hWndTimer = 0;
    std::intptr_t m_TimerID = 0;
    std::unique_ptr<GifTimerBridge> m_TimerProc; // the callback bridge, made at the first start

    std::unique_ptr<platform::Inet> m_Remote; // the running remote download, if any
};
