#include "engine/Rng.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace slamvale {
namespace {

constexpr std::uint64_t kTop = (std::uint64_t{1} << 53) - 1; // the largest 53-bit draw

// The roll as the game has always made it: the draw as a number in [0, 1),
// then times n, rounded twice.
int twoMultiplications(std::uint64_t draw, int n) {
    const double r = static_cast<double>(draw) * 0x1.0p-53;
    return static_cast<int>(r * n);
}

// The draws where rounding can decide a roll are those just below and above
// each multiple of 2^53 / n; every one of them, for every range the rules and
// the announcers roll, gives the same roll both ways.
TEST(Rng, OneMultiplicationGivesTheRollsOfTwo) {
    for (const int n : {1, 2, 3, 4, 7, 10, 90, 93, 99, 100, 109, 119, 124, 134}) {
        for (int m = 0; m <= n; ++m) {
            // m * 2^53 stays below 2^61 for every range here.
            const std::uint64_t edge =
                static_cast<std::uint64_t>(m) * (kTop + 1) / static_cast<std::uint64_t>(n);
            for (std::int64_t d = -3; d <= 3; ++d) {
                const std::int64_t at = static_cast<std::int64_t>(edge) + d;
                if (at < 0 || at > static_cast<std::int64_t>(kTop))
                    continue;
                const auto draw = static_cast<std::uint64_t>(at);
                ASSERT_EQ(SeededRng::scaled(draw, n), twoMultiplications(draw, n))
                    << "draw " << draw << ", n " << n;
            }
        }
    }
    // A draw whose product lies half a step below 6 and rounds up to it.
    const std::uint64_t tie = ((std::uint64_t{6} << 52) - 1) / 5;
    EXPECT_EQ(twoMultiplications(tie, 10), 6);
    EXPECT_EQ(SeededRng::scaled(tie, 10), 6);
}

TEST(Rng, BelowDrawsWhatNextTimesNWouldHave) {
    SeededRng a(20261217);
    SeededRng b(20261217);
    for (int i = 0; i < 200000; ++i) {
        const int n = 1 + i % 134;
        ASSERT_EQ(a.below(n), static_cast<int>(b.next() * n)) << "draw " << i;
    }
}

} // namespace
} // namespace slamvale
