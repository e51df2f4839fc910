// Windows-1252 conversion and the CR LF text files written whole through a temporary name.
#include "MemoryPeaks.h"
#include "PlatformTestHelpers.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A file that cannot be read gives a marker text, so it cannot pass as an empty file.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// An ASSERT in a void helper only returns from the helper; the test that called it goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// ---- Windows-1252 ----

TEST(TextCodec, EveryByteRoundTrips)
{
    // All 256 byte values, in order.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    // Each byte must decode to exactly one UTF-16 unit, and encoding that text again must give
    // back the same 256 bytes, including the bytes the code page leaves undefined.
    const QString text = fromAnsi(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toAnsi(text), all);
}

TEST(TextCodec, EveryByteDecodesToADistinctCharacter)
{
    // 256 distinct units means no two bytes decode to the same character, so decoding is
    // one-to-one.
    QSet<char16_t> seen;
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        seen.insert(fromAnsi(QByteArrayView(&byte, 1)).at(0).unicode());
    }
    EXPECT_EQ(seen.size(), 256);
}

struct CodecCase {
    unsigned char byte;
    char16_t ch;
};

void PrintTo(const CodecCase& c, std::ostream* os)
{
    *os << "byte " << int(c.byte) << " char " << int(c.ch);
}

class TextCodecPairs : public ::testing::TestWithParam<CodecCase> {};

// Each pair is checked in both directions: the byte decodes to the character and the character
// encodes to the byte.
TEST_P(TextCodecPairs, ByteAndCharacterMapBothWays)
{
    const CodecCase c = GetParam();
    const char byte = static_cast<char>(c.byte);
    const QString decoded = fromAnsi(QByteArrayView(&byte, 1));
    ASSERT_EQ(decoded.size(), 1);
    EXPECT_EQ(decoded.at(0).unicode(), c.ch) << "byte 0x" << std::hex << int(c.byte);
    EXPECT_EQ(toAnsi(QString(QChar(c.ch))), QByteArray(1, byte)) << "char U+" << std::hex << int(c.ch);
}

INSTANTIATE_TEST_SUITE_P(Windows1252, TextCodecPairs,
                         ::testing::Values(CodecCase{0x00, 0x0000}, CodecCase{0x41, u'A'}, CodecCase{0x7F, 0x007F},
                                           CodecCase{0x80, 0x20AC}, // euro sign
                                           CodecCase{0x81, 0x0081}, // undefined: C1
                                           CodecCase{0x82, 0x201A}, CodecCase{0x8A, 0x0160}, CodecCase{0x8D, 0x008D},
                                           CodecCase{0x8F, 0x008F}, CodecCase{0x90, 0x0090}, CodecCase{0x93, 0x201C},
                                           CodecCase{0x96, 0x2013}, CodecCase{0x99, 0x2122}, CodecCase{0x9D, 0x009D},
                                           CodecCase{0x9F, 0x0178}, CodecCase{0xA0, 0x00A0}, CodecCase{0xB0, 0x00B0},
                                           CodecCase{0xE0, 0x00E0}, CodecCase{0xE9, 0x00E9}, CodecCase{0xFF, 0x00FF}));

// Each character that cannot be encoded becomes one '?' byte, so the encoded text keeps its
// length: five characters give five bytes.
TEST(TextCodec, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // Greek omega, a CJK ideograph, a C1 control the code page puts elsewhere (U+0080 is not byte 0x80).
    const QString text = QStringLiteral("a") + QChar(0x03A9) + QChar(0x4E2D) + QChar(0x0080) + QStringLiteral("z");
    EXPECT_EQ(toAnsi(text), QByteArray("a???z"));
}

TEST(TextCodec, ItalianAndFrenchTextSurvives)
{
    const QString text = QStringLiteral("Città più bella – «Météo» € 5");
    EXPECT_EQ(fromAnsi(toAnsi(text)), text);
    EXPECT_EQ(toAnsi(QStringLiteral("€")), QByteArray("\x80"));
}

// ---- line splitting ----

struct SplitCase {
    const char* name;
    QString text;
    QStringList lines;
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.name;
}

class SplitLines : public ::testing::TestWithParam<SplitCase> {};

// CR LF, LF and CR each end a line. A final line end adds no empty line, but an empty line before
// it is kept, as in "a\r\n\r\n" giving {"a", ""}; "\r\r\n" is a CR followed by a CR LF, so it
// makes two ends.
TEST_P(SplitLines, SplitsAtEveryLineEndWithoutATrailingEmptyLine)
{
    EXPECT_EQ(splitLines(GetParam().text), GetParam().lines) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(LineEnds, SplitLines,
                         ::testing::Values(SplitCase{"empty", "", {}}, SplitCase{"one line, no end", "a", {"a"}},
                                           SplitCase{"one line, CR LF", "a\r\n", {"a"}},
                                           SplitCase{"CR LF", "a\r\nb\r\nc", {"a", "b", "c"}},
                                           SplitCase{"LF", "a\nb\n", {"a", "b"}}, SplitCase{"CR", "a\rb\r", {"a", "b"}},
                                           SplitCase{"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
                                           SplitCase{"empty line kept", "a\r\n\r\nb", {"a", "", "b"}},
                                           SplitCase{"trailing empty line", "a\r\n\r\n", {"a", ""}},
                                           SplitCase{"only a line end", "\r\n", {""}},
                                           SplitCase{"CR then CR LF is two ends", "a\r\r\nb", {"a", "", "b"}},
                                           SplitCase{"LF then CR is two ends", "a\n\rb", {"a", "", "b"}},
                                           SplitCase{"blanks kept", "  a , b  \r\n", {"  a , b  "}}));

// ---- files ----

class TextFileTest : public ::testing::Test {
protected:
    // A temporary folder that could not be made would make every later path meaningless.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QStringList folderEntries() const
    {
        // Hidden entries are listed too, so a leftover temporary file is caught whatever its name.
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QTemporaryDir dir_;
};

// Each line is encoded in Windows-1252 and ended with CR LF, the last line and the empty line
// included, and reading the file back gives the same list.
TEST_F(TextFileTest, WriteLinesGivesAnsiBytesWithCrLf)
{
    const QString file = path("settings.dat");
    ASSERT_TRUE(writeTextLines(file, {"10", QStringLiteral("Città €"), "", "Full_Screen"}));
    EXPECT_EQ(readBytes(file), QByteArray("10\r\nCitt\xE0 \x80\r\n\r\nFull_Screen\r\n"));
    EXPECT_EQ(readTextLines(file), QStringList({"10", QStringLiteral("Città €"), "", "Full_Screen"}));
}

// readTextFile keeps each line end as it is in the file; readTextLines splits at any of them.
TEST_F(TextFileTest, ReadDecodesWindows1252AndAnyLineEnds)
{
    const QString file = path("reply.txt");
    writeBytes(file, QByteArray("caf\xE9\nna\xEFve\r\n\x93q\x94\r"));
    EXPECT_EQ(readTextFile(file), QStringLiteral("café\nnaïve\r\n“q”\r"));
    EXPECT_EQ(readTextLines(file),
              QStringList({QStringLiteral("café"), QStringLiteral("naïve"), QStringLiteral("“q”")}));
}

// A shorter second write must truncate the file, not overwrite only its start.
TEST_F(TextFileTest, WriteReplacesTheWholeFile)
{
    const QString file = path("list.dat");
    ASSERT_TRUE(writeTextFile(file, QString(5000, u'x')));
    ASSERT_TRUE(writeTextFile(file, QStringLiteral("short")));
    EXPECT_EQ(readBytes(file), QByteArray("short"));
    EXPECT_EQ(folderEntries(), QStringList({"list.dat"})) << "no temporary file left behind";
}

// No lines give zero bytes, and reading that back gives an empty list, not a list with one empty
// line.
TEST_F(TextFileTest, EmptyTextAndNoLinesGiveAnEmptyFile)
{
    ASSERT_TRUE(writeTextFile(path("a"), QString()));
    ASSERT_TRUE(writeTextLines(path("b"), {}));
    EXPECT_EQ(readBytes(path("a")), QByteArray());
    EXPECT_EQ(readBytes(path("b")), QByteArray());
    EXPECT_EQ(readTextLines(path("b")), QStringList());
}

// A missing file, a folder and a path through a missing folder each give nullopt, not an empty
// text.
TEST_F(TextFileTest, UnreadablePathsGiveNothing)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
    for (const QString& p : {path("missing.dat"), path("folder"), path("nowhere/x.dat")}) {
        EXPECT_FALSE(readTextFile(p).has_value()) << p.toStdString();
        EXPECT_FALSE(readTextLines(p).has_value()) << p.toStdString();
    }
}

// The program's text files hold a few lines: up to the bound a file is read whole, past it (a
// sparse file of 200 MB costs nothing to make) it reads as damaged, at once and in little memory.
TEST_F(TextFileTest, FileLongerThanTheBoundReadsAsDamaged)
{
    // A file of exactly kMaxTextFileBytes is read; one more byte is refused, and so is 200 MiB.
    const struct {
        qint64 size;
        bool read;
    } cases[] = {{kMaxTextFileBytes, true}, {kMaxTextFileBytes + 1, false}, {qint64{200} << 20, false}};
    for (const auto& c : cases) {
        const QString file = path("Cirrolux6_Config.dat");
        writeBytes(file, "45\r\n7\r\nNormal\r\n\r\n\r\n");
        // Growing the file adds zero bytes after the written lines, so the first line is still
        // "45".
        ASSERT_TRUE(QFile::resize(file, c.size)); // the rest is zero bytes
        // The peak is checked against the resident size measured before the reads, so neither read
        // may load a large file into memory.
        platform_test::resetPeakMemory();
        const long before = platform_test::residentMemoryMb();
        const std::optional<QStringList> lines = readTextLines(file);
        EXPECT_EQ(lines.has_value(), c.read) << c.size;
        if (lines) {
            EXPECT_EQ(lines->first(), QStringLiteral("45")) << c.size;
        }
        EXPECT_EQ(readTextFile(file).has_value(), c.read) << c.size;
        platform_test::expectPeakBelow(before, 64);
    }
}

// Neither the target nor a temporary file may appear in the parent folder.
TEST_F(TextFileTest, WriteIntoAMissingFolderFailsAndCreatesNothing)
{
    EXPECT_FALSE(writeTextFile(path("nowhere/x.dat"), "x"));
    EXPECT_FALSE(writeTextLines(path("nowhere/x.dat"), {"x"}));
    EXPECT_TRUE(folderEntries().isEmpty());
}

// The folder and what is inside it must survive; only "taken" is left in the listing.
TEST_F(TextFileTest, WriteOverAFolderFailsAndKeepsIt)
{
    ASSERT_TRUE(QDir(dir_.path()).mkpath("taken/inner"));
    EXPECT_FALSE(writeTextFile(path("taken"), "x"));
    EXPECT_TRUE(QDir(path("taken/inner")).exists());
    EXPECT_EQ(folderEntries(), QStringList({"taken"}));
}

// While the limit is in force, 100000 characters or 20000 lines cannot be written in full; both
// writes must fail, leave the old bytes and remove their temporary files.
TEST_F(TextFileTest, FailedWriteLeavesTheOldFileWholeAndNoTemporaryFile)
{
    const QString file = path("Cirrolux6_Config.dat");
    ASSERT_TRUE(writeTextLines(file, {"old", "settings"}));
    {
        platform_test::FileSizeLimit limit(4096); // the new text cannot be written in full
        EXPECT_FALSE(writeTextFile(file, QString(100000, u'n')));
        EXPECT_FALSE(writeTextLines(file, QStringList(20000, "line")));
    }
    EXPECT_EQ(readBytes(file), QByteArray("old\r\nsettings\r\n"));
    EXPECT_EQ(folderEntries(), QStringList({"Cirrolux6_Config.dat"}));
}

// A text small enough to wait in the write buffer fails only when it is flushed, as on a full disk.
TEST_F(TextFileTest, TextThatFailsOnlyAtTheFlushLeavesTheOldFileAndIsReported)
{
    // 2000 lines of "15" make 8000 bytes with their CR LF ends, which is over the 4096-byte limit.
    const QString file = path("Cirrolux6_Config.dat");
    ASSERT_TRUE(writeTextLines(file, {"old", "settings"}));
    ::testing::internal::CaptureStderr();
    {
        // The limit also holds for the captured report, so it leaves room for that.
        platform_test::FileSizeLimit limit(4096);
        EXPECT_FALSE(writeTextLines(file, QStringList(2000, "15")));
    }
    // The report must name the file that failed to be written.
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(readBytes(file), QByteArray("old\r\nsettings\r\n"));
    EXPECT_EQ(folderEntries(), QStringList({"Cirrolux6_Config.dat"}));
    EXPECT_NE(report.find(file.toStdString()), std::string::npos) << report;
}

// A failed write names its target on standard error.
TEST_F(TextFileTest, FailedWritesAreReportedWithTheFileName)
{
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(writeTextFile(path("nowhere/x.dat"), "x"));
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find(path("nowhere/x.dat").toStdString()), std::string::npos) << report;
}

} // namespace
