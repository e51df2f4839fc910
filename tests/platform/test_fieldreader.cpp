// The comma/line field reader of the small settings files (proxy, town, language, version page).
#include "platform/FieldReader.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace platform;

namespace {

struct FieldCase {
    const char* name;
    QString text;
    QStringList fields;
};

void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.name;
}

class FieldReaderCases : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldReaderCases, ReadsTheExpectedFields)
{
    EXPECT_EQ(readAllFields(GetParam().text), GetParam().fields) << GetParam().name;
}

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

TEST(FieldReader, CrLfAndLfGiveTheSameFields)
{
    const QString crlf = "10, \"a,b\" \r\n\r\n  x\r\nlast";
    QString lf = crlf;
    lf.replace("\r\n", "\n");
    EXPECT_EQ(readAllFields(crlf), readAllFields(lf));
}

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

TEST(FieldReader, EmptyTextIsAtEndAtOnce)
{
    FieldReader reader(QString{});
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.next(), std::nullopt);
}

// Any text of delimiters, quotes and blanks ends in a bounded number of fields, and every unquoted
// field is free of delimiters.
TEST(FieldReader, SurvivesArbitraryText)
{
    const char16_t alphabet[] = {u',', u'"', u'\r', u'\n', u' ', u'\t', u'a', u'b', 0x20AC, 0};
    QRandomGenerator rng(1234);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int len = rng.bounded(40);
        for (int i = 0; i < len; ++i)
            text.append(QChar(alphabet[rng.bounded(int(std::size(alphabet)))]));
        const QStringList fields = readAllFields(text);
        ASSERT_LE(fields.size(), text.size() + 1) << text.toStdString();
        if (text.contains(u'"'))
            continue;
        for (const QString& f : fields)
            ASSERT_FALSE(f.contains(u',') || f.contains(u'\r') || f.contains(u'\n')) << text.toStdString();
    }
}

TEST(FieldReader, HugeInputReadsInOnePass)
{
    const QString line = QString(1000, u'x') + ",";
    const QStringList fields = readAllFields(line.repeated(2000));
    ASSERT_EQ(fields.size(), 2000);
    EXPECT_EQ(fields.front(), QString(1000, u'x'));
}

} // namespace
