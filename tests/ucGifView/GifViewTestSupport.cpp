/*
 * Builds GIF89a files byte by byte for the control's tests, plus small helpers around the control
 * itself. makeGif writes the header, logical screen, optional global table and optional
 * NETSCAPE2.0 loop block, then hands each frame to putFrame, which writes a graphic control block
 * when asked, the image descriptor, an optional local table and LZW data from
 * giftest::referenceLzw. putTable and sizeField keep every table padded to the power of two its
 * size field announces. renderControl paints the control into an image, and FrameChangedLog
 * records each FrameChanged emission for later checks.
 */
#include "GifViewTestSupport.h"

#include "ucGifView/core/GifTestSupport.h"

#include <QPainter>
#include <algorithm>

namespace gifview_test {
namespace {

// Writes a 16-bit field low byte first, as GIF stores them; bits above 16 are dropped.
void putWord(QByteArray& out, int v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

/// The size field of a table of n entries (2^(field + 1) = n).
int sizeField(std::size_t entries)
{
    int field = 0;
    // Takes the smallest field whose table can hold the entries: 4 entries give field 1 (2 << 1 =
    // 4), 5 entries give field 2 (8 slots), and 0 or 1 entries give field 0.
    while ((std::size_t{2} << field) < entries)
        ++field;
    return field;
}

void putTable(QByteArray& out, const std::vector<std::uint32_t>& table)
{
    // The table is padded with black entries up to the size its field announces, since a reader
    // takes that many entries; colours go out as R, G, B from 0x00RRGGBB.
    const std::size_t entries = std::size_t{2} << sizeField(table.size());
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint32_t c = i < table.size() ? table[i] : 0;
        out.append(static_cast<char>((c >> 16) & 0xFF));
        out.append(static_cast<char>((c >> 8) & 0xFF));
        out.append(static_cast<char>(c & 0xFF));
    }
}

/// The rows in the order an interlaced image stores them.
std::vector<std::uint8_t> interlace(const FrameSpec& f)
{
    std::vector<std::uint8_t> out;
    // The four interlace passes: every eighth row from 0, every eighth from 4, every fourth from
    // 2, then every second from 1. For height 5 the rows go out as 0, 4, 2, 1, 3.
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < f.height; y += kStep[pass])
            out.insert(out.end(), f.pixels.begin() + y * f.width, f.pixels.begin() + (y + 1) * f.width);
    return out;
}

void putFrame(QByteArray& out, const FrameSpec& f, std::size_t tableEntries)
{
    if (f.control) {
        // Disposal goes into bits 2 to 4 and the transparency flag into bit 0; without a
        // transparent colour the index byte is written as 0.
        const int packed = (f.disposal << 2) | (f.transIndex >= 0 ? 1 : 0);
        out.append("\x21\xF9\x04", 3);
        out.append(static_cast<char>(packed));
        putWord(out, f.delay);
        out.append(static_cast<char>(f.transIndex >= 0 ? f.transIndex : 0));
        out.append('\0');
    }
    out.append('\x2C');
    putWord(out, f.left);
    putWord(out, f.top);
    putWord(out, f.width);
    putWord(out, f.height);
    int packed = f.interlaced ? 0x40 : 0;
    if (!f.local.empty())
        packed |= 0x80 | sizeField(f.local.size());
    out.append(static_cast<char>(packed));
    if (!f.local.empty()) {
        putTable(out, f.local);
        // A local table replaces the global one for this frame, so the code size must follow its
        // size.
        tableEntries = f.local.size();
    }
    // GIF needs a minimum code size of at least 2: 2 or 4 entries give 2, and 16 entries give
    // field 3 and so 4.
    const int minCodeSize = std::max(2, sizeField(tableEntries) + 1);
    out.append(static_cast<char>(minCodeSize));
    const giftest::Bytes data = giftest::referenceLzw(f.interlaced ? interlace(f) : f.pixels, minCodeSize);
    out.append(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

} // namespace

QByteArray makeGif(int screenW, int screenH, const std::vector<std::uint32_t>& global,
                   const std::vector<FrameSpec>& frames, int loops)
{
    QByteArray out("GIF89a");
    putWord(out, screenW);
    putWord(out, screenH);
    // 0x70 sets the colour resolution bits; 0xF0 adds the global table flag and the table's size
    // field.
    out.append(static_cast<char>(global.empty() ? 0x70 : 0xF0 | sizeField(global.size())));
    out.append('\0');
    out.append('\0');
    if (!global.empty())
        putTable(out, global);
    if (loops >= 0) {
        // Introducer, label, block size 11, the 11-byte id, then a sub-block of 3 starting with 1:
        // 16 bytes in all, followed by the loop count and a terminator.
        out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
        putWord(out, loops);
        out.append('\0');
    }
    for (const FrameSpec& f : frames)
        putFrame(out, f, global.size());
    out.append('\x3B');
    return out;
}

FrameSpec solidFrame(int left, int top, int width, int height, std::uint8_t index, int disposal, int transIndex,
                     int delay)
{
    FrameSpec f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    f.pixels.assign(static_cast<std::size_t>(width) * height, index);
    f.disposal = disposal;
    f.transIndex = transIndex;
    f.delay = delay;
    return f;
}

std::vector<std::uint32_t> basicPalette()
{
    return {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
}

QImage renderControl(ucGifView& view)
{
    QImage image(view.size(), QImage::Format_ARGB32);
    // Filling with transparent first lets tests tell unpainted pixels from painted ones by alpha.
    image.fill(Qt::transparent);
    // Passing only DrawChildren leaves out DrawWindowBackground, so the widget's background is not
    // painted over the image.
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

FrameChangedLog::FrameChangedLog(ucGifView& view)
{
    // The lambda is connected with no context object and captures this, so the log must stay alive
    // as long as the view can emit; viaTimer is recorded as it stands at emission.
    QObject::connect(&view, &ucGifView::FrameChanged,
                     [this](int frame, bool& viaTimer) { calls.emplace_back(frame, viaTimer); });
}

std::vector<int> FrameChangedLog::frames() const
{
    // Keeps only the frame indices, in the order the signals came.
    std::vector<int> out;
    for (const auto& call : calls)
        out.push_back(call.first);
    return out;
}

} // namespace gifview_test
