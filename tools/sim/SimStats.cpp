/*
 * Folds each match outcome into counters and a per-second histogram: add updates everything at
 * once, the means divide a running total by the match count, and secondsPercentile walks the
 * histogram upward until it has seen enough matches.
 */
#include "sim/SimStats.h"

#include <algorithm>
#include <limits>

namespace slamvale::sim {

SimStats::SimStats()
    : secondsCount_(static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()) + 1) {}

void SimStats::add(const MatchOutcome& outcome) {
    ++matches_;
    // Any side other than 0 counts as side 1.
    ++wins_[outcome.winnerSide == 0 ? 0 : 1];
    ++methods_[static_cast<std::size_t>(outcome.method)];
    // Negative readings are counted as 0 seconds.
    const int seconds = std::max<int>(0, outcome.seconds);
    ++secondsCount_[static_cast<std::size_t>(seconds)];
    secondsTotal_ += static_cast<std::uint64_t>(seconds);
    secondsMax_ = std::max(secondsMax_, seconds);
    stepsTotal_ += outcome.steps;
    stepsMax_ = std::max(stepsMax_, outcome.steps);
    tagsTotal_ += outcome.tags;
    shiftsTotal_ += outcome.shifts;
}

double SimStats::mean(std::uint64_t total) const {
    return matches_ == 0 ? 0.0 : static_cast<double>(total) / static_cast<double>(matches_);
}

double SimStats::secondsMean() const {
    return mean(secondsTotal_);
}
double SimStats::stepsMean() const {
    return mean(stepsTotal_);
}
double SimStats::tagsMean() const {
    return mean(tagsTotal_);
}
double SimStats::shiftsMean() const {
    return mean(shiftsTotal_);
}

int SimStats::secondsPercentile(int percent) const {
    if (matches_ == 0)
        return 0;
    // Rank ceil(percent * n / 100), at least 1, in whole numbers.
    const std::uint64_t rank =
        std::max<std::uint64_t>(1, (static_cast<std::uint64_t>(percent) * matches_ + 99) / 100);
    // For 50 percent of 3 matches the rank is (150 + 99) / 100 = 2, the second-smallest reading.
    std::uint64_t seen = 0;
    for (std::size_t seconds = 0; seconds < secondsCount_.size(); ++seconds) {
        seen += secondsCount_[seconds];
        if (seen >= rank)
            return static_cast<int>(seconds);
    }
    // Reached only if the histogram holds fewer than rank matches.
    return secondsMax_;
}

} // namespace slamvale::sim
