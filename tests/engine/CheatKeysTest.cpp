/*
 * Tests performCheat, which handles each cheat key, against a fake wrestler and belt source,
 * scripted dice rolls and an event recorder. Each test checks what a key changes in the match
 * state, in the run's victory rules and in the event log. FakeCheatSource records every exclusion
 * list and every row it reads, so a test can tell which wrestlers a draw left out and which rows
 * were fetched. Keys ties one source, one rules record and one recorder to every press, and curse
 * builds a finished curse on a fixed state. Each ScriptedRng lists its rolls in the order the key
 * draws them, and most tests check that the script is used up exactly.
 */
#include "engine/CheatKeys.h"
#include "EngineFixtures.h"
#include "ScriptedRng.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace slamvale {
namespace {

using test::RecordingEvents;
using test::ScriptedRng;
using Strings = std::vector<std::string>;

// Belts and wrestlers handed to the keys without a store; remembers what the
// keys asked to leave out.
class FakeCheatSource : public CheatSource {
public:
    // Parallel to beltTypes: belts[i] has type beltTypes[i], so the two vectors must keep the same
    // length and the same order.
    std::vector<BeltChoice> belts; // of every type; Type in `beltTypes`
    std::vector<std::int16_t> beltTypes;
    std::vector<WrestlerData> wrestlers;
    // Gets one entry per call of wrestlerIdsExcept, in call order, so a test can check both what
    // each draw left out and how many draws a key made.
    std::vector<std::vector<std::int16_t>> exclusions;
    // Holds every id passed to wrestler(), whether found or not, in call order.
    std::vector<std::int16_t> rowReads; // only the drawn wrestler is read whole
    // Counts the calls of beltsOfType.
    int beltReads = 0;
    // Picture file names for which pictureFails answers true. A name must match exactly.
    std::vector<std::string> unreadablePictures;

    // Keeps the belts of the asked type in their stored order, so a scripted roll picks by
    // position among them. With the roster below, type 0 gives Vale then Harbour, so a roll of 1
    // of 2 names Harbour.
    std::vector<BeltChoice> beltsOfType(std::int16_t type) override {
        ++beltReads;
        std::vector<BeltChoice> out;
        for (std::size_t i = 0; i < belts.size(); ++i)
            if (beltTypes[i] == type)
                out.push_back(belts[i]);
        return out;
    }
    // Logs the exclusion list, then returns the remaining IDs in roster order. The tests' rolls
    // index into that order: with Blaze left out, roll 1 over Ace, Crank, Dart, Echo, Flint and
    // Gale is Crank.
    std::vector<std::int16_t> wrestlerIdsExcept(std::span<const std::int16_t> excluded) override {
        exclusions.emplace_back(excluded.begin(), excluded.end());
        std::vector<std::int16_t> out;
        for (const WrestlerData& w : wrestlers)
            if (std::find(excluded.begin(), excluded.end(), w.ID) == excluded.end())
                out.push_back(w.ID);
        return out;
    }
    // Logs the read before searching, so a read of an unknown id is still recorded. Returns the
    // first row with that id, or nullopt if there is none.
    std::optional<WrestlerData> wrestler(std::int16_t id) override {
        rowReads.push_back(id);
        for (const WrestlerData& w : wrestlers)
            if (w.ID == id)
                return w;
        return std::nullopt;
    }
    // True only for a name listed in unreadablePictures, which lets a test make one intruder's
    // picture fail.
    bool pictureFails(std::string_view file) override {
        return std::find(unreadablePictures.begin(), unreadablePictures.end(), file) !=
               unreadablePictures.end();
    }
};

// The four wrestlers of the fixtures' matches (IDs 11 to 14) and three more.
FakeCheatSource roster() {
    // Built fresh on each call, so each Keys edits its own roster.
    FakeCheatSource s;
    s.wrestlers = {test::wrestlerRow(11, "Ace", 40),
                   test::wrestlerRow(12, "Blaze", 40),
                   test::wrestlerRow(13, "Crank", 30),
                   test::wrestlerRow(14, "Dart", 30),
                   test::wrestlerRow(15, "Echo", 44, test::Power),
                   test::wrestlerRow(16, "Flint", 33, test::Aerial),
                   test::wrestlerRow(17, "Gale", 25, test::Technical)};
    // Echo, at index 4, is the only row given a finisher here. The run-in tests expect it to take
    // 12 HP from each victim and add 3 BD.
    s.wrestlers[4].FinisherName = "Echo Chamber";
    s.wrestlers[4].FinisherDamage = 12;
    s.wrestlers[4].FinisherSubDamage = 3;
    // Two belts of type 0 and one of type 1. The title tests expect a singles match to draw
    // between Vale and Harbour and a tag match to find only Twin.
    s.belts = {{31, "Vale", "vale.jpg"}, {32, "Harbour", "harbour.jpg"}, {33, "Twin", "twin.jpg"}};
    s.beltTypes = {0, 0, 1};
    return s;
}

// A tag-team readyState with both styles Balanced; only the two HP figures vary.
MatchState tagMatch(int hp0 = 40, int hp1 = 40) {
    return test::readyState(hp0, hp1, {}, test::Balanced, test::Balanced, true);
}

// One press context per test. The source's logs, the run's rules and the event log all build up
// across presses until a test clears them.
struct Keys {
    FakeCheatSource source = roster();
    // Default-constructed here. Victory switches write it as well as the match's own rules, so a
    // test that starts from a single condition copies that condition in first.
    VictoryRules programRules;
    RecordingEvents events;

    // Every press goes through the same source, rules and recorder, so the outcomes of successive
    // presses build on each other.
    CheatOutcome press(MatchState& st, CheatKey key, Rng& rng) {
        return performCheat(st, key, rng, source, programRules, events);
    }
    CheatOutcome press(MatchState& st, CheatKey key) {
        ScriptedRng none; // a key that draws here is a fault: the script is empty
        return press(st, key, none);
    }
};

// ---- conditions that do not hold: nothing at all happens

TEST(CheatKeys, KeysWhoseConditionFailsDoNothingAtAll) {
    struct Case {
        const char* what;
        CheatKey key;
        std::function<void(MatchState&, FakeCheatSource&)> arrange;
    };
    // Each arrange makes exactly one key's condition fail. The empty ones rely on readyState
    // giving a singles match with no title at stake.
    const Case cases[] = {
        {"a forced tag in singles", CheatKey::TagSide0, [](MatchState&, FakeCheatSource&) {}},
        {"side 1's forced tag in singles", CheatKey::TagSide1,
         [](MatchState&, FakeCheatSource&) {}},
        {"replacing slot 2 in singles", CheatKey::ReplaceSlot2,
         [](MatchState&, FakeCheatSource&) {}},
        {"replacing slot 3 in singles", CheatKey::ReplaceSlot3,
         [](MatchState&, FakeCheatSource&) {}},
        {"a random title with no belt of the kind", CheatKey::RandomTitle,
         [](MatchState&, FakeCheatSource& s) {
             // Every belt becomes type 1, leaving none of the type a singles match asks for.
             s.beltTypes = {1, 1, 1};
         }},
        {"taking away a title when none is at stake", CheatKey::TakeTitleAway,
         [](MatchState&, FakeCheatSource&) {}},
        {"a second momentum shift", CheatKey::ShiftSide0,
         [](MatchState& st, FakeCheatSource&) { st.ShiftUsed[0] = -1; }},
        {"showing a finisher already shown", CheatKey::RevealFinisher1,
         [](MatchState& st, FakeCheatSource&) { st.FinisherShown[1] = true; }},
        {"a run-in with nobody outside the match", CheatKey::RunIn,
         [](MatchState&, FakeCheatSource& s) { s.wrestlers.resize(2); }},
        {"a replacement with nobody to draw", CheatKey::ReplaceSlot0,
         [](MatchState&, FakeCheatSource& s) { s.wrestlers.clear(); }},
        {"any key once the match has ended", CheatKey::HandOverControl,
         [](MatchState& st, FakeCheatSource&) { st.MatchEnded = true; }},
    };
    // Each case gets a fresh state and Keys. PinCount is set to 2 because several acting keys
    // reset it, so a changed count would show that a key acted.
    for (const Case& c : cases) {
        MatchState st = test::readyState(40, 40);
        st.PinCount = 2;
        Keys keys;
        c.arrange(st, keys.source);
        // Copied after arrange, so the comparisons below check only what the press itself changed.
        const MatchState before = st;
        const CheatOutcome outcome = keys.press(st, c.key);
        EXPECT_FALSE(outcome.acted) << c.what;
        EXPECT_TRUE(outcome.refusal.empty()) << c.what;
        EXPECT_TRUE(keys.events.log.empty()) << c.what << ": no sound, no refresh";
        EXPECT_EQ(st.PinCount, 2) << c.what;
        EXPECT_EQ(st.Setup.MatchWrestlerName, before.Setup.MatchWrestlerName) << c.what;
        EXPECT_EQ(st.SlotHP, before.SlotHP) << c.what;
        EXPECT_EQ(st.ControlSide, before.ControlSide) << c.what;
    }
}

// ---- forced tags

TEST(CheatKeys, ForcedTagsSwapEachSideAndDropAPinOrHold) {
    // Side 1 is Aerial, so bringing slot 2's Power wrestler in for side 0 changes the pairing held
    // in StyleModifier.
    MatchState st = test::readyState(40, 40, {}, test::Balanced, test::Aerial, true);
    st.SlotStyle[2] = "Power"; // the incoming wrestler changes the style pairing
    st.SubmissionStage = 1;
    st.MatchSeconds = 50;
    Keys keys;
    // TagSide0 swaps side 0's active and partner slots and ends any hold and pin. It leaves match
    // time and the tag counters alone.
    ASSERT_TRUE(keys.press(st, CheatKey::TagSide0).acted);
    EXPECT_EQ(keys.events.log,
              (Strings{"stop", "play tag.mp3", "show ActiveInfo", "show PartnerInfo"}))
        << "no commentary and no control roll";
    EXPECT_EQ(st.ActiveSlot[0], 2);
    EXPECT_EQ(st.PartnerSlot[0], 0);
    EXPECT_EQ(st.SubmissionStage, 0);
    EXPECT_EQ(st.PinCount, 0);
    EXPECT_EQ(st.StyleModifier[0], -1) << "Power now faces Aerial";
    EXPECT_EQ(st.HasTagged[0], 0) << "no tag bookkeeping";
    EXPECT_EQ(st.MatchSeconds, 50);

    // Side 1 swaps to slot 3, and a second TagSide0 brings slot 0 back: each press swaps again,
    // with no limit on repeats.
    keys.press(st, CheatKey::TagSide1);
    keys.press(st, CheatKey::TagSide0);
    EXPECT_EQ(st.ActiveSlot[0], 0);
    EXPECT_EQ(st.PartnerSlot[0], 2);
    EXPECT_EQ(st.ActiveSlot[1], 3);
    EXPECT_EQ(st.PartnerSlot[1], 1);
}

// ---- titles

TEST(CheatKeys, RandomTitleDrawsABeltOfTheMatchsKindAsIfVacant) {
    // Each tuple holds the tag flag, the scripted roll, the range size, then the expected belt.
    // The range size matches how many belts of that kind the source holds.
    for (const auto& [tag, roll, n, id, name, picture] :
         {std::tuple{false, 0, 2, 31, "Vale", "vale.jpg"},
          std::tuple{false, 1, 2, 32, "Harbour", "harbour.jpg"},
          std::tuple{true, 0, 1, 33, "Twin", "twin.jpg"}}) {
        MatchState st = test::readyState(40, 40, {}, test::Balanced, test::Balanced, tag);
        // A named champion before the press shows the drawn belt is treated as vacant: the
        // champion names become None.
        st.Setup.ChampionNames = "Ace";
        Keys keys;
        ScriptedRng rng;
        rng.roll(roll, n);
        ASSERT_TRUE(keys.press(st, CheatKey::RandomTitle, rng).acted);
        EXPECT_EQ(st.Setup.MatchBeltId, id);
        EXPECT_EQ(st.MatchBeltName, name);
        EXPECT_EQ(st.MatchBeltPicture, picture);
        EXPECT_EQ(st.Setup.ChampionNames, "None");
        EXPECT_EQ(keys.events.log, (Strings{"show Belt", "stop", "play shift.mp3"}));
        // The key draws exactly once, for the belt choice.
        EXPECT_EQ(rng.remaining(), 0u);
    }
}

TEST(CheatKeys, RandomTitleThenTakeItAwayLeavesANonTitleMatch) {
    MatchState st = test::readyState(40, 40);
    Keys keys;
    ScriptedRng rng;
    // Picks Harbour, the second of the two type-0 belts.
    rng.roll(1, 2);
    keys.press(st, CheatKey::RandomTitle, rng);
    // Cleared so the log below holds only TakeTitleAway's events, which are the same events as
    // granting a title.
    keys.events.clear();
    ASSERT_TRUE(keys.press(st, CheatKey::TakeTitleAway).acted);
    EXPECT_EQ(keys.events.log, (Strings{"show Belt", "stop", "play shift.mp3"}));
    EXPECT_EQ(st.Setup.MatchBeltId, 0);
    EXPECT_TRUE(st.MatchBeltName.empty());
    EXPECT_EQ(st.Setup.ChampionNames, "None");
    // Side 0 wins by pin. decideTitle, given the winner's id 11, then finds no title at stake.
    st.ControlSide = 0;
    st.DefendSide = 1;
    const MatchResult result = matchResult(st, WinMethod::PinFall);
    EXPECT_FALSE(decideTitle(result, 11, 0).AtStake);
    // A second TakeTitleAway finds no belt and does nothing.
    EXPECT_FALSE(keys.press(st, CheatKey::TakeTitleAway).acted) << "nothing left to take";
}

// ---- victory switches

TEST(CheatKeys, VictorySwitchesFlipTheMatchAndTheRunAlike) {
    MatchState st = test::readyState(40, 40);
    // All three conditions start on, so clearing knock-outs leaves pins and submissions.
    st.MatchRulesCaption = "Normal";
    Keys keys;
    ASSERT_TRUE(keys.press(st, CheatKey::SwitchKnockOuts).acted);
    EXPECT_EQ(st.Rules.AllowKnockOut, 0);
    EXPECT_EQ(keys.programRules.AllowKnockOut, 0);
    EXPECT_EQ(st.MatchRulesCaption, "Pin-Falls & Submissions");
    EXPECT_EQ(keys.events.log, (Strings{"show RulesCaption", "stop", "play shift.mp3"}));
    // Turning submissions off as well leaves pins alone. Turning knock-outs back on then gives
    // pins and knock-outs.
    keys.press(st, CheatKey::SwitchSubmissions);
    EXPECT_EQ(st.MatchRulesCaption, "Pin-Falls Only");
    keys.press(st, CheatKey::SwitchKnockOuts);
    EXPECT_EQ(st.Rules.AllowKnockOut, 1);
    EXPECT_EQ(keys.programRules.AllowKnockOut, 1);
    EXPECT_EQ(st.MatchRulesCaption, "Pin-Falls & Knock-Outs");
}

TEST(CheatKeys, ASwitchRefusesToClearTheLastCondition) {
    struct Case {
        CheatKey key;
        VictoryRules only;
        const char* caption;
        const char* message;
    };
    // Each case leaves one condition on, in both the match and the run, and presses the switch for
    // that same condition.
    const Case cases[] = {
        {CheatKey::SwitchPinFalls, test::rulesOf(1, 0, 0), "Pin-Falls Only",
         "Pins are currently the only victory method and thus can't be disabled."},
        {CheatKey::SwitchSubmissions, test::rulesOf(0, 1, 0), "Submission",
         "Submissions are currently the only victory method and thus can't be disabled."},
        {CheatKey::SwitchKnockOuts, test::rulesOf(0, 0, 1), "Last Man Standing",
         "Knock-Outs are currently the only victory method and thus can't be disabled."},
    };
    for (const Case& c : cases) {
        MatchState st = test::readyState(40, 40, c.only);
        st.MatchRulesCaption = c.caption;
        Keys keys;
        keys.programRules = c.only;
        const CheatOutcome outcome = keys.press(st, c.key);
        EXPECT_FALSE(outcome.acted);
        EXPECT_EQ(outcome.refusal, c.message);
        EXPECT_TRUE(keys.events.log.empty()) << "no sound and no caption change";
        EXPECT_EQ(st.MatchRulesCaption, c.caption);
        // The sum of the three flags shows that the one condition is still on.
        EXPECT_EQ(st.Rules.AllowPinFall + st.Rules.AllowSubmission + st.Rules.AllowKnockOut, 1);
        EXPECT_EQ(keys.programRules.AllowPinFall, c.only.AllowPinFall);
    }
}

TEST(CheatKeys, KnockOutsOnThenPinFallsOffLeavesLastManStanding) {
    // Pins only. Turning knock-outs on first means pins can then go off without leaving zero
    // conditions.
    MatchState st = test::readyState(40, 40, test::rulesOf(1, 0, 0));
    Keys keys;
    keys.programRules = st.Rules;
    EXPECT_TRUE(keys.press(st, CheatKey::SwitchKnockOuts).acted);
    EXPECT_TRUE(keys.press(st, CheatKey::SwitchPinFalls).acted);
    EXPECT_EQ(st.MatchRulesCaption, "Last Man Standing");
    EXPECT_EQ(keys.programRules.AllowPinFall, 0);
    EXPECT_EQ(keys.programRules.AllowKnockOut, 1);
    EXPECT_EQ(keys.programRules.AllowSubmission, 0);
}

// ---- momentum shifts, control, finishers

TEST(CheatKeys, AMomentumShiftComesOnceUntilTheWrestlerIsReplaced) {
    // Side 0 starts at 20, so the 15-point shift lands at 35; ShiftUsed -1 then marks the shift as
    // spent.
    MatchState st = test::readyState(20, 40);
    Keys keys;
    ASSERT_TRUE(keys.press(st, CheatKey::ShiftSide0).acted);
    EXPECT_EQ(st.SlotHP[0], 35);
    EXPECT_EQ(st.ShiftUsed[0], -1);
    EXPECT_TRUE(st.ShiftShown[0]);
    EXPECT_FALSE(st.ShiftShown[1]);
    EXPECT_EQ(keys.events.log,
              (Strings{"show HP 0", "stop", "play shift.mp3", "show ShiftPictures"}))
        << "no commentary";
    keys.events.clear();
    // A spent shift refuses silently: no refusal event and no HP.
    EXPECT_FALSE(keys.press(st, CheatKey::ShiftSide0).acted);
    EXPECT_EQ(st.SlotHP[0], 35) << "15 HP once only";
    EXPECT_TRUE(keys.events.log.empty());

    ScriptedRng rng;
    rng.roll(4, 6); // Ace, Crank, Dart, Echo, Flint, Gale: all but Blaze, who is in the match
    // Replacing slot 0 with Flint, at 33 HP, resets ShiftUsed to 0, so his own shift gives 33 + 15
    // = 48.
    ASSERT_TRUE(keys.press(st, CheatKey::ReplaceSlot0, rng).acted);
    EXPECT_EQ(st.nameOf(0), "Flint");
    EXPECT_EQ(st.ShiftUsed[0], 0);
    ASSERT_TRUE(keys.press(st, CheatKey::ShiftSide0).acted) << "the new wrestler has his own";
    EXPECT_EQ(st.SlotHP[0], 33 + 15);
}

TEST(CheatKeys, ShiftsGoToTheWrestlerInTheRing) {
    // Side 1 has its slot 3 wrestler in the ring, so the shift must go to slot 3, not to slot 1.
    MatchState st = tagMatch(40, 40);
    st.ActiveSlot[1] = 3;
    st.PartnerSlot[1] = 1;
    Keys keys;
    keys.press(st, CheatKey::ShiftSide1);
    // Slot 3 holds Dart at 30 HP, so the shift gives 45. Slot 1 keeps 40 and keeps its shift
    // unused.
    EXPECT_EQ(st.ShiftUsed[3], -1);
    EXPECT_EQ(st.ShiftUsed[1], 0);
    EXPECT_EQ(st.SlotHP[3], 45);
    EXPECT_EQ(st.SlotHP[1], 40);
}

TEST(CheatKeys, HandingOverControlMakesTheDefenderAttackOnTheNextClick) {
    MatchState st = test::readyState(40, 40);
    st.FinisherShown = {true, true};
    // PinCount 1 checks that handing over control ends the pin.
    st.PinCount = 1;
    Keys keys;
    ASSERT_TRUE(keys.press(st, CheatKey::HandOverControl).acted);
    EXPECT_EQ(st.ControlSide, 1);
    EXPECT_EQ(st.DefendSide, 0);
    EXPECT_EQ(st.PinCount, 0);
    // ControlShown marks only the side now in control.
    EXPECT_EQ(st.ControlShown, (std::array<bool, 2>{false, true}));
    EXPECT_EQ(keys.events.log, (Strings{"show ControlMarker", "stop", "play shift.mp3"}));

    ScriptedRng rng;
    rng.roll(0, 109);  // move roll 1: style move 1, 1 HP
    rng.roll(99, 100); // the control roll after the move
    // The next click's move belongs to side 1, so slot 0 loses the move's 1 HP and the control
    // roll leaves control where it is.
    continueMatch(st, rng, keys.events);
    EXPECT_EQ(st.SlotHP[0], 39) << "the previous defender attacked";
    EXPECT_EQ(st.SlotHP[1], 40);
    EXPECT_EQ(st.CurrentMove, "Overhand Punch");
}

TEST(CheatKeys, RevealingAFinisherShowsItsLabelsWithoutCommentary) {
    MatchState st = test::readyState(40, 40);
    Keys keys;
    // Unlocks side 1's finisher with sound and labels alone; no pbp or col event is logged.
    ASSERT_TRUE(keys.press(st, CheatKey::RevealFinisher1).acted);
    EXPECT_EQ(st.FinisherShown, (std::array<bool, 2>{false, true}));
    EXPECT_EQ(keys.events.log, (Strings{"stop", "play unlock.mp3", "show FinisherLabels 1"}));

    // The side's later unlock finds its labels shown: no unlock line.
    st.ControlSide = 1;
    st.DefendSide = 0;
    st.SlotHP[0] = 10;
    keys.events.clear();
    ScriptedRng rng;
    rng.roll(0, 100); // 10 v 40: side 1 keeps control below 69
    // Check_Turn runs the turn with side 1 at 40 against 10. Because the labels are already shown,
    // the log must not contain the pbp 8 unlock line.
    Check_Turn(st, rng, keys.events);
    EXPECT_FALSE(keys.events.contains("pbp 8"));
}

// ---- replacing a wrestler

TEST(CheatKeys, ReplacementFillsTheSlotButKeepsItsSetUpId) {
    // Slot 0 starts with 9 BD and its shift used; the replacement resets both.
    MatchState st = test::readyState(40, 40, {}, test::Balanced, test::Aerial);
    st.SlotBD[0] = 9;
    st.ShiftUsed[0] = -1;
    Keys keys;
    ScriptedRng rng;
    rng.roll(1, 6); // row 1 of Ace, Crank, Dart, Echo, Flint, Gale
    ASSERT_TRUE(keys.press(st, CheatKey::ReplaceSlot0, rng).acted);
    // Exactly one draw list was requested. In singles it leaves out only Blaze (12), so Ace's own
    // row can be drawn again.
    ASSERT_EQ(keys.source.exclusions.size(), 1u);
    EXPECT_EQ(keys.source.exclusions[0], (std::vector<std::int16_t>{12}))
        << "only the other wrestler of a singles match is left out";
    EXPECT_EQ(st.nameOf(0), "Crank");
    // Only Crank's row is read in full; the draw itself used only IDs.
    EXPECT_EQ(keys.source.rowReads, (std::vector<std::int16_t>{13})) << "only the drawn row";
    // Setup.MatchWrestlerId keeps 11, so records and results follow the set-up wrestler, not
    // whoever fills the slot.
    EXPECT_EQ(st.Setup.MatchWrestlerId[0], 11) << "the result still goes to Ace";
    // HP comes from the drawn row (Crank, 30), BD and the shift start over, and the files are
    // named after the new wrestler.
    EXPECT_EQ(st.SlotHP[0], 30);
    EXPECT_EQ(st.SlotBD[0], 0);
    EXPECT_EQ(st.ShiftUsed[0], 0);
    EXPECT_EQ(st.PictureFile[0], "Crank.jpg");
    EXPECT_EQ(st.MusicFile[0], "Crank.mp3");
    EXPECT_EQ(keys.events.log, (Strings{"show ActiveInfo", "stop", "play shift.mp3"}));

    keys.events.clear();
    keys.source.exclusions.clear();
    ScriptedRng again;
    again.roll(3, 6); // Echo, a Power wrestler, against an Aerial one
    keys.press(st, CheatKey::ReplaceSlot0, again);
    EXPECT_EQ(st.nameOf(0), "Echo");
    EXPECT_EQ(st.SlotStyle[0], "Power");
    // Power against Aerial gives -1 to slot 0's side and +1 to the other side, recomputed on
    // replacement.
    EXPECT_EQ(st.StyleModifier[0], -1);
    EXPECT_EQ(st.StyleModifier[1], 1);
}

TEST(CheatKeys, ReplacingAPartnerLeavesOutTheOtherThree) {
    MatchState st = tagMatch();
    Keys keys;
    ScriptedRng rng;
    rng.roll(0, 4); // Crank (his own slot's wrestler may come again), Echo, Flint, Gale
    ASSERT_TRUE(keys.press(st, CheatKey::ReplaceSlot2, rng).acted);
    // In tag team the other three set-up IDs are left out; Crank's own 13 is not.
    EXPECT_EQ(keys.source.exclusions[0], (std::vector<std::int16_t>{11, 12, 14}));
    EXPECT_EQ(st.nameOf(2), "Crank");
    EXPECT_EQ(keys.events.log,
              (Strings{"show ActiveInfo", "show PartnerInfo", "stop", "play shift.mp3"}));
}

// A singles match set up after a tag-team match: the set-up record's two
// places the match does not use still name the earlier partners, Crank and
// Dart. No draw may bring them in.
TEST(CheatKeys, SinglesDrawsLeaveOutPartnersLeftFromAnEarlierTagMatch) {
    using Ids = std::vector<std::int16_t>;
    struct Case {
        const char* what;
        CheatKey key;
        std::vector<std::pair<int, int>> rolls;
        std::vector<Ids> exclusions;
        std::array<std::string, 2> names;
    };
    const Case cases[] = {
        // Slot 0 draws from Ace (his own), Echo, Flint and Gale.
        {"Shift+1", CheatKey::ReplaceSlot0, {{1, 4}}, {{12, 13, 14}}, {"Echo", "Blaze"}},
        {"Shift+2", CheatKey::ReplaceSlot1, {{2, 4}}, {{11, 13, 14}}, {"Ace", "Flint"}},
        // The intruder comes from Echo, Flint and Gale; he hits side 0.
        {"the run-in", CheatKey::RunIn, {{2, 3}, {0, 3}}, {{11, 12, 13, 14}}, {"Ace", "Blaze"}},
        {"the curse's replacements",
         CheatKey::Curse,
         {{CurseReplaceEveryone, CurseOutcomeCount}, {3, 4}, {0, 4}},
         {{12, 13, 14}, {11, 13, 14}},
         {"Gale", "Blaze"}},
    };
    for (const Case& c : cases) {
        MatchState st = test::readyState(40, 40);
        // All four set-up places name wrestlers even in singles, so every draw must also leave out
        // 13 and 14.
        st.Setup.MatchWrestlerId = {11, 12, 13, 14};
        Keys keys;
        ScriptedRng rng;
        for (const auto& [value, n] : c.rolls)
            rng.roll(value, n);
        ASSERT_TRUE(keys.press(st, c.key, rng).acted) << c.what;
        // In the curse case slot 0 draws before slot 1. Index 3 of Ace, Echo, Flint and Gale is
        // Gale, and index 0 of Blaze, Echo, Flint and Gale is Blaze.
        EXPECT_EQ(rng.remaining(), 0u) << c.what;
        EXPECT_EQ(keys.source.exclusions, c.exclusions) << c.what;
        EXPECT_EQ(st.nameOf(0), c.names[0]) << c.what;
        EXPECT_EQ(st.nameOf(1), c.names[1]) << c.what;
        if (c.key == CheatKey::RunIn) {
            EXPECT_EQ(st.IntruderName, "Gale");
        }
    }
}

// ---- the run-in

TEST(CheatKeys, RunInHitsEachVictimChoiceWithTheIntrudersFinisher) {
    struct Case {
        int victims;
        std::array<int, 2> hp;
        std::array<int, 2> bd;
        Strings refreshes;
    };
    // Echo's finisher takes 12 HP and adds 3 BD to each victim: 40 - 12 = 28.
    const Case cases[] = {
        {VictimSide0, {28, 40}, {3, 0}, {"show HP 0", "show BD 0"}},
        {VictimSide1, {40, 28}, {0, 3}, {"show HP 1", "show BD 1"}},
        {VictimBoth, {28, 28}, {3, 3}, {"show HP 0", "show BD 0", "show HP 1", "show BD 1"}},
    };
    for (const Case& c : cases) {
        MatchState st = tagMatch();
        // PinCount 3 checks that the run-in clears the pin.
        st.PinCount = 3;
        Keys keys;
        ScriptedRng rng;
        rng.roll(0, 3);         // Echo, Flint, Gale: everyone but the four in the match
        rng.roll(c.victims, 3); // whom he hits
        Strings commentaryAt;
        // Records both active slots' HP at each commentary event, to show the lines come after the
        // damage.
        keys.events.onCommentary = [&](Announcer, std::int16_t) {
            commentaryAt.push_back(std::to_string(st.SlotHP[0]) + "/" +
                                   std::to_string(st.SlotHP[1]));
        };
        ASSERT_TRUE(keys.press(st, CheatKey::RunIn, rng).acted);
        EXPECT_EQ(keys.source.exclusions[0], (std::vector<std::int16_t>{11, 12, 13, 14}));
        EXPECT_EQ(st.IntruderName, "Echo");
        EXPECT_EQ(st.IntruderFinisher, "Echo Chamber");
        EXPECT_EQ(st.IntruderPicture, "Echo.jpg");
        EXPECT_EQ(st.Middle, MiddlePicture::Intruder);
        EXPECT_EQ(st.RunInVictims, c.victims);
        EXPECT_EQ(st.PinCount, 0);
        EXPECT_EQ(st.SlotHP[0], c.hp[0]);
        EXPECT_EQ(st.SlotHP[1], c.hp[1]);
        EXPECT_EQ(st.SlotBD[0], c.bd[0]);
        EXPECT_EQ(st.SlotBD[1], c.bd[1]);
        EXPECT_EQ(st.SlotHP[2], 30) << "partners are never hit";
        // The expected order is the intruder's picture, the victims' refreshes, commentary code 40
        // from both announcers, then the sound.
        Strings expected{"show MiddlePicture"};
        expected.insert(expected.end(), c.refreshes.begin(), c.refreshes.end());
        expected.insert(expected.end(), {"pbp 40", "col 40", "stop", "play falltomat.mp3"});
        EXPECT_EQ(keys.events.log, expected);
        EXPECT_EQ(commentaryAt[0], std::to_string(c.hp[0]) + "/" + std::to_string(c.hp[1]))
            << "the announcers speak after the blow";
    }
}

// Whoever stands in a slot now is in the match: a run-in leaves him out as it
// leaves out the four set up, and lets in one a later key took out again.
TEST(CheatKeys, RunInLeavesOutWhoeverIsInASlotNow) {
    struct Case {
        const char* what;
        bool tag;
        std::vector<CheatKey> before;
        std::vector<std::pair<int, int>> beforeRolls;
        std::vector<std::int16_t> candidates; // of the run-in's draw, in roster order
    };
    const Case cases[] = {
        {"as set up", false, {}, {}, {15, 16, 17}},
        // Slot 1 draws from Blaze (his own), Echo, Flint and Gale.
        {"Echo put in slot 1", false, {CheatKey::ReplaceSlot1}, {{1, 4}}, {16, 17}},
        {"Echo, then Flint in his place",
         false,
         {CheatKey::ReplaceSlot1, CheatKey::ReplaceSlot1},
         {{1, 4}, {2, 4}},
         {15, 17}},
        {"Echo, then the hidden character in his place",
         false,
         {CheatKey::ReplaceSlot1, CheatKey::Curse},
         {{1, 4}, {CurseVexorinInSlot1, CurseOutcomeCount}},
         {15, 16, 17}},
        {"Flint and Gale put in the partners' slots",
         true,
         {CheatKey::ReplaceSlot2, CheatKey::ReplaceSlot3},
         {{2, 4}, {3, 4}},
         {15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchState st = c.tag ? tagMatch() : test::readyState(40, 40);
        st.Setup.MatchWrestlerId = {11, 12, 13, 14};
        // SlotWrestlerId tracks who fills each slot now, separately from the set-up IDs; the
        // run-in leaves out both.
        st.SlotWrestlerId = {11, 12, 13, 14}; // as the match loaded them
        Keys keys;
        ScriptedRng rng;
        for (const auto& [value, n] : c.beforeRolls)
            rng.roll(value, n);
        for (const CheatKey key : c.before)
            ASSERT_TRUE(keys.press(st, key, rng).acted);
        ASSERT_EQ(rng.remaining(), 0u);

        // The run-in rolls the last candidate, so the last row read must be that candidate's.
        const int n = static_cast<int>(c.candidates.size());
        rng.roll(n - 1, n); // the last of those left
        rng.roll(VictimSide0, 3);
        ASSERT_TRUE(keys.press(st, CheatKey::RunIn, rng).acted);
        // Rebuilds the draw's candidate list in roster order from the last exclusion list, to
        // compare with the case.
        std::vector<std::int16_t> drawnFrom;
        for (const WrestlerData& w : keys.source.wrestlers)
            if (std::find(keys.source.exclusions.back().begin(),
                          keys.source.exclusions.back().end(),
                          w.ID) == keys.source.exclusions.back().end())
                drawnFrom.push_back(w.ID);
        EXPECT_EQ(drawnFrom, c.candidates);
        EXPECT_EQ(keys.source.rowReads.back(), c.candidates.back());
        // The intruder never shares a name with anyone in a slot.
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_NE(st.IntruderName, st.nameOf(slot)) << "slot " << slot;
    }
}

TEST(CheatKeys, AnIntruderWhosePictureCannotBeShownEndsTheRunInQuietly) {
    MatchState st = test::readyState(40, 40);
    st.Middle = MiddlePicture::Hold;
    st.SubmissionStage = 2;
    Keys keys;
    keys.source.unreadablePictures = {"Echo.jpg"};
    ScriptedRng rng;
    rng.roll(2, 5); // Crank, Dart, Echo...: no victim is drawn after him
    const MatchState before = st;
    // A failing picture ends the run-in before the victim draw, with no state change, so the
    // script holds one roll only.
    EXPECT_FALSE(keys.press(st, CheatKey::RunIn, rng).acted);
    EXPECT_EQ(rng.remaining(), 0u);
    EXPECT_TRUE(keys.events.log.empty()) << "no picture, no line, no sound";
    EXPECT_EQ(st.Middle, MiddlePicture::Hold) << "the hold's picture stays";
    EXPECT_EQ(st.SubmissionStage, 2);
    EXPECT_EQ(st.SlotHP, before.SlotHP);
    EXPECT_EQ(st.SlotBD, before.SlotBD);
    EXPECT_TRUE(st.IntruderName.empty());

    keys.source.unreadablePictures.clear(); // the same intruder, his picture readable
    ScriptedRng again;
    // roll returns the ScriptedRng itself, so rolls can be chained.
    again.roll(2, 5).roll(VictimSide0, 3);
    EXPECT_TRUE(keys.press(st, CheatKey::RunIn, again).acted);
    EXPECT_EQ(st.Middle, MiddlePicture::Intruder);
}

TEST(CheatKeys, RunInFinisherEqualToTheVictimsHPLeavesHimAtZero) {
    // 12 is Echo's finisher damage. At 12 or 11 HP the victim stops at 0 rather than going below
    // it; at 13 he keeps 1.
    for (const int hp : {12, 11, 13}) {
        MatchState st = test::readyState(hp, 40);
        Keys keys;
        ScriptedRng rng;
        rng.roll(2, 5).roll(VictimSide0, 3); // Crank, Dart, Echo...
        keys.press(st, CheatKey::RunIn, rng);
        ASSERT_EQ(st.IntruderName, "Echo");
        EXPECT_EQ(st.SlotHP[0], hp <= 12 ? 0 : hp - 12) << "HP " << hp;
    }
}

TEST(CheatKeys, TheRunInsPictureGoesAtTheNextClickWhichOnlyDecidesTheTurn) {
    MatchState st = test::readyState(40, 40);
    Keys keys;
    ScriptedRng rng;
    rng.roll(2, 5).roll(VictimSide1, 3);
    keys.press(st, CheatKey::RunIn, rng);
    keys.events.clear();
    ScriptedRng next;
    next.roll(0, 100); // 40 v 28: side 0 keeps control
    // The click after a run-in only stops, clears the intruder's picture and decides control; no
    // move is rolled.
    continueMatch(st, next, keys.events);
    EXPECT_EQ(keys.events.log, (Strings{"stop", "show MiddlePicture", "show ControlMarker"}))
        << "no move, no sound, no commentary";
    EXPECT_EQ(st.Middle, MiddlePicture::None);
}

// ---- the curse

struct CurseRun {
    MatchState st;
    Keys keys;
};

// Builds a match at 20 v 25 HP with a hold in progress. It scripts the outcome, then one roll per
// replacement over 4 rows in tag team or 6 in singles, and presses Curse.
std::unique_ptr<CurseRun> curse(int outcome, bool tag, std::vector<int> replacementRolls = {}) {
    auto run = std::make_unique<CurseRun>();
    run->st = tag ? tagMatch(20, 25) : test::readyState(20, 25);
    run->st.SubmissionStage = 2;
    ScriptedRng rng;
    rng.roll(outcome, CurseOutcomeCount);
    for (std::size_t i = 0; i < replacementRolls.size(); ++i)
        rng.roll(replacementRolls[i], tag ? 4 : 6);
    run->keys.press(run->st, CheatKey::Curse, rng);
    // Checks that every scripted roll was drawn.
    EXPECT_EQ(rng.remaining(), 0u);
    return run;
}

// The curse's frame in the log: commentary code 41 from both announcers first, then the outcome's
// effects, then the picture and the voodoo sound.
Strings withCurse(Strings effects) {
    Strings log{"pbp 41", "col 41"};
    log.insert(log.end(), effects.begin(), effects.end());
    log.insert(log.end(), {"show MiddlePicture", "stop", "play voodoo.mp3"});
    return log;
}

TEST(CheatKeys, CurseOutcomesSetEveryonesHP) {
    // Outcome 0 sets every slot to 1 HP and outcome 1 to 60, in singles and tag team alike.
    for (const auto& [outcome, hp] : {std::pair{0, 1}, std::pair{1, 60}}) {
        for (const bool tag : {false, true}) {
            auto run = curse(outcome, tag);
            const MatchState& st = run->st;
            for (int slot = 0; slot < (tag ? 4 : 2); ++slot)
                EXPECT_EQ(st.SlotHP[slot], hp) << "slot " << slot;
            EXPECT_EQ(st.SubmissionStage, 0);
            EXPECT_EQ(st.Middle, MiddlePicture::HiddenCharacter);
            Strings effects{"show HP 0", "show HP 1"};
            // Tag matches also refresh the partner info, since the partners' HP changed too.
            if (tag)
                effects.push_back("show PartnerInfo");
            EXPECT_EQ(run->keys.events.log, withCurse(effects));
        }
    }
}

TEST(CheatKeys, CurseOutcomeTwoReplacesEveryonePartnersFirst) {
    // Tag team: each slot draws from four rows, its own set-up wrestler, Echo,
    // Flint and Gale; the other three set-up IDs are left out.
    auto run = curse(CurseReplaceEveryone, true, {1, 2, 3, 1});
    const MatchState& st = run->st;
    EXPECT_EQ(st.nameOf(2), "Echo");
    EXPECT_EQ(st.nameOf(3), "Flint");
    EXPECT_EQ(st.nameOf(0), "Gale");
    EXPECT_EQ(st.nameOf(1), "Echo");
    // The curse leaves the set-up IDs untouched.
    EXPECT_EQ(st.Setup.MatchWrestlerId, (std::array<std::int16_t, 4>{11, 12, 13, 14}));
    // Partners are replaced first, in slot order 2, 3, 0, 1. Each list leaves out the three set-up
    // IDs other than that slot's own.
    const std::vector<std::vector<std::int16_t>> order{
        {11, 12, 14}, {11, 12, 13}, {12, 13, 14}, {11, 13, 14}};
    EXPECT_EQ(run->keys.source.exclusions, order) << "slots 2, 3, 0, 1";
    Strings replaced{"show ActiveInfo", "show PartnerInfo", "stop", "play shift.mp3"};
    Strings effects;
    for (int i = 0; i < 4; ++i)
        effects.insert(effects.end(), replaced.begin(), replaced.end());
    EXPECT_EQ(run->keys.events.log, withCurse(effects))
        << "each replacement's sound, then the curse's";

    // Singles draws from six rows, leaving out only the opponent's set-up ID. Index 3 of Ace,
    // Crank, Dart, Echo, Flint and Gale is Echo.
    auto singles = curse(CurseReplaceEveryone, false, {3, 0});
    EXPECT_EQ(singles->st.nameOf(0), "Echo");
    EXPECT_EQ(singles->st.nameOf(1), "Blaze") << "row 0 of Blaze, Crank, Dart, Echo, Flint, Gale";
    EXPECT_EQ(singles->keys.source.exclusions.size(), 2u);
}

TEST(CheatKeys, AfterEveryoneIsReplacedTheResultGoesToTheWrestlersSetUp) {
    auto run = curse(CurseReplaceEveryone, true, {1, 2, 3, 1}); // Echo, Flint, Gale, Echo
    MatchState& st = run->st;
    // Side 1 wins by submission. Record changes go to set-up IDs 14 and 12 as winners and 13 and
    // 11 as losers, while the names come from whoever fills the slots now.
    st.ControlSide = 1;
    st.DefendSide = 0;
    // Belt 33 puts the tag title at stake, so decideTitle names the holders.
    st.Setup.MatchBeltId = 33;
    st.MatchBeltName = "Twin";
    const MatchResult result = matchResult(st, WinMethod::Submission);
    EXPECT_EQ(recordChanges(result),
              (std::vector<RecordChange>{{14, true}, {13, false}, {12, true}, {11, false}}));
    EXPECT_EQ(result.WinnerName, "Echo");
    EXPECT_EQ(result.PartnerName, "Flint");
    const TitleDecision title = decideTitle(result, 0, 0);
    EXPECT_EQ(title.Holder1, 12);
    EXPECT_EQ(title.Holder2, 14);
    EXPECT_EQ(title.HistoryHolder, "Echo & Flint");
    EXPECT_EQ(matchLogHeader(st.Setup), "Gale & Echo vs. Echo & Flint");
}

TEST(CheatKeys, CurseOutcomesThreeAndFourBringVexorinIn) {
    for (const int slot : {0, 1}) {
        // Each outcome puts Vexorin into its slot alone. The set-up ID and music stay those of the
        // wrestler he replaced.
        auto run = curse(slot == 0 ? CurseVexorinInSlot0 : CurseVexorinInSlot1, true);
        MatchState& st = run->st;
        EXPECT_EQ(st.nameOf(slot), "Vexorin");
        EXPECT_EQ(st.nameOf(1 - slot), slot == 0 ? "Blaze" : "Ace");
        EXPECT_EQ(st.PictureFile[slot], "vexorin.jpg");
        EXPECT_EQ(st.SlotStyle[slot], "Balanced");
        EXPECT_EQ(st.SlotHP[slot], 60);
        EXPECT_EQ(st.SlotBD[slot], 0);
        EXPECT_EQ(st.Setup.MatchWrestlerId[slot], slot == 0 ? 11 : 12);
        EXPECT_EQ(st.MusicFile[slot], slot == 0 ? "Ace.mp3" : "Blaze.mp3");
        const auto& moves = st.MoveSet[slot];
        const Strings names{"Skull Basher",     "Voodoo Mist",        "Quija Board Stretch",
                            "Vexorin-O-Matic",  "Hex-Factor",         "Voodoosault",
                            "666\u00b0 Splash", "Finger Poke of Doom"};
        for (int i = 0; i < MovesPerSlot; ++i)
            EXPECT_EQ(moves[i].Name, names[i]);
        // StyleMove2 carries 5 BD only in slot 0's set. Move 2 has a submission flag and 5 BD, and
        // moves 5 and 6 have pin flags.
        EXPECT_EQ(moves[StyleMove2].BodyDamage, slot == 0 ? 5 : 0);
        EXPECT_EQ(moves[2].SubFlag, -1);
        EXPECT_EQ(moves[2].BodyDamage, 5);
        EXPECT_EQ(moves[5].PinFlag, -1);
        EXPECT_EQ(moves[6].PinFlag, -1);
        EXPECT_EQ(moves[FinisherMove].Damage, 15);
        // Vexorin is Balanced against a Balanced opponent, so both modifiers are 0.
        EXPECT_EQ(st.StyleModifier, (std::array<std::int16_t, 2>{0, 0}));
        EXPECT_EQ(run->keys.events.log, withCurse({"show ActiveInfo", "show PartnerInfo"}));
    }
}

TEST(CheatKeys, CurseOutcomeFiveTurnsEveryMoveIntoTheFingerPoke) {
    // Every move in all four slots becomes the same 60-damage move with no BD and no pin or hold
    // flag; only the active info is refreshed.
    auto run = curse(CurseFingerPokes, true);
    for (int slot = 0; slot < 4; ++slot)
        for (const MatchMove& move : run->st.MoveSet[slot]) {
            EXPECT_EQ(move.Name, "Finger Poke of Doom");
            EXPECT_EQ(move.Damage, 60);
            EXPECT_EQ(move.BodyDamage, 0);
            EXPECT_EQ(move.PinFlag, 0);
            EXPECT_EQ(move.SubFlag, 0);
        }
    EXPECT_EQ(run->keys.events.log, withCurse({"show ActiveInfo"}));
}

} // namespace
} // namespace slamvale
