/*
 * Tests the loading stage of a match. This covers the slot loaders that turn a wrestler row into
 * moves, stats and style modifiers. It also covers loadMatch, which reads rows from a MatchSource
 * in a set order, sends display and commentary events, and rolls for first control. Each loadMatch
 * test scripts its rolls ahead with ScriptedRng, then compares the recorded reads, the event log
 * and the resulting state. Failure cases check that a missing row throws MatchLoadError before any
 * roll is drawn. The last test checks that a second load resets what an earlier match left behind.
 */
#include "EngineFixtures.h"
#include "ScriptedRng.h"

#include <gtest/gtest.h>

namespace slamvale {
namespace {

using test::FakeSource;
using test::RecordingEvents;
using test::ScriptedRng;
using test::wrestlerRow;
using Strings = std::vector<std::string>;

// Expected results for one style: its name, the first style move, the strike used as second move,
// and the hold used as second move when only submissions count.
struct StyleCase {
    std::int16_t style;
    const char* name;
    const char* first;
    const char* strike;
    int strikeDamage;
    const char* hold;
    int holdDamage;
};

// Listed by style number 0 to 4, so c.style is the value passed to the loader.
const StyleCase styleCases[] = {
    {0, "Aerial", "Dropkick", "Dropsault", 2, "Front Chancery", 1},
    {1, "Balanced", "Overhand Punch", "Front Kick", 1, "Front Facelock", 1},
    {2, "Brawler", "Haymaker", "Stomp", 2, "Headlock", 1},
    {3, "Power", "Forearm Club", "Headbutt", 1, "Backbreaker Submission", 2},
    {4, "Technical", "Backhand Chop", "European Uppercut", 1, "Wristlock", 1},
};

TEST(StyleMoves, SecondMoveIsAStrikeWheneverPinsOrKnockOutsCount) {
    // The six rule mixes in which pin, knock-out or both are on; each must give the strike.
    const VictoryRules strikeRules[] = {test::rulesOf(1, 1, 1), test::rulesOf(1, 0, 0),
                                        test::rulesOf(0, 0, 1), test::rulesOf(1, 1, 0),
                                        test::rulesOf(1, 0, 1), test::rulesOf(0, 1, 1)};
    for (const auto& c : styleCases) {
        for (const auto& rules : strikeRules) {
            MatchState st;
            st.Rules = rules;
            // Only the style of the row matters here; slot 2 shows that the loader writes the slot
            // it is given.
            Style_Moves(st, 2, wrestlerRow(1, "X", 30, c.style));
            SCOPED_TRACE(c.name);
            EXPECT_EQ(st.SlotStyle[2], c.name);
            const MatchMove& first = st.MoveSet[2][StyleMove1];
            EXPECT_EQ(first.Name, c.first);
            // The first style move is the same in every case: damage 1, no body damage and neither
            // flag set.
            EXPECT_EQ(first.Damage, 1);
            EXPECT_EQ(first.BodyDamage, 0);
            EXPECT_EQ(first.PinFlag, 0);
            EXPECT_EQ(first.SubFlag, 0);
            const MatchMove& second = st.MoveSet[2][StyleMove2];
            EXPECT_EQ(second.Name, c.strike);
            EXPECT_EQ(second.Damage, c.strikeDamage);
            EXPECT_EQ(second.BodyDamage, 0);
            EXPECT_EQ(second.PinFlag, 0);
            EXPECT_EQ(second.SubFlag, 0);
        }
    }
}

TEST(StyleMoves, SecondMoveIsTheStyleHoldWhenOnlySubmissionsCount) {
    for (const auto& c : styleCases) {
        MatchState st;
        // Submissions only (0,1,0) is the one mix that swaps the strike for the style's hold.
        st.Rules = test::rulesOf(0, 1, 0);
        Style_Moves(st, 1, wrestlerRow(1, "X", 30, c.style));
        SCOPED_TRACE(c.name);
        EXPECT_EQ(st.MoveSet[1][StyleMove1].Name, c.first);
        const MatchMove& second = st.MoveSet[1][StyleMove2];
        EXPECT_EQ(second.Name, c.hold);
        EXPECT_EQ(second.Damage, c.holdDamage);
        // The hold always carries body damage 1 and a set submission flag (-1), so it can end the
        // match by submission.
        EXPECT_EQ(second.BodyDamage, 1);
        EXPECT_EQ(second.PinFlag, 0);
        EXPECT_EQ(second.SubFlag, -1);
    }
}

TEST(StyleMoves, AStyleOutsideTheListGivesNoNameAndHarmlessMoves) {
    // -1 lies below the range and 5 and 40 above it; each must act as an unknown style.
    for (std::int16_t style : {std::int16_t(-1), std::int16_t(5), std::int16_t(40)}) {
        MatchState st;
        // Earlier values are planted first to show the loader clears them instead of leaving them
        // in place.
        st.SlotStyle[0] = "Power";
        st.MoveSet[0][StyleMove1].Name = "Old";
        st.MoveSet[0][StyleMove1].Damage = 9;
        Style_Moves(st, 0, wrestlerRow(1, "X", 30, style));
        EXPECT_EQ(st.SlotStyle[0], "");
        for (int i : {StyleMove1, StyleMove2}) {
            EXPECT_EQ(st.MoveSet[0][i].Name, "");
            EXPECT_EQ(st.MoveSet[0][i].Damage, 0);
            EXPECT_EQ(st.MoveSet[0][i].BodyDamage, 0);
            EXPECT_EQ(st.MoveSet[0][i].SubFlag, 0);
        }
    }
}

TEST(WrestlerMoves, CopiesTheFiveMovesAndTheFinisherAndTakesOnlyMinusOneAsTrue) {
    // Columns are chosen to hit each edge: flags of 1 and 2 that are not -1, and damages below 0
    // and above 255.
    WrestlerData row = wrestlerRow(1, "X", 30);
    row.MovePin = {-1, 1, 0, 0, 0};
    row.MoveSub = {0, 0, -1, 2, 0};
    row.MoveDamage = {0, 300, -4, 5, 255};
    row.MoveSubDamage = {1, 2, 3, 4, 256};
    row.FinisherSub = -1;
    row.FinisherPin = 0;
    MatchState st;
    Wrestler_Moves(st, 3, row);

    const auto& m = st.MoveSet[3];
    // The five moves go to indexes 2 to 6 and the finisher to 7, e.g. move 1 "Arm Drag" at 2 and
    // move 5 "Moonsault" at 6.
    EXPECT_EQ(m[2].Name, "Arm Drag");
    EXPECT_EQ(m[6].Name, "Moonsault");
    EXPECT_EQ(m[7].Name, "Final Drop");
    EXPECT_EQ(m[7].Damage, 10);
    EXPECT_EQ(m[7].BodyDamage, 2);
    EXPECT_EQ(m[7].SubFlag, -1);
    EXPECT_EQ(m[7].PinFlag, 0);
    EXPECT_EQ(m[2].PinFlag, -1);
    EXPECT_EQ(m[3].PinFlag, 0) << "a column holding 1 is not true";
    EXPECT_EQ(m[4].SubFlag, -1);
    EXPECT_EQ(m[5].SubFlag, 0) << "a column holding 2 is not true";
    // Numbers that do not fit a byte stop at its ends instead of wrapping.
    EXPECT_EQ(m[3].Damage, 255);
    EXPECT_EQ(m[4].Damage, 0);
    EXPECT_EQ(m[6].Damage, 255);
    EXPECT_EQ(m[6].BodyDamage, 255);
    EXPECT_EQ(st.MoveSet[3][StyleMove1].Name, "") << "style moves are not touched";
}

TEST(WrestlerStats, FillsNameHitPointsPicturesAndClearsDamageAndShift) {
    MatchState st;
    // Damage and shift start non-zero so the test shows Wrestler_Stats resets them for the new
    // wrestler.
    st.SlotBD[1] = 17;
    st.ShiftUsed[1] = -1;
    Wrestler_Stats(st, 1, wrestlerRow(5, "Blaze", 47));
    EXPECT_EQ(st.Setup.MatchWrestlerName[1], "Blaze");
    EXPECT_EQ(st.SlotHP[1], 47);
    EXPECT_EQ(st.SlotBD[1], 0);
    EXPECT_EQ(st.ShiftUsed[1], 0);
    EXPECT_EQ(st.PictureFile[1], "Blaze.jpg");
    EXPECT_EQ(st.MusicFile[1], "Blaze.mp3");
}

TEST(StyleBonus, EveryPairingOfStyles) {
    // Rows: side 0's style, columns: side 1's style, in the order Aerial,
    // Balanced, Brawler, Power, Technical. Each cell is side 0's modifier.
    const int expected[5][5] = {
        {0, 0, 0, 1, -1}, // Aerial: beaten by Power, beats Technical
        {0, 0, 0, 0, 0},  // Balanced: never
        {0, 0, 0, -1, 1}, // Brawler: beats Power, beaten by Technical
        {-1, 0, 1, 0, 0}, // Power: beats Aerial, beaten by Brawler
        {1, 0, -1, 0, 0}, // Technical: beaten by Aerial, beats Brawler
    };
    // readyState gives side 0 style a and side 1 style b; side 1 is checked against the transposed
    // cell, and the table gives it the negated value of side 0's.
    for (std::int16_t a = 0; a < 5; ++a) {
        for (std::int16_t b = 0; b < 5; ++b) {
            MatchState st = test::readyState(30, 30, {}, a, b);
            SCOPED_TRACE(st.SlotStyle[0] + " v " + st.SlotStyle[1]);
            EXPECT_EQ(st.StyleModifier[0], expected[a][b]);
            EXPECT_EQ(st.StyleModifier[1], expected[b][a]);
        }
    }
}

TEST(StyleBonus, FollowsTheWrestlersInTheRingNotTheSlots) {
    // A tag state with slot 0 Balanced and slot 1 Aerial; slot 2 is then switched to Power by
    // hand.
    MatchState st = test::readyState(30, 30, {}, test::Balanced, test::Aerial, true);
    st.SlotStyle[2] = "Power";
    Style_Bonus(st);
    // Slot 2's Power does not count while slot 0 is the one in the ring.
    EXPECT_EQ(st.StyleModifier[0], 0);
    // Swapping slot 2 into the ring makes it Power against Aerial, giving -1 and 1 as in the
    // table.
    st.ActiveSlot[0] = 2;
    st.PartnerSlot[0] = 0;
    Style_Bonus(st);
    EXPECT_EQ(st.StyleModifier[0], -1);
    EXPECT_EQ(st.StyleModifier[1], 1);
}

TEST(Loading, SinglesNonTitleMatchInOrder) {
    FakeSource source = test::standardSource();
    RecordingEvents events;
    ScriptedRng rng;
    rng.roll(10, 100); // equal HP: below 49 gives side 1 control
    MatchState st;
    // All three rules on give the caption "Normal".
    loadMatch(st, test::singlesSetup(), test::rulesOf(1, 1, 1), source, rng, events);

    // No belt ID is set, so no belt is read; wrestlers are read before announcers.
    EXPECT_EQ(source.reads,
              (Strings{"wrestler 11", "wrestler 12", "announcer 21", "announcer 22"}));
    // A non-title match opens with commentary codes 0 for both announcers and no opening texts.
    EXPECT_EQ(events.log, (Strings{"show RulesCaption", "prepare falltomat.mp3", "show MatchLayout",
                                   "show ActiveInfo", "show Announcers", "pbp 0", "col 0",
                                   "show ControlMarker"}));
    EXPECT_EQ(st.MatchRulesCaption, "Normal");
    EXPECT_EQ(st.Setup.MatchWrestlerName[0], "Ace");
    EXPECT_EQ(st.Setup.MatchWrestlerName[1], "Blaze");
    EXPECT_EQ(st.MatchAnnouncerName[0], "Pat");
    EXPECT_EQ(st.MatchAnnouncerName[1], "Cole");
    EXPECT_EQ(st.MatchAnnouncerPicture[1], "cole.jpg");
    EXPECT_EQ(st.MatchBeltName, "");
    EXPECT_EQ(st.ActiveSlot[0], 0);
    EXPECT_EQ(st.ActiveSlot[1], 1);
    EXPECT_EQ(st.StyleModifier[0], -1); // Power against Aerial
    EXPECT_EQ(st.StyleModifier[1], 1);
    EXPECT_EQ(st.ControlSide, 1);
    EXPECT_EQ(st.DefendSide, 0);
    EXPECT_EQ(st.ControlShown, (std::array<bool, 2>{false, true}));
    EXPECT_EQ(st.MoveSet[0][FinisherMove].Name, "Final Drop");
    // Nothing is left in the script, so loading drew exactly one roll, the control roll; at 40 HP
    // nothing further is rolled.
    EXPECT_EQ(rng.remaining(), 0u);
}

TEST(Loading, TagTitleMatchReadsBeltPartnersThenStarters) {
    FakeSource source = test::standardSource();
    MatchSetup setup = test::tagSetup();
    setup.MatchBeltId = 31;
    setup.ChampionNames = "Crank & Ace";
    RecordingEvents events;
    ScriptedRng rng;
    rng.roll(70, 100); // equal HP: 49 or more gives side 0 control
    MatchState st;
    loadMatch(st, setup, test::rulesOf(1, 0, 0), source, rng, events);

    // The belt is read first, then the partners in slots 2 and 3, then the starters in slots 0 and
    // 1.
    EXPECT_EQ(source.reads, (Strings{"belt 31", "wrestler 13", "wrestler 14", "wrestler 11",
                                     "wrestler 12", "announcer 21", "announcer 22"}));
    EXPECT_EQ(events.log,
              (Strings{"show RulesCaption", "prepare falltomat.mp3", "show Belt",
                       "show MatchLayout", "show PartnerInfo", "show ActiveInfo", "show Announcers",
                       "text replace", "text append", "show ControlMarker"}));
    EXPECT_EQ(st.MatchBeltName, "Vale");
    EXPECT_EQ(st.MatchBeltPicture, "vale.jpg");
    // Each side's partner is the slot two above its starter.
    EXPECT_EQ(st.PartnerSlot[0], 2);
    EXPECT_EQ(st.PartnerSlot[1], 3);
    EXPECT_EQ(st.Setup.MatchWrestlerName[3], "Dart");
    EXPECT_EQ(st.ApronTurns, (std::array<std::uint8_t, 2>{0, 0}));
    EXPECT_EQ(st.MatchRulesCaption, "Pin-Falls Only");
    EXPECT_EQ(st.ControlSide, 0);
    ASSERT_EQ(events.texts.size(), 2u);
    // The first line lists each team in slot order, Ace and Crank, even though the champions are
    // given as "Crank & Ace"; matching them counts as a defence, hence "will be on the line".
    EXPECT_EQ(events.texts[0],
              "replace: Pat: In our next match, the Vale Championships will be on the line as Ace "
              "and Crank take on Blaze and Dart in a Pin-Falls Only Tag Team Match.\r\n\r\n");
    EXPECT_EQ(events.texts[1], "append: Cole: It should be an interesting match as Crank & Ace "
                               "will be looking to come out of this match with their titles "
                               "intact.");
}

TEST(Loading, ABeltIdBelowOneIsNoTitleMatch) {
    // Both zero and a negative ID must act as no belt.
    for (std::int16_t belt : {std::int16_t(0), std::int16_t(-3)}) {
        FakeSource source = test::standardSource();
        MatchSetup setup = test::singlesSetup();
        setup.MatchBeltId = belt;
        setup.ChampionNames = "Ace";
        RecordingEvents events;
        ScriptedRng rng;
        // One roll is scripted because loading draws only the control roll here.
        rng.roll(0, 100);
        MatchState st;
        loadMatch(st, setup, {}, source, rng, events);
        EXPECT_FALSE(events.contains("show Belt"));
        EXPECT_TRUE(events.texts.empty());
        EXPECT_EQ(events.commentaryOnly(), (Strings{"pbp 0", "col 0"}));
        // Without a title the first read is the first wrestler, not a belt.
        EXPECT_EQ(source.reads.front(), "wrestler 11");
    }
}

struct OpeningCase {
    bool tag;
    const char* champions;
    const char* first;
    const char* second;
};

TEST(Loading, TitleOpeningLinesForEveryCase) {
    // Cases cover a vacant belt, champions who are not in the match, and champions who are, for
    // tag and singles matches; "None" is what marks a vacant belt.
    const OpeningCase cases[] = {
        {true, "None",
         "Pat: This next match is a Normal Tag Team Match for the vacant Vale "
         "Championships.\r\n\r\n",
         "Cole: That's right. Ace and Crank will take on the team of Blaze and Dart for the right "
         "to be called the champions."},
        {true, "Eve & Finn",
         "Pat: Up next, we have Ace and Crank taking on Blaze and Dart in a Normal Tag Team Match "
         "for the Vale Championships.\r\n\r\n",
         "Cole: That's right, but the current champions, Eve & Finn aren't in this match so I "
         "guess that means that no matter what, we are going to have new Vale Champions."},
        {true, "Dart & Blaze",
         "Pat: In our next match, the Vale Championships will be on the line as Ace and Crank take "
         "on Blaze and Dart in a Normal Tag Team Match.\r\n\r\n",
         "Cole: It should be an interesting match as Dart & Blaze will be looking to come out of "
         "this match with their titles intact."},
        // Names of one team member from each side are no team of this match.
        {true, "Ace & Blaze",
         "Pat: Up next, we have Ace and Crank taking on Blaze and Dart in a Normal Tag Team Match "
         "for the Vale Championships.\r\n\r\n",
         "Cole: That's right, but the current champions, Ace & Blaze aren't in this match so I "
         "guess that means that no matter what, we are going to have new Vale Champions."},
        {false, "None",
         "Pat: This next match is a Normal Match and it's for the vacant Vale "
         "Championship.\r\n\r\n",
         "Cole: That's right. Ace and Blaze will be going at it and when it's all said and done, "
         "we will finally have a new champion."},
        {false, "Gus",
         "Pat: Up next, we have Ace going up against Blaze in a Normal Match for the Vale "
         "Championship.\r\n\r\n",
         "Cole: For some reason or another, the current champion, Gus isn't in this match and "
         "because of that, we are going to have a new Vale Champion no matter who wins here."},
        {false, "Blaze",
         "Pat: In our next match, the Vale Championship will be at stake as Ace takes on Blaze in "
         "a "
         "Normal Match.\r\n\r\n",
         "Cole: It should be an interesting match as Blaze tries to successfully defend the "
         "title."},
        // The comparison is exact: another letter case is another name.
        {false, "blaze",
         "Pat: Up next, we have Ace going up against Blaze in a Normal Match for the Vale "
         "Championship.\r\n\r\n",
         "Cole: For some reason or another, the current champion, blaze isn't in this match and "
         "because of that, we are going to have a new Vale Champion no matter who wins here."},
    };
    for (const auto& c : cases) {
        MatchState st;
        st.Setup = c.tag ? test::tagSetup() : test::singlesSetup();
        st.Setup.MatchWrestlerName = {"Ace", "Blaze", "Crank", "Dart"};
        st.Setup.ChampionNames = c.champions;
        st.MatchAnnouncerName = {"Pat", "Cole"};
        st.MatchRulesCaption = "Normal";
        st.MatchBeltName = "Vale";
        // titleOpening is called directly on a filled state, so no source, roll or events are
        // needed; it returns the two lines loadMatch sends as the replace and append texts.
        const OpeningLines lines = titleOpening(st);
        SCOPED_TRACE(c.champions);
        EXPECT_EQ(lines.first, c.first);
        EXPECT_EQ(lines.second, c.second);
    }
}

TEST(Loading, EveryTeamOrderOfTheChampionsCountsAsDefending) {
    // Either member order of either team is accepted as the defending champions.
    for (const char* names : {"Ace & Crank", "Crank & Ace", "Blaze & Dart", "Dart & Blaze"}) {
        MatchState st;
        st.Setup = test::tagSetup();
        st.Setup.MatchWrestlerName = {"Ace", "Blaze", "Crank", "Dart"};
        st.Setup.ChampionNames = names;
        st.MatchBeltName = "Vale";
        EXPECT_NE(titleOpening(st).first.find("will be on the line"), std::string::npos) << names;
    }
}

TEST(Loading, AMissingRowStopsTheLoadingWithAClearMessage) {
    // Each case removes or redirects one row and gives the message expected for it.
    struct Case {
        const char* what;
        std::function<void(FakeSource&, MatchSetup&)> breakIt;
        const char* message;
    };
    const Case cases[] = {
        {"wrestler", [](FakeSource& s, MatchSetup&) { s.wrestlers.erase(12); },
         "The wrestler with ID 12 no longer exists, so the match cannot start."},
        {"announcer", [](FakeSource& s, MatchSetup&) { s.announcers.erase(22); },
         "The announcer with ID 22 no longer exists, so the match cannot start."},
        {"belt", [](FakeSource&, MatchSetup& m) { m.MatchBeltId = 99; },
         "The championship with ID 99 no longer exists, so the match cannot start."},
    };
    for (const auto& c : cases) {
        FakeSource source = test::standardSource();
        MatchSetup setup = test::singlesSetup();
        // A fresh source and setup per case, so only one row is ever missing.
        c.breakIt(source, setup);
        RecordingEvents events;
        ScriptedRng rng;
        MatchState st;
        try {
            loadMatch(st, setup, {}, source, rng, events);
            // Reached only if loadMatch returned without throwing.
            ADD_FAILURE() << c.what << ": loading went on";
        } catch (const MatchLoadError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // No rolls are scripted, and used() shows none was asked for, so the check for missing
        // rows comes before the control roll.
        EXPECT_EQ(rng.used(), 0u) << "no control roll for a match that did not load";
    }
}

TEST(Loading, FirstControlRollCanAlreadyUnlockAFinisher) {
    FakeSource source = test::standardSource();
    // Ace stays at 40 while Blaze drops to 12, so side 0 is healthier and its opponent is at 20 or
    // less.
    source.wrestlers[12].HP = 12;
    RecordingEvents events;
    ScriptedRng rng;
    rng.roll(68, 100); // side 0 healthier, opponent at 20 or less: below 69 is side 0
    MatchState st;
    loadMatch(st, test::singlesSetup(), {}, source, rng, events);
    EXPECT_EQ(st.ControlSide, 0);
    EXPECT_TRUE(st.FinisherShown[0]);
    EXPECT_FALSE(st.FinisherShown[1]);
    // The last six log entries: after the control marker, side 0 taking control against a weak
    // opponent stops the music, plays the unlock sound, shows side 0's finisher labels and sends
    // commentary code 8.
    const Strings tail(events.log.end() - 6, events.log.end());
    EXPECT_EQ(tail, (Strings{"show ControlMarker", "stop", "play unlock.mp3",
                             "show FinisherLabels 0", "pbp 8", "col 8"}));
}

TEST(Loading, FirstControlRollCanGrantAMomentumShift) {
    FakeSource source = test::standardSource();
    // Blaze at 4 HP is far weaker than Ace at 40.
    source.wrestlers[12].HP = 4;
    RecordingEvents events;
    ScriptedRng rng;
    rng.roll(69, 100); // 69 or more: the weaker side 1 gets control
    rng.roll(90, 100); // the shift roll
    MatchState st;
    loadMatch(st, test::singlesSetup(), {}, source, rng, events);
    EXPECT_EQ(st.ControlSide, 1);
    // The shift lifts Blaze from the row's 4 HP to 19, a gain of 15.
    EXPECT_EQ(st.SlotHP[1], 19);
    EXPECT_EQ(st.ShiftUsed[1], -1);
    EXPECT_TRUE(st.ShiftShown[1]);
    // Both scripted rolls are used: one for control and one for the shift.
    EXPECT_EQ(rng.remaining(), 0u);
}

TEST(Loading, LoadingAgainStartsFromAFreshState) {
    FakeSource source = test::standardSource();
    // Events are discarded; only the state after the second load is checked.
    NullMatchEvents events;
    ScriptedRng rng;
    // One control roll for each of the two loads.
    rng.roll(0, 100).roll(0, 100);
    MatchState st;
    loadMatch(st, test::tagSetup(), {}, source, rng, events);
    // Fields are dirtied after a tag load, including damage in slot 2, which a singles load never
    // fills, so only a full reset can clear it.
    st.MatchEnded = true;
    st.PinCount = 3;
    st.SlotBD[2] = 40;
    st.MatchSeconds = 900;
    st.Middle = MiddlePicture::Count2;
    st.FinisherShown = {true, true};
    loadMatch(st, test::singlesSetup(), {}, source, rng, events);
    EXPECT_FALSE(st.MatchEnded);
    EXPECT_EQ(st.PinCount, 0);
    EXPECT_EQ(st.SlotBD[2], 0);
    EXPECT_EQ(st.MatchSeconds, 0);
    EXPECT_EQ(st.Middle, MiddlePicture::None);
    EXPECT_EQ(st.FinisherShown, (std::array<bool, 2>{false, false}));
    EXPECT_FALSE(st.Setup.isTag());
}

} // namespace
} // namespace slamvale
