// The sample catalogue that ships with the picture server: every row names files that exist and
// decode, the first rows are the first-run selection, and the pictures cover the kinds the slide
// show must handle (plain, animated with transparency and disposal methods, series, pages).
#include "picture-server/Catalogue.h"
#include "picture-server/PictureServer.h"
#include "picture-server/SiteFiles.h"

#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace fs = std::filesystem;
using namespace picture_server;

namespace {

// Every catalogue path in these tests is relative to this folder.
const fs::path kRoot = PictureServer::sampleCatalogueDir();

Catalogue sample()
{
    std::string error;
    auto catalogue = loadCatalogue(kRoot, error);
    EXPECT_TRUE(catalogue.has_value()) << error;
    // When loading fails the error is recorded and an empty catalogue comes back, so later loops
    // see no rows instead of stopping the whole test run.
    return catalogue.value_or(Catalogue{});
}

// The catalogue path of a stored URL: what follows "{server}", without a query.
std::string localPath(const std::string& url)
{
    const auto at = url.find("{server}/");
    if (at != 7) // "http://" or "Nttp://" in front
        return {};
    const auto path = url.substr(at + 9);
    return path.substr(0, path.find('?'));
}

// The files of a numbered-series entry "5ttp://{server}/path*suffix,first,step,count,width".
std::vector<std::string> seriesFiles(const std::string& url)
{
    // Captures: 1 the prefix, 2 the suffix, 3 the first number, 4 the step, 5 the count and 6 the
    // zero-padded width.
    static const QRegularExpression shape(R"(^(.*)\*([^,]*),(\d+),(\d+),(\d+),(\d+)$)");
    const auto m = shape.match(QString::fromStdString(localPath(url)));
    EXPECT_TRUE(m.hasMatch()) << url;
    std::vector<std::string> files;
    // m.hasMatch() in the condition makes a malformed entry give no files. For
    // "pics/s*.png,3,2,3,4" the files are pics/s0003.png, pics/s0005.png and pics/s0007.png.
    for (int k = 0, n = m.captured(3).toInt(); m.hasMatch() && k < m.captured(5).toInt(); ++k) {
        files.push_back((m.captured(1) + QString::number(n).rightJustified(m.captured(6).toInt(), '0') + m.captured(2))
                            .toStdString());
        n += m.captured(4).toInt();
    }
    return files;
}

struct Decoded {
    QByteArray format;
    int frames = 0;
};

Decoded decode(const fs::path& file)
{
    QImageReader reader(QString::fromStdString(file.string()));
    // The format is read before any frame is decoded; frames are counted until the reader stops or
    // returns a null image, and the cap of 1000 always ends the loop.
    Decoded d{reader.format(), 0};
    while (reader.canRead() && !reader.read().isNull() && d.frames < 1000)
        ++d.frames;
    return d;
}

std::vector<unsigned char> bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct GifFrameControl {
    int disposal = 0;
    bool transparent = false;
};

// Walks a GIF's blocks and returns the graphic control of every frame; empty on a malformed file.
std::vector<GifFrameControl> gifControls(const std::vector<unsigned char>& b)
{
    std::vector<GifFrameControl> out;
    // Blocks start after the 6-byte signature and the 7-byte logical screen descriptor.
    std::size_t at = 13;
    if (b.size() < at || std::string(b.begin(), b.begin() + 3) != "GIF")
        return {};
    // Bit 7 of byte 10 flags a global table of 3 * 2^(field + 1) bytes; for field 7 that is 3 << 8
    // = 768 bytes to skip.
    if (b[10] & 0x80)
        at += 3u << ((b[10] & 7) + 1);
    // Each sub-block is a length byte and that many bytes; the walk stops on a zero length and
    // steps past it.
    const auto skipSubBlocks = [&] {
        while (at < b.size() && b[at] != 0)
            at += b[at] + 1u;
        ++at;
    };
    while (at < b.size() && b[at] != 0x3B) {
        // In a graphic control extension the packed byte at at + 3 holds the disposal in bits 2 to
        // 4 and the transparency flag in bit 0. Stepping only past the introducer and label makes
        // the block-size byte 4 the first sub-block that is skipped.
        if (b[at] == 0x21 && at + 7 < b.size() && b[at + 1] == 0xF9) {
            out.push_back({(b[at + 3] >> 2) & 7, (b[at + 3] & 1) != 0});
            at += 2;
            skipSubBlocks();
        } else if (b[at] == 0x21) {
            at += 2;
            skipSubBlocks();
        } else if (b[at] == 0x2C && at + 10 < b.size()) {
            const auto packed = b[at + 9];
            at += 10 + ((packed & 0x80) ? (3u << ((packed & 7) + 1)) : 0u) + 1;
            skipSubBlocks();
        } else {
            return {};
        }
    }
    // The walk must stop on the 0x3B trailer inside the file; running off the end also counts as
    // malformed.
    return at < b.size() ? out : std::vector<GifFrameControl>{};
}

} // namespace

TEST(SampleCatalogue, FirstFourRowsAreTheFirstRunSelection)
{
    const auto catalogue = sample();
    ASSERT_GE(catalogue.rows.size(), 12u);
    // The ids the first four rows must carry, in this order.
    const int expected[] = {14, 1, 5, 20};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(catalogue.rows[i].id, expected[i]) << "row " << i;
    EXPECT_FALSE(catalogue.message.empty());
}

TEST(SampleCatalogue, EveryRowNamesFilesThatExistAndDecode)
{
    std::set<std::string> pictures;
    std::set<char> codes;
    std::set<QByteArray> formats;
    for (const auto& row : sample().rows) {
        const char code = row.url.front();
        codes.insert(code);
        const auto path = localPath(row.url);
        ASSERT_FALSE(path.empty()) << row.url;
        // A series row stands for every numbered file it describes; any other row names one file.
        std::vector<std::string> files = code == '5' ? seriesFiles(row.url) : std::vector<std::string>{path};
        for (const auto& file : files) {
            ASSERT_TRUE(fs::is_regular_file(kRoot / file)) << file;
            // Rows with codes 2, 3 and 6 lead to pages, so they are only checked for the .html
            // extension and not decoded.
            if (code == '2' || code == '3' || code == '6') {
                EXPECT_EQ(fs::path(file).extension(), ".html") << file;
                continue;
            }
            const auto d = decode(kRoot / file);
            // Code 4 rows must hold at least two frames.
            EXPECT_GE(d.frames, code == '4' ? 2 : 1) << file;
            formats.insert(d.format);
            pictures.insert(file);
        }
    }
    // Set equality: each of these codes is used and no other code is.
    EXPECT_EQ(codes, (std::set<char>{'h', '2', '3', '4', '5', '6'}));
    EXPECT_EQ(formats, (std::set<QByteArray>{"png", "jpeg", "gif"}));
    EXPECT_GE(pictures.size(), 12u);
}

TEST(SampleCatalogue, PageImageEntryLeadsToAnAnimatedGif)
{
    for (const auto& row : sample().rows) {
        if (row.url.front() != '6')
            continue;
        const auto page = kRoot / localPath(row.url);
        QFile file(QString::fromStdString(page.string()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The first img src in the page is taken and resolved against the page's own folder.
        const auto m = QRegularExpression(R"(<img[^>]*src="([^"]+)\")").match(QString::fromUtf8(file.readAll()));
        ASSERT_TRUE(m.hasMatch()) << page;
        const auto image = page.parent_path() / m.captured(1).toStdString();
        EXPECT_EQ(decode(image).format, "gif");
        EXPECT_GE(decode(image).frames, 2);
    }
}

TEST(SampleCatalogue, RadarLoopHasTransparencyAndSeveralDisposalMethods)
{
    // The frame controls are read from the raw bytes because the image reader does not report
    // disposal methods or transparency flags.
    const auto controls = gifControls(bytesOf(kRoot / "pictures/radar_loop.gif"));
    ASSERT_GE(controls.size(), 5u);
    std::set<int> disposals;
    int transparent = 0;
    for (const auto& c : controls) {
        disposals.insert(c.disposal);
        transparent += c.transparent;
    }
    // Disposal values 1, 2 and 3 must all occur, and the next check requires the transparency flag
    // on every frame.
    EXPECT_TRUE(disposals.count(1) && disposals.count(2) && disposals.count(3))
        << "none, background and previous all used";
    EXPECT_EQ(transparent, static_cast<int>(controls.size()));
}

TEST(SampleCatalogue, CreditRecordsUseEveryIntervalCode)
{
    // Field 2 of a credit record lies between its second and third "-".
    std::set<std::string> codes;
    for (const auto& row : sample().rows) {
        const auto first = row.credit.find('-');
        const auto second = row.credit.find('-', first + 1);
        const auto third = row.credit.find('-', second + 1);
        // Rows with fewer than three dashes fail here. For "a-b-95-c" the code taken is "95".
        ASSERT_NE(third, std::string::npos) << row.credit;
        codes.insert(row.credit.substr(second + 1, third - second - 1));
    }
    for (const char* code : {"95", "200", "99"})
        EXPECT_TRUE(codes.count(code)) << code;
    // Four distinct codes means the three named ones plus at least one other.
    EXPECT_GE(codes.size(), 4u) << "plus at least one code meaning the slide time";
}

TEST(SampleCatalogue, VersionPageCarriesTheSignatureOfTheExtractorItServes)
{
    // The page announces newer collections, and the server puts the demonstration key's signature
    // of the extractor in place of the mark, so the slide show under `make run` downloads, checks
    // and starts it.
    const auto page = bytesOf(kRoot / "currentversion.html");
    // The whole file must equal this one line, ending in CR LF.
    EXPECT_EQ(std::string(page.begin(), page.end()),
              "Cirrolux_6.1.1P,Collection_002," + std::string(kExtractorSignatureMark) + "\r\n");
    const auto extractor = bytesOf(kRoot / "collections.exe");
    // The extractor must start with a shell interpreter line.
    EXPECT_EQ(std::string(extractor.begin(), extractor.begin() + 10), "#!/bin/sh\n");
}

TEST(SampleCatalogue, HelpPagesForEveryLanguageAndPage)
{
    for (const char* name : {"eng_help1", "eng_help3", "eng_help6", "ita_help1", "ita_help3", "ita_help6", "fra_help1",
                             "fra_help3", "fra_help6", "spa_help1"}) {
        const auto page = bytesOf(kRoot / (std::string(name) + ".asp"));
        // At most 15 bytes are taken, so a shorter file is compared whole and fails without
        // reading past its end.
        EXPECT_EQ(std::string(page.begin(), page.begin() + std::min<size_t>(page.size(), 15)), "<!DOCTYPE html>")
            << name;
    }
}

TEST(SampleCatalogue, SizeLimit)
{
    std::uintmax_t total = 0;
    // Only regular files count, found recursively through every subfolder; the limit is 3 MiB.
    for (const auto& entry : fs::recursive_directory_iterator(kRoot))
        total += entry.is_regular_file() ? entry.file_size() : 0;
    EXPECT_LT(total, 3u * 1024u * 1024u);
}
