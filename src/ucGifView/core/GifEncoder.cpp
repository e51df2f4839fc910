/*
 * Writes one frame as a one-image GIF89a file. EncodeFrameAsGif zero-fills a buffer, writes the
 * header and global table, then the image start, then runs LzwCompressor. The compressor emits
 * variable-width codes through PackLzwCode into 254-byte sub-blocks at LzwPackState::Pos. The
 * flush with code -1 must follow the end code so that the partial byte and the short last
 * sub-block reach the output before the terminator and trailer are added.
 */
#include "ucGifView/core/GifEncoder.h"

#include <algorithm>
#include <cstring>

namespace gifcore {

namespace {

constexpr int kHashSize = 5003; // a prime about 22 % above the 4096 codes
constexpr int kHashShift = 4;   // pixel x 16 XOR prefix spreads the keys over the slots
constexpr int kClearCode = 256;
constexpr int kEndCode = 257;
constexpr int kMaxCode = 4096;
// The 6-byte signature and 7-byte logical screen make 13 bytes, and 256 three-byte entries make
// 768, so the image blocks start at 781.
constexpr std::size_t kImageOffset = 13 + 768;

void putWord(std::vector<std::uint8_t>& out, std::size_t at, std::int32_t value)
{
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Signature, logical screen and the 256-entry global table; returns where the next block goes.
std::size_t writeHeader(std::vector<std::uint8_t>& out, const FramePixels& px, const GifColorTable& table)
{
    static constexpr std::uint8_t kSignature[6] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61};
    std::memcpy(out.data(), kSignature, 6);
    putWord(out, 6, px.width);
    putWord(out, 8, px.height);
    // Global table flag set and size field 7, giving 2^(7+1) = 256 entries; the background index
    // and aspect bytes stay 0 from the zero fill.
    out[10] = 0x87;
    // table[256] is taken as the count of used entries, capped at 256; entries past it stay 0
    // (black).
    const std::uint32_t entries = std::min<std::uint32_t>(table[256], 256);
    for (std::uint32_t e = 0; e < entries; ++e) {
        out[13 + 3 * e] = static_cast<std::uint8_t>((table[e] >> 16) & 0xFF);
        out[14 + 3 * e] = static_cast<std::uint8_t>((table[e] >> 8) & 0xFF);
        out[15 + 3 * e] = static_cast<std::uint8_t>(table[e] & 0xFF);
    }
    return kImageOffset;
}

// Graphic control block (transparent frames only), image descriptor and minimum code size.
std::size_t writeImageStart(std::vector<std::uint8_t>& out, std::size_t pos, bool transparent, std::uint8_t transIndex)
{
    if (transparent) {
        // Introducer, graphic control label, 4 data bytes (flags 1 = transparency only, delay 0,
        // the transparent index), then the block terminator.
        const std::uint8_t gce[8] = {0x21, 0xF9, 4, 1, 0, 0, transIndex, 0};
        std::memcpy(&out[pos], gce, 8);
        pos += 8;
    }
    out[pos] = 0x2C;
    // Left and top at pos+1..4 and the packed byte at pos+9 stay 0 from the zero fill: no local
    // table, not interlaced.
    std::memcpy(&out[pos + 5], &out[6], 4); // width and height as in the logical screen
    out[pos + 10] = 8;
    return pos + 11;
}

// LZW compressor with an open-addressed hash of (pixel, prefix) keys.
class LzwCompressor {
public:
    explicit LzwCompressor(LzwPackState& pack) : pack_(pack) { resetTable(); }

    void compress(const FramePixels& px);

private:
    void resetTable() { std::fill(std::begin(hash_), std::end(hash_), -1); }
    void addPixel(std::uint8_t c);
    void put(std::int32_t code) { PackLzwCode(code, width_, pack_); }

    LzwPackState& pack_;
    std::int32_t hash_[kHashSize];
    std::int32_t codes_[kHashSize];
    std::int32_t ent_ = 0;
    std::int32_t width_ = 9;
    std::int32_t largest_ = 511;
    std::int32_t next_ = 258;
};

void LzwCompressor::addPixel(std::uint8_t c)
{
    // The key puts the pixel above the 12-bit prefix, so each (prefix, pixel) pair differs; the
    // start slot (pixel << 4) ^ prefix is at most 4095, inside the 5003 slots.
    const std::int32_t key = (std::int32_t{c} << 12) + ent_;
    int i = (c << kHashShift) ^ ent_;
    if (hash_[i] == key) {
        ent_ = codes_[i];
        return;
    }
    if (hash_[i] > -1) {
        // Steps back by 5003 - i, wrapping around, so keys that collide at slot i follow different
        // probe sequences.
        const int step = i == 0 ? 1 : kHashSize - i;
        do {
            i -= step;
            if (i < 0)
                i += kHashSize;
            if (hash_[i] == key) {
                ent_ = codes_[i];
                return;
            }
        } while (hash_[i] > 0); // a slot holding key 0 ends the probe, as the classic coder does
    }
    // No match: the current prefix is emitted, the pixel starts a new string, and the (prefix,
    // pixel) string takes the next free code in the empty slot i.
    put(ent_);
    ent_ = c;
    codes_[i] = next_;
    hash_[i] = key;
    // Assigning code 512 at width 9 (largest 511) widens later codes to 10 bits. At 4096 the table
    // is full, so a clear code goes out and next_ becomes 257, which the increment below turns
    // into 258.
    if (next_ > largest_) {
        if (next_ == kMaxCode) {
            put(kClearCode);
            resetTable();
            width_ = 9;
            next_ = kEndCode;
        } else {
            ++width_;
        }
        largest_ = (1 << width_) - 1;
    }
    ++next_;
}

void LzwCompressor::compress(const FramePixels& px)
{
    put(kClearCode);
    if (px.width > 0 && px.height > 0) {
        // The first pixel seeds the prefix without emitting a code, so row 0 starts at x = 1.
        ent_ = px.topLeft[0];
        for (std::int32_t y = 0; y < px.height; ++y) {
            const std::uint8_t* row = px.topLeft + y * px.stride;
            for (std::int32_t x = y == 0 ? 1 : 0; x < px.width; ++x)
                addPixel(row[x]);
        }
        put(ent_);
        // The decoder adds a string for that last code too; when this fills the current width, it
        // reads the end code one bit wider.
        if (next_ > largest_ && width_ < 12)
            ++width_;
    }
    // Flushing with code -1 writes the partial byte and the last short sub-block.
    put(kEndCode);
    PackLzwCode(-1, 0, pack_);
}

void flushSubBlock(LzwPackState& s, std::int32_t dataBytes)
{
    std::vector<std::uint8_t>& out = *s.out;
    // Keeps 7 bytes of slack past the block; the extra 512 bytes on a full block mean fewer
    // resizes.
    const auto need = static_cast<std::size_t>(s.Pos) + static_cast<std::size_t>(dataBytes) + 7;
    if (out.size() < need)
        out.resize(need + (dataBytes == 254 ? 512 : 0));
    // The length byte sits in scratch[0], so the length and the data go out in one copy.
    s.scratch[0] = static_cast<std::uint8_t>(dataBytes);
    std::memcpy(&out[static_cast<std::size_t>(s.Pos)], s.scratch.data(), static_cast<std::size_t>(dataBytes) + 1);
    s.Pos += dataBytes + 1;
}

} // namespace

void PackLzwCode(std::int32_t Code, std::int32_t NBits, LzwPackState& state)
{
    if (Code >= 0) {
        // With 3 bits pending, a 9-bit code fills bits 3..11; one byte leaves and 4 bits stay.
        state.Accum |= static_cast<std::uint32_t>(Code) << state.Bits;
        state.Bits += NBits;
        while (state.Bits >= 8) {
            state.scratch[static_cast<std::size_t>(state.Fill)] = static_cast<std::uint8_t>(state.Accum & 0xFF);
            state.Accum >>= 8;
            state.Bits -= 8;
            // Writing index 254 completes 254 data bytes at 1..254; after the flush, the increment
            // puts Fill back at 1.
            if (state.Fill == 254) {
                flushSubBlock(state, 254);
                state.Fill = 0;
            }
            ++state.Fill;
        }
        return;
    }
    if (state.Bits != 0) {
        state.scratch[static_cast<std::size_t>(state.Fill++)] = static_cast<std::uint8_t>(state.Accum & 0xFF);
        state.Accum = 0;
        state.Bits = 0;
    }
    // Fill 1 means only the length slot is used; an empty sub-block would read as the terminator.
    if (state.Fill > 1) {
        flushSubBlock(state, state.Fill - 1);
        state.Fill = 1;
    }
}

std::vector<std::uint8_t> EncodeFrameAsGif(const FramePixels& pixels, const GifColorTable& table, bool transparent,
                                           std::uint8_t transIndex)
{
    // Header, table, control block and descriptor take at most 800 bytes; the pixel count covers
    // typical data, and flushSubBlock grows the buffer beyond that.
    const auto area =
        static_cast<std::size_t>(std::max(pixels.width, 0)) * static_cast<std::size_t>(std::max(pixels.height, 0));
    std::vector<std::uint8_t> out(area + 800, 0);
    std::size_t pos = writeHeader(out, pixels, table);
    pos = writeImageStart(out, pos, transparent, transIndex);
    LzwPackState pack;
    pack.out = &out;
    pack.Pos = static_cast<std::int32_t>(pos);
    LzwCompressor(pack).compress(pixels);
    // The byte at Pos stays 0: the image data's terminator; then the trailer.
    const auto end = static_cast<std::size_t>(pack.Pos);
    if (out.size() < end + 2)
        out.resize(end + 2, 0);
    out[end] = 0;
    out[end + 1] = 0x3B;
    // Trims the unused tail of the buffer after the trailer.
    out.resize(end + 2);
    return out;
}

} // namespace gifcore
