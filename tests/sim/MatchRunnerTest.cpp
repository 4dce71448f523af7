#include "sim/MatchRunner.h"
#include "ScriptedRng.h"
#include "commentary/Commentary.h"
#include "engine/MatchLoading.h"
#include "engine/TurnLoop.h"
#include "sim/BuiltinRoster.h"

#include <gtest/gtest.h>

namespace slamvale::sim {
namespace {

using test::ScriptedRng;

// Two wrestlers close to the end: at 5 HP a control roll can already bring a
// momentum shift.
RosterSource worn(int hp) {
    RosterSource roster = builtinRoster();
    for (std::int16_t id = 1; id <= 2; ++id) {
        auto row = *roster.wrestler(id);
        row.HP = hp;
        roster.addWrestler(row);
    }
    return roster;
}

TEST(SimEvents, CountsOrdinaryTagsAndDoubleTeamsAsTags) {
    RosterSource roster = builtinRoster();
    MatchState st;
    // Loading: control roll. Then two clicks, each a tag (every wrestler has
    // 22 HP or more, so a tag roll of 91 to 99 tags): first an ordinary tag,
    // then a double-team, each followed by its control roll.
    ScriptedRng rng;
    rng.roll(50, 100);
    rng.roll(94, 99).roll(0, 3).roll(50, 100);
    rng.roll(94, 99).roll(2, 3).roll(50, 100);
    SimEvents events(st, rng, CommentaryText::Off);
    loadMatch(st, builtinSetup(true, false), VictoryRules{1, 1, 1}, roster, rng, events);
    EXPECT_EQ(events.tags, 0u);
    continueMatch(st, rng, events);
    EXPECT_EQ(events.tags, 1u);
    continueMatch(st, rng, events);
    EXPECT_EQ(events.tags, 2u);
    EXPECT_EQ(rng.remaining(), 0u);
    EXPECT_EQ(events.shifts, 0u);
    EXPECT_TRUE(events.box.empty()); // no text was asked for
}

TEST(SimEvents, CountsAMomentumShiftOnce) {
    RosterSource roster = worn(5);
    MatchState st;
    // Equal HP: a control roll of 60 gives side 0 control, the finisher unlocks,
    // and a shift roll of 95 grants the shift.
    ScriptedRng rng;
    rng.roll(60, 100).roll(95, 100);
    SimEvents events(st, rng, CommentaryText::Off);
    loadMatch(st, builtinSetup(false, false), VictoryRules{1, 1, 1}, roster, rng, events);
    EXPECT_EQ(events.shifts, 1u);
    EXPECT_EQ(events.tags, 0u);
    EXPECT_EQ(st.SlotHP[0], 20);
}

TEST(SimEvents, WithTextTheAnnouncersWriteWhatTheCommentaryWrites) {
    RosterSource roster = builtinRoster();
    MatchState st;
    // Opening lines (two line rolls), then the control roll.
    ScriptedRng rng;
    rng.roll(3, 10).roll(7, 10).roll(50, 100);
    SimEvents events(st, rng, CommentaryText::On);
    loadMatch(st, builtinSetup(false, false), VictoryRules{1, 1, 1}, roster, rng, events);

    MatchState copy = st;
    ScriptedRng same;
    same.roll(3, 10).roll(7, 10);
    std::string expected;
    commentary::Com_PBP(copy, 0, same, expected);
    commentary::Com_Color(copy, 0, same, expected);
    EXPECT_EQ(events.box, expected);
    EXPECT_EQ(events.box.rfind("Pell Garrity: ", 0), 0u) << events.box;
}

TEST(SimEvents, TitleOpeningReplacesTheBoxAndSkipsTheCodeZeroLines) {
    RosterSource roster = builtinRoster();
    MatchState st;
    ScriptedRng rng;
    rng.roll(50, 100); // only the control roll: the title lines draw nothing
    SimEvents events(st, rng, CommentaryText::On);
    events.box = "left over from an earlier match";
    loadMatch(st, builtinSetup(false, true), VictoryRules{1, 1, 1}, roster, rng, events);
    const OpeningLines lines = titleOpening(st);
    EXPECT_EQ(events.box, lines.first + lines.second);
    EXPECT_NE(events.box.find("Greyport Heavyweight"), std::string::npos);
}

TEST(MatchRunner, PlaysWholeMatchesAndReportsTheEngineFinalState) {
    RosterSource roster = builtinRoster();
    for (const CommentaryText text : {CommentaryText::On, CommentaryText::Off}) {
        SeededRng rng(77);
        MatchRunner runner(builtinSetup(false, false), VictoryRules{1, 1, 1}, roster, rng, text);
        for (int i = 0; i < 50; ++i) {
            const MatchOutcome o = runner.play();
            const MatchState& st = runner.state();
            EXPECT_TRUE(st.MatchEnded);
            EXPECT_EQ(o.winnerSide, st.ControlSide);
            EXPECT_EQ(o.seconds, st.MatchSeconds);
            EXPECT_GT(o.steps, 0u);
            EXPECT_EQ(runner.commentary().empty(), text == CommentaryText::Off);
        }
    }
}

TEST(MatchRunner, StepsAreTheClicksOfTheSameMatchPlayedByHand) {
    RosterSource roster = builtinRoster();
    SeededRng simRng(2024);
    MatchRunner runner(builtinSetup(true, false), VictoryRules{1, 1, 1}, roster, simRng,
                       CommentaryText::On);
    const MatchOutcome o = runner.play();

    SeededRng handRng(2024);
    MatchState st;
    SimEvents events(st, handRng, CommentaryText::On);
    loadMatch(st, builtinSetup(true, false), VictoryRules{1, 1, 1}, roster, handRng, events);
    std::uint32_t clicks = 0;
    while (!st.MatchEnded) {
        continueMatch(st, handRng, events);
        ++clicks;
    }
    EXPECT_EQ(o.steps, clicks);
    EXPECT_EQ(runner.commentary(), events.box);
    EXPECT_EQ(o.tags, events.tags);
}

TEST(MatchRunner, ASetUpThatCannotEndIsReportedNotLooped) {
    // Knock-outs only, and nobody can hurt anybody: style moves of an unknown
    // style and moves without damage.
    RosterSource roster = builtinRoster();
    for (std::int16_t id = 1; id <= 2; ++id) {
        auto row = *roster.wrestler(id);
        row.Style = 9;
        row.MoveDamage = {0, 0, 0, 0, 0};
        row.FinisherDamage = 0;
        roster.addWrestler(row);
    }
    SeededRng rng(1);
    MatchRunner runner(builtinSetup(false, false), VictoryRules{0, 0, 1}, roster, rng,
                       CommentaryText::Off, 5000);
    EXPECT_THROW(runner.play(), EndlessMatchError);
}

// The runner reads the set-up's rows once, starts every later match from that
// state and keeps the lines its announcers write: match after match, on every
// kind of set-up, it must play and say exactly what a full loading before each
// match, with every line written afresh, plays and says.
TEST(MatchRunner, LaterMatchesPlayAsIfEachWereLoadedAfresh) {
    struct Case {
        const char* title;
        bool tag;
        bool belt;
        VictoryRules rules;
    };
    for (const Case& c : {Case{"singles", false, false, {1, 1, 1}},
                          Case{"tag team for a title", true, true, {1, 1, 1}},
                          Case{"singles for a title, holds only", false, true, {0, 1, 0}}}) {
        SCOPED_TRACE(c.title);
        RosterSource roster = builtinRoster();
        SeededRng runnerRng(31);
        MatchRunner runner(builtinSetup(c.tag, c.belt), c.rules, roster, runnerRng,
                           CommentaryText::On);
        SeededRng handRng(31);
        MatchState st;
        SimEvents events(st, handRng, CommentaryText::On); // no kept lines
        for (int match = 0; match < 40; ++match) {
            const MatchOutcome outcome = runner.play();
            events.reset();
            loadMatch(st, builtinSetup(c.tag, c.belt), c.rules, roster, handRng, events);
            runMatch(st, handRng, events, MatchRunner::kClickLimit);
            ASSERT_EQ(runner.commentary(), events.box) << "match " << match;
            EXPECT_EQ(outcome.winnerSide, st.ControlSide) << "match " << match;
            EXPECT_EQ(outcome.seconds, st.MatchSeconds) << "match " << match;
        }
    }
}

} // namespace
} // namespace slamvale::sim
