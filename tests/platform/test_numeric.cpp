// Numeric conversions of text inputs: is-numeric, leading number, whole numbers rounded half to even.
#include "platform/Numeric.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace platform;

namespace {

// Quiet NaN and both infinities feed the rounding tests below; each non-finite input must come
// back as nullopt, not as a number.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One text and the two answers expected for it: whether IsNumeric accepts it, and what Val reads
// from its start.
struct TextCase {
    QString text;
    bool numeric;
    double val;
};

// gtest finds this overload by argument-dependent lookup and uses it to name a failing parameter;
// the quotes make leading and trailing blanks visible.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << '"' << c.text.toStdString() << '"';
}

class NumericText : public ::testing::TestWithParam<TextCase> {};

// Both functions are checked on the same text because they can disagree: "12abc" is not numeric,
// yet Val still reads 12 from its start.
TEST_P(NumericText, IsNumericAndVal)
{
    const TextCase c = GetParam();
    EXPECT_EQ(IsNumeric(c.text), c.numeric);
    // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place, so "1E-3" matches
    // 0.001 even if the parse rounds differently from the literal.
    EXPECT_DOUBLE_EQ(Val(c.text), c.val);
}

// Val skips blanks and tabs inside a number too (" 1 2" reads 12, "1 2 3x" reads 123, "- 5" reads
// -5) and stops at the first character that cannot continue it: "1.2.3" stops at the second point
// and reads 1.2, and "1e+" reads 1 because its exponent has no digits. IsNumeric accepts blanks
// only around the number.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumericText,
    ::testing::Values(TextCase{"0", true, 0}, TextCase{"12", true, 12}, TextCase{" 12 ", true, 12},
                      TextCase{"\t7\t", true, 7}, TextCase{"-1.5", true, -1.5}, TextCase{"+3", true, 3},
                      TextCase{".5", true, 0.5}, TextCase{"5.", true, 5}, TextCase{"1e3", true, 1000},
                      TextCase{"1E-3", true, 0.001}, TextCase{"2.5e+2", true, 250}, TextCase{"007", true, 7},
                      // not numeric; Val takes what leads
                      TextCase{"", false, 0}, TextCase{"   ", false, 0}, TextCase{"abc", false, 0},
                      TextCase{"12abc", false, 12}, TextCase{" 1 2", false, 12}, TextCase{"1 2 3x", false, 123},
                      TextCase{"\t4\t2", false, 42}, TextCase{"-3.5x", false, -3.5}, TextCase{"1.2.3", false, 1.2},
                      TextCase{"1e", false, 1}, TextCase{"1e+", false, 1}, TextCase{"e3", false, 0},
                      TextCase{"-", false, 0}, TextCase{"+", false, 0}, TextCase{".", false, 0},
                      TextCase{"- 5", false, -5}, TextCase{"5-", false, 5}, TextCase{"1,5", false, 1},
                      TextCase{"x12", false, 0},
                      // Arabic-Indic digits are not decimal digits here
                      TextCase{QString::fromUtf16(u"\u0661\u0662"), false, 0}));

// A text whose value is beyond a double's range (about 1.8e308) must still give Val a finite
// result, not infinity.
TEST(Numeric, ValNeverReturnsANonFiniteNumber)
{
    // QString(400, u'9') is a run of 400 nines, a number with 400 digits.
    const QString texts[] = {"1e400", "-1e400", "9e99999", QString(400, u'9')};
    for (const QString& text : texts)
        EXPECT_TRUE(std::isfinite(Val(text))) << text.toStdString();
}

// An empty expected means the value is out of range for the type or is not finite.
struct RoundCase {
    double value;
    std::optional<int> expected;
};

void PrintTo(const RoundCase& c, std::ostream* os)
{
    *os << c.value;
}

class ToInt16 : public ::testing::TestWithParam<RoundCase> {};

// The int expected is narrowed to int16_t so that the comparison is between two optional<int16_t>;
// on failure the message shows the value that came back.
TEST_P(ToInt16, RoundsHalfToEvenAndReportsOverflow)
{
    const auto r = toInt16(GetParam().value);
    if (GetParam().expected)
        ASSERT_EQ(r, std::optional<int16_t>(static_cast<int16_t>(*GetParam().expected)));
    else
        ASSERT_EQ(r, std::nullopt) << "got " << (r ? *r : 0);
}

// Rounding is half to even and the range is checked after rounding: 2.5 gives 2, 3.5 gives 4,
// 32767.4 gives 32767, 32767.5 rounds to 32768 and is refused, -32768.5 rounds to the even -32768
// and is kept, and -32768.6 rounds to -32769 and is refused.
INSTANTIATE_TEST_SUITE_P(Values, ToInt16,
                         ::testing::Values(RoundCase{0, 0}, RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2},
                                           RoundCase{3.5, 4}, RoundCase{2.4999, 2}, RoundCase{2.5001, 3},
                                           RoundCase{-0.5, 0}, RoundCase{-2.5, -2}, RoundCase{-3.5, -4},
                                           RoundCase{32767, 32767}, RoundCase{32767.4, 32767},
                                           RoundCase{32767.5, std::nullopt}, // rounds to 32768
                                           RoundCase{32768, std::nullopt}, RoundCase{-32768, -32768},
                                           RoundCase{-32768.5, -32768}, // even neighbour stays in range
                                           RoundCase{-32768.6, std::nullopt}, RoundCase{-32769, std::nullopt},
                                           RoundCase{1e300, std::nullopt}, RoundCase{kNaN, std::nullopt},
                                           RoundCase{kInf, std::nullopt}, RoundCase{-kInf, std::nullopt}));

// The same rule as ToInt16, at the bounds of a 32-bit int.
class ToInt32 : public ::testing::TestWithParam<RoundCase> {};

TEST_P(ToInt32, RoundsHalfToEvenAndReportsOverflow)
{
    const auto r = toInt32(GetParam().value);
    if (GetParam().expected)
        ASSERT_EQ(r, std::optional<int32_t>(*GetParam().expected));
    else
        ASSERT_EQ(r, std::nullopt) << "got " << (r ? *r : 0);
}

// 40000.5 is out of range for int16 but fits int32 and rounds to 40000. Every .5 value here is
// below 2^53, so a double holds it exactly and the halfway case really occurs. The lowest int is
// written -2147483647 - 1 because 2147483648 does not fit in an int before it is negated.
INSTANTIATE_TEST_SUITE_P(Values, ToInt32,
                         ::testing::Values(RoundCase{2.5, 2}, RoundCase{3.5, 4}, RoundCase{-2.5, -2},
                                           RoundCase{40000.5, 40000}, RoundCase{2147483647.0, 2147483647},
                                           RoundCase{2147483647.5, std::nullopt},
                                           RoundCase{-2147483648.0, -2147483647 - 1},
                                           RoundCase{-2147483648.5, -2147483647 - 1},
                                           RoundCase{-2147483649.0, std::nullopt}, RoundCase{kNaN, std::nullopt},
                                           RoundCase{-kInf, std::nullopt}));

// The text overload needs the whole text to be numeric, so "12abc" and "1 2" give nullopt even
// though Val reads 12 from them. It then rounds the same way: ".5" gives 0, "1.5" gives 2 and
// "2.5" gives 2.
TEST(Numeric, TextToInt16NeedsANumericTextInRange)
{
    const std::pair<QString, std::optional<int16_t>> cases[] = {
        {"12", 12},
        {" -7 ", -7},
        {"+3", 3},
        {"5.", 5},
        {".5", 0},
        {"1.5", 2},
        {"2.5", 2},
        {"3.5", 4},
        {"1e2", 100},
        {"32767", 32767},
        {"32767.5", std::nullopt},
        {"40000", std::nullopt},
        {"-32768", -32768},
        {"12abc", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1 2", std::nullopt},
        {"1e400", std::nullopt},
        {"-1e400", std::nullopt}}; // numeric texts too large for a double
    // The message quotes the text so that blanks in a failing case can be seen.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(toInt16(text), expected) << '"' << text.toStdString() << '"';
}

} // namespace
