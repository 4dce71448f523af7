/*
 * Drives pins and submission holds with scripted rolls: continueMatch for whole clicks, and
 * Pin_Attempt or Sub_Attempt for a single check. Tests compare the ordered event log of pictures,
 * sounds, commentary codes and clock, then PinCount, SubmissionStage, body damage and seconds. The
 * odds tests try every roll in the range and count the outcomes, so any change to a threshold
 * shows up as an exact count.
 */
#include "EngineFixtures.h"
#include "ScriptedRng.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace slamvale {
namespace {

using test::RecordingEvents;
using test::ScriptedRng;
using Strings = std::vector<std::string>;

// A pin on its first count against side 1, whose HP is given, with pin-falls and submissions
// allowed and knock-outs not.
MatchState pinUnderWay(int defenderHP) {
    MatchState st = test::readyState(40, defenderHP, test::rulesOf(1, 1, 0));
    st.PinCount = 1;
    return st;
}

// Stage 1 is a hold just applied. SlotBD[1] is the defender's body damage before the click adds
// its point.
MatchState holdUnderWay(int defenderBD) {
    MatchState st = test::readyState(40, 30);
    st.SubmissionStage = 1;
    st.SlotBD[1] = static_cast<std::uint8_t>(defenderBD);
    return st;
}

TEST(Pin, ThreeCountsThenThePinFall) {
    MatchState st = pinUnderWay(5);
    st.MatchSeconds = 30;
    ScriptedRng rng;
    rng.roll(10, 100).roll(99, 100); // stays in after counts 1 and 2
    RecordingEvents events;
    std::vector<int> countsSeen;
    // Records PinCount at each code-4 line. The sequence 1, 2, 2, 3 shows the commentary reads the
    // count before the click raises it, and both lines of count two see 2.
    events.onCommentary = [&](Announcer, std::int16_t code) {
        if (code == 4)
            countsSeen.push_back(st.PinCount);
    };

    // Each click makes one count. At 5 HP the mark is 10, so a roll of 10 stays in and is kept as
    // TurnRoll.
    continueMatch(st, rng, events);
    EXPECT_EQ(events.log,
              (Strings{"show MiddlePicture", "stop", "play count(1).mp3", "pbp 4", "show Clock"}));
    EXPECT_EQ(st.Middle, MiddlePicture::Count1);
    EXPECT_EQ(st.PinCount, 2);
    EXPECT_EQ(st.TurnRoll, 10);

    events.clear();
    continueMatch(st, rng, events);
    EXPECT_EQ(events.log, (Strings{"show MiddlePicture", "stop", "play count(2).mp3", "pbp 4",
                                   "col 4", "show Clock"}));
    EXPECT_EQ(st.Middle, MiddlePicture::Count2);

    events.clear();
    continueMatch(st, rng, events);
    EXPECT_EQ(events.log,
              (Strings{"show MiddlePicture", "stop", "play count(3).mp3", "pbp 4", "show Clock"}));
    EXPECT_EQ(st.Middle, MiddlePicture::Count3);
    EXPECT_EQ(st.PinCount, 4);
    EXPECT_EQ(st.MatchSeconds, 32) << "one second per count, none for the third";

    events.clear();
    continueMatch(st, rng, events);
    // After count three the next click draws no roll: it plays the pin-fall lines and ends the
    // match.
    EXPECT_EQ(events.log, (Strings{"pbp 15", "col 15", "end Pin-Fall"}));
    EXPECT_TRUE(st.MatchEnded);
    EXPECT_EQ(countsSeen, (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(rng.remaining(), 0u);
}

// kickOutBelow gives 10 up to 10 HP, 30 up to 20, 80 up to 30 and 90 above. At counts one and two,
// every roll below the mark resets PinCount to 0, and any other roll raises it by one.
TEST(Pin, KickOutTableIsExact) {
    const std::pair<int, int> cases[] = {{0, 10},  {10, 10}, {11, 30}, {20, 30},
                                         {21, 80}, {30, 80}, {31, 90}, {255, 90}};
    for (const auto& [hp, expected] : cases) {
        EXPECT_EQ(kickOutBelow(hp), expected);
        for (int count : {1, 2}) {
            int kickOuts = 0;
            for (int roll = 0; roll < 100; ++roll) {
                MatchState st = pinUnderWay(hp);
                st.PinCount = static_cast<std::uint8_t>(count);
                ScriptedRng rng;
                rng.roll(roll, 100);
                NullMatchEvents none;
                Pin_Attempt(st, rng, none);
                if (st.PinCount == 0)
                    ++kickOuts;
                else
                    EXPECT_EQ(st.PinCount, count + 1);
            }
            EXPECT_EQ(kickOuts, expected) << "HP " << hp << ", count " << count;
        }
    }
}

// Staying in needs two rolls at or above the mark, so the chance in 100 is (100 − mark)² / 100. At
// 10 HP that is 90 × 90 = 8100, or 81; at 30 HP it is 20 × 20 = 400, or 4.
TEST(Pin, SucceedsExactlyAsOftenAsTheTableSays) {
    // Every pair of rolls for counts 1 and 2; of 10000 pairs, 100 times the
    // chance in 100.
    const std::pair<int, int> cases[] = {{0, 81}, {10, 81}, {15, 49}, {20, 49},
                                         {25, 4}, {30, 4},  {31, 1},  {60, 1}};
    for (const auto& [hp, inHundred] : cases) {
        int pinned = 0;
        for (int first = 0; first < 100; ++first) {
            for (int second = 0; second < 100; ++second) {
                MatchState st = pinUnderWay(hp);
                ScriptedRng rng;
                rng.roll(first, 100).roll(second, 100);
                NullMatchEvents none;
                Pin_Attempt(st, rng, none);
                if (st.PinCount == 2)
                    Pin_Attempt(st, rng, none);
                pinned += st.PinCount == 3;
            }
        }
        EXPECT_EQ(pinned, inHundred * 100) << "HP " << hp;
    }
}

// A kick-out at count two zeroes PinCount and takes a second but leaves the Count2 picture. The
// next click plays the kick-out, clears the picture and rolls for control.
TEST(Pin, KickOutAtTwoLeavesThePictureForTheNextClick) {
    MatchState st = pinUnderWay(30);
    st.PinCount = 2;
    st.MatchSeconds = 40;
    ScriptedRng rng;
    rng.roll(79, 100); // 30 HP: below 80 kicks out
    RecordingEvents events;
    continueMatch(st, rng, events);
    EXPECT_EQ(st.PinCount, 0);
    EXPECT_EQ(st.Middle, MiddlePicture::Count2);
    EXPECT_EQ(st.MatchSeconds, 41);

    events.clear();
    rng.roll(70, 100); // the control roll after the kick-out: 40 v 30, side 1
    continueMatch(st, rng, events);
    EXPECT_EQ(events.log, (Strings{"stop", "play kickout.mp3", "pbp 5", "col 5",
                                   "show MiddlePicture", "show ControlMarker"}));
    EXPECT_EQ(st.Middle, MiddlePicture::None);
    EXPECT_EQ(st.ControlSide, 1);
    EXPECT_EQ(st.MatchSeconds, 41) << "the clock does not move";
    EXPECT_EQ(rng.remaining(), 0u);
}

// With PinCount and SubmissionStage both 0, neither check emits an event or draws a roll.
TEST(Pin, NothingHappensWithoutAPinUnderWay) {
    MatchState st = test::readyState(40, 30);
    ScriptedRng rng;
    RecordingEvents events;
    Pin_Attempt(st, rng, events);
    Sub_Attempt(st, rng, events);
    EXPECT_TRUE(events.log.empty());
    EXPECT_EQ(rng.used(), 0u);
}

// The click adds its body damage point first, 29 to 30, and the commentary sees it. The give-in
// moves the hold to stage 2 and costs ten seconds.
TEST(Hold, StruggleThenTapOutThenSubmission) {
    MatchState st = holdUnderWay(29);
    st.MatchSeconds = 100;
    ScriptedRng rng;
    rng.roll(1, 90); // 1 + 3 x 30 = 91: about to give up
    RecordingEvents events;
    int bdAtCommentary = -1;
    events.onCommentary = [&](Announcer, std::int16_t) { bdAtCommentary = st.SlotBD[1]; };

    continueMatch(st, rng, events);
    EXPECT_EQ(events.log, (Strings{"show BD 1", "stop", "pbp 3", "col 3", "show MiddlePicture",
                                   "play struggle.mp3", "show Clock"}));
    EXPECT_EQ(bdAtCommentary, 30);
    EXPECT_EQ(st.Middle, MiddlePicture::Hold);
    EXPECT_EQ(st.TurnRoll, 91);
    EXPECT_EQ(st.SubmissionStage, 2);
    EXPECT_EQ(st.MatchSeconds, 110);

    // The tap-out click draws no roll and leaves the clock alone. The next click ends the match;
    // each click still adds a point, taking 30 to 32.
    events.clear();
    continueMatch(st, rng, events);
    EXPECT_EQ(events.log, (Strings{"show BD 1", "stop", "pbp 18", "show MiddlePicture",
                                   "play submit.mp3", "show Clock"}))
        << "the tap-out has no colour line";
    EXPECT_EQ(st.Middle, MiddlePicture::TapOut);
    EXPECT_EQ(st.SubmissionStage, 3);
    EXPECT_EQ(st.MatchSeconds, 110);

    events.clear();
    continueMatch(st, rng, events);
    EXPECT_EQ(events.log, (Strings{"show BD 1", "pbp 16", "col 16", "end Submission"}));
    EXPECT_EQ(st.SlotBD[1], 32);
    EXPECT_TRUE(st.MatchEnded);
    EXPECT_EQ(rng.remaining(), 0u);
}

// Sub_Attempt alone adds no point. The counts fit a total of roll + 3 × BD: below 76 escapes, and
// 91 or more gives in. At BD 10, rolls 0 to 45 escape (46) and rolls 61 to 89 give in (29).
TEST(Hold, EscapeAndGiveInOddsForEveryBodyDamage) {
    for (int bd = 0; bd <= 40; ++bd) {
        int escapes = 0;
        int giveIns = 0;
        for (int roll = 0; roll < 90; ++roll) {
            MatchState st = holdUnderWay(bd);
            ScriptedRng rng;
            rng.roll(roll, 90);
            NullMatchEvents none;
            Sub_Attempt(st, rng, none);
            escapes += st.SubmissionStage == 0;
            giveIns += st.SubmissionStage == 2;
        }
        EXPECT_EQ(escapes, std::clamp(76 - 3 * bd, 0, 90)) << "BD " << bd;
        EXPECT_EQ(giveIns, std::clamp(3 * bd - 1, 0, 90)) << "BD " << bd;
    }
}

// The click first raises BD to 2, so an escape needs roll + 6 below 76, which 70 of the 90 rolls
// give.
TEST(Hold, AFreshDefenderInAOnePointHoldEscapes70In90) {
    int escapes = 0;
    for (int roll = 0; roll < 90; ++roll) {
        MatchState st = holdUnderWay(1); // the hold's own body damage
        ScriptedRng rng;
        rng.roll(roll, 90);
        NullMatchEvents none;
        continueMatch(st, rng, none); // adds this step's point: B = 2
        escapes += st.SubmissionStage == 0;
    }
    EXPECT_EQ(escapes, 70);
}

// BD 31 makes 93 even on a roll of 0, past the give-in mark.
TEST(Hold, ThirtyBodyDamageGoesStraightToTheTapOut) {
    for (int roll = 0; roll < 90; ++roll) {
        MatchState st = holdUnderWay(30);
        ScriptedRng rng;
        rng.roll(roll, 90);
        NullMatchEvents none;
        continueMatch(st, rng, none);
        ASSERT_EQ(st.SlotBD[1], 31);
        EXPECT_EQ(st.SubmissionStage, 2) << "roll " << roll;
    }
}

// An escape sets stage 0 but keeps the Hold picture. The rope break and its control roll wait for
// the next click.
TEST(Hold, EscapeIsResolvedAsARopeBreakAtTheNextClick) {
    MatchState st = holdUnderWay(0);
    ScriptedRng rng;
    rng.roll(0, 90);   // 0 + 3: escapes
    rng.roll(30, 100); // control roll after the rope break: 40 v 30, side 0
    RecordingEvents events;
    continueMatch(st, rng, events);
    EXPECT_EQ(st.SubmissionStage, 0);
    EXPECT_EQ(st.Middle, MiddlePicture::Hold);

    events.clear();
    continueMatch(st, rng, events);
    EXPECT_EQ(events.log, (Strings{"stop", "play ropebreak.mp3", "pbp 2", "col 2",
                                   "show MiddlePicture", "show ControlMarker"}));
    EXPECT_EQ(st.Middle, MiddlePicture::None);
    EXPECT_EQ(rng.remaining(), 0u);
}

// Body damage stops at 255 instead of wrapping to 0, and the hold still gives in.
TEST(Hold, BodyDamageAtTheTopOfItsByteStaysThere) {
    MatchState st = holdUnderWay(255);
    ScriptedRng rng;
    rng.roll(0, 90);
    NullMatchEvents none;
    continueMatch(st, rng, none);
    EXPECT_EQ(st.SlotBD[1], 255);
    EXPECT_EQ(st.SubmissionStage, 2);
}

// With both set, the hold is checked first: its code 3 appears and no count line does.
TEST(Hold, TakesPrecedenceOverAPinWhenBothAreSet) {
    MatchState st = holdUnderWay(0);
    st.PinCount = 2;
    ScriptedRng rng;
    rng.roll(80, 90);
    RecordingEvents events;
    continueMatch(st, rng, events);
    EXPECT_TRUE(events.contains("pbp 3"));
    EXPECT_FALSE(events.contains("pbp 4"));
}

} // namespace
} // namespace slamvale
