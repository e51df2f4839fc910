#pragma once
// Helpers for the GIF core tests: a GIF file builder, a code-level LZW writer for hand-made
// (also broken) image data, a plain reference LZW encoder and a code reader for encoder output.

#include <cstdint>
#include <string>
#include <vector>

namespace giftest {

using Bytes = std::vector<std::uint8_t>;

/// Packs codes of explicit widths LSB first and cuts them into sub-blocks of `blockSize` bytes.
class CodeWriter {
public:
    void put(unsigned code, int width);
    /// The data sub-blocks including the zero terminator (omit it with terminate = false).
    Bytes subBlocks(std::size_t blockSize = 255, bool terminate = true) const;

private:
    Bytes bytes_;
    std::uint32_t acc_ = 0;
    int bits_ = 0;
};

/// A straightforward LZW encoder for any minimum code size 2..8. With clearWhenFull false it keeps
/// using the full table without a clear code (the decoder must follow).
Bytes referenceLzw(const Bytes& pixels, int minCodeSize, bool clearWhenFull = true, std::size_t blockSize = 255);

/// Builds a GIF file block by block.
class GifWriter {
public:
    /// Signature and logical screen; globalBits 0 = no global table, else 2^globalBits entries.
    explicit GifWriter(const std::string& signature = "GIF89a", int screenW = 0, int screenH = 0, int globalBits = 1);
    GifWriter& graphicControl(int disposal, bool transparent, int transIndex, int delay);
    GifWriter& application(const std::string& id, const Bytes& subBlockData);
    GifWriter& netscapeLoops(int loops, const std::string& id = "NETSCAPE2.0");
    GifWriter& comment(const std::string& text);
    /// Image descriptor (localBits 0 = no local table), minimum code size and `data` as given.
    GifWriter& image(int left, int top, int w, int h, int localBits, bool interlaced, int minCodeSize,
                     const Bytes& data);
    /// An image of solid index 0 encoded by the reference encoder.
    GifWriter& solidImage(int left, int top, int w, int h, int localBits = 0);
    GifWriter& raw(const Bytes& bytes);
    GifWriter& trailer();
    const Bytes& bytes() const { return bytes_; }
    /// Offset where the next block will start.
    std::size_t size() const { return bytes_.size(); }

private:
    void colorTable(int bits, std::uint8_t seed);
    void word(int v);
    Bytes bytes_;
};

/// One code of an LZW stream as a decoder reads it.
struct ReadCode {
    unsigned code;
    int width;
};

/// Splits GIF image data (sub-blocks) into codes, tracking the code width as a decoder does.
/// Stops after the end code or when the data ends.
std::vector<ReadCode> readCodes(const Bytes& subBlocks, int minCodeSize);

/// Reads a whole file from tests/data/gif (or below it).
Bytes readGifFixture(const std::string& name);

/// Pseudo-random pixels below 2^bits, fixed per seed.
Bytes randomPixels(std::size_t count, int bits, unsigned seed);

} // namespace giftest
