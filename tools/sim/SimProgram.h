#pragma once

// The whole program behind main(): parse, load, play, report.

#include "sim/RosterLoader.h"
#include "sim/RoundRobin.h"
#include "sim/SimOptions.h"
#include "sim/SimStats.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>

namespace slamvale::sim {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // anything that is not the input's fault
inline constexpr int kExitBadInput = 2;

struct RunTiming {
    double elapsedSeconds = 0.0;
};

struct SimReport {
    std::uint64_t seed = 0;
    VictoryRules rules;
    bool tag = false;
    std::vector<std::string> slotNames;
    SimStats stats;
    RunTiming timing;
};

// The report as one line of JSON (with its line end).
std::string reportJson(const SimReport& report);

// Plays options.matches matches of the plan with commentary, writing the
// first one's log when asked. Throws InputError when the log cannot be
// written and EndlessMatchError when a match cannot end.
SimReport simulate(const SimOptions& options, MatchPlan& plan, std::uint64_t seed);

// The most matches one run may play in all, as --matches allows for one set-up.
inline constexpr std::uint64_t kMaxTotalMatches = 1'000'000'000'000ULL;

// Reads the field and plays the round robin that `options` asks for.
RoundRobinResult runRoundRobin(const SimOptions& options, const std::filesystem::path& programDir);

// A seed for a run without --seed; kept within 53 bits so that every JSON
// reader gets back exactly the number printed.
std::uint64_t newSeed();

// Whether the command line reads the program folder's roster (so that a
// missing folder matters): a set-up or a round robin without --db. A command
// line that does not parse needs none; runProgram refuses it.
bool needsProgramFolder(std::span<const std::string> args);

// Runs the program: output on `out`, messages on `err`; returns the exit code.
int runProgram(std::span<const std::string> args, const std::filesystem::path& programDir,
               std::ostream& out, std::ostream& err);

} // namespace slamvale::sim
