#include "ucGifView/core/GifLzwDecoder.h"

#include <algorithm>
#include <cstring>

namespace gifcore {

namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;

// LSB-first code reader over GIF data sub-blocks: a 64-bit accumulator refilled 32 bits at a time
// while the current sub-block has four bytes left, byte by byte across sub-block boundaries.
class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> data) : p_(data.data()), end_(data.data() + data.size()) {}

    // Takes the next `width` bits as a code; false when the data ends first.
    bool read(int width, unsigned& code)
    {
        if (bits_ < width && !refill(width))
            return false;
        code = static_cast<unsigned>(acc_) & ((1u << width) - 1);
        acc_ >>= width;
        bits_ -= width;
        return true;
    }

private:
    bool refill(int width)
    {
        while (bits_ < width) {
            if (blockLeft_ == 0 && !nextBlock())
                return false;
            if (blockLeft_ >= 4) {
                std::uint32_t v;
                std::memcpy(&v, p_, 4);
                acc_ |= std::uint64_t{v} << bits_;
                bits_ += 32;
                p_ += 4;
                blockLeft_ -= 4;
            } else {
                acc_ |= std::uint64_t{*p_++} << bits_;
                bits_ += 8;
                --blockLeft_;
            }
        }
        return true;
    }

    // Steps over a length byte; a zero length (the terminator) or the end of the data ends it.
    bool nextBlock()
    {
        if (p_ >= end_ || *p_ == 0)
            return false;
        blockLeft_ = std::min<std::ptrdiff_t>(*p_, end_ - p_ - 1);
        ++p_;
        return blockLeft_ > 0 || nextBlock();
    }

    const std::uint8_t* p_;
    const std::uint8_t* end_;
    std::uint64_t acc_ = 0;
    int bits_ = 0;
    std::ptrdiff_t blockLeft_ = 0;
};

// Walks the frame's rows in file order: top to bottom, or in the four interlace passes.
class RowCursor {
public:
    explicit RowCursor(const FrameTarget& t) : t_(t), row_(t.pixels) {}

    bool done() const { return done_; }
    std::uint8_t* row() const { return row_; }
    std::int32_t width() const { return t_.width; }

    void nextRow()
    {
        static constexpr int kStart[4] = {0, 4, 2, 1};
        static constexpr int kStep[4] = {8, 8, 4, 2};
        y_ += t_.interlaced ? kStep[pass_] : 1;
        while (y_ >= t_.height) {
            if (!t_.interlaced || ++pass_ >= 4) {
                done_ = true;
                return;
            }
            y_ = kStart[pass_];
        }
        row_ = t_.pixels + static_cast<std::ptrdiff_t>(y_) * t_.stride;
    }

private:
    const FrameTarget& t_;
    std::uint8_t* row_;
    std::int32_t y_ = 0;
    int pass_ = 0;
    bool done_ = false;
};

inline std::size_t roundUp8(std::size_t n)
{
    return (n + 7) & ~std::size_t{7};
}

} // namespace

// One frame's decoding: the table and spill buffer of the decoder, the cursor and the reader.
class LzwRun {
public:
    LzwRun(GifLzwDecoder& d, std::span<const std::uint8_t> data, int minCodeSize, const FrameTarget& t)
        : table_(d.table_.data()), spill_(d.spill_.data()), in_(data), out_(t), clear_(1u << minCodeSize),
          minCodeSize_(minCodeSize)
    {
        for (unsigned i = 0; i < clear_; ++i)
            table_[i] = {nullptr, 0, 1, 0, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i)};
    }

    LzwStatus run();

private:
    using Entry = GifLzwDecoder::Entry;

    void addEntry(unsigned prev, unsigned code);
    void emit(unsigned code);
    void emitAcrossRows(unsigned code, std::size_t length);
    void writeBackToFront(std::uint8_t* end, unsigned code) const;
    void zeroRest(std::int32_t x);

    Entry* table_;
    std::uint8_t* spill_;
    BitReader in_;
    RowCursor out_;
    const unsigned clear_;
    const int minCodeSize_;
    unsigned next_ = 0;
    int width_ = 0;
    std::int32_t x_ = 0;                    // column of the next pixel in the current row
    const std::uint8_t* prevDst_ = nullptr; // where the previous string went, when in one row
    std::size_t prevRoom_ = 0;              // bytes from prevDst_ to the end of its row
};

LzwStatus LzwRun::run()
{
    const unsigned endCode = clear_ + 1;
    next_ = clear_ + 2;
    width_ = minCodeSize_ + 1;
    unsigned prev = kTableSize; // none since the last clear
    LzwStatus status = LzwStatus::DataEnded;
    unsigned code = 0;
    while (in_.read(width_, code)) {
        if (code == clear_) {
            next_ = clear_ + 2;
            width_ = minCodeSize_ + 1;
            prev = kTableSize;
            continue;
        }
        if (code == endCode) {
            status = LzwStatus::EndCodeEarly;
            break;
        }
        // A code may name the entry about to be made (string + its own first byte), never beyond.
        if (code > next_ || (code == next_ && prev == kTableSize)) {
            status = LzwStatus::InvalidCode;
            break;
        }
        if (prev != kTableSize && next_ < kTableSize)
            addEntry(prev, code);
        emit(code);
        if (out_.done())
            return LzwStatus::Complete;
        prev = code;
    }
    zeroRest(x_);
    return status;
}

void LzwRun::addEntry(unsigned prev, unsigned code)
{
    const Entry& p = table_[prev];
    Entry& e = table_[next_];
    e.prefix = static_cast<std::uint16_t>(prev);
    e.length = static_cast<std::uint16_t>(p.length + 1);
    e.first = p.first;
    e.suffix = code == next_ ? p.first : table_[code].first;
    // The new string starts where the previous one went. Only its first length - 1 bytes are ever
    // copied from there (the last is the suffix), so the row end may fall right after them.
    e.src = prevDst_;
    e.srcRoom = static_cast<std::uint16_t>(prevRoom_);
    ++next_;
    if (next_ == (1u << width_) && width_ < kMaxCodeBits)
        ++width_;
}

void LzwRun::emit(unsigned code)
{
    const Entry& e = table_[code];
    const std::size_t length = e.length;
    const std::size_t room = static_cast<std::size_t>(out_.width() - x_);
    if (length > room) {
        emitAcrossRows(code, length);
        return;
    }
    std::uint8_t* dst = out_.row() + x_;
    if (length == 1) {
        *dst = e.first;
    } else if (e.src != nullptr) {
        // The string's first length - 1 bytes lie before dst (also when code is the entry just
        // made), so a forward copy is exact; its last byte is the suffix.
        const std::size_t body = length - 1;
        const std::size_t chunked = roundUp8(body);
        if (chunked <= room && chunked <= e.srcRoom) {
            for (std::size_t i = 0; i < chunked; i += 8) {
                std::uint64_t v;
                std::memcpy(&v, e.src + i, 8);
                std::memcpy(dst + i, &v, 8);
            }
        } else {
            std::memcpy(dst, e.src, body);
        }
        dst[body] = e.suffix;
    } else {
        writeBackToFront(dst + length, code);
    }
    prevDst_ = dst;
    prevRoom_ = room;
    x_ += static_cast<std::int32_t>(length);
    if (x_ == out_.width()) {
        x_ = 0;
        out_.nextRow();
    }
}

// Writes the string of `code` so that it ends just before `end`, following prefixes until an
// entry whose string can be copied from the output.
void LzwRun::writeBackToFront(std::uint8_t* end, unsigned code) const
{
    for (;;) {
        const Entry& e = table_[code];
        if (e.src != nullptr) {
            std::memcpy(end - e.length, e.src, e.length - 1u);
            end[-1] = e.suffix;
            return;
        }
        *--end = e.suffix;
        if (e.length == 1)
            return;
        code = e.prefix;
    }
}

void LzwRun::emitAcrossRows(unsigned code, std::size_t length)
{
    writeBackToFront(spill_ + length, code);
    prevDst_ = nullptr;
    prevRoom_ = 0;
    std::size_t off = 0;
    while (off < length && !out_.done()) {
        const std::size_t n = std::min(length - off, static_cast<std::size_t>(out_.width() - x_));
        std::memcpy(out_.row() + x_, spill_ + off, n);
        off += n;
        x_ += static_cast<std::int32_t>(n);
        if (x_ == out_.width()) {
            x_ = 0;
            out_.nextRow();
        }
    }
}

void LzwRun::zeroRest(std::int32_t x)
{
    while (!out_.done()) {
        std::memset(out_.row() + x, 0, static_cast<std::size_t>(out_.width() - x));
        x = 0;
        out_.nextRow();
    }
}

LzwStatus GifLzwDecoder::decode(std::span<const std::uint8_t> subBlocks, int minCodeSize, const FrameTarget& target)
{
    if (target.width <= 0 || target.height <= 0 || target.pixels == nullptr)
        return LzwStatus::Complete;
    if (minCodeSize < 2 || minCodeSize > 8) {
        RowCursor rows(target);
        for (; !rows.done(); rows.nextRow())
            std::memset(rows.row(), 0, static_cast<std::size_t>(target.width));
        return LzwStatus::BadMinCodeSize;
    }
    return LzwRun(*this, subBlocks, minCodeSize, target).run();
}

} // namespace gifcore
