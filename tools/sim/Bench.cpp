/*
 * Measures the simulator in two ways. A signature pass plays every fixed set-up with commentary
 * and folds each match's commentary into one FNV-1a hash. Timed runs of singles matches record
 * processor and wall time. benchSignature uses one roster and one seeded generator for all seven
 * set-ups, taken in table order, so the signature depends on kSetups' order and weights as well as
 * on the rules and texts. runBench adds two timed runs, each starting again from the same seed,
 * and benchText formats the whole result.
 */
#include "sim/Bench.h"

#include "engine/Rng.h"
#include "sim/BuiltinRoster.h"
#include "sim/Json.h"
#include "sim/MatchRunner.h"

#include <array>
#include <chrono>
#include <ctime>

namespace slamvale::sim {

namespace {

// One row of kSetups: tag and title choose the builtinSetup, rules go to the MatchRunner, and
// weight times signatureScale is the number of matches played.
struct BenchSetup {
    bool tag;
    bool title;
    VictoryRules rules;
    std::uint64_t weight; // matches at scale 1
};

// Every kind of match the game plays: singles and tag team, with and without
// a title, under the full rules and under each single victory condition.
constexpr std::array<BenchSetup, 7> kSetups{{
    {false, false, {1, 1, 1}, 600},
    {false, true, {1, 1, 1}, 200},
    {true, false, {1, 1, 1}, 400},
    {true, true, {1, 1, 1}, 200},
    {false, false, {0, 1, 0}, 200},
    {false, false, {1, 0, 0}, 200},
    {false, false, {0, 0, 1}, 200},
}};

// Processor time used by the calling thread alone, in seconds with the nanoseconds as a fraction,
// so time spent by other threads or processes is not counted.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One runner and a generator seeded with `seed` play every match, so two runs with the same seed
// play the same matches; clicks sums each match's steps. The timers bracket only the loop, leaving
// roster and runner construction out of both figures.
SpeedRun timedRun(std::uint64_t seed, std::uint64_t matches, CommentaryText text) {
    RosterSource roster = builtinRoster();
    SeededRng rng(seed);
    MatchRunner runner(builtinSetup(false, false), VictoryRules{1, 1, 1}, roster, rng, text);
    std::uint64_t clicks = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuSeconds();
    for (std::uint64_t i = 0; i < matches; ++i)
        clicks += runner.play().steps;
    const double cpuEnd = threadCpuSeconds();
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    SpeedRun run;
    run.matches = matches;
    run.clicks = clicks;
    run.cpuSeconds = cpuEnd - cpuStart;
    run.wallSeconds = wall.count();
    return run;
}

} // namespace

// Each byte is XORed into the low bits and then multiplied by the 64-bit FNV prime, wrapping
// modulo 2^64. Passing an earlier result as `hash` continues one hash over the joined input, which
// benchSignature relies on.
std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t hash) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Fills the digits from the last one backwards, four bits at a time, and keeps leading zeros; for
// example, 255 gives "00000000000000ff".
std::string hex64(std::uint64_t value) {
    constexpr char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = digits[value & 0xF];
        value >>= 4;
    }
    return text;
}

// The generator is made once and shared by every runner, so each set-up starts where the previous
// one left the random stream; at scale 1 the set-ups play 600+200+400+200+200+200+200 = 2000
// matches in all.
BenchResult benchSignature(const BenchSettings& settings) {
    BenchResult result;
    RosterSource roster = builtinRoster();
    SeededRng rng(settings.seed);
    for (const BenchSetup& setup : kSetups) {
        MatchRunner runner(builtinSetup(setup.tag, setup.title), setup.rules, roster, rng,
                           CommentaryText::On);
        // A signatureScale of 0 plays no matches and leaves the signature at kFnvOffset.
        const std::uint64_t matches = setup.weight * settings.signatureScale;
        for (std::uint64_t i = 0; i < matches; ++i) {
            runner.play();
            // A zero byte closes each match, so moving a line from the end of
            // one match to the start of the next changes the signature.
            result.signature = fnv1a64(runner.commentary(), result.signature);
            result.signature = fnv1a64(std::string_view("\0", 1), result.signature);
            ++result.hashedMatches;
        }
    }
    return result;
}

// Each timed run rebuilds its roster and generator from settings.seed, so neither depends on the
// signature pass that runs before it.
BenchResult runBench(const BenchSettings& settings) {
    BenchResult result = benchSignature(settings);
    result.withoutText =
        timedRun(settings.seed, settings.speedMatchesWithoutText, CommentaryText::Off);
    result.withText = timedRun(settings.seed, settings.speedMatchesWithText, CommentaryText::On);
    return result;
}

// The matches/s figure divides by processor seconds and shows 0 when no processor time was
// measured.
std::string benchText(const BenchResult& result) {
    const auto speedLine = [](const char* label, const SpeedRun& run) {
        return std::string(label) + fixedNumber(run.matchesPerSecond(), 0) + " matches/s (" +
               std::to_string(run.matches) + " singles matches, " + fixedNumber(run.cpuSeconds, 3) +
               " s on the processor, " + fixedNumber(run.wallSeconds, 3) + " s elapsed)\n";
    };
    return "Matches hashed:      " + std::to_string(result.hashedMatches) + "\n" +
           "Signature:           " + hex64(result.signature) + "\n" +
           speedLine("Without commentary:  ", result.withoutText) +
           speedLine("With commentary:     ", result.withText);
}

} // namespace slamvale::sim
