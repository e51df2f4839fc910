// Bringing a GIF into the control: from a file, a byte array or a remote address, all through one
// loader that clears the previous GIF, parses the bytes and hands them to the frame strip.
#include "platform/Inet.h"
#include "ucGifView/ByteSpan.h"
#include "ucGifView/ucGifView.h"

#include <QFile>

namespace {

/// Largest GIF file read into memory; a larger file fails to load.
constexpr qint64 kMaxGifFileBytes = 1LL << 30;

/// True when the first six bytes read "gif87a" or "gif89a" in any mix of cases.
bool hasGifSignature(const QByteArray& bytes)
{
    const QByteArray head = bytes.left(6).toLower();
    return head == "gif87a" || head == "gif89a";
}

/// The unsigned 16-bit value stored low byte first at offset.
int le16(const QByteArray& bytes, int offset)
{
    return static_cast<std::uint8_t>(bytes[offset]) | (static_cast<std::uint8_t>(bytes[offset + 1]) << 8);
}

} // namespace

int ucGifView::LoadGifFromBuffer()
{
    ClearGif();
    m_Gif.info = {};
    if (!m_GifBytes.isEmpty() && gifcore::ParseGifStream(byteSpan(m_GifBytes), m_Gif) > 0) {
        const int frames = static_cast<int>(m_Gif.frames.size());
        bool first = true;
        if (BuildFrameStrip(first)) {
            bool viaTimer = false;
            if (IsUserMode() && frames == 1)
                emit FrameChanged(1, viaTimer);
            return frames;
        }
    }
    m_GifBytes.clear();
    ClearGif();
    // Emptied for good: the memory kept for the strip and the canvas goes too.
    m_StripMemory = platform::LargeBuffer();
    m_CanvasMemory = platform::LargeBuffer();
    repaint();
    return 0;
}

void ucGifView::ClearGif()
{
    waitForPages();
    StartStopAnimation(false, false);
    m_Gif.frames.clear();
    m_Action = 0;
    m_CurrentFrame = 0;
    // The "frame 1 already mirrored" mark belongs to the GIF whose frames still waited for decoding.
    m_Mirrored &= ~kFirstMirroredFlag;
    m_Strip = QImage();
    m_Canvas = QImage();
    m_CanvasMask = QImage();
    m_Shown.release();
    m_ComposedRows.reset(0);
    m_SavedCanvas = SavedRows();
    m_SavedMask = SavedRows();
    m_Gif.colorTables = {};
    m_ColorCache = {};
    m_Decoder.reset();
    FreeCallbackThunk();
}

bool ucGifView::LoadAnimatedGIF_File(const QString& FileName)
{
    m_GifBytes.clear();
    QFile file(FileName);
    if (file.open(QIODevice::ReadOnly) && file.size() > 0 && file.size() <= kMaxGifFileBytes) {
        const qint64 size = file.size();
        m_GifBytes = file.read(size);
        if (m_GifBytes.size() != size)
            m_GifBytes.clear(); // read short: nothing is loaded
    }
    return LoadGifFromBuffer() != 0;
}

bool ucGifView::LoadAnimatedGIF_Array(const QByteArray& bytes)
{
    m_GifBytes = bytes;
    return LoadGifFromBuffer() != 0;
}

void ucGifView::LoadAnimatedGIF_Remote(const QString& RemotePath)
{
    if (RemotePath.isEmpty())
        return;
    m_Remote = std::make_unique<platform::Inet>();
    connect(m_Remote.get(), &platform::Inet::StateChanged, this, &ucGifView::onRemoteStateChanged);
    m_Remote->Execute(RemotePath);
}

void ucGifView::onRemoteStateChanged(int state)
{
    if (!m_Remote || (state != platform::Inet::icResponseCompleted && state != platform::Inet::icError))
        return;
    const QByteArray bytes = state == platform::Inet::icResponseCompleted ? m_Remote->ResponseBytes() : QByteArray();
    // The transfer is over; its object goes once it has finished delivering this signal.
    m_Remote.release()->deleteLater();
    if (state == platform::Inet::icError)
        emit RemoteLoadFailure();
    else
        UserControl_AsyncReadComplete(bytes);
}

void ucGifView::UserControl_AsyncReadComplete(const QByteArray& bytes)
{
    if (bytes.size() < 15) {
        emit RemoteLoadFailure();
        return;
    }
    m_GifBytes = bytes.left(10);
    if (!hasGifSignature(m_GifBytes)) {
        emit RemoteLoadFailure();
        m_GifBytes.clear();
        return;
    }
    bool cancel = false;
    emit RemoteLoadComplete(toContainerUnits(le16(m_GifBytes, 6)), toContainerUnits(le16(m_GifBytes, 8)), cancel);
    m_GifBytes.clear();
    if (!cancel) {
        m_GifBytes = bytes;
        LoadGifFromBuffer();
    }
}
