// Colour tables: reading, replacing, caching and restoring the tables the frames are drawn
// through, and the frame shown handed out as a one-frame GIF file.
#include "ucGifView/core/GifEncoder.h"
#include "ucGifView/ucGifView.h"

#include <algorithm>

gifcore::GifColorTable* ucGifView::paletteOf(int FrameIndex)
{
    // Index 0 is the global table; index k the local table of frame k, if it has one.
    auto& tables = m_Gif.colorTables.Table;
    if (FrameIndex == 0)
        return tables.empty() ? nullptr : &tables[0];
    if (FrameIndex > static_cast<int>(m_Gif.frames.size()))
        return nullptr;
    const int t = m_Gif.frames[FrameIndex - 1].TableIndex;
    return t == 0 || t >= static_cast<int>(tables.size()) ? nullptr : &tables[t];
}

bool ucGifView::GetPalette(int FrameIndex, PaletteEntries& paletteEntries)
{
    if (m_CurrentFrame == 0 || FrameIndex < 0)
        return false;
    const bool wasPlaying = m_Action == 1;
    if (wasPlaying)
        setAction(2);
    const gifcore::GifColorTable* table = paletteOf(FrameIndex);
    const bool ok = table && (*table)[256] > 0;
    if (ok)
        paletteEntries.assign(table->begin(), table->begin() + (*table)[256]);
    if (wasPlaying)
        setAction(1);
    return ok;
}

bool ucGifView::SetPalette(int FrameIndex, const PaletteEntries& paletteEntries)
{
    if (m_CurrentFrame == 0 || paletteEntries.empty() || FrameIndex < 0)
        return false;
    const bool wasPlaying = m_Action == 1;
    if (wasPlaying)
        setAction(2);
    gifcore::GifColorTable* table = paletteOf(FrameIndex);
    const bool ok = table && paletteEntries.size() >= (*table)[256];
    if (ok) {
        // The table keeps its size; further entries of the caller's array are ignored.
        std::copy_n(paletteEntries.begin(), (*table)[256], table->begin());
    }
    if (wasPlaying)
        setAction(1);
    else
        repaint();
    return ok;
}

bool ucGifView::CacheColorTables()
{
    if (m_ColorCache.Count != 0)
        return false;
    m_ColorCache = m_Gif.colorTables;
    m_ColorCache.Count = 1;
    return true;
}

bool ucGifView::RestoreColorTables(bool bReleaseCache)
{
    if (m_ColorCache.Count == 0)
        return false;
    m_Gif.colorTables = m_ColorCache;
    if (bReleaseCache)
        m_ColorCache = {};
    return true;
}

QByteArray ucGifView::AnimatedGIF() const
{
    if (m_CurrentFrame == 0)
        return {};
    const gifcore::GifFrame& f = m_Gif.frames[m_CurrentFrame - 1];
    const gifcore::FramePixels pixels{m_Strip.constBits() + f.stripX, m_Strip.bytesPerLine(), f.Width, f.Height};
    const std::vector<std::uint8_t> file =
        gifcore::EncodeFrameAsGif(pixels, m_Gif.colorTables.Table[f.TableIndex], f.TransFlag == 1, f.TransIndex);
    return QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
}

void ucGifView::setAnimatedGIF(const QByteArray& gifFileBytes)
{
    if (IsUserMode())
        return;
    m_GifBytes = gifFileBytes;
    LoadGifFromBuffer();
    notify("AnimatedGIF");
}
