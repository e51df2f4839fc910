#include "ucGifView/core/GifLzwDecoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

// The decoding loop keeps all its state in local variables: every pixel is a byte store, which the
// compiler must assume may change any memory, so state reached through a pointer would be reloaded
// after each one. Helpers are therefore forced inline and never take a local's address.
#define GIF_HOT [[gnu::always_inline]] inline

namespace gifcore {

namespace {

constexpr int kMaxCodeBits = 12;
constexpr unsigned kTableSize = 1u << kMaxCodeBits;
constexpr unsigned kNoCode = kTableSize;
// A string's head is stored with its first byte in the low bits and written out as memory.
static_assert(std::endian::native == std::endian::little, "string heads assume a little-endian machine");

// LSB-first code reader over GIF data sub-blocks: a 64-bit accumulator topped up to at least 56
// bits with one 8-byte load while the current sub-block has that much left, byte by byte across
// sub-block boundaries.
struct BitReader {
    const std::uint8_t* p;
    const std::uint8_t* end;
    std::uint64_t acc = 0;
    int count = 0;
    std::ptrdiff_t blockLeft = 0;

    // Takes the next `width` bits as a code; false when the data ends first.
    GIF_HOT bool read(int width, unsigned& code)
    {
        if (count < width) {
            if (blockLeft >= 8) {
                std::uint64_t v;
                std::memcpy(&v, p, 8);
                acc |= v << count;
                const int taken = (63 - count) >> 3; // whole bytes that fit above the bits held
                p += taken;
                blockLeft -= taken;
                count += taken * 8;
            } else if (!refillBytes(width)) {
                return false;
            }
        }
        code = static_cast<unsigned>(acc) & ((1u << width) - 1);
        acc >>= width;
        count -= width;
        return true;
    }

    GIF_HOT bool refillBytes(int width)
    {
        while (count < width) {
            if (blockLeft == 0) {
                // A zero length byte (the terminator) or the end of the data ends the stream.
                if (p >= end || *p == 0)
                    return false;
                blockLeft = std::min<std::ptrdiff_t>(*p, end - p - 1);
                ++p;
                continue;
            }
            acc |= std::uint64_t{*p++} << count;
            count += 8;
            --blockLeft;
        }
        return true;
    }
};

// Walks the frame's rows in file order: top to bottom, or in the four interlace passes.
struct RowCursor {
    std::uint8_t* base;
    std::ptrdiff_t stride;
    std::int32_t width;
    std::int32_t height;
    bool interlaced;
    std::uint8_t* row = base;
    std::int32_t y = 0;
    int pass = 0;
    bool done = false;

    GIF_HOT void next()
    {
        static constexpr int kStart[4] = {0, 4, 2, 1};
        static constexpr int kStep[4] = {8, 8, 4, 2};
        y += interlaced ? kStep[pass] : 1;
        while (y >= height) {
            if (!interlaced || ++pass >= 4) {
                done = true;
                return;
            }
            y = kStart[pass];
        }
        row = base + static_cast<std::ptrdiff_t>(y) * stride;
        if (!interlaced && y + 1 < height)
            prefetchRow(row + stride);
    }

    // Asks for the next row's cache lines ahead of its writes: rows of a frame in the strip are far
    // apart, so the hardware does not fetch them by itself and each row would start with misses.
    GIF_HOT void prefetchRow(const std::uint8_t* r) const
    {
        for (std::int32_t i = 0; i < width; i += 64)
            __builtin_prefetch(r + i, 1);
    }
};

// Sets every pixel from column x of the current row on to 0.
void zeroRest(RowCursor& rows, std::int32_t x, std::int32_t width)
{
    for (; !rows.done; rows.next(), x = 0)
        std::memset(rows.row + x, 0, static_cast<std::size_t>(width - x));
}

} // namespace

// One frame's decoding over the decoder's table and spill buffer.
class LzwRun {
public:
    using Entry = GifLzwDecoder::Entry;

    static LzwStatus run(GifLzwDecoder& d, std::span<const std::uint8_t> data, int minCodeSize, const FrameTarget& t);

private:
    GIF_HOT static void addEntry(Entry* table, unsigned next, unsigned prev, unsigned code, const std::uint8_t* prevDst,
                                 std::size_t prevRoom);
    static void writeBackToFront(const Entry* table, std::uint8_t* end, unsigned code);
    GIF_HOT static void copyString(const Entry& e, std::uint8_t* dst, std::size_t room);
    GIF_HOT static void spillAcrossRows(const Entry* table, std::uint8_t* spill, unsigned code, RowCursor& rows,
                                        std::int32_t& x, std::int32_t width);
    GIF_HOT static void distribute(const std::uint8_t* from, std::size_t count, RowCursor& rows, std::int32_t& x,
                                   std::int32_t width);
};

// Entry `next` = the string of `prev` plus the first byte of the string of `code` (for code ==
// next that is prev's own first byte, stored in the low byte of head before it is read).
void LzwRun::addEntry(Entry* table, unsigned next, unsigned prev, unsigned code, const std::uint8_t* prevDst,
                      std::size_t prevRoom)
{
    const Entry& p = table[prev];
    Entry& e = table[next];
    e.head = p.head;
    const auto last = static_cast<std::uint8_t>(table[code].head);
    const unsigned shift = 8u * (p.length & 7u);
    e.head = p.length < 8 ? p.head | (std::uint64_t{last} << shift) : p.head;
    e.src = prevDst;
    e.prefix = static_cast<std::uint16_t>(prev);
    e.length = static_cast<std::uint16_t>(p.length + 1);
    e.srcRoom = static_cast<std::uint16_t>(prevRoom);
    e.suffix = last;
}

// Writes the string of `code` so that it ends just before `end`, following prefixes until an
// entry whose string can be copied from the output.
void LzwRun::writeBackToFront(const Entry* table, std::uint8_t* end, unsigned code)
{
    for (;;) {
        const Entry& e = table[code];
        if (e.length <= 8) {
            std::memcpy(end - e.length, &e.head, e.length);
            return;
        }
        if (e.src != nullptr) {
            std::memcpy(end - e.length, e.src, e.length - 1u);
            end[-1] = e.suffix;
            return;
        }
        *--end = e.suffix;
        code = e.prefix;
    }
}

// Copies a string longer than eight bytes from where it was written before. Its first length - 1
// bytes end at or before dst (also for the entry made by this very code), so the bytes needed are
// never overwritten while copying; its last byte is the suffix. Up to 64 bytes go as whole 16-byte
// words when both rows have room for the spare bytes, which later pixels of the row overwrite.
void LzwRun::copyString(const Entry& e, std::uint8_t* dst, std::size_t room)
{
    const std::size_t body = e.length - 1u;
    const std::size_t chunked = (body + 15) & ~std::size_t{15};
    if (chunked <= 64 && chunked <= room && chunked <= e.srcRoom) {
        for (std::size_t i = 0; i < chunked; i += 16) {
            std::uint64_t w[2];
            std::memcpy(w, e.src + i, 16);
            std::memcpy(dst + i, w, 16);
        }
    } else {
        std::memcpy(dst, e.src, body);
    }
    dst[body] = e.suffix;
}

// Hands `count` bytes out to the rows from column x on, stopping at the end of the frame.
void LzwRun::distribute(const std::uint8_t* from, std::size_t count, RowCursor& rows, std::int32_t& x,
                        std::int32_t width)
{
    for (std::size_t off = 0; off < count && !rows.done;) {
        const std::size_t n = std::min(count - off, static_cast<std::size_t>(width - x));
        std::memcpy(rows.row + x, from + off, n);
        off += n;
        x += static_cast<std::int32_t>(n);
        if (x == width) {
            x = 0;
            rows.next();
        }
    }
}

// A string that runs past the end of the row: copied from where it went before when it can be,
// else built whole in the spill buffer first.
void LzwRun::spillAcrossRows(const Entry* table, std::uint8_t* spill, unsigned code, RowCursor& rows, std::int32_t& x,
                             std::int32_t width)
{
    const Entry& e = table[code];
    if (e.length > 8 && e.src != nullptr) {
        distribute(e.src, e.length - 1u, rows, x, width);
        distribute(&e.suffix, 1, rows, x, width);
        return;
    }
    writeBackToFront(table, spill + e.length, code);
    distribute(spill, e.length, rows, x, width);
}

LzwStatus LzwRun::run(GifLzwDecoder& d, std::span<const std::uint8_t> data, int minCodeSize, const FrameTarget& t)
{
    Entry* const table = d.table_.data();
    const unsigned clear = 1u << minCodeSize;
    for (unsigned i = 0; i < clear; ++i)
        table[i] = {i, nullptr, 0, 1, 0, static_cast<std::uint8_t>(i)};
    BitReader in{data.data(), data.data() + data.size()};
    RowCursor rows{t.pixels, t.stride, t.width, t.height, t.interlaced};
    const std::int32_t width = t.width;
    std::int32_t x = 0;
    const std::uint8_t* prevDst = nullptr; // where the previous string went, when in one row
    std::size_t prevRoom = 0;              // bytes from prevDst to the end of its row
    unsigned next = clear + 2, prev = kNoCode, code = 0;
    int codeWidth = minCodeSize + 1;
    LzwStatus status = LzwStatus::DataEnded;
    while (in.read(codeWidth, code)) {
        if (code - clear < 2u || code > next) [[unlikely]] {
            if (code != clear) {
                status = code == clear + 1 ? LzwStatus::EndCodeEarly : LzwStatus::InvalidCode;
                break;
            }
            next = clear + 2;
            codeWidth = minCodeSize + 1;
            prev = kNoCode;
            continue;
        }
        if (prev != kNoCode) [[likely]] {
            if (next < kTableSize) {
                addEntry(table, next, prev, code, prevDst, prevRoom);
                if (++next == (1u << codeWidth) && codeWidth < kMaxCodeBits)
                    ++codeWidth;
            }
        } else if (code == next) { // refers to itself: nothing to build it from after a clear
            status = LzwStatus::InvalidCode;
            break;
        }
        prev = code;
        const Entry& e = table[code];
        const std::size_t length = e.length;
        const std::size_t room = static_cast<std::size_t>(width - x);
        std::uint8_t* dst = rows.row + x;
        if (length <= 8 && room >= 8) [[likely]] {
            std::memcpy(dst, &e.head, 8); // the spare bytes are overwritten by the pixels after
        } else if (length > room) {
            spillAcrossRows(table, d.spill_.data(), code, rows, x, width);
            prevDst = nullptr;
            prevRoom = 0;
            if (rows.done)
                return LzwStatus::Complete;
            continue;
        } else if (length <= 8) {
            std::memcpy(dst, &e.head, length);
        } else if (e.src != nullptr) {
            copyString(e, dst, room);
        } else {
            writeBackToFront(table, dst + length, code);
        }
        prevDst = dst;
        prevRoom = room;
        x += static_cast<std::int32_t>(length);
        if (x == width) {
            x = 0;
            rows.next();
            if (rows.done)
                return LzwStatus::Complete;
        }
    }
    zeroRest(rows, x, width);
    return status;
}

LzwStatus GifLzwDecoder::decode(std::span<const std::uint8_t> subBlocks, int minCodeSize, const FrameTarget& target)
{
    if (target.width <= 0 || target.height <= 0 || target.pixels == nullptr)
        return LzwStatus::Complete;
    if (minCodeSize < 2 || minCodeSize > 8) {
        RowCursor rows{target.pixels, target.stride, target.width, target.height, target.interlaced};
        zeroRest(rows, 0, target.width);
        return LzwStatus::BadMinCodeSize;
    }
    return LzwRun::run(*this, subBlocks, minCodeSize, target);
}

} // namespace gifcore
