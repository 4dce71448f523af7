#pragma once

// Running totals over any number of matches in fixed memory: the match clock
// is a 16-bit count of seconds, so one counter per possible value gives exact
// percentiles without keeping the matches.

#include "sim/MatchRunner.h"

#include <array>
#include <cstdint>
#include <vector>

namespace slamvale::sim {

class SimStats {
public:
    SimStats();

    void add(const MatchOutcome& outcome);

    std::uint64_t matches() const { return matches_; }
    std::uint64_t wins(int side) const { return wins_[static_cast<std::size_t>(side)]; }
    std::uint64_t wonBy(WinMethod method) const {
        return methods_[static_cast<std::size_t>(method)];
    }

    double secondsMean() const;
    // The smallest clock reading that at least `percent` in 100 of the
    // matches did not exceed (nearest rank); 0 before the first match.
    int secondsPercentile(int percent) const;
    int secondsMax() const { return secondsMax_; }

    double stepsMean() const;
    std::uint32_t stepsMax() const { return stepsMax_; }

    double tagsMean() const;
    double shiftsMean() const;

private:
    double mean(std::uint64_t total) const;

    std::uint64_t matches_ = 0;
    std::array<std::uint64_t, 2> wins_{};
    std::array<std::uint64_t, 3> methods_{};
    std::vector<std::uint64_t> secondsCount_; // index = seconds on the clock
    std::uint64_t secondsTotal_ = 0;
    int secondsMax_ = 0;
    std::uint64_t stepsTotal_ = 0;
    std::uint32_t stepsMax_ = 0;
    std::uint64_t tagsTotal_ = 0;
    std::uint64_t shiftsTotal_ = 0;
};

} // namespace slamvale::sim
