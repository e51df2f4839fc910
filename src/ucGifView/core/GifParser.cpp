#include "ucGifView/core/GifParser.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

namespace gifcore {

namespace {

constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kApplicationLabel = 0xFF;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;

// Reads the file front to back. Reading past the end sets `ended` and yields zeros; the parser
// checks it at the points where a half-read block would matter.
struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
    bool ended = false;

    bool has(std::size_t count) const { return pos <= bytes.size() && count <= bytes.size() - pos; }

    std::uint8_t byte()
    {
        if (!has(1)) {
            ended = true;
            return 0;
        }
        return bytes[pos++];
    }

    std::uint16_t word()
    {
        if (!has(2)) {
            ended = true;
            return 0;
        }
        const auto value = static_cast<std::uint16_t>(bytes[pos] | (bytes[pos + 1] << 8));
        pos += 2;
        return value;
    }

    // Skips data sub-blocks and their terminator; true when the terminator lay inside the data.
    bool skipSubBlocks()
    {
        while (pos < bytes.size() && bytes[pos] != 0)
            pos += std::size_t{bytes[pos]} + 1;
        const bool terminated = pos < bytes.size();
        pos += 1;
        return terminated;
    }
};

// Compares `count` bytes at `data` with `text`, ignoring ASCII case.
bool equalsIgnoringCase(const std::uint8_t* data, std::size_t count, const char* text)
{
    if (std::strlen(text) != count)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (std::tolower(data[i]) != std::tolower(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, ParsedGif& out) : in_{bytes}, out_(out) {}
    int run();

private:
    bool readHeader();
    bool readColorTable(std::size_t table, int bits);
    void readExtension();
    void readApplicationExtension();
    void readGraphicControl(std::size_t introducerPos);
    bool readImage();
    bool acceptFrame(const GifFrame& frame);
    int refuse(GifError error);

    Reader in_;
    ParsedGif& out_;
    GifFrame pending_;
    bool stop_ = false; // set by a block that ends the parse while keeping the frames
};

int Parser::refuse(GifError error)
{
    out_ = ParsedGif{};
    out_.colorTables.Table.resize(1);
    out_.error = error;
    return 0;
}

bool Parser::readColorTable(std::size_t table, int bits)
{
    auto& tables = out_.colorTables.Table;
    if (tables.size() <= table)
        tables.resize(table + 1, GifColorTable{});
    const std::size_t entries = std::size_t{1} << bits;
    if (!in_.has(3 * entries)) {
        in_.ended = true;
        return false;
    }
    GifColorTable& t = tables[table];
    for (std::size_t e = 0; e < entries; ++e) {
        const std::uint8_t* rgb = &in_.bytes[in_.pos + 3 * e];
        t[e] = (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
    }
    t[256] = static_cast<std::uint32_t>(entries);
    in_.pos += 3 * entries;
    return true;
}

bool Parser::readHeader()
{
    if (!in_.has(6) ||
        !(equalsIgnoringCase(in_.bytes.data(), 6, "gif89a") || equalsIgnoringCase(in_.bytes.data(), 6, "gif87a"))) {
        refuse(in_.has(6) ? GifError::BadSignature : GifError::EndOfFile);
        return false;
    }
    // The logical screen size is never used: the image size is the frames' bounding box.
    in_.pos = 10;
    const std::uint8_t packed = in_.byte();
    in_.pos = 13;
    if (in_.ended)
        return false;
    if (packed & 0x80) {
        out_.hasGlobalTable = true;
        out_.colorTables.Count = 0;
        return readColorTable(0, (packed & 7) + 1);
    }
    return true;
}

void Parser::readApplicationExtension()
{
    const std::uint8_t size = in_.byte();
    if (size == 0 && !in_.ended) {
        stop_ = true;
        out_.error = GifError::BadBlock;
        return;
    }
    // An identifier that does not fit in the data is read as zeros and the position stays.
    if (in_.has(size)) {
        const bool netscape = equalsIgnoringCase(&in_.bytes[in_.pos], size, "NETSCAPE2.0");
        in_.pos += size;
        if (netscape) {
            if (in_.byte() == 3) {
                in_.pos += 1; // sub-block id
                out_.info.Loops = in_.word();
            } else if (!in_.ended) {
                in_.pos -= 1;
            }
        }
    }
    in_.skipSubBlocks();
}

void Parser::readGraphicControl(std::size_t introducerPos)
{
    pending_ = GifFrame{};
    pending_.BlockStart = static_cast<std::int32_t>(introducerPos);
    in_.pos += 1; // block size
    const std::uint8_t packed = in_.byte();
    int disposal = (packed >> 2) & 7;
    if (disposal > 3 || (disposal == 3 && out_.frames.empty()))
        disposal = 0;
    pending_.Disposal = static_cast<std::uint8_t>(disposal);
    pending_.Delay = in_.word() * 10;
    pending_.TransFlag = packed & 1;
    if (pending_.TransFlag)
        pending_.TransIndex = in_.byte();
    else
        in_.pos = introducerPos + 7;
    in_.skipSubBlocks();
}

void Parser::readExtension()
{
    const std::size_t introducerPos = in_.pos - 1;
    const std::uint8_t label = in_.byte();
    if (in_.ended)
        return;
    if (label == kApplicationLabel)
        readApplicationExtension();
    else if (label == kGraphicControlLabel)
        readGraphicControl(introducerPos);
    else
        in_.skipSubBlocks();
}

bool Parser::acceptFrame(const GifFrame& frame)
{
    out_.frames.push_back(frame);
    GifInfo& info = out_.info;
    info.Width = std::max(info.Width, frame.Left + frame.Width);
    info.Height = std::max(info.Height, frame.Top + frame.Height);
    pending_ = GifFrame{};
    return true;
}

// Reads one image; false when the parse must end (data cut, or the GIF refused).
bool Parser::readImage()
{
    const std::size_t start = in_.pos - 1;
    if (out_.frames.size() >= static_cast<std::size_t>(kMaxFrames)) {
        refuse(GifError::TooManyFrames);
        return false;
    }
    GifFrame frame = pending_;
    if (frame.BlockStart == 0) // offset 0 is the signature, so 0 means "no graphic control block"
        frame.BlockStart = static_cast<std::int32_t>(start);
    frame.Left = in_.word();
    frame.Top = in_.word();
    frame.Width = in_.word();
    frame.Height = in_.word();
    const std::uint8_t packed = in_.byte();
    if (in_.ended)
        return false;
    if (packed & 0x80) {
        frame.TableIndex = out_.colorTables.Count + 1;
        if (!readColorTable(static_cast<std::size_t>(frame.TableIndex), (packed & 7) + 1))
            return false;
        out_.colorTables.Count = frame.TableIndex;
    } else if (!out_.hasGlobalTable) {
        refuse(GifError::NoColorTable);
        return false;
    }
    frame.interlaced = (packed & 0x40) != 0;
    frame.minCodeSize = in_.byte();
    frame.dataStart = static_cast<std::int32_t>(in_.pos);
    // A frame whose data runs past the end is dropped, never kept half.
    if (in_.ended || !in_.skipSubBlocks()) {
        in_.ended = true;
        return false;
    }
    frame.dataEnd = static_cast<std::int32_t>(in_.pos);
    frame.Block.Start = static_cast<std::int32_t>(start);
    frame.Block.Length = static_cast<std::int32_t>(in_.pos - start);
    return acceptFrame(frame);
}

int Parser::run()
{
    out_ = ParsedGif{};
    out_.colorTables.Table.resize(1);
    // Offsets are kept in 32 bits: anything past 2 GiB is treated as cut off.
    if (in_.bytes.size() > static_cast<std::size_t>(INT32_MAX))
        in_.bytes = in_.bytes.first(static_cast<std::size_t>(INT32_MAX));
    if (!readHeader())
        return out_.error != GifError::None ? 0 : refuse(GifError::EndOfFile);
    while (!stop_) {
        const std::uint8_t block = in_.byte();
        if (in_.ended)
            break;
        if (block == 0)
            continue;
        if (block == kExtensionIntroducer)
            readExtension();
        else if (block == kImageSeparator) {
            if (!readImage() && !in_.ended)
                return 0; // refused
        } else
            break; // trailer, or a byte that starts no block
        if (in_.ended)
            break;
    }
    if (in_.ended)
        out_.error = GifError::EndOfFile;
    if (out_.frames.empty())
        return refuse(out_.error == GifError::None ? GifError::NoFrames : out_.error);
    if (std::int64_t{out_.info.Width} * out_.info.Height > kMaxCanvasPixels)
        return refuse(GifError::CanvasTooLarge);
    return static_cast<int>(out_.frames.size());
}

} // namespace

int ParseGifStream(std::span<const std::uint8_t> bytes, ParsedGif& out)
{
    return Parser(bytes, out).run();
}

} // namespace gifcore
