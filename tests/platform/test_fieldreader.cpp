// The comma/line field reader of the small settings files (proxy, town, language, version page).
#include "platform/FieldReader.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <string_view>

using namespace platform;
using namespace std::string_view_literals;

namespace {

// One table row: `name` labels a failure, `text` is the input, and `fields` is the list
// readAllFields must return for it.
struct FieldCase {
    const char* name;
    QString text;
    QStringList fields;
};

// gtest finds this overload by argument-dependent lookup and prints only the case name when it
// reports a parameter, instead of dumping the QString members.
void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.name;
}

class FieldReaderCases : public ::testing::TestWithParam<FieldCase> {};

// Each FieldCase row runs as its own test instance.
TEST_P(FieldReaderCases, ReadsTheExpectedFields)
{
    EXPECT_EQ(readAllFields(GetParam().text), GetParam().fields) << GetParam().name;
}

// The rows set out the reader's rules. A comma or any of CR LF, LF or CR ends a field, and a final
// line end adds no field. An empty or blank line gives an empty field. Blanks around an unquoted
// field are trimmed, and blanks inside it are kept. A field whose first non-blank character is a
// quote runs to the next quote, keeping commas and blanks, and text after the closing quote is
// dropped up to the delimiter. A quote later in a field is plain text. An unquoted "Rome, Italy"
// reads back as two fields.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldReaderCases,
    ::testing::Values(
        FieldCase{"empty text", "", {}}, FieldCase{"one field", "abc", {"abc"}},
        FieldCase{"commas", "a,b,c", {"a", "b", "c"}}, FieldCase{"lines CR LF", "a\r\nb\r\nc", {"a", "b", "c"}},
        FieldCase{"lines LF", "a\nb\nc", {"a", "b", "c"}}, FieldCase{"lines CR", "a\rb\rc", {"a", "b", "c"}},
        FieldCase{"final line end adds nothing", "a\r\nb\r\n", {"a", "b"}},
        FieldCase{"commas and lines", "a,b\r\nc,d\r\n", {"a", "b", "c", "d"}},
        FieldCase{"blanks around dropped", "  a  ,\tb\t\r\n   c", {"a", "b", "c"}},
        FieldCase{"blanks inside kept", " new  york , x", {"new  york", "x"}},
        FieldCase{"empty line gives empty field", "a\r\n\r\nb", {"a", "", "b"}},
        FieldCase{"empty line LF", "a\n\nb", {"a", "", "b"}}, FieldCase{"only a line end", "\r\n", {""}},
        FieldCase{"blank line gives empty field", "a\r\n   \r\nb", {"a", "", "b"}},
        FieldCase{"empty between commas", "a,,b", {"a", "", "b"}}, FieldCase{"leading comma", ",a", {"", "a"}},
        FieldCase{"comma before line end", "a,\r\nb", {"a", "", "b"}},
        FieldCase{"quoted comma", "\"x, y\",z", {"x, y", "z"}},
        FieldCase{"quoted keeps blanks", "\"  padded  \"", {"  padded  "}},
        FieldCase{"blanks before quote", "   \"q\"  ,r", {"q", "r"}},
        FieldCase{"text after closing quote dropped", "\"ab\"cd,e", {"ab", "e"}},
        FieldCase{"quoted then line end", "\"ab\"\r\ncd", {"ab", "cd"}}, FieldCase{"empty quoted", "\"\",x", {"", "x"}},
        FieldCase{"unclosed quote runs to end", "\"open, still", {"open, still"}},
        FieldCase{"quote inside unquoted field kept", "ab\"cd\",e", {"ab\"cd\"", "e"}},
        FieldCase{
            "proxy file", "proxy.lan\r\n8080\r\nuser\r\n\"p,w\"\r\n1\r\n", {"proxy.lan", "8080", "user", "p,w", "1"}},
        FieldCase{"written value with a comma comes back as two", "Rome, Italy\r\n", {"Rome", "Italy"}}));

// The text mixes a quoted comma, a trailing blank, an empty line and a last field with no line
// end, so every rule that touches line ends is compared between the two forms.
TEST(FieldReader, CrLfAndLfGiveTheSameFields)
{
    const QString crlf = "10, \"a,b\" \r\n\r\n  x\r\nlast";
    QString lf = crlf;
    lf.replace("\r\n", "\n");
    EXPECT_EQ(readAllFields(crlf), readAllFields(lf));
}

// atEnd() is already true after the last field even though a line end follows it. Once the fields
// run out, next() returns std::nullopt on every later call.
TEST(FieldReader, NextStopsAtTheEndAndStaysThere)
{
    FieldReader reader("a,b\r\n");
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.next(), QString("a"));
    EXPECT_EQ(reader.next(), QString("b"));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.next(), std::nullopt);
    EXPECT_EQ(reader.next(), std::nullopt);
}

// A null QString has no fields at all, unlike "\r\n", which gives one empty field.
TEST(FieldReader, EmptyTextIsAtEndAtOnce)
{
    FieldReader reader(QString{});
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.next(), std::nullopt);
}

/// A text of fewer than maxLength characters drawn from the alphabet.
QString randomText(QRandomGenerator& rng, std::u16string_view alphabet, int maxLength)
{
    QString text;
    // bounded(maxLength) lies in [0, maxLength), so with 40 the length runs from 0 to 39, and
    // empty text is one of the cases.
    const int length = rng.bounded(maxLength);
    for (int i = 0; i < length; ++i)
        text.append(QChar(alphabet[rng.bounded(int(alphabet.size()))]));
    return text;
}

// Any text of delimiters, quotes and blanks ends in a bounded number of fields, and every unquoted
// field is free of delimiters.
TEST(FieldReader, SurvivesArbitraryText)
{
    QRandomGenerator rng(1234);
    for (int round = 0; round < 3000; ++round) {
        // The alphabet holds a NUL and a non-ASCII character next to the delimiters, quotes and
        // blanks. The sv literal keeps the embedded NUL, and the fixed seed makes any failure
        // repeat.
        const QString text = randomText(rng, u",\"\r\n \tab\u20AC\0"sv, 40);
        const QStringList fields = readAllFields(text);
        // A leading comma adds an empty field before the first one, so the bound allows one more
        // field than there are characters.
        ASSERT_LE(fields.size(), text.size() + 1) << text.toStdString();
        // A quoted field may legitimately hold commas and line ends, so the delimiter check runs
        // only on texts without any quote.
        if (text.contains(u'"'))
            continue;
        for (const QString& f : fields)
            ASSERT_FALSE(f.contains(u',') || f.contains(u'\r') || f.contains(u'\n')) << text.toStdString();
    }
}

TEST(FieldWriter, WritesAValueSoThatItReadsBack)
{
    // `written` is what writtenField must return, and std::nullopt means the value is refused.
    struct Case {
        const char* name;
        QString value;
        std::optional<QString> written;
    };
    // A value is written unchanged unless it holds a comma or a line end, or has a blank at either
    // end; then it is wrapped in quotes. A quoted field ends at its next quote. A value with a
    // quote is therefore accepted only when it needs no wrapping and does not start with a quote,
    // and refused otherwise.
    const Case cases[] = {
        {"plain", "proxy.lan", "proxy.lan"},          {"empty", "", ""},
        {"blanks inside", "a b\tc", "a b\tc"},        {"quote inside", "pa\"ss", "pa\"ss"},
        {"quote at the end", "pass\"", "pass\""},     {"comma", "pa,ss", "\"pa,ss\""},
        {"blank first", " pass", "\" pass\""},        {"blank last", "pass ", "\"pass \""},
        {"tab last", "pass\t", "\"pass\t\""},         {"only blanks", "   ", "\"   \""},
        {"line end", "a\r\nb", "\"a\r\nb\""},         {"quote first", "\"pass", std::nullopt},
        {"quote and comma", "p\"a,ss", std::nullopt}, {"quote and blank at an end", "p\"ass ", std::nullopt},
        {"lone quote", "\"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(writtenField(c.value), c.written) << c.name;
        if (!c.written)
            continue;
        // The written form reads back as the one value, before a line end or a comma.
        EXPECT_EQ(readAllFields(*c.written + "\r\nnext\r\n"), QStringList({c.value, "next"})) << c.name;
        EXPECT_EQ(readAllFields(*c.written + ",next"), QStringList({c.value, "next"})) << c.name;
    }
}

// Every value made of the characters that matter to the reader either reads back exactly as written
// or is refused, and only a value with a double quote is ever refused.
TEST(FieldWriter, EveryValueReadsBackOrHoldsAQuote)
{
    // bounded(8) keeps values to at most seven characters, drawn from the few characters the
    // reader reacts to.
    QRandomGenerator rng(4321);
    for (int round = 0; round < 5000; ++round) {
        const QString value = randomText(rng, u",\"\r\n \ta\u20AC"sv, 8);
        const std::optional<QString> written = writtenField(value);
        if (!written) {
            // A quote is the only reason the property allows for a refusal. A refused value
            // without a quote fails the test.
            ASSERT_TRUE(value.contains(u'"')) << value.toStdString();
            continue;
        }
        // An accepted value must read back exactly, blanks and line ends included.
        ASSERT_EQ(readAllFields(*written + "\r\nx\r\n"), QStringList({value, "x"})) << value.toStdString();
    }
}

TEST(FieldReader, HugeInputReadsInOnePass)
{
    // Two thousand copies of 1000 x's and a comma make about two million characters. The comma at
    // the very end adds no field, so exactly 2000 fields come back.
    const QString line = QString(1000, u'x') + ",";
    const QStringList fields = readAllFields(line.repeated(2000));
    ASSERT_EQ(fields.size(), 2000);
    EXPECT_EQ(fields.front(), QString(1000, u'x'));
}

} // namespace
