// The reply splitter and the piece conversions of the picture-server protocol.
#include "pictures/ServerReply.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

using namespace server_reply;

namespace {

// One table row: a label for messages, the raw reply, and the pieces expected from it.
struct SplitCase {
    const char* name;
    QString reply;
    QStringList pieces;
};

// A piece is the text between two consecutive markers, and "<P>" matches in either case. Text
// before the first and after the last marker is dropped. In "<P><P>P><P>" the markers start at 0,
// 3 and 8, giving an empty piece, then "P>".
const SplitCase kSplitCases[] = {
    {"two pieces", QStringLiteral("<P>a<P>b<P>"), {QStringLiteral("a"), QStringLiteral("b")}},
    {"text outside the markers ignored",
     QStringLiteral("head<P>a<P>b<P>tail"),
     {QStringLiteral("a"), QStringLiteral("b")}},
    {"first marker in lower case", QStringLiteral("<p>a<P>b<P>"), {QStringLiteral("a"), QStringLiteral("b")}},
    {"every marker in lower case", QStringLiteral("<p>a<p>b<p>"), {QStringLiteral("a"), QStringLiteral("b")}},
    {"adjacent markers give an empty piece",
     QStringLiteral("<P>a<P><P>b<P>"),
     {QStringLiteral("a"), QString(), QStringLiteral("b")}},
    {"text after the last marker is no piece", QStringLiteral("<P>a<P>b"), {QStringLiteral("a")}},
    {"no marker", QStringLiteral("CirroluxServerAlive"), {}},
    {"one marker", QStringLiteral("<P>alone"), {}},
    {"empty reply", QString(), {}},
    {"a cut marker is no marker", QStringLiteral("<P>a<P>b<"), {QStringLiteral("a")}},
    {"marker-like text inside a piece", QStringLiteral("<P>a<b>c<P>"), {QStringLiteral("a<b>c")}},
    {"overlapping marker text", QStringLiteral("<P><P>P><P>"), {QString(), QStringLiteral("P>")}},
};

// gtest prints a case by its name alone in listings and failures.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.name;
}

class SplitTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTable, GivesThePiecesBetweenMarkers)
{
    EXPECT_EQ(splitPieces(GetParam().reply), GetParam().pieces) << GetParam().name;
}

/// The case's name as a test name: letters and digits, words joined by "_".
std::string caseName(const ::testing::TestParamInfo<SplitCase>& info)
{
    // Every non-alphanumeric character becomes "_", so "marker-like text inside a piece" becomes
    // "marker_like_text_inside_a_piece".
    std::string name = info.param.name;
    // The cast keeps bytes above 127 from reaching std::isalnum as negative values.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Replies, SplitTable, ::testing::ValuesIn(kSplitCases), caseName);

TEST(SplitPieces, TwoHundredThousandCharactersOfMarkersStopAtTheLastArrayElement)
{
    QString reply;
    // 200000 / 3 = 66666 markers alternating "<P>" and "<p>" give 66665 empty pieces, cut to
    // kMaxPieces.
    for (int i = 0; i < 200000 / 3; ++i)
        reply += i % 2 ? QStringLiteral("<p>") : QStringLiteral("<P>");
    const QStringList pieces = splitPieces(reply);
    ASSERT_EQ(pieces.size(), kMaxPieces);
    EXPECT_TRUE(std::all_of(pieces.begin(), pieces.end(), [](const QString& p) { return p.isEmpty(); }));
}

TEST(SplitPieces, PiecesPastTheLastElementAreDropped)
{
    // The 2500 pieces "0" to "2499" are cut after "2000", which shows kMaxPieces is 2001.
    QString reply = QStringLiteral("<P>");
    for (int i = 0; i < 2500; ++i)
        reply += QString::number(i) + QStringLiteral("<P>");
    const QStringList pieces = splitPieces(reply);
    ASSERT_EQ(pieces.size(), kMaxPieces);
    EXPECT_EQ(pieces.front(), QStringLiteral("0"));
    EXPECT_EQ(pieces.back(), QStringLiteral("2000"));
}

TEST(SplitPieces, ALongTextWithoutMarkersGivesNothing)
{
    // A half marker repeated never closes one.
    EXPECT_TRUE(splitPieces(QString(200000, u'<')).isEmpty());
}

TEST(SplitPieces, MarkerSplitAtTheEndOfACutReply)
{
    // A reply cut at 200000 characters in the middle of its last marker keeps only the pieces
    // closed before the cut.
    QString reply = QStringLiteral("<P>first<P>") + QString(199987, u'y') + QStringLiteral("<P");
    // 11 + 199987 + 2 = 200000 characters, ending inside the last marker.
    ASSERT_EQ(reply.size(), 200000);
    EXPECT_EQ(splitPieces(reply), QStringList{QStringLiteral("first")});
}

TEST(IsRefusal, OnlyAnUpperCaseErrAtTheStartOfAPiece)
{
    // A refusal needs a piece that begins with "ERR" in capitals. A leading space, lower case or a
    // short "ER" do not count, and an empty list is no refusal.
    EXPECT_TRUE(isRefusal({QStringLiteral("ERR unknown tag")}));
    EXPECT_TRUE(isRefusal({QStringLiteral("ok"), QStringLiteral("ERR")}));
    EXPECT_FALSE(isRefusal({QStringLiteral("err unknown tag")}));
    EXPECT_FALSE(isRefusal({QStringLiteral(" ERR")}));
    EXPECT_FALSE(isRefusal({QStringLiteral("ER")}));
    EXPECT_FALSE(isRefusal({QStringLiteral("no ERR here")}));
    EXPECT_FALSE(isRefusal({}));
}

TEST(IsRefusal, TheLastArrayElementIsNotLookedAt)
{
    // Only the first kRefusalScan pieces are examined, so "ERR" at index kMaxPieces - 1 is missed
    // and at kRefusalScan - 1 is found.
    QStringList pieces(kMaxPieces, QStringLiteral("x"));
    pieces.back() = QStringLiteral("ERR");
    EXPECT_FALSE(isRefusal(pieces));
    pieces[kRefusalScan - 1] = QStringLiteral("ERR");
    EXPECT_TRUE(isRefusal(pieces));
}

TEST(ServerMessage, FollowsTheLengthAndPrefixRules)
{
    // "outmsg" plus one separator character, then the rest, is the message. Short first pieces
    // such as "short" and a bare "outmsg:" give nullopt, while a longer piece without the
    // lower-case prefix gives an empty string.
    EXPECT_EQ(serverMessage({QStringLiteral("outmsg:Hello")}), QStringLiteral("Hello"));
    EXPECT_EQ(serverMessage({QStringLiteral("outmsg Hello world"), QStringLiteral("x")}),
              QStringLiteral("Hello world"));
    EXPECT_EQ(serverMessage({QStringLiteral("outmsg:")}), std::nullopt);
    EXPECT_EQ(serverMessage({QStringLiteral("short")}), std::nullopt);
    EXPECT_EQ(serverMessage({}), std::nullopt);
    EXPECT_EQ(serverMessage({QStringLiteral("Good morning")}), QString());
    EXPECT_EQ(serverMessage({QStringLiteral("OUTMSG:Hello")}), QString());
}

TEST(IdFromPiece, WholeNumbersInSixteenBitsOthersZero)
{
    // Accepted: a whole decimal number from -32768 to 32767, with surrounding spaces or a leading
    // '+'. Overflow, fractions, exponents, trailing letters, hex and empty text all give 0, the
    // same as the ID 0.
    const std::pair<const char*, int16_t> cases[] = {
        {"14", 14},         {"-32768", -32768}, {"32767", 32767}, {" 20 ", 20}, {"+5", 5}, {"32768", 0}, {"-32769", 0},
        {"99999999999", 0}, {"12.5", 0},        {"1e3", 0},       {"abc", 0},   {"", 0},   {"12abc", 0}, {"0x10", 0},
    };
    for (const auto& [text, id] : cases)
        EXPECT_EQ(idFromPiece(QString::fromLatin1(text)), id) << text;
}

TEST(FileNameFromUrl, TextAfterTheLastSlash)
{
    // Everything after the last '/' is kept, query string included; nothing after it, or no slash
    // at all, gives an empty string.
    EXPECT_EQ(fileNameFromUrl(QStringLiteral("http://host/maps/europe.gif")), QStringLiteral("europe.gif"));
    EXPECT_EQ(fileNameFromUrl(QStringLiteral("4ttp://host/a/b/radar_loop.gif?x=1")),
              QStringLiteral("radar_loop.gif?x=1"));
    EXPECT_EQ(fileNameFromUrl(QStringLiteral("http://host/maps/")), QString());
    EXPECT_EQ(fileNameFromUrl(QStringLiteral("europe.gif")), QString());
    EXPECT_EQ(fileNameFromUrl(QString()), QString());
}

} // namespace
