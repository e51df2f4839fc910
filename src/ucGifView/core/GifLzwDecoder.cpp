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

    // Takes the next `width` bits (`mask` has that many low bits set) as a code; false when the
    // data ends first.
    GIF_HOT bool read(int width, unsigned mask, unsigned& code)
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
        code = static_cast<unsigned>(acc) & mask;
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
    std::int64_t rowsDone = 0;
    int pass = 0;
    bool done = false;

    GIF_HOT void next()
    {
        static constexpr int kStart[4] = {0, 4, 2, 1};
        static constexpr int kStep[4] = {8, 8, 4, 2};
        ++rowsDone;
        y += interlaced ? kStep[pass] : 1;
        while (y >= height) {
            if (!interlaced || ++pass >= 4) {
                done = true;
                return;
            }
            y = kStart[pass];
        }
        row = base + static_cast<std::ptrdiff_t>(y) * stride;
        if (!interlaced && y + 2 < height)
            prefetchRow(row + 2 * stride);
    }

    // Asks for the next row's cache lines ahead of its writes: rows of a frame in the strip are far
    // apart, so the hardware does not fetch them by itself and each row would start with misses.
    GIF_HOT void prefetchRow(const std::uint8_t* r) const
    {
        for (std::int32_t i = 0; i < width; i += 64)
            __builtin_prefetch(r + i, 1);
    }
};

// Sets every pixel from column x of the current row on to 0. Takes the cursor by value: the
// decoding loop's cursor must never have its address taken (see GIF_HOT).
void zeroRest(RowCursor rows, std::int32_t x, std::int32_t width)
{
    for (; !rows.done; rows.next(), x = 0)
        std::memset(rows.row + x, 0, static_cast<std::size_t>(width - x));
}

} // namespace

// The code width with its mask, and the next free code at which the width grows; at the full
// width that is one past the spare entry, where a full table steps back to the spare.
struct CodeSize {
    int width;
    unsigned mask;
    unsigned growAt;

    static CodeSize initial(int minCodeSize)
    {
        const int width = minCodeSize + 1;
        return {width, (1u << width) - 1, 1u << width};
    }

    GIF_HOT void grow(unsigned& next)
    {
        if (width < kMaxCodeBits) {
            ++width;
            mask = mask * 2 + 1;
            growAt = width < kMaxCodeBits ? 1u << width : kTableSize + 1;
        } else {
            next = kTableSize;
        }
    }
};

// One frame's decoding over the decoder's table and spill buffer.
class LzwRun {
public:
    using Table = GifLzwDecoder::Table;

    static LzwStatus run(GifLzwDecoder& d, std::span<const std::uint8_t> data, int minCodeSize, const FrameTarget& t);

private:
    GIF_HOT static bool nextRow(RowCursor& rows, std::uint8_t*& dst, std::uint8_t*& rowEnd,
                                const std::uint8_t*& prevDst, std::int32_t width);
    GIF_HOT static void addEntry(Table& table, CodeSize& size, unsigned& next, unsigned prev, std::uint64_t prevHead,
                                 unsigned prevLen, unsigned first, const std::uint8_t* prevDst,
                                 const std::uint8_t* rowEnd);
    GIF_HOT static bool restartAtClear(GifLzwDecoder& d, const RowCursor& rows, const std::uint8_t* dst, unsigned next,
                                       unsigned clear, std::int64_t& segmentStart);
    static void writeBackToFront(const Table& table, std::uint8_t* end, unsigned code);
    GIF_HOT static void copyString(const Table& table, unsigned code, std::uint8_t* dst, std::size_t room);
    GIF_HOT static void spillAcrossRows(const Table& table, std::uint8_t* spill, unsigned code, RowCursor& rows,
                                        std::int32_t& x, std::int32_t width);
    GIF_HOT static void distribute(const std::uint8_t* from, std::size_t count, RowCursor& rows, std::int32_t& x,
                                   std::int32_t width);
};

// Entry `next` = the string of `prev` (its first eight bytes and length carried in registers from
// the last code, written at prevDst in the row ending at rowEnd, or null) plus `first`, the first byte of the string of
// the code just read; then the next free code moves on, and the code width with it when the next code no longer fits
// it. A full table writes the spare entry and stays full.
void LzwRun::addEntry(Table& table, CodeSize& size, unsigned& next, unsigned prev, std::uint64_t prevHead,
                      unsigned prevLen, unsigned first, const std::uint8_t* prevDst, const std::uint8_t* rowEnd)
{
    table.length[next] = static_cast<std::uint16_t>(prevLen + 1);
    if (prevLen < 8) [[likely]] {
        // A string of up to eight bytes is its head alone; nothing else of it is ever read.
        table.head[next] = prevHead | (std::uint64_t{first} << (8u * prevLen));
    } else {
        table.head[next] = prevHead;
        GifLzwDecoder::LongString& e = table.more[next];
        e.src = prevDst;
        e.srcRoom = static_cast<std::uint16_t>(prevDst != nullptr ? rowEnd - prevDst : 0);
        e.prefix = static_cast<std::uint16_t>(prev);
        e.suffix = static_cast<std::uint8_t>(first);
    }
    if (++next >= size.growAt) [[unlikely]]
        size.grow(next);
}

// Moves the output to the start of the next row (where no string went yet); false when the frame
// is complete.
bool LzwRun::nextRow(RowCursor& rows, std::uint8_t*& dst, std::uint8_t*& rowEnd, const std::uint8_t*& prevDst,
                     std::int32_t width)
{
    rows.next();
    dst = rows.row;
    rowEnd = dst + width;
    prevDst = nullptr;
    return !rows.done;
}

// Writes the string of `code` so that it ends just before `end`, following prefixes until an
// entry whose string can be copied from the output.
void LzwRun::writeBackToFront(const Table& table, std::uint8_t* end, unsigned code)
{
    for (;;) {
        const std::size_t length = table.length[code];
        if (length <= 8) {
            std::memcpy(end - length, &table.head[code], length);
            return;
        }
        const GifLzwDecoder::LongString& e = table.more[code];
        if (e.src != nullptr) {
            std::memcpy(end - length, e.src, length - 1u);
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
void LzwRun::copyString(const Table& table, unsigned code, std::uint8_t* dst, std::size_t room)
{
    const GifLzwDecoder::LongString& e = table.more[code];
    const std::size_t body = table.length[code] - 1u;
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
void LzwRun::spillAcrossRows(const Table& table, std::uint8_t* spill, unsigned code, RowCursor& rows, std::int32_t& x,
                             std::int32_t width)
{
    const std::size_t length = table.length[code];
    const GifLzwDecoder::LongString& e = table.more[code];
    if (length > 8 && e.src != nullptr) {
        distribute(e.src, length - 1u, rows, x, width);
        distribute(&e.suffix, 1, rows, x, width);
        return;
    }
    writeBackToFront(table, spill + length, code);
    distribute(spill, length, rows, x, width);
}

// A clear code: whether literals dominated the codes since the last one (codes of hardly more
// than one byte on average), kept for the next frame too; the next segment starts here.
bool LzwRun::restartAtClear(GifLzwDecoder& d, const RowCursor& rows, const std::uint8_t* dst, unsigned next,
                            unsigned clear, std::int64_t& segmentStart)
{
    const std::int64_t written = rows.rowsDone * rows.width + (dst - rows.row);
    d.literalsDominate_ = 4 * (written - segmentStart) < 5 * std::int64_t{next - clear - 1};
    segmentStart = written;
    return d.literalsDominate_;
}

LzwStatus LzwRun::run(GifLzwDecoder& d, std::span<const std::uint8_t> data, int minCodeSize, const FrameTarget& t)
{
    Table& table = d.table_;
    const unsigned clear = 1u << minCodeSize;
    for (unsigned i = 0; i < clear; ++i) {
        table.head[i] = i;
        table.length[i] = 1;
    }
    BitReader in{data.data(), data.data() + data.size()};
    RowCursor rows{t.pixels, t.stride, t.width, t.height, t.interlaced};
    const std::int32_t width = t.width;
    // Output position and the end of its row, as pointers: fewer values for the loop to hold.
    std::uint8_t* dst = rows.row;
    std::uint8_t* rowEnd = dst + width;
    // The previous string: where it went (null unless in the current row), its first eight bytes
    // and its length.
    const std::uint8_t* prevDst = nullptr;
    std::uint64_t prevHead = 0;
    unsigned prevLen = 0;
    unsigned next = clear + 2, prev = kNoCode, code = 0;
    CodeSize size = CodeSize::initial(minCodeSize);
    LzwStatus status = LzwStatus::DataEnded;
    // The literal fast path pays only where literals dominate (noise-like data); elsewhere its
    // branch would be mispredicted at random. Which kind of data this is is decided anew at every
    // clear code from the codes since the last one, and carried from frame to frame. Codes below
    // literalLimit take it: the clear code when literals dominate, else none.
    unsigned literalLimit = d.literalsDominate_ ? clear : 0;
    std::int64_t segmentStart = 0; // pixels written before the last clear code
    while (in.read(size.width, size.mask, code)) {
        if (code < literalLimit) {
            // A literal is its own one byte: nothing to read from the table.
            if (prev != kNoCode) [[likely]]
                addEntry(table, size, next, prev, prevHead, prevLen, code, prevDst, rowEnd);
            prev = code;
            prevHead = code;
            prevLen = 1;
            prevDst = dst;
            *dst++ = static_cast<std::uint8_t>(code);
            if (dst == rowEnd && !nextRow(rows, dst, rowEnd, prevDst, width)) [[unlikely]]
                return LzwStatus::Complete;
            continue;
        }
        if (code - clear < 2u || code > next) [[unlikely]] {
            if (code != clear) {
                status = code == clear + 1 ? LzwStatus::EndCodeEarly : LzwStatus::InvalidCode;
                break;
            }
            literalLimit = restartAtClear(d, rows, dst, next, clear, segmentStart) ? clear : 0;
            next = clear + 2;
            size = CodeSize::initial(minCodeSize);
            prev = kNoCode;
            continue;
        }
        if (prev != kNoCode) [[likely]] {
            // For code == next the new string starts with the previous string's first byte.
            const unsigned first = static_cast<std::uint8_t>(code == next ? prevHead : table.head[code]);
            addEntry(table, size, next, prev, prevHead, prevLen, first, prevDst, rowEnd);
        } else if (code == next) { // refers to itself: nothing to build it from after a clear
            status = LzwStatus::InvalidCode;
            break;
        }
        prev = code;
        prevHead = table.head[code];
        prevLen = table.length[code];
        const std::size_t length = prevLen;
        const auto room = static_cast<std::size_t>(rowEnd - dst);
        if (length <= 8 && room >= 8) [[likely]] {
            std::memcpy(dst, &table.head[code], 8); // the spare bytes are overwritten by the pixels after
        } else if (length > room) {
            std::int32_t x = static_cast<std::int32_t>(dst - rows.row);
            spillAcrossRows(table, d.spill_.data(), code, rows, x, width);
            if (rows.done)
                return LzwStatus::Complete;
            dst = rows.row + x;
            rowEnd = rows.row + width;
            prevDst = nullptr;
            continue;
        } else if (length <= 8) {
            std::memcpy(dst, &table.head[code], length);
        } else if (table.more[code].src != nullptr) {
            copyString(table, code, dst, room);
        } else {
            writeBackToFront(table, dst + length, code);
        }
        prevDst = dst;
        dst += length;
        if (dst == rowEnd && !nextRow(rows, dst, rowEnd, prevDst, width))
            return LzwStatus::Complete;
    }
    zeroRest(rows, static_cast<std::int32_t>(dst - rows.row), width);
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
