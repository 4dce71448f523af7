/*
 * Checks four steps. matchResult turns a finished MatchState into winner, loser and partner slots,
 * ids, names and length. recordChanges makes one win or loss per wrestler. decideTitle settles a
 * belt and its announcement. matchLogText lays out a match log. ScriptedRng feeds fixed rolls
 * where a match has to run.
 */
#include "EngineFixtures.h"
#include "ScriptedRng.h"

#include <gtest/gtest.h>

namespace slamvale {
namespace {

using test::ScriptedRng;
using namespace std::chrono;

TEST(MatchResult, SinglesWinnerIsTheSideInControl) {
    // ControlSide wins and DefendSide loses. Ids 12 and 11 and the name are the fixture's
    // wrestlers in slots 1 and 0.
    MatchState st = test::readyState(40, 30);
    st.ControlSide = 1;
    st.DefendSide = 0;
    st.MatchSeconds = 605;
    NullMatchEvents none;
    // Runs first so the result has a length: 605 seconds is 10 minutes 5 seconds, shown as 10:05.
    Calc_Time(st, none);
    const MatchResult r = matchResult(st, WinMethod::Submission);
    EXPECT_EQ(r.WinnerSlot, 1);
    EXPECT_EQ(r.LoserSlot, 0);
    EXPECT_EQ(r.PartnerSlot, -1);
    EXPECT_EQ(r.LoserPartnerSlot, -1);
    EXPECT_EQ(r.WinnerId, 12);
    EXPECT_EQ(r.LoserId, 11);
    EXPECT_EQ(r.PartnerId, 0);
    EXPECT_EQ(r.WinnerName, "Blaze");
    EXPECT_EQ(r.MatchLength, "10:05");
    EXPECT_EQ(r.Method, WinMethod::Submission);
    EXPECT_EQ(methodText(r.Method), "Submission");
    EXPECT_EQ(recordChanges(r), (std::vector<RecordChange>{{12, true}, {11, false}}));
}

TEST(MatchResult, TagRolesFollowWhoIsInTheRing) {
    MatchState st = test::readyState(40, 30, {}, test::Balanced, test::Balanced, true);
    // Roles follow ActiveSlot, not slot numbers. Side 0 wins with slot 2 in the ring, so slot 0 is
    // its partner. Side 1 loses with slot 1 in and slot 3 outside.
    st.ActiveSlot = {2, 1};
    st.PartnerSlot = {0, 3};
    const MatchResult r = matchResult(st, WinMethod::PinFall);
    EXPECT_EQ(r.WinnerSlot, 2);
    EXPECT_EQ(r.PartnerSlot, 0);
    EXPECT_EQ(r.LoserSlot, 1);
    EXPECT_EQ(r.LoserPartnerSlot, 3);
    EXPECT_EQ(r.WinnerName, "Crank");
    EXPECT_EQ(r.PartnerName, "Ace");
    // One entry per wrestler, and both wrestlers of the winning side get true.
    EXPECT_EQ(recordChanges(r),
              (std::vector<RecordChange>{{11, true}, {14, false}, {13, true}, {12, false}}));
}

TEST(MatchResult, ThePinWinnerIsTheSideThatStartedThePin) {
    MatchState st = test::readyState(40, 5);
    st.ControlSide = 1;
    st.DefendSide = 0;
    st.SlotHP[0] = 5;
    st.PinCount = 1;
    ScriptedRng rng;
    // A 5 HP defender kicks out only below 10, so both rolls of 99 keep the pin in and it ends the
    // match.
    rng.roll(99, 100).roll(99, 100);
    NullMatchEvents none;
    runMatch(st, rng, none, 10);
    ASSERT_TRUE(st.MatchEnded);
    EXPECT_EQ(matchResult(st, WinMethod::PinFall).WinnerSlot, 1);
}

// A bare result: winner 5 named Ace and loser 6, plus, for tag matches, partner 7 named Crank and
// loser's partner 8. A belt id of 0 is used for a match with no title.
MatchResult resultFor(bool tag, std::int16_t beltId) {
    MatchResult r;
    r.TagMatch = tag;
    r.WinnerId = 5;
    r.WinnerName = "Ace";
    r.LoserId = 6;
    if (tag) {
        r.PartnerId = 7;
        r.PartnerName = "Crank";
        r.LoserPartnerId = 8;
    }
    r.BeltId = beltId;
    r.BeltName = "Vale";
    return r;
}

struct TitleCase {
    const char* name;
    bool tag;
    std::int16_t belt, holder1, holder2;
    bool atStake, kept;
    std::int16_t after1, after2;
    const char* announcement;
    const char* history;
};

TEST(TitleDecision, KeptOrChangedWithTheExactAnnouncement) {
    const TitleCase cases[] = {
        {"singles, no title", false, 0, 5, 0, false, false, 0, 0, "Here is your winner...", ""},
        {"tag, no title", true, 0, 5, 7, false, false, 0, 0, "Here are your winners...", ""},
        {"singles, champion keeps it", false, 3, 5, 0, true, true, 5, 0,
         "Here is your winner and still Vale Champion...", ""},
        {"singles, challenger wins", false, 3, 6, 0, true, false, 5, 0,
         "Here is your winner and new Vale Champion...", "Ace"},
        {"singles, second holder column left alone", false, 3, 6, 9, true, false, 5, 9,
         "Here is your winner and new Vale Champion...", "Ace"},
        {"singles, vacant", false, 3, 0, 0, true, false, 5, 0,
         "Here is your winner and new Vale Champion...", "Ace"},
        {"tag, champions in stored order", true, 3, 5, 7, true, true, 5, 7,
         "Here are your winners and still Vale Champions...", ""},
        {"tag, champions in the other order", true, 3, 7, 5, true, true, 7, 5,
         "Here are your winners and still Vale Champions...", ""},
        {"tag, one of the winners held it with someone else", true, 3, 5, 8, true, false, 5, 7,
         "Here is your winners and new Vale Champions...", "Ace & Crank"},
        {"tag, vacant", true, 3, 0, 0, true, false, 5, 7,
         "Here is your winners and new Vale Champions...", "Ace & Crank"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The title is kept when the winners already hold it, in either order for tag. Otherwise 5
        // (and 7 in tag) take it, a singles change leaves the second holder column alone, and
        // history gets the new name or names.
        const TitleDecision d = decideTitle(resultFor(c.tag, c.belt), c.holder1, c.holder2);
        EXPECT_EQ(d.AtStake, c.atStake);
        EXPECT_EQ(d.Kept, c.kept);
        EXPECT_EQ(d.changesHands(), c.atStake && !c.kept);
        if (c.atStake) {
            EXPECT_EQ(d.Holder1, c.after1);
            EXPECT_EQ(d.Holder2, c.after2);
        }
        EXPECT_EQ(d.Announcement, c.announcement);
        EXPECT_EQ(d.HistoryHolder, c.history);
    }
}

// The log is names, date, a blank line and the commentary, each ended by CRLF. Tag names pair
// slots 0 and 2 against slots 1 and 3.
TEST(MatchLog, HeaderDateEmptyLineCommentaryWithCrLf) {
    MatchSetup singles = test::singlesSetup();
    singles.MatchWrestlerName = {"Ace", "Blaze", "", ""};
    const std::string commentary = "Pat: Welcome!\r\n\r\nCole: Indeed.";
    EXPECT_EQ(matchLogText(singles, commentary, year{2026} / March / 5),
              "Ace vs. Blaze\r\n2026-03-05\r\n\r\nPat: Welcome!\r\n\r\nCole: Indeed.\r\n");

    MatchSetup tag = test::tagSetup();
    tag.MatchWrestlerName = {"Ace", "Blaze", "Crank", "Dart"};
    EXPECT_EQ(matchLogText(tag, "", year{1999} / December / 31),
              "Ace & Crank vs. Blaze & Dart\r\n1999-12-31\r\n\r\n\r\n");
}

} // namespace
} // namespace slamvale
