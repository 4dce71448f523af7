/*
 * Covers tag matches: the per-click roll that decides whether the side in control tags, Make_Tag
 * swapping the active and apron wrestlers or running a double team, and partnerRecovery healing
 * the apron partner of a side that has tagged. Tests script each roll, check the ordered event log
 * and require every scripted roll to be used.
 */
#include "EngineFixtures.h"
#include "ScriptedRng.h"

#include <gtest/gtest.h>

namespace slamvale {
namespace {

using test::RecordingEvents;
using test::ScriptedRng;
using Strings = std::vector<std::string>;

// The final true makes readyState build a tag match, with both styles balanced.
MatchState tagMatch(int hp0, int hp1, VictoryRules rules = {}) {
    return test::readyState(hp0, hp1, rules, test::Balanced, test::Balanced, true);
}

// Rolls 1 to 99 come from draws 0 to 98 plus one. Up to 20 HP, 19 rolls tag; at exactly 21 HP none
// do; above 21 HP nine do. tagsOut must agree roll by roll. HasTagged[0] of -1 marks side 0 as
// having tagged.
TEST(TagDecision, OddsAt20And21And22HP) {
    const std::pair<int, int> cases[] = {{5, 19}, {20, 19}, {21, 0}, {22, 9}, {60, 9}};
    for (const auto& [hp, expected] : cases) {
        int tags = 0;
        for (int roll = 1; roll <= 99; ++roll) {
            MatchState st = tagMatch(hp, 40);
            st.FinisherShown = {true, true};
            ScriptedRng rng;
            rng.roll(roll - 1, 99);
            for (int i = 0; i < 4; ++i)
                rng.draw(0.1); // tag kind or move roll, control roll, shift roll
            NullMatchEvents none;
            continueMatch(st, rng, none);
            const bool tagged = st.HasTagged[0] == -1;
            tags += tagged;
            EXPECT_EQ(tagged, tagsOut(hp, roll)) << "HP " << hp << " roll " << roll;
        }
        EXPECT_EQ(tags, expected) << "HP " << hp;
    }
}

// Singles skip the tag roll, so the first draw is the move roll and only two draws are used.
TEST(TagDecision, SinglesMatchesNeverDrawATagRoll) {
    MatchState st = test::readyState(10, 40);
    ScriptedRng rng;
    rng.roll(35, 109).roll(0, 100); // straight to the move roll 36: style move 2
    NullMatchEvents none;
    continueMatch(st, rng, none);
    EXPECT_EQ(st.CurrentMove, "Front Kick");
    EXPECT_EQ(rng.remaining(), 0u);
}

TEST(MakeTag, SwapsTheSideAndRaisesTheTagInOrder) {
    // Side 0 at 18 HP tags on roll 81. The incoming wrestler's Power style replaces Balanced, so
    // both style modifiers are worked out again for Power against Aerial. The tag takes eight
    // seconds, 10 to 18, and resets side 0's apron counter and LineRoll.
    MatchState st = test::readyState(18, 40, {}, test::Balanced, test::Aerial, true);
    st.SlotStyle[2] = "Power"; // the incoming partner changes the style pairing
    st.MatchSeconds = 10;
    st.ApronTurns = {3, 3};
    ScriptedRng rng;
    rng.roll(80, 99);  // tag roll 81 at 18 HP: tags
    rng.roll(0, 3);    // an ordinary tag
    rng.roll(90, 100); // control after the tag: 30 v 40, side 0 at 59 or more
    RecordingEvents events;
    int activeAtCommentary = -1;
    events.onCommentary = [&](Announcer, std::int16_t) { activeAtCommentary = st.ActiveSlot[0]; };
    continueMatch(st, rng, events);

    EXPECT_EQ(events.log, (Strings{"pbp 1", "col 1", "stop", "play tag.mp3", "show ActiveInfo",
                                   "show PartnerInfo", "show ControlMarker", "show Clock"}));
    EXPECT_EQ(activeAtCommentary, 2) << "the commentary sees the wrestler who came in";
    EXPECT_EQ(st.ActiveSlot[0], 2);
    EXPECT_EQ(st.PartnerSlot[0], 0);
    EXPECT_EQ(st.ActiveSlot[1], 1);
    EXPECT_EQ(st.HasTagged[0], -1);
    EXPECT_EQ(st.HasTagged[1], 0);
    EXPECT_EQ(st.ApronTurns[0], 0);
    EXPECT_EQ(st.ApronTurns[1], 4) << "side 1 has not tagged: its counter only grows";
    EXPECT_EQ(st.MatchSeconds, 18);
    EXPECT_EQ(st.LineRoll, 0);
    EXPECT_EQ(st.SlotHP[0], 18);
    EXPECT_EQ(st.SlotHP[1], 40);
    EXPECT_EQ(st.StyleModifier[0], -1) << "Power now faces Aerial";
    EXPECT_EQ(st.StyleModifier[1], 1);
    EXPECT_EQ(st.ControlSide, 0);
    EXPECT_EQ(rng.remaining(), 0u);
}

// Kinds 0 and 1 are ordinary tags, each followed by a control roll. ControlSide is set back before
// the second tag because Make_Tag swaps the pair of the side in control.
TEST(MakeTag, EachTagOfASideSwapsItsPairBack) {
    MatchState st = tagMatch(30, 30);
    NullMatchEvents none;
    for (std::uint8_t side : {0, 1}) {
        st.ControlSide = side;
        st.DefendSide = static_cast<std::uint8_t>(1 - side);
        const std::uint8_t starter = side;
        const std::uint8_t partner = static_cast<std::uint8_t>(side + 2);
        ScriptedRng rng;
        rng.roll(0, 3).roll(0, 100).roll(1, 3).roll(0, 100);
        Make_Tag(st, rng, none);
        EXPECT_EQ(st.ActiveSlot[side], partner);
        EXPECT_EQ(st.PartnerSlot[side], starter);
        st.ControlSide = side;
        st.DefendSide = static_cast<std::uint8_t>(1 - side);
        Make_Tag(st, rng, none);
        EXPECT_EQ(st.ActiveSlot[side], starter);
        EXPECT_EQ(st.PartnerSlot[side], partner);
    }
}

// Every kind in [0, TagKindCount) is tried. One gives the double team, code 19, taking 6 HP (40 to
// 34); the rest give code 1 and no damage.
TEST(MakeTag, OneTagInThreeIsADoubleTeam) {
    int doubles = 0;
    for (int kind = 0; kind < TagKindCount; ++kind) {
        MatchState st = tagMatch(30, 40);
        ScriptedRng rng;
        rng.roll(kind, TagKindCount).roll(0, 100);
        RecordingEvents events;
        Make_Tag(st, rng, events);
        if (events.contains("pbp 19")) {
            ++doubles;
            EXPECT_EQ(st.SlotHP[1], 34);
        } else {
            EXPECT_EQ(st.SlotHP[1], 40);
            EXPECT_TRUE(events.contains("pbp 1"));
        }
    }
    EXPECT_EQ(doubles, 1);
}

// The damage and the swap both land before the commentary, which sees 34 HP and slot 2 in. The
// colour line uses code 18, and the tag takes eight seconds.
TEST(MakeTag, DoubleTeamHitsTheDefenderBeforeTheCommentary) {
    MatchState st = tagMatch(30, 40);
    ScriptedRng rng;
    rng.roll(DoubleTeam, TagKindCount).roll(0, 100);
    RecordingEvents events;
    int hpAtCommentary = -1;
    int activeAtCommentary = -1;
    events.onCommentary = [&](Announcer, std::int16_t) {
        hpAtCommentary = st.SlotHP[1];
        activeAtCommentary = st.ActiveSlot[0];
    };
    Make_Tag(st, rng, events);
    EXPECT_EQ(events.log, (Strings{"pbp 19", "col 18", "stop", "play falltomat.mp3",
                                   "show ActiveInfo", "show PartnerInfo", "show ControlMarker"}));
    EXPECT_EQ(hpAtCommentary, 34);
    EXPECT_EQ(activeAtCommentary, 2);
    EXPECT_EQ(st.MatchSeconds, 8);
    EXPECT_EQ(rng.remaining(), 0u);
}

// A double team on 5 HP leaves 0 rather than going below it. Control stays with side 0 and no
// control roll or marker follows, so the next click is the knock-out. CurrentMove and
// CurrentDamage become the double team and 6, replacing the apron wrestler's move.
TEST(MakeTag, DoubleTeamThatLeavesTheDefenderAtZeroKeepsControlForTheKnockOut) {
    MatchState st = tagMatch(30, 5);
    // The last move before the tag was the tagging wrestler's, now on the apron.
    st.CurrentMove = "Apron Suplex";
    st.CurrentDamage = "4";
    ScriptedRng rng;
    rng.roll(DoubleTeam, TagKindCount); // no control roll follows
    RecordingEvents events;
    std::string moveAtCommentary;
    events.onCommentary = [&](Announcer, std::int16_t) { moveAtCommentary = st.CurrentMove; };
    Make_Tag(st, rng, events);
    EXPECT_EQ(st.SlotHP[1], 0);
    EXPECT_EQ(st.ControlSide, 0);
    EXPECT_FALSE(events.contains("show ControlMarker"));
    EXPECT_EQ(rng.remaining(), 0u);
    EXPECT_EQ(moveAtCommentary, "double team move");

    events.clear();
    continueMatch(st, rng, events);
    EXPECT_EQ(events.log, (Strings{"pbp 17", "col 17", "end Knock-Out"}));
    // The knock-out lines that name the move name the double-team.
    EXPECT_EQ(moveAtCommentary, "double team move");
    EXPECT_EQ(st.CurrentDamage, "6");
}

// Each click raises every side's apron counter. For a side that has tagged, the apron partner
// gains 1 HP when the counter reaches 4, which resets it. Side 1 counts too but heals nothing
// until it tags.
TEST(PartnerRecovery, OnlyAfterTheSidesFirstTagAndEveryFourthClick) {
    MatchState st = tagMatch(30, 30);
    st.SlotHP[2] = 10;
    st.SlotHP[3] = 10;
    st.HasTagged[0] = -1; // side 0 tagged: Crank (slot 2) rests on the apron
    RecordingEvents events;
    for (int click = 1; click <= 3; ++click)
        partnerRecovery(st, events);
    EXPECT_EQ(st.SlotHP[2], 10);
    EXPECT_TRUE(events.log.empty());
    partnerRecovery(st, events);
    EXPECT_EQ(st.SlotHP[2], 11);
    EXPECT_EQ(st.ApronTurns[0], 0);
    EXPECT_EQ(events.log, (Strings{"show PartnerInfo"}));
    EXPECT_EQ(st.SlotHP[3], 10) << "side 1 has not tagged yet";
    EXPECT_EQ(st.ApronTurns[1], 4);
    for (int click = 0; click < 4; ++click)
        partnerRecovery(st, events);
    EXPECT_EQ(st.SlotHP[2], 12);
    EXPECT_EQ(st.SlotHP[3], 10);
}

// The counters saturate at 255, and marking side 1 as tagged afterwards still heals nothing.
TEST(PartnerRecovery, ACounterThatNeverResetsStopsAt255) {
    MatchState st = tagMatch(30, 30);
    NullMatchEvents none;
    for (int click = 0; click < 300; ++click)
        partnerRecovery(st, none);
    EXPECT_EQ(st.ApronTurns[0], 255);
    EXPECT_EQ(st.ApronTurns[1], 255);
    st.HasTagged[1] = -1;
    partnerRecovery(st, none);
    EXPECT_EQ(st.SlotHP[3], 30) << "only a tag restarts a counter that has stopped";
}

// Recovery runs at the start of a pin click, before the pin picture: side 0 reaches 4 and heals
// slot 2, while side 1 goes from 1 to 2. A click on a knocked-out defender ends first and leaves
// both counters at 3.
TEST(PartnerRecovery, RunsEveryClickBeforeThePinButNotOnTheKnockOut) {
    MatchState st = tagMatch(30, 30);
    st.HasTagged = {-1, -1};
    st.ApronTurns = {3, 1};
    st.PinCount = 1;
    ScriptedRng rng;
    rng.roll(99, 100);
    RecordingEvents events;
    continueMatch(st, rng, events);
    ASSERT_GE(events.log.size(), 2u);
    EXPECT_EQ(events.log[0], "show PartnerInfo");
    EXPECT_EQ(events.log[1], "show MiddlePicture");
    EXPECT_EQ(st.SlotHP[2], 31);
    EXPECT_EQ(st.ApronTurns, (std::array<std::uint8_t, 2>{0, 2}));

    st.SlotHP[1] = 0;
    st.ApronTurns = {3, 3};
    events.clear();
    continueMatch(st, rng, events);
    EXPECT_EQ(events.log, (Strings{"pbp 17", "col 17", "end Knock-Out"}));
    EXPECT_EQ(st.ApronTurns, (std::array<std::uint8_t, 2>{3, 3}));
}

} // namespace
} // namespace slamvale
