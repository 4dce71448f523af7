/*
 * Checks SimStats, which takes one MatchOutcome at a time through add and then answers win counts
 * per side and per method, means and maxima, and nearest-rank percentiles of match seconds. Each
 * test builds its outcomes through one helper, so a test sets only the fields it checks.
 */
#include "sim/SimStats.h"

#include <gtest/gtest.h>

namespace slamvale::sim {
namespace {

// Builds an outcome from the fields the tests vary. Tags and shifts default to zero, so tests that
// pass neither add nothing to those means.
MatchOutcome outcome(int side, WinMethod method, std::int16_t seconds, std::uint32_t steps,
                     std::uint32_t tags = 0, std::uint32_t shifts = 0) {
    MatchOutcome o;
    o.winnerSide = side;
    o.method = method;
    o.seconds = seconds;
    o.steps = steps;
    o.tags = tags;
    o.shifts = shifts;
    return o;
}

// Worked means over the four matches: seconds (300+500+100+700)/4 = 400, steps (40+60+20+81)/4 =
// 50.25, tags (2+0+1+0)/4 = 0.75, shifts (1+0+0+2)/4 = 0.75.
TEST(SimStats, CountsWinsMethodsAndMeans) {
    SimStats stats;
    stats.add(outcome(0, WinMethod::PinFall, 300, 40, 2, 1));
    stats.add(outcome(1, WinMethod::KnockOut, 500, 60, 0, 0));
    stats.add(outcome(1, WinMethod::Submission, 100, 20, 1, 0));
    stats.add(outcome(1, WinMethod::KnockOut, 700, 81, 0, 2));
    EXPECT_EQ(stats.matches(), 4u);
    EXPECT_EQ(stats.wins(0), 1u);
    EXPECT_EQ(stats.wins(1), 3u);
    EXPECT_EQ(stats.wonBy(WinMethod::PinFall), 1u);
    EXPECT_EQ(stats.wonBy(WinMethod::Submission), 1u);
    EXPECT_EQ(stats.wonBy(WinMethod::KnockOut), 2u);
    EXPECT_DOUBLE_EQ(stats.secondsMean(), 400.0);
    EXPECT_EQ(stats.secondsMax(), 700);
    EXPECT_DOUBLE_EQ(stats.stepsMean(), 50.25);
    EXPECT_EQ(stats.stepsMax(), 81u);
    EXPECT_DOUBLE_EQ(stats.tagsMean(), 0.75);
    EXPECT_DOUBLE_EQ(stats.shiftsMean(), 0.75);
}

// With no matches the percentile is 0. With n = 10 sorted lengths the rank is ceil(p/100 * n): p =
// 50 gives rank 5 (50 s), p = 90 gives rank 9 (90 s), p = 91 gives ceil(9.1) = 10 (100 s), and p =
// 1 gives ceil(0.1) = 1 (10 s). The shuffled insert order shows that the values are sorted before
// ranking.
TEST(SimStats, PercentilesAreNearestRank) {
    SimStats stats;
    EXPECT_EQ(stats.secondsPercentile(50), 0); // nothing played yet
    // Ten matches of 10, 20, ... 100 seconds, added out of order.
    for (int s : {70, 10, 100, 40, 20, 90, 30, 60, 50, 80})
        stats.add(outcome(0, WinMethod::PinFall, static_cast<std::int16_t>(s), 1));
    EXPECT_EQ(stats.secondsPercentile(50), 50);
    EXPECT_EQ(stats.secondsPercentile(90), 90);
    EXPECT_EQ(stats.secondsPercentile(91), 100);
    EXPECT_EQ(stats.secondsPercentile(100), 100);
    EXPECT_EQ(stats.secondsPercentile(1), 10);

    // A single match at the int16_t maximum must come back whole from both the percentile and the
    // max, with no overflow on the way.
    SimStats one;
    one.add(outcome(1, WinMethod::PinFall, 32767, 1)); // the clock's top value
    EXPECT_EQ(one.secondsPercentile(50), 32767);
    EXPECT_EQ(one.secondsPercentile(90), 32767);
    EXPECT_EQ(one.secondsMax(), 32767);
}

TEST(SimStats, ThreeMatchesSplitAtTheRightRank) {
    SimStats stats;
    for (int s : {5, 7, 9})
        stats.add(outcome(0, WinMethod::PinFall, static_cast<std::int16_t>(s), 1));
    // Rank ceil(0.5 * 3) = 2 and ceil(0.9 * 3) = 3.
    EXPECT_EQ(stats.secondsPercentile(50), 7);
    EXPECT_EQ(stats.secondsPercentile(90), 9);
}

} // namespace
} // namespace slamvale::sim
