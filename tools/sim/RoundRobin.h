#pragma once

// The round robin: every pair of a roster plays the same number of singles
// matches, spread over every core. Each pairing draws from a generator of its
// own, seeded by the run's seed and the pairing's place in the roster, so the
// report depends on the seed and never on how the pairings were shared out.

#include "engine/MatchSource.h"
#include "engine/MatchState.h"
#include "sim/SimOptions.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace slamvale::sim {

struct RoundRobinField {
    std::vector<WrestlerData> wrestlers; // in the roster's name order
    std::string brand;                   // empty: the whole roster
};

// Reads the wrestlers of the roster, or of `options.brand`, from the store
// (read-only). Throws InputError for an unknown brand or fewer than two
// wrestlers.
RoundRobinField loadField(const SimOptions& options, const std::filesystem::path& programDir);

struct RoundRobinResult {
    std::uint64_t matchesPerPair = 0;
    std::uint64_t seed = 0;
    VictoryRules rules;
    std::string brand;
    std::vector<std::string> names;
    std::vector<std::int16_t> styles; // each wrestler's Style, as the roster holds it
    // wins[i][j]: matches wrestler i won against wrestler j (0 on the diagonal).
    std::vector<std::vector<std::uint64_t>> wins;
    double elapsedSeconds = 0.0;

    std::uint64_t pairs() const;
    std::uint64_t totalWins(std::size_t wrestler) const;
};

// The seed of one pairing's generator.
std::uint64_t pairSeed(std::uint64_t seed, std::uint64_t pairIndex);

// Plays the round robin on `threads` threads (0: one per core). Throws
// InputError when a pairing cannot finish a match under the rules.
RoundRobinResult playRoundRobin(const RoundRobinField& field, std::uint64_t matchesPerPair,
                                const VictoryRules& rules, std::uint64_t seed, unsigned threads);

// The wrestlers' indices, most wins first; equal totals keep the roster's order.
std::vector<std::size_t> rankingOrder(const RoundRobinResult& result);

// The pairing whose underdog wins least often; the first in roster order among
// equals.
struct Lopsided {
    std::size_t favourite = 0;
    std::size_t underdog = 1;
    std::uint64_t underdogWins = 0;
};
Lopsided mostLopsided(const RoundRobinResult& result);

// The share of `matches` that `wins` is, 0 for no matches.
double winRate(std::uint64_t wins, std::uint64_t matches);

// The report as one line of JSON: the win-rate matrix (row beats column), the
// ranking and the most lopsided pairing, then the timing.
std::string roundRobinJson(const RoundRobinResult& result);

} // namespace slamvale::sim
