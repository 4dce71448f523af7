/*
 * Plays thousands of whole random matches, singles and tag, under each of the seven rule sets that
 * allow at least one way to win. It checks that each match ends, that matchEnded is raised exactly
 * once, that the winning method is one the rules allow and that no commentary follows the end.
 * Rosters come from a fixed-seed generator, so they repeat between runs, while match rolls come
 * from freshSeed. EndWatcher gathers the events while runMatch plays, and the checks read it once
 * the match is over.
 */
#include "EngineFixtures.h"

#include <gtest/gtest.h>

namespace slamvale {
namespace {

// Counts what a whole match raised, to check it against the rules afterwards.
class EndWatcher : public MatchEvents {
public:
    // Times matchEnded was raised, which must end at exactly 1.
    int ends = 0;
    WinMethod method = WinMethod::PinFall;
    // Commentary raised after the first end, which must stay 0.
    int codesAfterEnd = 0;
    bool sawDoubleTeam = false;

    void commentary(Announcer, std::int16_t code) override {
        if (ends > 0)
            ++codesAfterEnd;
        // Code 19 sets sawDoubleTeam, and across all matches it must be seen at least once.
        sawDoubleTeam = sawDoubleTeam || code == 19;
    }
    void matchEnded(WinMethod m) override {
        ++ends;
        method = m;
    }
};

// A wrestler with every number drawn from the ranges the editors allow.
WrestlerData randomWrestler(std::int16_t id, SeededRng& rng) {
    // HP, style and every damage are drawn within rng.below bounds, so each match gets a different
    // mix of strong and harmless moves.
    WrestlerData w = test::wrestlerRow(id, "W" + std::to_string(id), rng.below(61),
                                       static_cast<std::int16_t>(rng.below(5)));
    for (int i = 0; i < 5; ++i) {
        w.MoveDamage[i] = rng.below(6);
        w.MoveSubDamage[i] = rng.below(6);
        const int kind = rng.below(3); // plain, pin or submission
        // Kind 1 sets only the pin flag and kind 2 only the submission flag, using -1 for set, so
        // no move has both.
        w.MovePin[i] = kind == 1 ? -1 : 0;
        w.MoveSub[i] = kind == 2 ? -1 : 0;
    }
    w.FinisherDamage = rng.below(16);
    w.FinisherSubDamage = rng.below(6);
    const int kind = rng.below(3);
    w.FinisherPin = kind == 1 ? -1 : 0;
    w.FinisherSub = kind == 2 ? -1 : 0;
    return w;
}

bool allowed(const VictoryRules& rules, WinMethod method) {
    switch (method) {
    case WinMethod::PinFall:
        return rules.AllowPinFall == 1;
    case WinMethod::Submission:
        return rules.AllowSubmission == 1;
    case WinMethod::KnockOut:
        return rules.AllowKnockOut == 1;
    }
    // Reached only for a value outside the three listed methods.
    return false;
}

TEST(WholeMatch, EveryMatchUnderEveryRuleSetEnds) {
    // Every combination of the three flags except all off.
    const VictoryRules ruleSets[] = {test::rulesOf(1, 1, 1), test::rulesOf(1, 0, 0),
                                     test::rulesOf(0, 1, 0), test::rulesOf(0, 0, 1),
                                     test::rulesOf(1, 1, 0), test::rulesOf(1, 0, 1),
                                     test::rulesOf(0, 1, 1)};
    constexpr int MatchesEach = 2000;
    // A stuck match stops here and fails the MatchEnded check instead of hanging.
    constexpr std::uint32_t ClickLimit = 1'000'000;
    SeededRng rosterRng(20260101);
    SeededRng rng(freshSeed());
    bool anyDoubleTeam = false;

    for (const auto& rules : ruleSets) {
        for (bool tag : {false, true}) {
            std::uint64_t clicks = 0;
            for (int n = 0; n < MatchesEach; ++n) {
                test::FakeSource source = test::standardSource();
                // Ids 11 to 14 are replaced for each match, so the rosters of the standard source
                // vary.
                for (std::int16_t id = 11; id <= 14; ++id)
                    source.wrestlers[id] = randomWrestler(id, rosterRng);
                MatchSetup setup = tag ? test::tagSetup() : test::singlesSetup();
                // Odd matches swap in belt 31 with champion names "None".
                if (n % 2 == 1) {
                    setup.MatchBeltId = 31;
                    setup.ChampionNames = "None";
                }
                MatchState st;
                EndWatcher watcher;
                loadMatch(st, setup, rules, source, rng, watcher);
                const std::uint32_t used = runMatch(st, rng, watcher, ClickLimit);
                clicks += used;

                ASSERT_TRUE(st.MatchEnded) << Match_Caption(rules).caption << (tag ? " tag" : "");
                ASSERT_EQ(watcher.ends, 1);
                ASSERT_EQ(watcher.codesAfterEnd, 0);
                ASSERT_TRUE(allowed(rules, watcher.method));
                anyDoubleTeam = anyDoubleTeam || watcher.sawDoubleTeam;
            }
            // On average a match needs more than one click.
            EXPECT_GT(clicks, static_cast<std::uint64_t>(MatchesEach));
        }
    }
    EXPECT_TRUE(anyDoubleTeam);
}

} // namespace
} // namespace slamvale
