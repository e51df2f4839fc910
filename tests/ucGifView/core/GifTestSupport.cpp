/*
 * Supplies the GIF tests with hand-made encoded data and a decoder-side reading of it.
 * referenceLzw packs codes through CodeWriter, which writes bits least significant first and
 * splits the bytes into length-prefixed sub-blocks; readCodes reverses that and reports each code
 * with the width a decoder would read it at, using the same widthFor rule. GifWriter appends a
 * file byte by byte through chainable calls after its constructor's header and table, so the
 * caller must order blocks as the file needs them and finish with trailer. readGifFixture and
 * randomPixels supply stored files and repeatable pixel data.
 */
#include "GifTestSupport.h"
#include "support/TestPaths.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <unordered_map>

namespace giftest {

void CodeWriter::put(unsigned code, int width)
{
    // Codes are packed least significant bit first; bits_ is below 8 on entry and widths reach 12,
    // so at most 19 bits are pending. For example put(4, 3) then put(1, 3) leaves acc_ = 12 with 6
    // bits and no byte yet.
    acc_ |= code << bits_;
    bits_ += width;
    while (bits_ >= 8) {
        bytes_.push_back(static_cast<std::uint8_t>(acc_ & 0xFF));
        acc_ >>= 8;
        bits_ -= 8;
    }
}

Bytes CodeWriter::subBlocks(std::size_t blockSize, bool terminate) const
{
    // The pending partial byte is flushed into a copy, so the writer itself is unchanged and can
    // be asked again.
    Bytes data = bytes_;
    if (bits_ > 0)
        data.push_back(static_cast<std::uint8_t>(acc_ & 0xFF));
    Bytes out;
    // Each sub-block is a length byte and up to blockSize data bytes; the last block holds what
    // remains.
    for (std::size_t i = 0; i < data.size(); i += blockSize) {
        const std::size_t n = std::min(blockSize, data.size() - i);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                   data.begin() + static_cast<std::ptrdiff_t>(i + n));
    }
    // The zero-length block ends the data for a reader.
    if (terminate)
        out.push_back(0);
    return out;
}

// The width a decoder uses for its next code once its table holds `decoderNext` codes.
static int widthFor(unsigned decoderNext, int minCodeSize)
{
    // The width grows once the table reaches the next power of two and stops at 12. With
    // minCodeSize 2 it is 3 bits up to code 7, and 4 bits from 8.
    int w = minCodeSize + 1;
    while (w < 12 && decoderNext >= (1u << w))
        ++w;
    return w;
}

Bytes referenceLzw(const Bytes& pixels, int minCodeSize, bool clearWhenFull, std::size_t blockSize)
{
    const unsigned clear = 1u << minCodeSize;
    CodeWriter w;
    std::unordered_map<std::uint32_t, unsigned> dict;
    // With minCodeSize 2, clear is 4, end is 5 and the first new entry is 6.
    unsigned next = clear + 2; // the encoder's next code; the decoder's lags by one
    // The encoder passes next - 1 to widthFor so its widths match the decoder, whose table is one
    // entry behind.
    w.put(clear, widthFor(next - 1, minCodeSize));
    if (!pixels.empty()) {
        unsigned prefix = pixels[0];
        for (std::size_t i = 1; i < pixels.size(); ++i) {
            // A key is the prefix code shifted by 8 plus the next pixel; prefix codes stay below
            // 4096, so keys fit in 32 bits.
            const std::uint32_t key = (prefix << 8) | pixels[i];
            if (auto it = dict.find(key); it != dict.end()) {
                prefix = it->second;
                continue;
            }
            w.put(prefix, widthFor(next - 1, minCodeSize));
            // Once 4096 codes exist, no more entries are added and the width stays 12.
            if (next < 4096)
                dict[key] = next++;
            // With clearWhenFull a clear code is sent at 12 bits and the table starts over;
            // otherwise codes go on at 12 bits.
            if (next == 4096 && clearWhenFull) {
                w.put(clear, 12);
                dict.clear();
                next = clear + 2;
            }
            prefix = pixels[i];
        }
        w.put(prefix, widthFor(next - 1, minCodeSize));
        // Counting that last entry decides the width of the end code.
        next = std::min(next + 1, 4096u); // the decoder adds an entry for the last code too
    }
    // The end code is clear + 1, even when there are no pixels: then the data is only a clear code
    // and an end code.
    w.put(clear + 1, widthFor(next - 1, minCodeSize));
    return w.subBlocks(blockSize);
}

GifWriter::GifWriter(const std::string& signature, int screenW, int screenH, int globalBits)
{
    bytes_.assign(signature.begin(), signature.end());
    word(screenW);
    word(screenH);
    // 0x80 flags the global table, 0x70 sets the colour resolution, and globalBits - 1 is the size
    // field.
    bytes_.push_back(static_cast<std::uint8_t>(globalBits > 0 ? 0x80 | 0x70 | (globalBits - 1) : 0x70));
    bytes_.push_back(0);
    bytes_.push_back(0);
    if (globalBits > 0)
        colorTable(globalBits, 1);
}

void GifWriter::word(int v)
{
    bytes_.push_back(static_cast<std::uint8_t>(v & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void GifWriter::colorTable(int bits, std::uint8_t seed)
{
    // A table of 2^bits synthetic colours made from the seed and entry number, so separate tables
    // differ.
    for (int e = 0; e < (1 << bits); ++e) {
        bytes_.push_back(static_cast<std::uint8_t>(seed * 40 + e));
        bytes_.push_back(static_cast<std::uint8_t>(e * 3));
        bytes_.push_back(static_cast<std::uint8_t>(255 - e));
    }
}

GifWriter& GifWriter::graphicControl(int disposal, bool transparent, int transIndex, int delay)
{
    raw({0x21, 0xF9, 4, static_cast<std::uint8_t>((disposal << 2) | (transparent ? 1 : 0))});
    word(delay);
    // The transparent index goes out even when the flag is off; the final 0 ends the block.
    raw({static_cast<std::uint8_t>(transIndex), 0});
    return *this;
}

GifWriter& GifWriter::application(const std::string& id, const Bytes& subBlockData)
{
    raw({0x21, 0xFF, static_cast<std::uint8_t>(id.size())});
    bytes_.insert(bytes_.end(), id.begin(), id.end());
    return raw(subBlockData);
}

GifWriter& GifWriter::netscapeLoops(int loops, const std::string& id)
{
    // One 3-byte sub-block: 1, then the loop count low byte first, then the terminator.
    return application(id, {3, 1, static_cast<std::uint8_t>(loops & 0xFF), static_cast<std::uint8_t>(loops >> 8), 0});
}

GifWriter& GifWriter::comment(const std::string& text)
{
    // The text goes out as a single sub-block whose length byte is text.size(), followed by the
    // terminator.
    raw({0x21, 0xFE, static_cast<std::uint8_t>(text.size())});
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return raw({0});
}

GifWriter& GifWriter::image(int left, int top, int w, int h, int localBits, bool interlaced, int minCodeSize,
                            const Bytes& data)
{
    bytes_.push_back(0x2C);
    word(left);
    word(top);
    word(w);
    word(h);
    int packed = interlaced ? 0x40 : 0;
    if (localBits > 0)
        packed |= 0x80 | (localBits - 1);
    bytes_.push_back(static_cast<std::uint8_t>(packed));
    if (localBits > 0)
        colorTable(localBits, static_cast<std::uint8_t>(bytes_.size()));
    bytes_.push_back(static_cast<std::uint8_t>(minCodeSize));
    return raw(data);
}

GifWriter& GifWriter::solidImage(int left, int top, int w, int h, int localBits)
{
    const Bytes pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    // All pixels are index 0, not interlaced, with minimum code size 2.
    return image(left, top, w, h, localBits, false, 2, referenceLzw(pixels, 2));
}

GifWriter& GifWriter::raw(const Bytes& bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

GifWriter& GifWriter::trailer()
{
    bytes_.push_back(0x3B);
    return *this;
}

std::vector<ReadCode> readCodes(const Bytes& subBlocks, int minCodeSize)
{
    Bytes data;
    // The data of each sub-block is joined until a zero length; a last block shorter than its
    // length byte is cut at the end of the input.
    for (std::size_t i = 0; i < subBlocks.size() && subBlocks[i] != 0; i += subBlocks[i] + 1u)
        data.insert(data.end(), subBlocks.begin() + static_cast<std::ptrdiff_t>(i + 1),
                    subBlocks.begin() + static_cast<std::ptrdiff_t>(std::min(subBlocks.size(), i + 1 + subBlocks[i])));
    const unsigned clear = 1u << minCodeSize;
    std::vector<ReadCode> codes;
    unsigned next = clear + 2;
    bool first = true;
    std::size_t bit = 0;
    for (;;) {
        // Here next is the decoder's own count, so widthFor takes it as it stands.
        const int width = widthFor(next, minCodeSize);
        if (bit + static_cast<std::size_t>(width) > data.size() * 8)
            return codes;
        unsigned code = 0;
        for (int b = 0; b < width; ++b, ++bit)
            code |= ((data[bit / 8] >> (bit % 8)) & 1u) << b;
        codes.push_back({code, width});
        if (code == clear + 1)
            return codes;
        if (code == clear) {
            next = clear + 2;
            first = true;
        } else {
            // The first code after a clear adds no entry, so the count grows only from the second
            // code on and stops at 4096.
            if (!first && next < 4096)
                ++next;
            first = false;
        }
    }
}

Bytes readGifFixture(const std::string& name)
{
    const std::string path = testpaths::testDataDir() + "/gif/" + name;
    std::ifstream in(path, std::ios::binary);
    // A missing fixture throws instead of yielding empty bytes.
    if (!in)
        throw std::runtime_error("missing fixture " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes randomPixels(std::size_t count, int bits, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes out(count);
    for (auto& p : out)
        p = static_cast<std::uint8_t>(rng() & ((1u << bits) - 1));
    return out;
}

} // namespace giftest
