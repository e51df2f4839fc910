// The catalogue reader and the reply builder of the local picture server, without HTTP.
#include "picture-server/Catalogue.h"
#include "picture-server/QueryReply.h"

#include <gtest/gtest.h>

#include <string>

using namespace picture_server;

namespace {

// On failure this records a non-fatal failure with the parser's error and returns an empty
// Catalogue, so the caller's own checks still run and fail on the missing rows.
Catalogue parseOk(const std::string& text)
{
    std::string error;
    const auto catalogue = parseCatalogue(text, error);
    EXPECT_TRUE(catalogue.has_value()) << error;
    return catalogue.value_or(Catalogue{});
}

std::string rowsText(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::to_string(i) + " | http://{server}/p" + std::to_string(i) + ".jpg | d | c\n";
    return text;
}

} // namespace

TEST(CatalogueParse, ReadsRowsMessageCommentsAndCrLf)
{
    // Mixes a comment with bars, a blank line, CRLF endings, blanks around fields, empty
    // description and credit, and the last line without a newline. Ids 32767 and -32768 are the
    // two ends of the signed 16-bit range.
    const auto catalogue = parseOk("# comment | with | bars | here\r\n"
                                   "\r\n"
                                   "message:   Hello there  \r\n"
                                   "  14 |  http://{server}/a.jpg | Europe - visible | x- Credit -95- Line \r\n"
                                   "-32768|5ttp://{server}/s*.png,1,1,3,2||\n"
                                   "32767 | 2ttp://h/p.html | page | plain");
    EXPECT_EQ(catalogue.message, "Hello there");
    ASSERT_EQ(catalogue.rows.size(), 3u);
    EXPECT_EQ(catalogue.rows[0].id, 14);
    EXPECT_EQ(catalogue.rows[0].url, "http://{server}/a.jpg");
    EXPECT_EQ(catalogue.rows[0].description, "Europe - visible");
    // Blanks inside the credit record belong to its fields and stay.
    EXPECT_EQ(catalogue.rows[0].credit, "x- Credit -95- Line");
    EXPECT_EQ(catalogue.rows[1].id, -32768);
    EXPECT_EQ(catalogue.rows[1].url, "5ttp://{server}/s*.png,1,1,3,2");
    EXPECT_EQ(catalogue.rows[1].description, "");
    EXPECT_EQ(catalogue.rows[2].id, 32767);
    EXPECT_EQ(catalogue.findId(32767), &catalogue.rows[2]);
    EXPECT_EQ(catalogue.findId(15), nullptr);
}

TEST(CatalogueParse, AcceptsAsManyRowsAsTheClientKeeps)
{
    // Exactly kMaxRows rows must pass, while the refusal cases show that one more row fails.
    EXPECT_EQ(parseOk(rowsText(static_cast<int>(kMaxRows))).rows.size(), kMaxRows);
}

TEST(CatalogueParse, RefusesRowsThatWouldBreakTheProtocol)
{
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"three fields", "1 | http://a/b.jpg | d\n", "expected 4 fields"},
        {"five fields", "1 | http://a/b.jpg | d | c | e\n", "expected 4 fields"},
        {"id not a number", "x1 | http://a/b.jpg | d | c\n", "id is not"},
        {"id with tail", "12a | http://a/b.jpg | d | c\n", "id is not"},
        {"id too large", "32768 | http://a/b.jpg | d | c\n", "id is not"},
        {"id too small", "-32769 | http://a/b.jpg | d | c\n", "id is not"},
        {"empty id", " | http://a/b.jpg | d | c\n", "id is not"},
        {"repeated id", "1 | http://a/b.jpg | d | c\n1 | http://a/c.jpg | d | c\n", "used twice"},
        {"empty url", "1 |  | d | c\n", "empty URL"},
        {"marker in description", "1 | http://a/b.jpg | a<p>b | c\n", "marker"},
        {"marker in credit", "1 | http://a/b.jpg | d | x-<P>-95\n", "marker"},
        {"marker in url", "1 | http://a/<P>.jpg | d | c\n", "marker"},
        {"refusal-like description", "1 | http://a/b.jpg | ERR stuff | c\n", "ERR"},
        {"refusal-like credit", "1 | http://a/b.jpg | d | ERR-x-95\n", "ERR"},
        {"marker in message", "message: a<p>b\n", "marker"},
        {"too many rows", rowsText(static_cast<int>(kMaxRows) + 1), "more than 2001"},
    };
    // Each case must fail, and its error must contain both the reason fragment and the "catalogue
    // line " prefix.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseCatalogue(c.text, error).has_value()) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find("catalogue line "), std::string::npos) << c.name;
    }
}

TEST(CatalogueParse, ErrorNamesTheLine)
{
    std::string error;
    // The bad line is the fourth: comment and blank lines count toward the number, so the number
    // follows the raw text.
    EXPECT_FALSE(parseCatalogue("# one\n1 | http://a/b.jpg | d | c\n\nbad\n", error));
    // rfind starting at position 0 can only match at the very start, so this asserts that the
    // error begins with the prefix.
    EXPECT_EQ(error.rfind("catalogue line 4:", 0), 0u) << error;
}

TEST(CatalogueParse, OnlyAPieceStartingWithUpperCaseErrIsARefusal)
{
    // The message passes even though it starts with ERR, because its reply piece is prefixed
    // "outmsg:". "err" and "Errata" do not start with upper-case ERR, so they pass as well.
    const auto catalogue = parseOk("message: ERROR codes explained\n"
                                   "1 | http://a/b.jpg | err is fine | Errata-x-95\n");
    EXPECT_EQ(catalogue.rows.size(), 1u);
    EXPECT_EQ(catalogue.message, "ERROR codes explained");
}

TEST(CatalogueServerAddress, ExpandsEveryPlaceholder)
{
    // Every occurrence is replaced, adjacent ones included, while a near miss like {serve} stays
    // as written.
    EXPECT_EQ(expandServer("http://{server}/a.jpg", "127.0.0.1:9"), "http://127.0.0.1:9/a.jpg");
    EXPECT_EQ(expandServer("{server}{server}/x?{server}", "h:1"), "h:1h:1/x?h:1");
    EXPECT_EQ(expandServer("http://elsewhere/a.jpg", "h:1"), "http://elsewhere/a.jpg");
    EXPECT_EQ(expandServer("http://{serve}/a", "h:1"), "http://{serve}/a");
}

TEST(QueryReplyBuild, EmptyCatalogueGivesNoPiecesAndTheNoMessagePiece)
{
    const Catalogue empty;
    const QueryParams urls{{"p", "1"}, {"x00", "x4444"}};
    const QueryParams message{{"p", "1"}, {"x00", "x5555"}};
    // With no rows the URL reply is empty, not a single empty piece.
    EXPECT_EQ(buildReply(empty, "h:1", urls), "");
    // Longer than 7 characters and not "outmsg": the client clears its message.
    EXPECT_EQ(buildReply(empty, "h:1", message), "<P>no message<P>");
}

TEST(QueryReplyBuild, ProbeCarriesTheNineteenCharacterMarker)
{
    EXPECT_EQ(kAliveMarker.size(), 19u);
    // The probe tag x8888 answers with the marker alone, whatever the catalogue holds.
    EXPECT_EQ(buildReply(Catalogue{}, "h:1", {{"p", "1"}, {"x00", "x8888"}}), "<P>CirroluxServerAlive<P>");
}

TEST(QueryReplyBuild, SelectionOfMoreIdsThanTheClientKeepsIsRefused)
{
    Catalogue catalogue;
    catalogue.rows.push_back({7, "http://{server}/a.jpg", "", ""});
    std::string many = "y2222[_";
    // The loop runs kMaxRows + 1 times, so this selection names one id more than the limit.
    // Repeating id 7 is allowed in a selection, so only the count can cause the refusal.
    for (std::size_t i = 0; i <= kMaxRows; ++i)
        many += "7_";
    EXPECT_EQ(buildReply(catalogue, "h:1", {{"p", "1"}, {"x00", many + "]"}}).rfind("<P>ERR", 0), 0u);
    // Dropping the last "7_" leaves exactly kMaxRows ids. These must be accepted, and the reply
    // starts with row 7's URL with {server} expanded.
    many.resize(many.size() - 2);
    const auto reply = buildReply(catalogue, "h:1", {{"p", "1"}, {"x00", many + "]"}});
    EXPECT_EQ(reply.rfind("<P>http://h:1/a.jpg<P>", 0), 0u);
}
