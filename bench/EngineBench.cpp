// How fast the rules run: one click of "Continue" at a time, and whole
// matches from loading to the decision, each with the announcers writing
// their sentences and without.

#include "engine/MatchLoading.h"
#include "engine/Rng.h"
#include "engine/TurnLoop.h"
#include "sim/BuiltinRoster.h"
#include "sim/MatchRunner.h"

#include <benchmark/benchmark.h>

namespace {

using namespace slamvale;
using sim::CommentaryText;

constexpr std::uint64_t kSeed = 0x51a3a1e5eedULL;

CommentaryText textOf(const benchmark::State& state) {
    return state.range(0) != 0 ? CommentaryText::On : CommentaryText::Off;
}

// One iteration is one click. When a match ends the next one is loaded inside
// the timed loop: loading is part of what a run of matches costs, and it
// happens once every few dozen clicks.
void continueStep(benchmark::State& state) {
    sim::RosterSource roster = sim::builtinRoster();
    const MatchSetup setup = sim::builtinSetup(state.range(1) != 0, false);
    const VictoryRules rules{1, 1, 1};
    SeededRng rng(kSeed);
    MatchState st;
    sim::SimEvents events(st, rng, textOf(state));
    loadMatch(st, setup, rules, roster, rng, events);
    std::int64_t matches = 0;
    for (auto _ : state) {
        if (st.MatchEnded) {
            events.reset();
            loadMatch(st, setup, rules, roster, rng, events);
            ++matches;
        }
        continueMatch(st, rng, events);
        benchmark::DoNotOptimize(st.MatchSeconds);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["matches"] = benchmark::Counter(static_cast<double>(matches));
}
BENCHMARK(continueStep)
    ->ArgNames({"text", "tag"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1});

// One iteration is one whole match, loading included.
void wholeMatch(benchmark::State& state) {
    sim::RosterSource roster = sim::builtinRoster();
    SeededRng rng(kSeed);
    sim::MatchRunner runner(sim::builtinSetup(state.range(1) != 0, false), VictoryRules{1, 1, 1},
                            roster, rng, textOf(state));
    std::int64_t clicks = 0;
    for (auto _ : state)
        clicks += runner.play().steps;
    state.SetItemsProcessed(state.iterations());
    state.counters["clicks_per_match"] =
        benchmark::Counter(static_cast<double>(clicks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(wholeMatch)
    ->ArgNames({"text", "tag"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1});

} // namespace

BENCHMARK_MAIN();
