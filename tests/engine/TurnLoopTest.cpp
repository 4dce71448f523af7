/*
 * Tests the match engine's turn loop one click at a time. Each test builds a ready MatchState,
 * queues every random draw in a ScriptedRng and reads back the state fields and the ordered log
 * that RecordingEvents keeps. Most tests end by checking that the script is used up, which fixes
 * how many draws a step makes: one move roll, then a control roll and sometimes a shift roll. The
 * move table is laid out in rows of 18, 18, 15, 13, 12, 10 and 7 or 8 rolls for indexes 0 to 6,
 * then the finisher and covers, and the cases below rely on those row edges.
 */
#include "EngineFixtures.h"
#include "ScriptedRng.h"

#include <gtest/gtest.h>

#include <map>

namespace slamvale {
namespace {

using test::RecordingEvents;
using test::ScriptedRng;
using Strings = std::vector<std::string>;

// A draw that gives `roll` from a 1-to-n roll.
ScriptedRng& moveRoll(ScriptedRng& rng, int roll, int n) {
    // The script holds 0-based values, so a 1-based roll is queued one lower. For example, roll 1
    // of 109 is queued as 0, and the engine adds the one back, as clickWithMoveRoll checks through
    // MoveRoll.
    return rng.roll(roll - 1, n);
}

// The range widens when the defender is at 15 HP or less, and again when pin falls are allowed. A
// defender at 0 adds a further step only with pins on: 93 becomes 109 with pins, 119 when worn,
// 124 for both and 134 at 0 HP.
TEST(MoveRoll, RangeFollowsDefenderHPAndPinFalls) {
    struct Case {
        int hp;
        bool pins;
        int top;
    };
    // Each case gives defender HP, the pin rule and the expected top, with 15 and 16 on either
    // side of the threshold.
    const Case cases[] = {{16, false, 93}, {255, false, 93}, {15, false, 119},
                          {0, false, 119}, {16, true, 109},  {60, true, 109},
                          {15, true, 124}, {1, true, 124},   {0, true, 134}};
    for (const auto& c : cases)
        EXPECT_EQ(moveRollRange(c.hp, c.pins), c.top) << c.hp << " " << c.pins;
}

// What one click did: the move's name, or "cover".
struct Outcome {
    // Either the current move's name or "cover" when the click raised play-by-play code 6.
    std::string what;
    // MatchSeconds after the click, which grows by the move's length and stays put for a cover.
    int seconds;
};

// The state is taken by value, so every roll starts from the same ready state. Only the move roll
// is exact. The three 0.5 draws that follow cover whatever control or shift roll the click may
// take, and any left over are thrown away with the script.
Outcome clickWithMoveRoll(MatchState st, int roll, int top) {
    ScriptedRng rng;
    moveRoll(rng, roll, top);
    for (int i = 0; i < 3; ++i)
        rng.draw(0.5); // a possible control roll and shift roll afterwards
    RecordingEvents events;
    continueMatch(st, rng, events);
    // The engine stores the 1-based roll it drew, not the 0-based draw.
    EXPECT_EQ(st.MoveRoll, roll);
    if (events.contains("pbp 6"))
        return {"cover", st.MatchSeconds};
    return {st.CurrentMove, st.MatchSeconds};
}

// Clicks every roll from 1 to the top of each range once and counts where each lands, so the row
// widths of the table are checked exactly. The counts in every case add up to its top, for example
// 18+18+15+13+12+10+8+15 = 109. Moonsault gets 7 rolls only in the 93 range and 8 in every wider
// one.
TEST(MoveRoll, EveryRollOfEachRangePicksItsRowOfTheTable) {
    struct Case {
        const char* name;
        int defenderHP;
        VictoryRules rules;
        int top;
        std::map<std::string, int> expected; // outcome -> number of rolls
    };
    // Seconds each outcome adds to the clock. A cover adds none.
    const std::map<std::string, int> seconds = {
        {"Overhand Punch", 7}, {"Front Kick", 8},    {"Arm Drag", 14},
        {"Snap Suplex", 21},   {"Sleeper Hold", 28}, {"Powerslam", 33},
        {"Moonsault", 40},     {"Final Drop", 45},   {"cover", 0}};
    // Cover rolls are 15 above a worn-defender range or at 0 HP, but only 5 when the finisher's 25
    // rolls already take the widened range, as in 124.
    const Case cases[] = {
        {"93: pins off, fresh defender",
         40,
         test::rulesOf(0, 1, 1),
         93,
         {{"Overhand Punch", 18},
          {"Front Kick", 18},
          {"Arm Drag", 15},
          {"Snap Suplex", 13},
          {"Sleeper Hold", 12},
          {"Powerslam", 10},
          {"Moonsault", 7}}},
        {"109: pins on, fresh defender",
         40,
         test::rulesOf(1, 1, 1),
         109,
         {{"Overhand Punch", 18},
          {"Front Kick", 18},
          {"Arm Drag", 15},
          {"Snap Suplex", 13},
          {"Sleeper Hold", 12},
          {"Powerslam", 10},
          {"Moonsault", 8},
          {"cover", 15}}},
        {"119: pins off, worn defender",
         10,
         test::rulesOf(0, 1, 1),
         119,
         {{"Overhand Punch", 18},
          {"Front Kick", 18},
          {"Arm Drag", 15},
          {"Snap Suplex", 13},
          {"Sleeper Hold", 12},
          {"Powerslam", 10},
          {"Moonsault", 8},
          {"Final Drop", 25}}},
        {"124: pins on, worn defender",
         15,
         test::rulesOf(1, 1, 1),
         124,
         {{"Overhand Punch", 18},
          {"Front Kick", 18},
          {"Arm Drag", 15},
          {"Snap Suplex", 13},
          {"Sleeper Hold", 12},
          {"Powerslam", 10},
          {"Moonsault", 8},
          {"Final Drop", 25},
          {"cover", 5}}},
        {"134: pins on, defender at 0, no knock-outs",
         0,
         test::rulesOf(1, 1, 0),
         134,
         {{"Overhand Punch", 18},
          {"Front Kick", 18},
          {"Arm Drag", 15},
          {"Snap Suplex", 13},
          {"Sleeper Hold", 12},
          {"Powerslam", 10},
          {"Moonsault", 8},
          {"Final Drop", 25},
          {"cover", 15}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MatchState st = test::readyState(40, c.defenderHP, c.rules);
        // Guards that the case's top agrees with moveRollRange before any roll is clicked, so a
        // miscount shows here and not as a wrong histogram.
        ASSERT_EQ(moveRollRange(c.defenderHP, c.rules.AllowPinFall == 1), c.top);
        std::map<std::string, int> got;
        for (int roll = 1; roll <= c.top; ++roll) {
            const Outcome o = clickWithMoveRoll(st, roll, c.top);
            ++got[o.what];
            // Compared directly with the table, so each click is expected to start from the ready
            // state's clock.
            EXPECT_EQ(o.seconds, seconds.at(o.what)) << "roll " << roll;
        }
        EXPECT_EQ(got, c.expected);
        // The very top of the draw is the range itself.
        MatchState copy = st;
        ScriptedRng rng;
        // A draw just below 1 must map onto the top roll itself, which shows the draw is scaled
        // onto 1..top with no roll left out. The two 0.5 draws feed the control and shift rolls
        // that may follow.
        rng.draw(0.999999999).draw(0.5).draw(0.5);
        NullMatchEvents none;
        continueMatch(copy, rng, none);
        EXPECT_EQ(copy.MoveRoll, c.top);
    }
}

TEST(MoveStep, EventsComeInOrderAndCommentarySeesTheDamageDone) {
    // Side 0 at 40 HP attacks side 1 at 30.
    MatchState st = test::readyState(40, 30);
    st.MatchSeconds = 100;
    ScriptedRng rng;
    moveRoll(rng, 52, 109); // move 2: "Snap Suplex" 3/1
    rng.roll(80, 100);      // control roll: 40 > 30, 80 is not below 59, side 1
    RecordingEvents events;
    int seenHP = -1;
    int seenBD = -1;
    std::string seenMove, seenDamage;
    // The callback reads the state at the moment play-by-play fires. This proves the HP, body
    // damage, move name and damage text are all set before the commentary is raised.
    events.onCommentary = [&](Announcer who, std::int16_t) {
        if (who == Announcer::PlayByPlay) {
            seenHP = st.SlotHP[1];
            seenBD = st.SlotBD[1];
            seenMove = st.CurrentMove;
            seenDamage = st.CurrentDamage;
        }
    };
    continueMatch(st, rng, events);

    // Order is commentary, then the redraw of body damage and HP for slot 1, the move's sound, the
    // control marker and last the clock.
    EXPECT_EQ(events.log, (Strings{"pbp 9", "col 9", "show BD 1", "show HP 1", "play falltomat.mp3",
                                   "show ControlMarker", "show Clock"}));
    // 30 HP less Snap Suplex's 3 damage, with body damage going from 0 to 1.
    EXPECT_EQ(seenHP, 27);
    EXPECT_EQ(seenBD, 1);
    EXPECT_EQ(seenMove, "Snap Suplex");
    EXPECT_EQ(seenDamage, "3");
    // 100 plus Snap Suplex's 21 seconds, shown as 2:01.
    EXPECT_EQ(st.MatchSeconds, 121);
    EXPECT_EQ(st.ControlSide, 1);
    EXPECT_EQ(st.DefendSide, 0);
    EXPECT_EQ(st.ClockMinutes, 2);
    EXPECT_EQ(st.ClockSeconds, 1);
    // Exactly two draws: the move roll and the control roll.
    EXPECT_EQ(rng.remaining(), 0u);
}

// The move of record is written over the one before, whatever their lengths,
// and every damage a move can have reads as its decimal digits.
TEST(MoveStep, TheCurrentMoveAndItsDamageReplaceTheOnesBefore) {
    // Writes a long name and then a short one, so no tail of the longer name may remain. An empty
    // name and damage 0 give "" and "0".
    MatchState st;
    setCurrentMove(st, "Spinning Tombstone Piledriver Deluxe", 255);
    EXPECT_EQ(st.CurrentMove, "Spinning Tombstone Piledriver Deluxe");
    EXPECT_EQ(st.CurrentDamage, "255");
    setCurrentMove(st, "DDT", 7);
    EXPECT_EQ(st.CurrentMove, "DDT");
    EXPECT_EQ(st.CurrentDamage, "7");
    setCurrentMove(st, "", 0);
    EXPECT_EQ(st.CurrentMove, "");
    EXPECT_EQ(st.CurrentDamage, "0");
    // Every damage a byte can hold, 0 to 255, must read as its plain decimal text.
    for (int damage = 0; damage <= 255; ++damage) {
        setCurrentMove(st, "Suplex", damage);
        ASSERT_EQ(st.CurrentDamage, std::to_string(damage));
    }
}

// Power against Aerial adds one damage and Aerial against Power takes one away. Only regular moves
// are changed, not style moves 1 and 2 at rolls 1 and 19. The shown damage is always the listed
// value. A move of 0 damage never goes below 0, so the weaker side cannot heal the defender.
TEST(MoveStep, StyleModifiersChangeRegularMovesOnlyAndNeverHeal) {
    struct Case {
        const char* name;
        std::int16_t attacker, defender;
        int roll;       // of 109
        int damageSet;  // -1: the listed move as it is; else its damage is set to this
        int expectedHP; // defender starts at 30
        const char* shownDamage;
    };
    using test::Aerial;
    using test::Balanced;
    using test::Power;
    // Snap Suplex at roll 52 lists 3 damage: 30-4 = 26 for Power on Aerial and 30-2 = 28 for
    // Aerial on Power.
    const Case cases[] = {
        {"Power move 2 on Aerial takes one more", Power, Aerial, 52, -1, 26, "3"},
        {"Aerial move 2 on Power takes one less", Aerial, Power, 52, -1, 28, "3"},
        {"Power style move 1 on Aerial as listed", Power, Aerial, 1, -1, 29, "1"},
        {"Aerial style move 1 on Power as listed", Aerial, Power, 1, -1, 29, "1"},
        {"Aerial style move 2 on Power as listed", Aerial, Power, 19, -1, 28, "2"},
        {"Balanced against Power: as listed", Balanced, Power, 52, -1, 27, "3"},
        {"a harmless move stays harmless for the weaker side", Aerial, Power, 52, 0, 30, "0"},
        {"a harmless move hurts for the stronger side", Power, Aerial, 52, 0, 29, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MatchState st = test::readyState(40, 30, {}, c.attacker, c.defender);
        // MoveSet[0][3] is the Snap Suplex row that roll 52 picks.
        if (c.damageSet >= 0)
            st.MoveSet[0][3].Damage = static_cast<std::uint8_t>(c.damageSet);
        ScriptedRng rng;
        // A control roll of 0 keeps the script exact, since the defender stays above 0 HP.
        moveRoll(rng, c.roll, 109).roll(0, 100);
        NullMatchEvents none;
        continueMatch(st, rng, none);
        EXPECT_EQ(st.SlotHP[1], c.expectedHP);
        EXPECT_EQ(st.CurrentDamage, c.shownDamage);
    }
}

// Roll 100 of 119 is Final Drop, with pins off and the defender worn. Its 10 damage plus 1 for
// Power on Aerial is 11, which takes 6, 10 or 11 HP exactly to 0 and never below.
TEST(MoveStep, DamageBeyondTheDefendersHPLeavesHimAtZero) {
    // Finisher 10 plus one for the stronger style against 6, 10 and 11 HP.
    for (int hp : {6, 10, 11}) {
        MatchState st = test::readyState(40, hp, test::rulesOf(0, 0, 1), test::Power, test::Aerial);
        ScriptedRng rng;
        moveRoll(rng, 100, 119);
        RecordingEvents events;
        continueMatch(st, rng, events);
        EXPECT_EQ(st.CurrentMove, "Final Drop");
        EXPECT_EQ(st.SlotHP[1], 0) << hp;
        // Code 12 is the plain finisher. No redraw events are compared, only the commentary.
        EXPECT_EQ(events.commentaryOnly(), (Strings{"pbp 12", "col 12"}));
        EXPECT_EQ(rng.remaining(), 0u) << "no control roll with a wrestler at 0 HP";
    }
}

TEST(MoveStep, BodyDamageStopsAtTheTopOfItsByte) {
    MatchState st = test::readyState(40, 30);
    // One below the top of the byte, so adding 5 would pass 255.
    st.SlotBD[1] = 254;
    ScriptedRng rng;
    moveRoll(rng, 52, 109).roll(0, 100); // "Snap Suplex", body damage 1
    // Set after the script is built but before the click, and read when the move lands.
    st.MoveSet[0][3].BodyDamage = 5;
    NullMatchEvents none;
    continueMatch(st, rng, none);
    EXPECT_EQ(st.SlotBD[1], 255);
}

// A flag of -1 means set, and any other value, 1 included, means not set. With both flags set and
// holds allowed, the hold wins. With holds off, a set hold flag falls back to a pin. Regular moves
// use codes 9, 10 and 11 for plain, hold and pin, and the finisher uses 12, 13 and 14. Style move
// 1 never follows up, and style move 2 can only hold.
TEST(MoveStep, FollowUpsAndTheirEventCodes) {
    struct Case {
        const char* name;
        int moveIndex;
        std::int16_t pin, sub;
        VictoryRules rules;
        int defenderHP;
        const char* code;
        int pinCount, stage;
    };
    // rulesOf takes pin falls, submissions and knock-outs in that order.
    const VictoryRules all = test::rulesOf(1, 1, 1);
    const Case cases[] = {
        {"move: hold first", 4, -1, -1, all, 40, "pbp 10", 0, 1},
        {"move: pin when holds are off", 4, -1, -1, test::rulesOf(1, 0, 1), 40, "pbp 11", 1, 0},
        {"move: nothing when both are off", 4, -1, -1, test::rulesOf(0, 0, 1), 40, "pbp 9", 0, 0},
        {"move: pin", 4, -1, 0, all, 40, "pbp 11", 1, 0},
        {"move: a flag of 1 is not set", 4, 1, 1, all, 40, "pbp 9", 0, 0},
        {"style move 1 never follows up", StyleMove1, -1, -1, all, 40, "pbp 9", 0, 0},
        {"style move 2 may hold", StyleMove2, 0, -1, all, 40, "pbp 10", 0, 1},
        {"style move 2 never pins", StyleMove2, -1, 0, all, 40, "pbp 9", 0, 0},
        {"finisher: hold", FinisherMove, 0, -1, all, 15, "pbp 13", 0, 1},
        {"finisher: pin", FinisherMove, -1, 0, all, 15, "pbp 14", 1, 0},
        {"finisher: plain", FinisherMove, 0, 0, all, 15, "pbp 12", 0, 0},
    };
    // The first roll of each row, for moves 0 to 7. Roll 95 is the finisher only in a
    // worn-defender range such as 124. In 109 it is a cover.
    const int rollFor[8] = {1, 19, 37, 52, 65, 77, 87, 95};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MatchState st = test::readyState(40, c.defenderHP, c.rules);
        MatchMove& m = st.MoveSet[0][c.moveIndex];
        m.PinFlag = c.pin;
        m.SubFlag = c.sub;
        // With any damage, a knock-out could take over before the follow-up is checked.
        m.Damage = 0; // keep the defender above 0 HP
        // The finisher cases use defender HP 15 so the range reaches 124 and roll 95 lands on
        // Final Drop.
        const int top = moveRollRange(c.defenderHP, c.rules.AllowPinFall == 1);
        ScriptedRng rng;
        moveRoll(rng, rollFor[c.moveIndex], top);
        // A control roll is drawn only when the move starts neither a pin count nor a hold stage.
        const bool controlRoll = c.pinCount == 0 && c.stage == 0;
        if (controlRoll)
            rng.roll(0, 100);
        RecordingEvents events;
        continueMatch(st, rng, events);
        EXPECT_EQ(events.log.front(), c.code);
        EXPECT_EQ(st.PinCount, c.pinCount);
        EXPECT_EQ(st.SubmissionStage, c.stage);
        EXPECT_EQ(events.contains("show ControlMarker"), controlRoll)
            << "no control roll while a pin or hold starts";
        EXPECT_EQ(rng.remaining(), 0u);
    }
}

// Roll 95 of 109 is the cover row. It deals no damage, leaves the clock alone and draws no control
// roll, so PinCount 1 is the only change.
TEST(CoverWithoutMove, StartsTheCountAndNothingElse) {
    MatchState st = test::readyState(40, 30);
    st.MatchSeconds = 77;
    ScriptedRng rng;
    moveRoll(rng, 95, 109);
    RecordingEvents events;
    continueMatch(st, rng, events);
    EXPECT_EQ(events.log, (Strings{"pbp 6", "col 6"}));
    EXPECT_EQ(st.PinCount, 1);
    EXPECT_EQ(st.MatchSeconds, 77);
    EXPECT_EQ(st.SlotHP[1], 30);
    EXPECT_EQ(rng.remaining(), 0u);
}

// Roll 77 of 124 is Powerslam, whose 4 damage takes the defender from 4 to 0 and whose pin flag
// starts a count. The next click settles the knock-out first, with code 17, and draws nothing,
// which is why the script has used only the one move roll. Once MatchEnded is set, a click raises
// no events.
TEST(KnockOut, ComesBeforeThePinThatTheSameMoveStarted) {
    MatchState st = test::readyState(40, 4);
    ScriptedRng rng;
    moveRoll(rng, 77, 124); // "Powerslam" 4 damage, pin
    RecordingEvents events;
    continueMatch(st, rng, events);
    EXPECT_EQ(st.SlotHP[1], 0);
    EXPECT_EQ(st.PinCount, 1);
    EXPECT_EQ(events.commentaryOnly(), (Strings{"pbp 11", "col 11"}));

    events.clear();
    continueMatch(st, rng, events);
    EXPECT_EQ(events.log, (Strings{"pbp 17", "col 17", "end Knock-Out"}));
    EXPECT_TRUE(st.MatchEnded);
    EXPECT_EQ(st.ControlSide, 0);
    EXPECT_EQ(rng.used(), 1u);

    events.clear();
    continueMatch(st, rng, events);
    EXPECT_TRUE(events.log.empty()) << "nothing happens after the end";
}

// With knock-outs off, the defender at 0 HP stays in the 134 range and is attacked again with
// plain code 9. Control never changes hands, since no control roll is drawn while a wrestler is at
// 0 HP.
TEST(KnockOut, WithKnockOutsOffAWrestlerAtZeroIsAttackedOn) {
    MatchState st = test::readyState(40, 0, test::rulesOf(1, 1, 0));
    ScriptedRng rng;
    moveRoll(rng, 1, 134);  // style move 1
    moveRoll(rng, 37, 134); // "Arm Drag"
    RecordingEvents events;
    continueMatch(st, rng, events);
    continueMatch(st, rng, events);
    // Only commentary is compared, so two moves give two code 9 pairs.
    EXPECT_EQ(events.commentaryOnly(), (Strings{"pbp 9", "col 9", "pbp 9", "col 9"}));
    EXPECT_EQ(st.SlotHP[1], 0);
    EXPECT_EQ(st.ControlSide, 0) << "no control roll while a wrestler is at 0 HP";
    EXPECT_FALSE(events.contains("show ControlMarker"));
    EXPECT_FALSE(st.MatchEnded);
    EXPECT_EQ(rng.remaining(), 0u);
}

TEST(KnockOut, AWrestlerAtZeroWhoWinsControlKeepsIt) {
    // Side 0 at 0 HP has just won the control roll after a kick-out.
    MatchState st = test::readyState(0, 30, test::rulesOf(1, 1, 0));
    // Count2 left in the middle marks a kick-out, so the next click draws the control roll and,
    // for a controlling side this low, the shift roll.
    st.Middle = MiddlePicture::Count2;
    ScriptedRng rng;
    rng.roll(69, 100); // A < B, A at 20 or less: 69 or more gives side 0 control
    rng.roll(89, 100); // his shift roll: below 90, no shift
    moveRoll(rng, 37, 109);
    moveRoll(rng, 37, 109);
    NullMatchEvents none;
    // This click takes both queued rolls and makes no move.
    continueMatch(st, rng, none);
    EXPECT_EQ(st.ControlSide, 0);
    continueMatch(st, rng, none);
    continueMatch(st, rng, none);
    EXPECT_EQ(st.ControlSide, 0);
    // Two Arm Drags of 2 damage each take 30 to 26, with side 0 keeping control because a wrestler
    // is at 0 HP.
    EXPECT_EQ(st.SlotHP[1], 26);
    EXPECT_EQ(rng.remaining(), 0u);
}

TEST(Clock, ShowsMinutesAndTwoDigitSeconds) {
    MatchState st;
    NullMatchEvents none;
    const std::pair<int, const char*> cases[] = {{0, "0:00"},  {9, "0:09"},    {10, "0:10"},
                                                 {65, "1:05"}, {600, "10:00"}, {32767, "546:07"}};
    // 32767 is 546*60+7. Seconds below 10 get a leading zero, while minutes have no width limit.
    for (const auto& [seconds, text] : cases) {
        st.MatchSeconds = static_cast<std::int16_t>(seconds);
        Calc_Time(st, none);
        EXPECT_EQ(clockText(st), text);
        // The split must add back to the exact count.
        EXPECT_EQ(st.ClockMinutes * 60 + st.ClockSeconds, seconds);
    }
}

TEST(Clock, StyleMoveOneTakesItFrom059To106) {
    MatchState st = test::readyState(40, 30);
    st.MatchSeconds = 59;
    ScriptedRng rng;
    // Roll 18 is the last Overhand Punch roll, so 59+7 = 66 seconds, shown as 1:06.
    moveRoll(rng, 18, 109).roll(0, 100);
    RecordingEvents events;
    continueMatch(st, rng, events);
    EXPECT_EQ(clockText(st), "1:06");
    EXPECT_EQ(events.log.back(), "show Clock");
}

TEST(Clock, StopsAtTheTopOfItsType) {
    MatchState st = test::readyState(40, 30);
    st.MatchSeconds = 32760;
    ScriptedRng rng;
    // Roll 87 is the first Moonsault roll.
    moveRoll(rng, 87, 109).roll(0, 100); // 40 seconds
    NullMatchEvents none;
    continueMatch(st, rng, none);
    // 32760+40 would pass the largest 16-bit value, so the clock stops at 32767.
    EXPECT_EQ(st.MatchSeconds, 32767);
}

// Counts side 0's wins over every roll 0 to 99. Equal HP gives 51. When side 0 is ahead it gets
// 59, or 69 once side 1 is at 20 or less. When it is behind it gets 41, or 31 once it is itself at
// 20 or less.
TEST(CheckTurn, ControlOddsAreExact) {
    struct Case {
        int a, b;
        int side0Wins; // of 100 rolls
    };
    const Case cases[] = {
        {40, 30, 59}, {40, 21, 59}, {40, 20, 69}, {21, 6, 69}, {30, 40, 41},
        {21, 60, 41}, {20, 40, 31}, {25, 25, 51}, {0, 0, 51},  {60, 60, 51},
    };
    for (const auto& c : cases) {
        int side0 = 0;
        for (int roll = 0; roll < 100; ++roll) {
            MatchState st = test::readyState(c.a, c.b);
            // Both finishers shown and every shift used, so Check_Turn draws only the control roll
            // and no unlock or shift interferes.
            st.FinisherShown = {true, true};
            st.ShiftUsed = {-1, -1, -1, -1};
            ScriptedRng rng;
            rng.roll(roll, 100);
            NullMatchEvents none;
            Check_Turn(st, rng, none);
            side0 += st.ControlSide == 0;
            EXPECT_EQ(st.DefendSide, 1 - st.ControlSide);
            EXPECT_EQ(st.ControlShown[st.ControlSide], true);
            EXPECT_EQ(st.ControlShown[st.DefendSide], false);
            // The raw 0-based roll is kept as TurnRoll.
            EXPECT_EQ(st.TurnRoll, roll);
        }
        EXPECT_EQ(side0, c.side0Wins) << c.a << " v " << c.b;
    }
}

// Side 0 wins control against a defender at 10 HP, which is 15 or less, so its finisher unlocks
// first. The shift follows and raises side 0 from 5 to 20. Each side unlocks its own finisher
// once: side 0 is not unlocked again, while side 1 unlocks when it wins control against side 0 at
// 12.
TEST(CheckTurn, FinisherUnlocksOncePerSideAndBeforeTheShift) {
    MatchState st = test::readyState(5, 10);
    ScriptedRng first;
    first.roll(80, 100); // 5 against 10: side 1 below 69, so 80 gives side 0 control
    first.roll(95, 100); // the shift roll
    RecordingEvents events;
    Check_Turn(st, first, events);
    EXPECT_EQ(events.log, (Strings{"show ControlMarker", "stop", "play unlock.mp3",
                                   "show FinisherLabels 0", "pbp 8", "col 8", "show HP 0", "stop",
                                   "play shift.mp3", "show ShiftPictures", "pbp 7", "col 7"}));
    EXPECT_TRUE(st.FinisherShown[0]);
    EXPECT_FALSE(st.FinisherShown[1]);
    EXPECT_EQ(st.SlotHP[0], 20);

    events.clear();
    ScriptedRng again;
    // Side 0's shift is used, so this one roll is the whole script.
    again.roll(0, 100); // 20 against 10: side 0 below 69
    Check_Turn(st, again, events);
    EXPECT_EQ(st.ControlSide, 0);
    EXPECT_EQ(events.log, (Strings{"show ControlMarker"})) << "no second unlock for side 0";

    events.clear();
    st.SlotHP[0] = 12;
    ScriptedRng other;
    // Side 1 has its own unlock, and only commentary is compared for it.
    other.roll(80, 100); // 12 against 10: 69 or more gives side 1 control
    Check_Turn(st, other, events);
    EXPECT_EQ(st.ControlSide, 1);
    EXPECT_EQ(events.commentaryOnly(), (Strings{"pbp 8", "col 8"})) << "side 1 has its own unlock";
    EXPECT_TRUE(st.FinisherShown[1]);
}

// A defender at 16 is one above the unlock threshold, so only the control marker shows.
TEST(CheckTurn, NoUnlockWhileTheDefenderIsAbove15) {
    MatchState st = test::readyState(40, 16);
    ScriptedRng rng;
    rng.roll(0, 100);
    RecordingEvents events;
    Check_Turn(st, rng, events);
    EXPECT_EQ(events.log, (Strings{"show ControlMarker"}));
    EXPECT_FALSE(st.FinisherShown[0]);
}

// Side 0 at 5 HP always wins control with roll 99. The shift roll then shifts for rolls 90 to 99,
// exactly 10 of 100. Each shift lifts side 0 to 20 HP and sets ShiftUsed[0] to -1 and
// ShiftShown[0].
TEST(CheckTurn, MomentumShiftOddsAreTenInAHundred) {
    int shifts = 0;
    for (int roll = 0; roll < 100; ++roll) {
        MatchState st = test::readyState(5, 30);
        st.FinisherShown = {true, true};
        ScriptedRng rng;
        rng.roll(99, 100); // side 0 gets control: 99 is not below 69
        rng.roll(roll, 100);
        NullMatchEvents none;
        Check_Turn(st, rng, none);
        ASSERT_EQ(st.ControlSide, 0);
        if (st.ShiftUsed[0] == -1) {
            ++shifts;
            EXPECT_EQ(st.SlotHP[0], 20);
            EXPECT_TRUE(st.ShiftShown[0]);
            EXPECT_GE(roll, 90);
        } else {
            EXPECT_EQ(st.SlotHP[0], 5);
        }
    }
    EXPECT_EQ(shifts, 10);
}

// The shift adds 15 HP, 3 to 18. Once ShiftUsed is set, no shift roll is drawn again, so the
// second script holds only the control roll and low HP is not lifted.
TEST(CheckTurn, OneMomentumShiftPerWrestlerAtMost) {
    MatchState st = test::readyState(3, 30);
    st.FinisherShown = {true, true};
    ScriptedRng rng;
    rng.roll(99, 100).roll(90, 100); // control to side 0, then the shift
    NullMatchEvents none;
    Check_Turn(st, rng, none);
    ASSERT_EQ(st.SlotHP[0], 18);
    st.SlotHP[0] = 2;
    ScriptedRng again;
    again.roll(99, 100); // side 0 again; no shift roll is drawn any more
    RecordingEvents events;
    Check_Turn(st, again, events);
    EXPECT_EQ(st.SlotHP[0], 2);
    EXPECT_EQ(again.remaining(), 0u);
    EXPECT_FALSE(events.contains("pbp 7"));
}

// A shift picture shown for side 1 is hidden as the very first event of the next click, and only
// once. The click then goes on to its move as usual.
TEST(ContinueStep, ShiftPictureIsHiddenAtTheNextClick) {
    MatchState st = test::readyState(40, 30);
    st.ShiftShown = {false, true};
    ScriptedRng rng;
    moveRoll(rng, 1, 109).roll(0, 100);
    RecordingEvents events;
    continueMatch(st, rng, events);
    EXPECT_EQ(events.log.front(), "show ShiftPictures");
    EXPECT_EQ(st.ShiftShown, (std::array<bool, 2>{false, false}));
    EXPECT_EQ(events.count("show ShiftPictures"), 1);
}

// Other middle pictures are cleared after a stop, and the click goes straight to a control roll
// with no move, so the clock stays at 50.
TEST(ContinueStep, AnyOtherMiddlePictureIsClearedSilently) {
    for (MiddlePicture p : {MiddlePicture::Intruder, MiddlePicture::HiddenCharacter}) {
        MatchState st = test::readyState(40, 30);
        st.Middle = p;
        st.MatchSeconds = 50;
        ScriptedRng rng;
        rng.roll(0, 100);
        RecordingEvents events;
        continueMatch(st, rng, events);
        EXPECT_EQ(events.log, (Strings{"stop", "show MiddlePicture", "show ControlMarker"}));
        EXPECT_EQ(st.Middle, MiddlePicture::None);
        EXPECT_EQ(st.MatchSeconds, 50);
    }
}

// runMatch returns the clicks it made. It stops at the limit when one is given, otherwise it runs
// until MatchEnded is set, and it makes none once the match has ended.
TEST(RunMatch, StopsAtTheStepLimitOrTheEnd) {
    MatchState st = test::readyState(40, 30);
    NullMatchEvents none;
    SeededRng rng(7);
    EXPECT_EQ(runMatch(st, rng, none, 3), 3u);
    EXPECT_FALSE(st.MatchEnded);
    const std::uint32_t more = runMatch(st, rng, none);
    EXPECT_TRUE(st.MatchEnded);
    EXPECT_GT(more, 0u);
    EXPECT_EQ(runMatch(st, rng, none), 0u);
}

} // namespace
} // namespace slamvale
