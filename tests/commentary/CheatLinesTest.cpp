// The announcers' fixed lines for a wrestler running in and for the hidden
// character's curse.

#include "Booth.h"
#include "engine/CheatKeys.h"

#include <gtest/gtest.h>

namespace slamvale::commentary {
namespace {

// The whole text a call appends; the call may not draw a roll.
std::string say(MatchState& st, test::Who who, std::int16_t code) {
    // No rolls are queued, and the box starts non-empty, so the checks show that the call appends
    // after a blank line.
    slamvale::test::ScriptedRng noRolls;
    std::string box = "before";
    if (who == test::Who::PlayByPlay)
        Com_PBP(st, code, noRolls, box);
    else
        Com_Color(st, code, noRolls, box);
    return box;
}

// A tag match with an intruder. The victim flags say which sides he hit, and side 0 has tagged in
// Pike, who is in slot 2.
MatchState afterRunIn(std::uint8_t victims) {
    MatchState st = test::tagMatch();
    st.IntruderName = "Echo";
    st.IntruderFinisher = "Echo Chamber";
    st.RunInVictims = victims;
    st.ActiveSlot = {2, 1}; // side 0 has tagged: Pike is in the ring
    return st;
}

// A victim is the wrestler in the ring for his side, so side 0's victim is Pike, not Ace. With
// both sides hit, both are named. The colour line is the same in every case.
TEST(CheatLines, RunInNamesTheIntruderHisFinisherAndTheVictimsInTheRing) {
    const std::pair<std::uint8_t, const char*> cases[] = {
        {VictimSide0, "Pat: Wait a minute! Echo just charged into the ring and "
                      "hit Pike with that devastating Echo Chamber!"},
        {VictimSide1, "Pat: Wait a minute! Echo just charged into the ring and "
                      "hit Duke with that devastating Echo Chamber!"},
        {VictimBoth, "Pat: Wait a minute! Echo just charged into the ring and "
                     "hit Pike and Duke each with the Echo Chamber!"},
    };
    for (const auto& [victims, line] : cases) {
        MatchState st = afterRunIn(victims);
        EXPECT_EQ(say(st, test::Who::PlayByPlay, RunInCode), "before\r\n\r\n" + std::string(line));
        EXPECT_EQ(say(st, test::Who::Color, RunInCode),
                  "before\r\n\r\nCole: What the hell is Echo doing out here?");
    }
}

// The curse gives one fixed line to each announcer, and neither line depends on the match's
// wrestlers.
TEST(CheatLines, TheCurseHasOneLineForEachAnnouncer) {
    MatchState st = test::freshMatch();
    EXPECT_EQ(say(st, test::Who::PlayByPlay, CurseCode),
              "before\r\n\r\nPat: What is going on here? Vexorin is out here and it looks like he "
              "is performing some sort of voodoo curse!");
    EXPECT_EQ(say(st, test::Who::Color, CurseCode), "before\r\n\r\nCole: What the hell?");
}

} // namespace
} // namespace slamvale::commentary
