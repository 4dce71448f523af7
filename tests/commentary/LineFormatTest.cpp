/*
 * Checks how Com_PBP and Com_Color frame the lines they append to a shared text box: the
 * blank-line separator, the announcer prefix, and the single roll each call draws and keeps in the
 * match state. ScriptedRng hands out queued draws in order, so the order of the calls in a test
 * decides which roll each line gets. Unless a test changes names, moves or health, the sentences
 * come from a fresh singles match of Ace against Duke. speak returns the text of one call for a
 * given code and roll, with its separator and prefix.
 */
#include "Booth.h"

#include <gtest/gtest.h>

namespace slamvale::commentary::test {
namespace {

using slamvale::test::ScriptedRng;

TEST(LineFormat, OpeningPlayByPlayHasNoBlankLineAndColourFollowsAfterOne) {
    MatchState st = freshMatch();
    ScriptedRng rng;
    // Rolls are used first in, first out: the play-by-play call takes 2 and the colour call after
    // it takes 0.
    rng.roll(2, 10).roll(0, 10);
    std::string box;
    // Play-by-play code 0 writes no blank line in front, which is why the box begins directly with
    // the prefix; the colour line after it gets one.
    Com_PBP(st, 0, rng, box);
    Com_Color(st, 0, rng, box);
    EXPECT_EQ(box, "Pat: Right now, it's Ace versus Duke in a Normal Match.\r\n\r\n"
                   "Cole: This should be an interesting match-up.");
}

TEST(LineFormat, EveryOtherLineStartsWithABlankLineAndIsAppended) {
    MatchState st = freshMatch();
    ScriptedRng rng;
    rng.roll(0, 10).roll(4, 10);
    // The box is appended to, so the existing text must survive in front of both new lines.
    std::string box = "earlier text";
    Com_PBP(st, 6, rng, box);
    Com_Color(st, 7, rng, box);
    EXPECT_EQ(box, "earlier text"
                   "\r\n\r\nPat: Ace drops down and goes for the cover on Duke."
                   "\r\n\r\nCole: Wow! I thought that Ace was done for.");
}

TEST(LineFormat, ColourOpeningLineIsSeparatedToo) {
    MatchState st = freshMatch();
    // Colour gets the separator even at code 0; only play-by-play drops it for an opening.
    EXPECT_EQ(speak(st, Who::Color, 0, 4), "\r\n\r\nCole: Let's get this match underway!");
}

TEST(LineFormat, CodesWithoutATableLeaveTheBarePrefix) {
    struct Case {
        Who who;
        int code;
        const char* box;
    };
    // Codes past the ends of the tables write only the separator rule and the prefix, for every
    // roll; play-by-play -1 and -32768 show that the no-separator rule reaches every code below 1,
    // not only 0.
    const Case cases[] = {
        {Who::PlayByPlay, -1, "Pat: "}, // below 1: no separator, as for the opening
        {Who::PlayByPlay, -32768, "Pat: "},
        {Who::PlayByPlay, 20, "\r\n\r\nPat: "},
        {Who::PlayByPlay, 32767, "\r\n\r\nPat: "},
        {Who::Color, -1, "\r\n\r\nCole: "},
        {Who::Color, 19, "\r\n\r\nCole: "},
        {Who::Color, 200, "\r\n\r\nCole: "},
    };
    for (const auto& c : cases) {
        // All ten rolls are tried, so no sentence for these codes can be hiding behind a single
        // roll.
        for (int roll = 0; roll < 10; ++roll) {
            MatchState st = freshMatch();
            // A new match for each roll keeps one call's state out of the next.
            EXPECT_EQ(speak(st, c.who, c.code, roll), c.box) << c.code << " roll " << roll;
        }
    }
}

TEST(LineFormat, EachCallDrawsOneRollAndKeepsIt) {
    MatchState st = freshMatch();
    ScriptedRng rng;
    rng.roll(7, 10).roll(2, 10).roll(9, 10);
    std::string box;
    Com_PBP(st, 9, rng, box);
    // used counts the draws taken so far, and LineRoll holds the roll of the latest call.
    EXPECT_EQ(rng.used(), 1u);
    EXPECT_EQ(st.LineRoll, 7);
    Com_Color(st, 9, rng, box);
    EXPECT_EQ(rng.used(), 2u);
    EXPECT_EQ(st.LineRoll, 2);
    // Even a code with nothing to say rolls.
    Com_Color(st, 4, rng, box);
    EXPECT_EQ(rng.used(), 3u);
    EXPECT_EQ(st.LineRoll, 9);
}

TEST(LineFormat, RollIsTheDrawTimesTenRoundedDown) {
    struct Case {
        double draw;
        int roll;
    };
    // The draw is scaled by ten and truncated: 0.0999 gives 0.999 and so roll 0, 0.8999 gives
    // 8.999 and so roll 8, and a draw just under one gives the top roll of 9.
    const Case cases[] = {{0.0, 0},    {0.0999, 0}, {0.1, 1},     {0.55, 5},
                          {0.8999, 8}, {0.9, 9},    {0.999999, 9}};
    for (const auto& c : cases) {
        MatchState st = freshMatch();
        ScriptedRng rng;
        rng.draw(c.draw);
        std::string box;
        Com_PBP(st, 10, rng, box);
        EXPECT_EQ(st.LineRoll, c.roll) << c.draw;
    }
}

TEST(LineFormat, AnnouncersRollOnTheirOwn) {
    MatchState st = freshMatch();
    ScriptedRng rng;
    // Each call takes its own draw: play-by-play code 7 gets roll 0 and colour code 7 gets roll 9,
    // so the two lines come from different rows.
    rng.roll(0, 10).roll(9, 10);
    std::string box;
    Com_PBP(st, 7, rng, box);
    Com_Color(st, 7, rng, box);
    EXPECT_EQ(box, "\r\n\r\nPat: It looks as though Ace is starting to mount a comeback!"
                   "\r\n\r\nCole: Look! Duke can't believe it! I figured that Ace was just about "
                   "done for as well.");
}

// Pieces are copied by length class (up to 3, 7, 16 and 32 bytes, and
// longer); names and moves of every length from empty to well past the
// longest class must come out whole, next to the fixed fragments around them.
TEST(LineFormat, NamesAndMovesOfEveryLengthAreWrittenWhole) {
    // The move shrinks as the name grows, so the variable text stays at 40 bytes. For length 3 the
    // name is "abc" and the move is 37 'M's, which covers every length class on both sides of the
    // fixed text.
    for (std::size_t length = 0; length <= 40; ++length) {
        MatchState st = freshMatch();
        std::string name;
        for (std::size_t i = 0; i < length; ++i)
            name += char('a' + i % 26);
        st.Setup.MatchWrestlerName[0] = name;
        st.CurrentMove = std::string(40 - length, 'M');
        // Putting the name into the announcer's name as well tests the prefix copy at the same
        // lengths.
        st.MatchAnnouncerName[0] = name + "Pat";
        // Roll 2 of code 3: "<Attacker> attempts to do some damage to <Defender> with the <Move>."
        EXPECT_EQ(speak(st, Who::PlayByPlay, 3, 2),
                  "\r\n\r\n" + name + "Pat: " + name +
                      " attempts to do some damage to Duke with the " +
                      std::string(40 - length, 'M') + ".")
            << "length " << length;
    }
}

TEST(LineFormat, NamesWithColonsAndLineBreaksAreWrittenUnchanged) {
    MatchState st = freshMatch();
    // Colons, quotes and CR/LF in names and in the move pass through byte for byte; the only ": "
    // that gets added is the one after the announcer's name.
    st.MatchAnnouncerName = {"Pat: \"The Voice\"", "Cole\r\nJr"};
    st.Setup.MatchWrestlerName[0] = "Ace: The\nOne";
    st.Setup.MatchWrestlerName[1] = "Duke\r\n:";
    st.CurrentMove = "Flip: Flop\r\n";
    EXPECT_EQ(speak(st, Who::PlayByPlay, 9, 0),
              "\r\n\r\nPat: \"The Voice\": Ace: The\nOne hits Duke\r\n: with that Flip: Flop\r\n.");
    EXPECT_EQ(speak(st, Who::Color, 9, 1), "\r\n\r\nCole\r\nJr: That Flip: Flop\r\n was executed "
                                           "perfectly.");
}

TEST(LineFormat, TapOutAddsOneLineAndTheWinThatFollowsAddsTwo) {
    MatchState st = freshMatch();
    st.CurrentMove = "Armbar";
    ScriptedRng rng;
    // Rolls 0, 6 and 2 go to the tap-out, the winning line and the colour remark, in that order.
    rng.roll(0, 10).roll(6, 10).roll(2, 10);
    std::string box;
    Com_PBP(st, 18, rng, box);
    EXPECT_EQ(box, "\r\n\r\nPat: Duke can't take the pain anymore and taps out!");
    // With the box emptied, code 16 still starts with a blank line, so the separator depends on
    // the code, not on whether the box already holds text.
    box.clear();
    Com_PBP(st, 16, rng, box);
    Com_Color(st, 16, rng, box);
    EXPECT_EQ(box, "\r\n\r\nPat: Ace wins another one with that vaunted Armbar."
                   "\r\n\r\nCole: Duke became just another victim of that Armbar.");
}

TEST(LineFormat, PinCountSpeaksAtEachCountAndColourOnlyAtTwo) {
    // The engine calls the colour announcer at the count of two only; called at
    // other counts it still writes nothing but its prefix.
    MatchState st = freshMatch();
    ScriptedRng rng;
    // Rolls 0, 3, 6 and 9 are queued, so the expected text also shows that the count lines do not
    // change with the roll.
    for (int i = 0; i < 4; ++i)
        rng.roll(i * 3, 10);
    std::string box;
    // PinCount is set before each call, and the count line that gets written follows it directly.
    st.PinCount = 1;
    Com_PBP(st, 4, rng, box);
    st.PinCount = 2;
    Com_PBP(st, 4, rng, box);
    Com_Color(st, 4, rng, box);
    st.PinCount = 3;
    Com_PBP(st, 4, rng, box);
    EXPECT_EQ(box, "\r\n\r\nPat: Ace has Duke's shoulders pinned to the mat and the referee "
                   "starts the count. ONE!"
                   "\r\n\r\nPat: TWO!"
                   "\r\n\r\nCole: I don't think that Ace has done enough damage yet. Duke should "
                   "kick out right here."
                   "\r\n\r\nPat: THREE! That's it!");
}

TEST(LineFormat, JoinsWithoutABlankAreKept) {
    struct Case {
        Who who;
        int code;
        int roll;
        bool tag;
        int attackerHp;
        const char* sentence;
    };
    const Case cases[] = {
        {Who::PlayByPlay, 14, 2, false, 40,
         "Ace is looking to put an end to this match and thus hits Duke with that devastating "
         "Clothesline!Ace then wastes no time in going for the cover."},
        {Who::PlayByPlay, 14, 5, false, 40,
         "I think that this could be it! Yes, there it is! Acehits the Clothesline and catches "
         "Duke in a pin attempt."},
        {Who::PlayByPlay, 15, 8, false, 40, "Acepicks up the win here by pin-fall."},
        {Who::PlayByPlay, 15, 9, true, 40, "Ace and Pikepick up the win here by pin-fall."},
        {Who::Color, 12, 4, false, 15,
         "That Clothesline came out of nowhere! It looked like Acewas out of it."},
        {Who::Color, 14, 5, false, 15,
         "That Clothesline came out of nowhere! It looked like Acewas out of it."},
    };
    for (const auto& c : cases) {
        MatchState st = c.tag ? tagMatch() : freshMatch();
        // Slot 0 is Ace, the attacker. At HP 15 the colour finisher rows fall into their
        // low-attacker-HP sentences, matching the attacker boundary cases.
        st.SlotHP[0] = static_cast<std::uint8_t>(c.attackerHp);
        // sentence returns the text without separator or prefix, so each join is compared exactly
        // as written.
        EXPECT_EQ(sentence(st, c.who, c.code, c.roll), c.sentence) << c.code << " roll " << c.roll;
    }

    MatchState st = freshMatch();
    // Marking side 0's finisher as shown unlocks the rows that name Skyfall.
    st.FinisherShown[0] = true;
    EXPECT_EQ(sentence(st, Who::Color, 10, 7),
              "I think that Ace is trying to wear Duke down before going for theSkyfall here.");
}

} // namespace
} // namespace slamvale::commentary::test
