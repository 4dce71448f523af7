/*
 * Checks which row of a commentary table is chosen for a given code and roll as the match state
 * changes: the health of the defender, the attacker and the partner, body damage, the damage text,
 * singles against tag, the finisher flag, the pin count, and which slots are in the ring. Most
 * cases go through checkBoundaries. It uses a Setter to set one value on a fresh match, first at a
 * threshold and then at one above it, and expects the sentence to switch between those two values.
 * sentence yields the bare sentence, so the expected strings use the default names Ace, Duke, Pike
 * and Rook, the move Clothesline and the finisher Skyfall.
 */
#include "Booth.h"

#include "commentary/Lines.h"

#include <gtest/gtest.h>

namespace slamvale::commentary::test {
namespace {

// One value of the state that a table turns on, set on a fresh match.
using Setter = void (*)(MatchState&, int);

// Writes through defenderSlot, so in a tag match the value lands on whoever is defending in the
// ring. The cast to a byte takes values modulo 256; every case here stays between 0 and 255.
void defenderHp(MatchState& st, int v) {
    st.SlotHP[st.defenderSlot()] = std::uint8_t(v);
}
// Same as above, for the slot the state reports as attacking.
void attackerHp(MatchState& st, int v) {
    st.SlotHP[st.attackerSlot()] = std::uint8_t(v);
}
// Targets the attacking side's partner; the outgoing-tag rows turn on this value.
void partnerHp(MatchState& st, int v) {
    st.SlotHP[st.attackerPartnerSlot()] = std::uint8_t(v);
}
// Sets body damage, which the hold, rope-break and hold-move rows read.
void defenderBd(MatchState& st, int v) {
    st.SlotBD[st.defenderSlot()] = std::uint8_t(v);
}
// Damage is kept as text, so the number is stored as decimal digits.
void damage(MatchState& st, int v) {
    st.CurrentDamage = std::to_string(v);
}
// The colour count lines speak only at a count of two, so the count is set first; only then can
// the defender's HP make a difference.
void countTwoDefenderHp(MatchState& st, int v) {
    st.PinCount = 2;
    defenderHp(st, v);
}

// The sentence written just below a boundary and just above it.
struct Boundary {
    // Label that is printed with any failure.
    const char* what;
    Who who;
    int code;
    int roll;
    bool tag;
    // Applies the value under test to the new state.
    Setter set;
    // The last value that still gives belowSentence; below + 1 must give aboveSentence, so each
    // row's range reads as "at most below".
    int below;
    const char* belowSentence;
    const char* aboveSentence;
};

// Each side builds a new match, so the two values never share state. A tag case starts from
// tagMatch so that the partner slots exist.
void checkBoundaries(std::initializer_list<Boundary> cases) {
    for (const auto& c : cases) {
        for (int side = 0; side < 2; ++side) {
            // Side 0 tests the threshold itself and side 1 tests one above it.
            const int value = c.below + side;
            MatchState st = c.tag ? tagMatch() : freshMatch();
            c.set(st, value);
            EXPECT_EQ(sentence(st, c.who, c.code, c.roll),
                      side == 0 ? c.belowSentence : c.aboveSentence)
                << c.what << " at " << value;
        }
    }
}

// Short names that keep the case tables readable.
constexpr Who PBP = Who::PlayByPlay;
constexpr Who Color = Who::Color;

// Thresholds on the defending wrestler's HP for the count-of-two, cover, kick-out, tag and move
// rows.
TEST(RowChoice, DefenderHpBoundaries) {
    // At a count of two, defender HP 5 gives "this match is over" and 6 gives "this could be it".
    // Read across the rows, the count-of-two lines change at 5, 10, 15 and 30, each boundary
    // checked with a different roll.
    checkBoundaries({
        {"count of two", Color, 4, 3, false, countTwoDefenderHp, 5,
         "This match is over. There is no way that Duke is going to be able to kick out here.",
         "This could be it! I don't think that Duke has the strength to kick out!"},
        {"count of two", Color, 4, 8, false, countTwoDefenderHp, 10,
         "This could be it! I don't think that Duke has the strength to kick out!",
         "I think that Ace might have Duke beat here."},
        {"count of two", Color, 4, 0, false, countTwoDefenderHp, 15,
         "I think that Ace might have Duke beat here.",
         "Duke has got to kick out here or this one could be over."},
        {"count of two", Color, 4, 9, false, countTwoDefenderHp, 30,
         "Duke has got to kick out here or this one could be over.",
         "I don't think that Ace has done enough damage yet. Duke should kick out right here."},
        {"cover", Color, 6, 0, false, defenderHp, 5,
         "It looks like Ace is going to finish this match off right now.",
         "Smart move by Ace here. Duke is reeling."},
        {"cover", Color, 6, 4, false, defenderHp, 15,
         "Good choice going for the pin here with Duke in a weakened state.",
         "Duke might not be worn down enough yet."},
        {"cover", Color, 6, 3, false, defenderHp, 30,
         "I don't know if Ace is going to be able to put Duke away just yet.",
         "I don't think that Ace has done enough damage to Duke yet."},
        {"cover", Color, 6, 7, false, defenderHp, 30, "Duke might not be completely worn out yet.",
         "It might not be too smart to go for a pin just yet. I don't think that Duke is weakened "
         "enough."},
        {"kick-out", Color, 5, 0, false, defenderHp, 10,
         "I can't believe that Duke kicked out there! I thought that this one was over.",
         "No! That wasn't enough to put Duke away."},
        {"kick-out", Color, 5, 3, false, defenderHp, 25,
         "I thought that this one might have been over, but I guess that I was wrong.",
         "It might have been a little too early to go for a pin there."},
        {"kick-out", Color, 5, 9, false, defenderHp, 25, "Duke isn't out of this one yet.",
         "Duke still has a lot of fight left."},
        {"tag", Color, 1, 6, true, defenderHp, 19, "Ace will be looking to finish off Duke.",
         "Now we are going to get to see what Pike is made of."},
        {"tag", Color, 1, 9, true, defenderHp, 19,
         "Ace has the advantage here as Duke is already weakened.",
         "Ace and Duke will now go at it."},
        {"move", Color, 9, 4, false, defenderHp, 15, "That Clothesline was devastating.",
         "Great move."},
        {"move in a tag match", Color, 9, 7, true, defenderHp, 15,
         "Duke is hurting and Rook itching for a tag.", "Duke is dazed after that Clothesline."},
        {"move in a tag match", Color, 9, 9, true, defenderHp, 15,
         "Duke has got to make a tag here soon or this one could be over.",
         "Duke is reeling after that one."},
    });
}

// Incoming tags read the attacker's HP and switch above 19. Outgoing tags read the partner's HP
// and switch above 14 and above 29, yet the sentence names the attacker. The finisher rows switch
// above an attacker HP of 15.
TEST(RowChoice, AttackerAndPartnerHpBoundaries) {
    checkBoundaries({
        {"tag, incoming", Color, 1, 0, true, attackerHp, 19,
         "That tag couldn't have came at a better time.",
         "That's what a good team does. You gotta make those frequent tags and keep things "
         "smooth."},
        {"tag, outgoing", Color, 1, 5, true, partnerHp, 14,
         "I don't know if that decision to make the tag was smart. Ace is already worn down "
         "significantly.",
         "Business is about to pick up here."},
        {"tag, outgoing", Color, 1, 2, true, partnerHp, 29,
         "Now we're going to see Ace and Duke go at it!",
         "Ace is fresh and ready to go head-to-head with Duke."},
        {"finisher", Color, 12, 1, false, attackerHp, 15,
         "That came out of nowhere! I thought that Ace was done for.",
         "It's over! No one gets up from the Clothesline."},
        {"finisher", Color, 12, 7, false, attackerHp, 15,
         "How did Ace have the strength left to pull that off?", "Good night, Duke!"},
        {"finisher hold", Color, 13, 2, false, attackerHp, 15,
         "I think that Ace just went for that hold instinctively.",
         "Duke is in major trouble here."},
        {"finisher hold", Color, 13, 9, false, attackerHp, 15,
         "That might have been a desperation move right there by Ace.",
         "Ace has been preparing for that Clothesline all match and now it's time to put Duke "
         "away."},
        {"finisher pin", Color, 14, 8, false, attackerHp, 15,
         "How the hell was Ace able to do that?", "That Clothesline is devastating!"},
        {"finisher pin", Color, 14, 6, false, attackerHp, 15,
         "How did Ace have the strength left to pull that off?",
         "You can count to one-hundred and Duke still isn't going to get up from that "
         "Clothesline."},
    });
}

// Holds switch above a body damage of 4, rope breaks above 5 and hold moves above 6. The tag
// hold-move rows name Rook only while the defender is at or below 6; above that the singles
// sentence returns.
TEST(RowChoice, BodyDamageBoundaries) {
    checkBoundaries({
        {"hold", Color, 3, 0, false, defenderBd, 4,
         "Duke has got to try and grab the ropes to break out of this hold.",
         "Duke is in trouble here."},
        {"hold", Color, 3, 5, false, defenderBd, 4, "Duke is trying to break out of the hold.",
         "This could be it, right here!"},
        {"hold", Color, 3, 8, false, defenderBd, 4,
         "To get out of this Clothesline Duke has got to grab onto those ropes.",
         "I don't know if Duke can withstand the pain of this Clothesline for too much longer."},
        {"rope break", Color, 2, 2, false, defenderBd, 5,
         "Ace isn't going to put away Duke that easily.",
         "That was a close one. I thought that Duke was going to tap out."},
        {"rope break", Color, 2, 3, false, defenderBd, 5,
         "That Clothesline wasn't going to put Duke away just yet.",
         "Duke gets out of that Clothesline, but think that the damage might have already been "
         "done."},
        {"rope break", Color, 2, 6, false, defenderBd, 5,
         "Nope. Duke isn't ready to give up just yet.", "That might have saved Duke there."},
        {"hold move", Color, 10, 1, false, defenderBd, 6,
         "At this point in the match, that hold could be devastating.",
         "Ace is trying to slow down the pace of this match."},
        {"hold move", Color, 10, 6, false, defenderBd, 6,
         "Is already hurting and being locked in that Clothesline isn't going to do any favors.",
         "Duke might be in trouble here."},
        {"hold move in a tag match", Color, 10, 8, true, defenderBd, 6,
         "Duke has got to get out of this hold somehow and make a tag to Rook.",
         "That Clothesline can be devastating if applied correctly."},
        {"hold move in a tag match", Color, 10, 9, true, defenderBd, 6,
         "Rook is pulling for Duke to break out of this hold and make a tag.",
         "If Duke can't get out of that Clothesline it can do some permanent damage."},
    });
}

// Damage thresholds on the number read from CurrentDamage: pin moves split between 0 and anything
// higher, and moves split at 3 and at 4.
TEST(RowChoice, DamageBoundaries) {
    checkBoundaries({
        {"pin move", PBP, 11, 0, false, damage, 0,
         "Ace takes down Duke in that Clothesline pinning combination.",
         "Ace hits Duke with the Clothesline and goes right for a cover."},
        {"pin move", PBP, 11, 9, false, damage, 0, "Ace gets that Clothesline on Duke.",
         "Ace perfectly executes the Clothesline and goes right for the cover on Duke."},
        {"pin move", Color, 11, 4, false, damage, 0, "Duke never saw the Clothesline coming.",
         "That Clothesline is damaging enough, but then turning it straight into a pinning "
         "combination can catch your opponent off-guard."},
        {"move", Color, 9, 0, false, damage, 3, "That's a textbook Clothesline right there.",
         "That's a devastating move!"},
        {"move", Color, 9, 1, false, damage, 3, "That Clothesline was executed perfectly.",
         "Ouch! That's gotta hurt!"},
        {"move", Color, 9, 5, false, damage, 3, "I don't know if Ace got all of that Clothesline.",
         "That Clothesline is impressive to say the least."},
        {"move", Color, 9, 3, false, damage, 4,
         "Ace does one of the best Clotheslines that I have ever seen.",
         "Duke might be out cold after that Clothesline."},
        {"move", Color, 9, 6, false, damage, 4, "Ace hit that move full force!",
         "That was the perfect time to go for the Clothesline."},
    });
}

TEST(RowChoice, DamageIsComparedAsANumberNotAsText) {
    // "10" sorts before "4" as text; the tables mean the number.
    MatchState st = freshMatch();
    // At 10, colour move rolls 0 and 3 must give their above-3 and above-4 sentences, which text
    // ordering of "10" against "4" would not.
    st.CurrentDamage = "10";
    EXPECT_EQ(sentence(st, Color, 9, 0), "That's a devastating move!");
    EXPECT_EQ(sentence(st, Color, 9, 3), "Duke might be out cold after that Clothesline.");
    // A large value such as 255 still falls in the above-zero pin move row.
    st.CurrentDamage = "255";
    EXPECT_EQ(sentence(st, PBP, 11, 2),
              "Ace takes Duke down with the Clothesline and goes for the pin.");
}

// The engine writes digits; anything else reads as the number it begins with.
TEST(RowChoice, DamageReadsAsTheNumberItsTextBegins) {
    struct Case {
        const char* text;
        int value;
    };
    // Only the leading number counts: "04" is 4, "-3" keeps its sign and "4x" stops at the x. A
    // leading space, text with no digits, or a number too large to fit all read as 0.
    for (const Case& c : {Case{"", 0}, Case{"0", 0}, Case{"7", 7}, Case{"42", 42}, Case{"255", 255},
                          Case{"1000", 1000}, Case{"04", 4}, Case{"-3", -3}, Case{"x", 0},
                          Case{"4x", 4}, Case{" 4", 0}, Case{"99999999999", 0}})
        EXPECT_EQ(damageValue(c.text), c.value) << "'" << c.text << "'";
}

// The same code and roll must give a different sentence depending only on the match type.
TEST(RowChoice, TagAndSinglesRows) {
    struct Case {
        Who who;
        int code;
        int roll;
        const char* singles;
        const char* tag;
    };
    // Tag versions name the partners or the team, and some change the whole sentence.
    const Case cases[] = {
        {PBP, 0, 1, "Up next we have Ace taking on Duke in a Normal Match.",
         "In our next match, we have Ace teaming up with Pike to take on the duo of Duke and Rook "
         "in a Normal Tag Team Match."},
        {PBP, 9, 7, "Ace measures up Duke and hits the Clothesline.",
         "Duke gets into it with Pike in the corner and is caught by surprise as Ace hits the "
         "Clothesline."},
        {PBP, 15, 4,
         "Duke wasn't able to kick out of the Clothesline and the winner of this match "
         "is going to be Ace.",
         "Duke wasn't able to kick out of the Clothesline and the winners of this match are going "
         "to be Ace and Pike."},
        {PBP, 16, 0,
         "The referee calls for the bell and Ace is going to win this one by submission.",
         "The referee calls for the bell and Ace and Pike are going to win this one by "
         "submission."},
        {PBP, 17, 7, "Duke is out cold. The referee is going to award this match to Ace.",
         "Duke is out cold. The referee is going to award this match to Ace and Pike."},
        {Color, 0, 6, "In this match, it's going to be the Skyfall versus the Iron Claw.",
         "Ace and Duke are going to start this match off, with Pike and Rook waiting out on the "
         "ring apron."},
        {Color, 0, 8, "Here we go!", "It looks like Ace and Duke will be starting this one off."},
        {Color, 8, 1, "Duke could be in trouble here.",
         "Duke might want to try and make the tag to Rook or this match could be over."},
        {Color, 8, 6, "If Ace can hit that move, this one will be over.",
         "Rook wants a tag, but it looks like Duke might be out of it."},
        {Color, 15, 9, "Ace picks up another win.", "Ace and Pike pick up another win."},
        {Color, 17, 6, "I guess that tonight was just Ace's night.",
         "I guess that tonight, there was just no stopping Ace and Pike."},
    };
    for (const auto& c : cases) {
        // Each check builds its own state from freshMatch or tagMatch, so only the match type
        // differs between the two.
        EXPECT_EQ(sentence(freshMatch(), c.who, c.code, c.roll), c.singles)
            << c.code << " roll " << c.roll;
        EXPECT_EQ(sentence(tagMatch(), c.who, c.code, c.roll), c.tag)
            << c.code << " roll " << c.roll;
    }
}

TEST(RowChoice, WornDownTagRowsNeedBothATagMatchAndAWornDefender) {
    // In singles the singles sentence stands however worn the defender is.
    MatchState st = freshMatch();
    // Slot 1 is Duke, the defender. HP 3 and body damage 0 lie well inside the ranges that pick
    // the worn-down rows in a tag match.
    st.SlotHP[1] = 3;
    st.SlotBD[1] = 0;
    // Each expected line here is the above-threshold sentence from the tag boundary cases; in
    // singles that sentence always stands.
    EXPECT_EQ(sentence(st, Color, 9, 7), "Duke is dazed after that Clothesline.");
    EXPECT_EQ(sentence(st, Color, 9, 9), "Duke is reeling after that one.");
    EXPECT_EQ(sentence(st, Color, 10, 8),
              "That Clothesline can be devastating if applied correctly.");
    EXPECT_EQ(sentence(st, Color, 10, 9),
              "If Duke can't get out of that Clothesline it can do some permanent damage.");
}

// Rows that mention the finisher replace the plain sentence only while the finisher of the side in
// control is marked shown.
TEST(RowChoice, FinisherUnlockedForTheSideInControl) {
    struct Case {
        int code;
        int roll;
        const char* locked;
        const char* unlocked;
    };
    // Each pair is the plain sentence, then the sentence that names Skyfall once it is unlocked.
    const Case cases[] = {
        {9, 2, "Nobody hits that Clothesline better than Ace.",
         "I figured that Ace would be going for the Skyfall here."},
        {9, 8, "That's a nice Clothesline.",
         "I don't know why Ace isn't going for the Skyfall here."},
        {10, 0, "Ace is just trying to wear Duke down with that hold.",
         "I can't understand why Ace isn't going for the Skyfall here."},
        {10, 3, "That's one of Ace's favorite moves.",
         "I think that this might be Ace setting up Duke before attempting that Skyfall."},
        {10, 7, "That's an impressive hold.",
         "I think that Ace is trying to wear Duke down before going for theSkyfall here."},
    };
    // Both flag settings run on one state, changing only FinisherShown between the checks.
    for (const auto& c : cases) {
        MatchState st = freshMatch();
        st.FinisherShown = {false, true}; // only the other side's is showing
        EXPECT_EQ(sentence(st, Color, c.code, c.roll), c.locked) << c.code << " roll " << c.roll;
        st.FinisherShown = {true, false};
        EXPECT_EQ(sentence(st, Color, c.code, c.roll), c.unlocked) << c.code << " roll " << c.roll;
    }
}

// The pin count alone picks the count lines; the roll is looped over to show it has no effect.
TEST(RowChoice, PinCountAloneDecidesTheCountLines) {
    // Indexed by pin count: counts 1 to 3 have a line, and 0 and 4 have none.
    const char* playByPlay[] = {
        "",     "Ace has Duke's shoulders pinned to the mat and the referee starts the count. ONE!",
        "TWO!", "THREE! That's it!",
        "",
    };
    for (int count = 0; count <= 5; ++count) {
        for (int roll = 0; roll < 10; ++roll) {
            MatchState st = freshMatch();
            st.PinCount = std::uint8_t(count);
            // The array holds counts 0 to 4, so count 5 is compared with empty text directly.
            EXPECT_EQ(sentence(st, PBP, 4, roll), count < 5 ? playByPlay[count] : "")
                << "count " << count << " roll " << roll;
            // A fresh Duke is above 30, the highest count-of-two threshold, so every roll gives
            // the top row; every other count gives nothing.
            const char* colour = count == 2 ? "I don't think that Ace has done enough damage yet. "
                                              "Duke should kick out right here."
                                            : "";
            EXPECT_EQ(sentence(st, Color, 4, roll), colour)
                << "count " << count << " roll " << roll;
        }
    }
}

// Colour code 0 at roll 9 compares the HP of slots 0 and 1 and names the side with more.
TEST(RowChoice, OpeningColourRollNineNamesTheHealthierSide) {
    struct Case {
        bool tag;
        int side0Hp;
        int side1Hp;
        const char* sentence;
    };
    // Equal HP gives the even-match line. Otherwise the healthier side is named: 41 against 40
    // names Ace, 39 against 40 names Duke, and in a tag match both members of that side are named.
    const Case cases[] = {
        {false, 40, 40,
         "These guys seem to be pretty evenly matched. I don't know if I can pick a winner here."},
        {true, 40, 40,
         "These guys seem to be pretty evenly matched. I don't know if I can pick a winner here."},
        {false, 39, 40,
         "This one should be close, but I think that Duke might have the advantage in this match."},
        {false, 41, 40,
         "This one should be close, but I think that Ace might have the advantage in this match."},
        {true, 39, 40,
         "This one should be close, but I think that Duke and Rook might have the advantage in "
         "this match."},
        {true, 41, 40,
         "This one should be close, but I think that Ace and Pike might have the advantage in "
         "this match."},
    };
    for (const auto& c : cases) {
        // Each case runs once with each side in control, and both runs must produce the same text.
        for (std::uint8_t control = 0; control < 2; ++control) {
            MatchState st = c.tag ? tagMatch() : freshMatch();
            st.ControlSide = control; // the sides, not control, decide
            st.DefendSide = std::uint8_t(1 - control);
            // Slots 0 and 1 are Ace and Duke, the starting wrestlers in both kinds of match.
            st.SlotHP[0] = std::uint8_t(c.side0Hp);
            st.SlotHP[1] = std::uint8_t(c.side1Hp);
            EXPECT_EQ(sentence(st, Color, 0, 9), c.sentence)
                << c.side0Hp << " against " << c.side1Hp << " control " << int(control);
        }
    }
}

TEST(RowChoice, SlotsFollowTheWrestlersInTheRingAfterATag) {
    // Side 1 tagged: Rook (slot 3) came in for Duke, and side 1 has control.
    MatchState st = tagMatch();
    // ActiveSlot and PartnerSlot are indexed by side: side 0 keeps Ace (0) in with Pike (2)
    // outside, and side 1 now has Rook (3) in with Duke (1) outside.
    st.ActiveSlot = {0, 3};
    st.PartnerSlot = {2, 1};
    st.ControlSide = 1;
    st.DefendSide = 0;
    // Health by slot: Duke is outside at 12 and Rook is in at 18. The lines must follow these
    // slots, not the starting pairing.
    st.SlotHP = {40, 12, 40, 18};
    // The tag line names the wrestler going out first and the one coming in second.
    EXPECT_EQ(sentence(st, PBP, 1, 0), "Duke makes the tag and in comes Rook.");
    EXPECT_EQ(sentence(st, Color, 1, 0), "That tag couldn't have came at a better time.");
    // The worn-down remark names Rook, the controlling wrestler now in the ring.
    EXPECT_EQ(sentence(st, Color, 1, 4),
              "I don't know if that decision to make the tag was smart. Rook is already worn down "
              "significantly.");
    // With control on side 1, Ace defends and crawls towards Pike, the partner on side 0.
    EXPECT_EQ(sentence(st, Color, 8, 4), "Ace is desperately trying to crawl to the corner and "
                                         "make the tag to Pike.");
    // Side 1's flag now belongs to the side in control, which unlocks Rook's finisher, Checkmate.
    st.FinisherShown = {false, true};
    EXPECT_EQ(sentence(st, Color, 9, 2),
              "I figured that Rook would be going for the Checkmate here.");
    // The opening-style roll reads the wrestlers in the ring: slot 0 against slot 3.
    EXPECT_EQ(sentence(st, Color, 0, 9),
              "This one should be close, but I think that Ace and Pike might have the advantage in "
              "this match.");
}

} // namespace
} // namespace slamvale::commentary::test
