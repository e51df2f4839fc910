// Credit records, interval codes, status lines and the reload counter of the slide-show tick.
#include "pictures/CreditRecord.h"
#include "pictures/show/TickRules.h"

#include <gtest/gtest.h>

using namespace pictures;
using namespace show;

namespace {

// A record, together with the six fields the split is expected to give it.
struct SplitCase {
    const char* record;
    std::array<const char*, 6> fields;
};

class SplitCreditRecord : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCreditRecord, DividesAtEveryDashKeepingBlanks)
{
    const SplitCase& c = GetParam();
    // Each dash ends a field. Spaces are kept, absent fields stay empty, and the split gives at
    // most six fields.
    const CreditFields fields = splitCreditRecord(QString::fromUtf8(c.record));
    for (std::size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(fields[i], QString::fromUtf8(c.fields[i])) << "field " << i << " of " << c.record;
}

INSTANTIATE_TEST_SUITE_P(Records, SplitCreditRecord,
                         ::testing::Values(SplitCase{"x-EUMETSAT - Europe-95-Loop of 6 hours",
                                                     {"x", "EUMETSAT ", " Europe", "95", "Loop of 6 hours", ""}},
                                           SplitCase{"-T-95-S", {"", "T", "95", "S", "", ""}},
                                           SplitCase{"no dash at all", {"no dash at all", "", "", "", "", ""}},
                                           SplitCase{"", {"", "", "", "", "", ""}},
                                           SplitCase{"--", {"", "", "", "", "", ""}},
                                           SplitCase{"a-b-c-d-e-f", {"a", "b", "c", "d", "e", "f"}},
                                           // Text after a sixth dash has no field and is dropped.
                                           SplitCase{"a-b-c-d-e-f-g-h", {"a", "b", "c", "d", "e", "f"}},
                                           SplitCase{"è-ü  -  ", {"è", "ü  ", "  ", "", "", ""}}));

// An interval code, the base interval and the interval already running, together with the expected
// interval and the expected state of the animation sign.
struct IntervalCase {
    const char* code;
    double base;
    int current;
    int expectedMs;
    bool shown;
    bool front;
};

class IntervalCodes : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(IntervalCodes, ChooseIntervalAndAnimationSign)
{
    const IntervalCase& c = GetParam();
    // The cases fit these rules. "95" gives 100 ms and shows the sign without raising it. "200"
    // gives four times the base, shows the sign and raises it. "99" keeps the current interval and
    // hides the sign. Any other text gives the base interval and no sign. Results are clamped to 0
    // to 2147483647.
    const IntervalChoice r = intervalForCode(QString::fromUtf8(c.code), c.base, c.current);
    EXPECT_EQ(r.intervalMs, c.expectedMs) << c.code;
    EXPECT_EQ(r.showAnimation, c.shown) << c.code;
    EXPECT_EQ(r.animationToFront, c.front) << c.code;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, IntervalCodes,
    ::testing::Values(
        IntervalCase{"95", 4000, 4000, 100, true, false}, IntervalCase{"200", 4000, 4000, 16000, true, true},
        // A long slide time is honoured: four times 20 s is past the old 65535 ms limit.
        IntervalCase{"200", 20000, 100, 80000, true, true}, IntervalCase{"99", 4000, 100, 100, false, false},
        IntervalCase{"99", 4000, 16000, 16000, false, false}, IntervalCase{"", 4000, 100, 4000, false, false},
        IntervalCase{"150", 3000, 100, 3000, false, false},
        // Codes are compared exactly as texts.
        IntervalCase{" 95", 4000, 100, 4000, false, false}, IntervalCase{"095", 4000, 100, 4000, false, false},
        IntervalCase{"200 ", 4000, 100, 4000, false, false},
        // No code can push the timer past the whole-number range.
        IntervalCase{"200", 1e12, 100, 2147483647, true, true}, IntervalCase{"99", 4000, -5, 0, false, false}));

TEST(StatusLines, CutTo95Characters)
{
    const QString credit(120, u'c');
    // 120 characters are cut to the first 95. Shorter lines, and lines of exactly 95, stay as they
    // are.
    EXPECT_EQ(cutStatusLine(credit), QString(95, u'c'));
    EXPECT_EQ(cutStatusLine(QStringLiteral("short")), QStringLiteral("short"));
    EXPECT_EQ(cutStatusLine(QString(95, u'x')).size(), 95);
    // Only the first line is cut, and it is then joined to the second line with CR LF.
    EXPECT_EQ(statusCaption(credit + QStringLiteral(" update"), QStringLiteral("S")),
              QString(95, u'c') + QStringLiteral("\r\nS"));
}

// A counter value, the slide-seconds text and the minutes text, together with the expected counter
// and whether a reload is due.
struct CounterCase {
    int32_t counter;
    const char* slide;
    const char* minutes;
    int32_t after;
    bool reload;
};

class ReloadCounter : public ::testing::TestWithParam<CounterCase> {};

TEST_P(ReloadCounter, AddsSlideTimeAndReloadsOnlyPastTheThreshold)
{
    const CounterCase& c = GetParam();
    // The slide text adds its leading number: "4 seconds" adds 4 and "abc" adds nothing. Halves
    // round to even, so 2.5 adds 2 and 3.5 adds 4. The sum stops at 2147483647.
    const int32_t after = addShowSeconds(c.counter, QString::fromUtf8(c.slide));
    EXPECT_EQ(after, c.after);
    // With 15 minutes the threshold is 450, and only a counter above it is due: 450 is not, 452
    // is.
    EXPECT_EQ(reloadDue(after, QString::fromUtf8(c.minutes)), c.reload);
}

INSTANTIATE_TEST_SUITE_P(Counters, ReloadCounter,
                         ::testing::Values(CounterCase{444, "4", "15", 448, false},
                                           CounterCase{446, "4", "15", 450, false},
                                           CounterCase{448, "4", "15", 452, true},
                                           CounterCase{0, "4 seconds", "15", 4, false},
                                           CounterCase{10, "abc", "15", 10, false},
                                           // Halves round to the even neighbour.
                                           CounterCase{0, "2.5", "15", 2, false}, CounterCase{0, "3.5", "15", 4, false},
                                           CounterCase{2147483640, "100", "15", 2147483647, true}));

// After 112 ticks the counter is 448, not yet past 450. Tick 113 takes it to 452, which is.
TEST(ReloadCounter, ReloadComesOnThe113thTickWith15MinutesAnd4Seconds)
{
    int32_t counter = 0;
    int ticks = 0;
    do {
        counter = addShowSeconds(counter, QStringLiteral("4"));
        ++ticks;
    } while (!reloadDue(counter, QStringLiteral("15")));
    EXPECT_EQ(ticks, 113);
    EXPECT_EQ(counter, 452);
}

TEST(ReloadCounter, ForcedCounterPassesTheThreshold)
{
    // 550 is 100 above the 450 threshold for 15 minutes. For 15.5 minutes the result is 565, which
    // is 100 above 465.
    EXPECT_EQ(forcedReloadCounter(QStringLiteral("15")), 550);
    EXPECT_EQ(forcedReloadCounter(QStringLiteral("15.5")), 565);
    // Adding 0 seconds still leaves the forced counter for 20 minutes past its own threshold.
    EXPECT_TRUE(reloadDue(addShowSeconds(forcedReloadCounter(QStringLiteral("20")), QStringLiteral("0")),
                          QStringLiteral("20")));
}

} // namespace
