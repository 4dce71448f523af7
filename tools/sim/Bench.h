#pragma once

// The built-in bench: a fixed roster, fixed set-ups and a fixed seed. Its
// signature is a hash of every commentary line of every match, so it moves
// only when the rules or the texts do; its speed figures are the project's
// gauge of engine and commentary throughput.

#include <cstdint>
#include <string>
#include <string_view>

namespace slamvale::sim {

inline constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ULL;

// FNV-1a, 64 bits, continuing from `hash`.
std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t hash = kFnvOffset);

struct BenchSettings {
    std::uint64_t seed = 0x51a3a1e5eedULL;
    // Matches of each of the seven set-ups hashed into the signature, scaled
    // by their weights (2,000 in all at 1).
    std::uint64_t signatureScale = 1;
    std::uint64_t speedMatchesWithoutText = 1'000'000;
    std::uint64_t speedMatchesWithText = 200'000;
};

// Speed is counted in processor time of the running thread, so that other
// work on a shared machine does not count against the engine; the wall-clock
// time is kept beside it.
struct SpeedRun {
    std::uint64_t matches = 0;
    std::uint64_t clicks = 0; // of "Continue", over all the matches
    double cpuSeconds = 0.0;
    double wallSeconds = 0.0;
    double matchesPerSecond() const {
        return cpuSeconds > 0.0 ? static_cast<double>(matches) / cpuSeconds : 0.0;
    }
};

struct BenchResult {
    std::uint64_t signature = kFnvOffset;
    std::uint64_t hashedMatches = 0;
    SpeedRun withoutText;
    SpeedRun withText;
};

// Only the signature pass: every set-up with commentary, hashed.
BenchResult benchSignature(const BenchSettings& settings);

// The signature pass and both speed runs (singles matches, all rules).
BenchResult runBench(const BenchSettings& settings);

// What "slamvale-sim bench" prints.
std::string benchText(const BenchResult& result);

// Sixteen lower-case hex digits.
std::string hex64(std::uint64_t value);

} // namespace slamvale::sim
