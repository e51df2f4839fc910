// The frame strip: one Indexed8 image holding every frame's colour indices side by side, decoded
// by the core's LZW decoder straight into its bits. Frame 1 is decoded during the load; the others
// at once or on the short deferred-decode timer, by DelayAnimation.
#include "ucGifView/ByteSpan.h"
#include "ucGifView/LargeImage.h"
#include "ucGifView/core/GifStrip.h"
#include "ucGifView/ucGifView.h"

#include <QScopeGuard>
#include <memory>

bool ucGifView::BuildFrameStrip(bool& First)
{
    const auto blocksMapped = qScopeGuard([this] { waitForPages(); });
    if (!First)
        return decodeRemainingFrames();

    const int frames = static_cast<int>(m_Gif.frames.size());
    const bool firstOnly = frames == 1 || !IsUserMode();
    gifcore::StripLayout layout;
    if (gifcore::LayoutFrameStrip(m_Gif, firstOnly, layout) != gifcore::GifError::None)
        return false;

    // Canvas decision: still pictures and animations that clear every frame need none.
    bool needMask = false;
    if (!firstOnly && !layout.allDispose2) {
        const gifcore::GifFrame& f1 = m_Gif.frames.front();
        const bool coversImage = f1.Width == m_Gif.info.Width && f1.Height == m_Gif.info.Height;
        needMask = layout.needMask || f1.TransFlag == 1 || (layout.anyTransparent && !coversImage);
        if (!CreateCanvas(needMask))
            return false;
    } else {
        prepareDisplayCopy(); // frames drawn from the strip are sampled through it too
    }

    // No fill: the decoder writes every pixel of a frame's area (index 0 where the data is corrupt
    // or ends early), the only part of the strip ever read, and nothing reads frames 2..n before
    // they are decoded; so memory kept from the last GIF need not be cleared either.
    // The strip's memory stays from load to load while it fits, so that a reload of the same
    // pictures costs the decoding alone.
    if (!m_StripMemory.fit(static_cast<std::size_t>(layout.bytes)))
        return false;
    m_Strip = imageOver(m_StripMemory, layout.width, layout.height, QImage::Format_Indexed8);
    if (m_Strip.isNull())
        return false;

    m_Decoder = std::make_unique<gifcore::GifLzwDecoder>();
    gifcore::DecodeFramesIntoStrip(m_Gif, byteSpan(m_GifBytes), 0, 0, m_Strip.bits(), m_Strip.bytesPerLine(),
                                   *m_Decoder);
    m_CurrentFrame = 1;

    if (!IsUserMode()) {
        // At design time the control takes the image's actual size.
        const int stretch = m_Stretch;
        m_Stretch = 4;
        UserControl_Resize();
        m_Stretch = stretch;
        First = false;
    } else {
        UserControl_Resize();
        if (m_DelayAnimation == 0) {
            bool nested = false;
            BuildFrameStrip(nested); // decodes the rest and completes; this call's First stays set
        } else if (frames == 1) {
            First = false;
        } else {
            MirrorFrames(0, true, false);
            m_Mirrored |= kFirstMirroredFlag;
            First = StartStopAnimation(true, true);
        }
    }
    if (!First)
        completeDecoding();
    return true;
}

bool ucGifView::decodeRemainingFrames()
{
    if (!m_Decoder)
        return false; // the GIF was cleared since the decoding was scheduled
    decodeFramesAfterFirst();
    completeDecoding();
    return true;
}

void ucGifView::finishDeferredDecoding()
{
    if (m_TimerID != -frameTimerId())
        return;
    // A command stopping or starting the animation would otherwise kill or lose this timer, and
    // frames 2..n would never be decoded. The command decides the animation state, so the
    // completion's own start (or its FrameChanged) is left out.
    m_TimerProc->KillTimer(m_hWndTimer, m_TimerID);
    m_TimerID = 0;
    if (!m_Decoder)
        return;
    decodeFramesAfterFirst();
    releaseDecodingState();
}

void ucGifView::decodeFramesAfterFirst()
{
    const int frames = static_cast<int>(m_Gif.frames.size());
    if (frames > 1)
        gifcore::DecodeFramesIntoStrip(m_Gif, byteSpan(m_GifBytes), 1, frames - 1, m_Strip.bits(),
                                       m_Strip.bytesPerLine(), *m_Decoder);
}

void ucGifView::releaseDecodingState()
{
    m_Decoder.reset();
    MirrorFrames(0, !IsUserMode(), false);
    if (IsUserMode())
        m_GifBytes = QByteArray(); // at design time the file bytes stay, so that the container can save them
}

void ucGifView::completeDecoding()
{
    releaseDecodingState();
    if (!IsUserMode())
        return;
    if ((m_DelayAnimation & 2) == 0) {
        m_LoopsRemaining = m_Gif.info.Loops;
        StartStopAnimation(true, false);
    } else {
        bool viaTimer = false;
        emit FrameChanged(1, viaTimer);
    }
}
