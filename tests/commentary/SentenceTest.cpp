/*
 * Pins exact sentences for chosen codes and rolls from both announcers, in singles and tag
 * matches. It then checks how code 9 picks "a" or "an" from the first byte of the move name, and
 * how a knock-out by a double-team is worded. Each case builds its state from freshMatch or
 * tagMatch, so the expected text uses their defaults unless a test sets CurrentMove: Ace and Pike
 * against Duke and Rook, the move Clothesline and the finisher Skyfall. sentence returns only the
 * sentence, without the announcer prefix or separator.
 */
#include "Booth.h"
#include "engine/Tags.h"

#include <gtest/gtest.h>

#include <string>

namespace slamvale::commentary::test {
namespace {

// Short names used by the case tables.
constexpr Who PBP = Who::PlayByPlay;
constexpr Who Color = Who::Color;

// One expected sentence: the announcer, code, roll and match type, and the text these must
// produce.
struct Said {
    Who who;
    int code;
    int roll;
    bool tag;
    const char* sentence;
};

// The state is const, so sentence has to read it without changing the caller's match.
void expectSentences(std::initializer_list<Said> cases) {
    for (const auto& c : cases) {
        const MatchState st = c.tag ? tagMatch() : freshMatch();
        // The failure message spells out the announcer, code, roll and match type, since many
        // cases share one table.
        EXPECT_EQ(sentence(st, c.who, c.code, c.roll), c.sentence)
            << (c.who == PBP ? "play-by-play" : "colour") << " code " << c.code << " roll "
            << c.roll << (c.tag ? " tag" : " singles");
    }
}

// Codes 0, 1 and 19 are the opening, the tag and the double-team lines; the tag cases name both
// teams.
TEST(Sentences, PlayByPlayOpeningAndTags) {
    expectSentences({
        {PBP, 0, 3, true,
         "Up next, we have Ace and Pike versus Duke and Rook in a Normal Tag Team "
         "Match."},
        {PBP, 0, 4, false, "Next, in a Normal Match, we have Ace taking on Duke."},
        {PBP, 0, 5, true,
         "Next, in a Normal Tag Team Match, we have Ace teaming up with Pike to "
         "take on Duke and Rook."},
        {PBP, 0, 6, false, "Ace will be taking on Duke up next, in a Normal Match."},
        {PBP, 0, 9, false,
         "We are all set for our next match as Ace goes head-to-head with Duke in "
         "a Normal Match."},
        {PBP, 1, 3, true, "Pike tags in Ace."},
        {PBP, 1, 6, true, "Ace tags in, and Pike is going to get a chance to get a breather here."},
        {PBP, 1, 8, true, "Ace reaches out and Pike makes the tag."},
        {PBP, 19, 0, true,
         "Ace gets tagged in there and works together with Pike, hitting Duke with "
         "a Double Suplex."},
        {PBP, 19, 7, true,
         "Ace gets tagged in and teams up Pike in order to hit Duke with a Double "
         "Back Body Drop."},
        {PBP, 19, 9, true,
         "Ace gets tagged and works together with Pike as they both begin to stomp "
         "on Duke."},
    });
}

// Codes 2, 3, 5, 6, 7, 8 and 18 are fixed sentences for rope breaks, holds, kick-outs, covers,
// comebacks, finisher set-ups and tap-outs.
TEST(Sentences, PlayByPlayHoldsPinsAndShifts) {
    expectSentences({
        {PBP, 2, 0, false, "Duke reaches out and grabs the ropes and the referee breaks the hold."},
        {PBP, 2, 5, false,
         "Duke grabs the ropes and the referee forces Ace to let go of the "
         "Clothesline."},
        {PBP, 2, 6, false, "Duke gets to the ropes and gets out of the Clothesline."},
        {PBP, 3, 1, false, "Ace applies the pressure on Duke with that Clothesline."},
        {PBP, 3, 8, false, "Duke winces in pain as Ace applies the pressure with the Clothesline."},
        {PBP, 5, 1, false, "Duke gets a shoulder up and breaks out of the pin attempt!"},
        {PBP, 5, 4, false, "Duke shoves Ace off and breaks out of the pin."},
        {PBP, 5, 5, false, "Ace looks upset as Duke kicks out of the pin."},
        {PBP, 5, 7, false, "Ace can't keep Duke down as Duke is able to kick out."},
        {PBP, 5, 9, false, "Duke shoots a shoulder up and gets out of Ace's pin attempt."},
        {PBP, 6, 3, false, "Ace goes for the cover on Duke and hooks the leg."},
        {PBP, 6, 6, false, "It looks like Ace is going for a pin."},
        {PBP, 7, 2, false, "Ace just got a rush of adrenaline!"},
        {PBP, 7, 5, false, "It looks like the momentum is about to shift in Ace's favor!"},
        {PBP, 8, 0, false, "It looks like Ace might be getting ready for the Skyfall."},
        {PBP, 8, 9, false,
         "With Duke weakened, it looks like Ace might be getting ready to go for "
         "the Skyfall."},
        {PBP, 18, 2, false, "Duke can't get to the ropes and is forced to tap out."},
        {PBP, 18, 4, false,
         "The pain of the Clothesline is just too much to bear Duke is forced to "
         "tap out!"},
        {PBP, 18, 9, false,
         "Duke desperately reaches for the ropes, but can't make it and is forced "
         "to tap out to the Clothesline!"},
    });
}

// Moves (code 9), holds (10), pinning combinations (11) and finishers (12 to 14); at fresh
// defaults the roll alone picks the sentence.
TEST(Sentences, PlayByPlayMovesAndFinishers) {
    expectSentences({
        {PBP, 9, 1, false, "Ace takes down Duke with that Clothesline."},
        {PBP, 9, 4, false, "Ace does some damage to Duke with that Clothesline."},
        {PBP, 9, 8, true, "Duke tries to counter, but to no avail as Ace hits the Clothesline."},
        {PBP, 10, 0, false, "Ace locks Duke in the Clothesline."},
        {PBP, 10, 5, false, "Duke gets hooked up by Ace with that Clothesline."},
        {PBP, 10, 9, false, "Ace tries for a submission, getting Duke in the Clothesline."},
        {PBP, 11, 1, false,
         "Ace hits the Clothesline on Duke turns it into a pinning combination."},
        {PBP, 11, 5, false,
         "In one fluid motion, Ace hits Duke with that Clothesline and then goes "
         "for the cover."},
        {PBP, 12, 2, false, "Ace sets Duke up and yes! Ace hits the Clothesline!"},
        {PBP, 12, 6, false,
         "Ace tries for the Clothesline but Duke is fighting it off. Ace tries "
         "once more and this time, hits the Clothesline!"},
        {PBP, 13, 3, false,
         "Ace goes for the Clothesline, but Duke is desperately trying to fight it "
         "off! It looks like Ace might have it locked in... yes! There it is!"},
        {PBP, 13, 8, false,
         "Ace is trying for the Clothesline! Yes, there it is! Duke is locked in "
         "the Clothesline!"},
        {PBP, 14, 0, false,
         "Ace sets up Duke, delivers with that devastating Clothesline and goes "
         "right for the cover!"},
        {PBP, 14, 7, false,
         "It looks like Ace is setting Duke up for something. There it is! The "
         "Clothesline! The referee is getting into position to make the count!"},
    });
}

// Results by pin-fall (15), submission (16) and knock-out (17). The tag rows credit either Ace
// alone or both Ace and Pike, depending on the roll.
TEST(Sentences, PlayByPlayResults) {
    expectSentences({
        {PBP, 15, 0, true, "That Clothesline proved too much for Duke."},
        {PBP, 15, 3, false, "Ace gets the three-count and the referee calls for the bell."},
        {PBP, 15, 6, false, "Ace got the the three-count and picked up the victory."},
        {PBP, 15, 7, true, "Ace got the the three-count and picked up the victory for the team."},
        {PBP, 16, 2, true, "Ace and Pike pick up the win due to Ace's Clothesline."},
        {PBP, 16, 5, false,
         "Duke is riving in pain as the referee calls for the bell and awards this "
         "match to Ace."},
        {PBP, 16, 9, true,
         "That Clothesline proved too much for Duke and the team of Ace and Pike "
         "come out the victors in this match."},
        {PBP, 17, 1, false, "Ace just knocked Duke out cold and this match is over."},
        {PBP, 17, 4, false,
         "That Clothesline knocked Duke out cold and the referee is going to award "
         "this match to Ace."},
        {PBP, 17, 9, true,
         "Duke isn't going to be able to get up from that and Ace and Pike are "
         "going to be declared the winners of this bout."},
    });
}

// Colour sentences across codes 0 to 18 at fresh defaults, in both match types.
TEST(Sentences, ColourLines) {
    expectSentences({
        {Color, 0, 2, false,
         "I've been waiting to see these guys get it on and tonight, we're "
         "finally going to see it."},
        {Color, 0, 5, true, "Ring the bell! Let's get this thing started!"},
        {Color, 0, 7, false, "Come on! Let's see these guys go at it!"},
        {Color, 7, 3, false, "Are you kidding me? I thought that Ace's fate was sealed!"},
        {Color, 7, 6, false, "Amazing! I didn't think that Ace had anything left."},
        {Color, 8, 3, true, "Duke has got to get to the corner and tag in Rook."},
        {Color, 8, 5, false,
         "I think that it's only a matter of time before Duke becomes just another "
         "victim of the Skyfall."},
        {Color, 8, 8, true, "Duke better watch out or this match could be over fast."},
        {Color, 10, 2, false,
         "I don't know if Duke will have the strength to withstand the "
         "Clothesline."},
        {Color, 10, 5, false,
         "That Clothesline might be too much for Duke at this stage in the "
         "match."},
        {Color, 11, 2, false, "That's what is great about that Clothesline."},
        {Color, 11, 8, false, "Ace is taking it to Duke."},
        {Color, 12, 3, false, "That's Ace's finishing move! This match is all but over."},
        {Color, 13, 0, false, "No one escapes from Ace's Clothesline."},
        {Color, 14, 2, false, "There is no way that Duke is going to be able to kick out of that."},
        {Color, 15, 1, false, "Duke just didn't have the strength to be able to kick out there."},
        {Color, 15, 7, true,
         "When Ace caught Duke with that Clothesline I knew that this one was "
         "over."},
        {Color, 16, 0, false,
         "There really wasn't any choice there. It was either tap out or suffer "
         "permanent damage."},
        {Color, 16, 9, false,
         "Duke is going to be feeling the effects of that Clothesline for a long "
         "time."},
        {Color, 17, 1, false, "Yeah, that Clothesline did the trick."},
        {Color, 17, 5, true, "No kidding!"},
        {Color, 17, 8, false, "You aren't kidding! Duke is completely out of it!"},
        {Color, 18, 1, true, "That's excellent teamwork there!"},
        {Color, 18, 4, true, "Ace and Pike are showing some great teamwork here."},
        {Color, 18, 8, true, "It's two-on-one in there!"},
    });
}

TEST(Sentences, PinningCombinationRollsEightAndNineRepeatRollsSixAndSeven) {
    MatchState st = freshMatch();
    // Damage 0 puts code 11 in its lowest rows, where rolls 6 through 9 all give one sentence.
    st.CurrentDamage = "0";
    for (int roll = 6; roll < 10; ++roll)
        EXPECT_EQ(sentence(st, Color, 11, roll), "Duke wasn't expecting that.") << roll;
}

// The code 9 sentences that pick an article, with a move name that takes "a"
// and with one that takes "an".
struct ArticleCase {
    // A roll whose code 9 sentence puts an article before the move.
    int roll;
    bool tag;
    const char* withA;  // for "Clothesline"
    const char* withAn; // for "Elbow Drop"
};

// Rolls 2, 3, 5, 6 and 9 in singles; in a tag match roll 6 takes a row without an article.
const ArticleCase kArticleCases[] = {
    {2, false, "Duke gets hit by Ace with a Clothesline.",
     "Duke gets hit by Ace with an Elbow Drop."},
    {3, false, "Duke gets hit with a Clothesline by Ace.",
     "Duke gets hit with an Elbow Drop by Ace."},
    {5, false, "Ace catches Duke by surprise with a Clothesline.",
     "Ace catches Duke by surprise with an Elbow Drop."},
    {6, false,
     "Duke attempts to take a breather, but Ace doesn't let up and instead hits Duke with a "
     "Clothesline.",
     "Duke attempts to take a breather, but Ace doesn't let up and instead hits Duke with an "
     "Elbow Drop."},
    {9, false, "Ace tries for a Clothesline on Duke and is successful.",
     "Ace tries for an Elbow Drop on Duke and is successful."},
};

TEST(Articles, CodeNinePicksTheArticleByTheMovesFirstLetter) {
    for (const auto& c : kArticleCases) {
        // Both move names run on one state, changing only CurrentMove between them.
        MatchState st = c.tag ? tagMatch() : freshMatch();
        st.CurrentMove = "Clothesline";
        EXPECT_EQ(sentence(st, PBP, 9, c.roll), c.withA) << c.roll;
        st.CurrentMove = "Elbow Drop";
        EXPECT_EQ(sentence(st, PBP, 9, c.roll), c.withAn) << c.roll;
    }
}

TEST(Articles, TagRowOfRollSixHasNoArticle) {
    // The tag row for roll 6 says "that" before the move, so both names appear bare.
    for (const char* move : {"Clothesline", "Elbow Drop"}) {
        MatchState st = tagMatch();
        st.CurrentMove = move;
        EXPECT_EQ(sentence(st, PBP, 9, 6),
                  std::string("Duke walks towards the corner and attempts to make a tag, but Ace "
                              "catches Duke off guard with that ") +
                      move + ".");
    }
}

TEST(Articles, OnlyTheTenPlainVowelsTakeAn) {
    // The plain ASCII vowels in both cases; every other byte from 0 to 255 must take "a".
    const std::string vowels = "AEIOUaeiou";
    for (int first = 0; first < 256; ++first) {
        MatchState st = freshMatch();
        // A trailing "x" keeps every name two bytes long, so even byte 0 is followed by more text.
        st.CurrentMove = std::string(1, static_cast<char>(first)) + "x";
        // npos means the byte is not one of the ten vowels, so the expected article is "a".
        const bool vowel = vowels.find(static_cast<char>(first)) != std::string::npos;
        EXPECT_EQ(sentence(st, PBP, 9, 2), std::string("Duke gets hit by Ace with ") +
                                               (vowel ? "an " : "a ") + st.CurrentMove + ".")
            << "first byte " << first;
    }
}

TEST(Articles, NamedCasesFromPlay) {
    struct Case {
        const char* move;
        const char* article;
    };
    // Y, a digit, and the two-byte accented capital whose first byte lies outside ASCII all take
    // "a"; lowercase vowels take "an" just as capitals do.
    const Case cases[] = {
        {"Elbow Drop", "an"},       {"uppercut", "an"},    {"Yakuza Kick", "a"},
        {"\xC3\x89lan Vital", "a"}, // an accented capital E in UTF-8
        {"Clothesline", "a"},       {"iron Lariat", "an"}, {"1-2-3 Kick", "a"},
    };
    for (const auto& c : cases) {
        MatchState st = freshMatch();
        st.CurrentMove = c.move;
        EXPECT_EQ(sentence(st, PBP, 9, 5), std::string("Ace catches Duke by surprise with ") +
                                               c.article + " " + c.move + ".")
            << c.move;
    }
}

TEST(Articles, EmptyMoveNameStillGetsItsLineWithA) {
    MatchState st = freshMatch();
    // An empty name has no first byte to test, and the choice falls to "a".
    st.CurrentMove = "";
    EXPECT_EQ(sentence(st, PBP, 9, 2), "Duke gets hit by Ace with a .");
    EXPECT_EQ(sentence(st, PBP, 9, 5), "Ace catches Duke by surprise with a .");
    // Roll 9 puts the empty name between two spaces, which leaves a double space.
    EXPECT_EQ(sentence(st, PBP, 9, 9), "Ace tries for a  on Duke and is successful.");
}

TEST(Sentences, AKnockOutByADoubleTeamIsCalledOne) {
    // What the engine leaves behind after a double-team: Pike tagged in, Ace
    // on the apron, and the double-team as the blow of record.
    MatchState st = tagMatch();
    // Side 0 now has Pike (slot 2) in and Ace (slot 0) outside; Duke, in slot 1, is out at HP 0.
    st.ActiveSlot = {2, 1};
    st.PartnerSlot = {0, 3};
    // The move of record is the engine's double-team name, taken from engine/Tags.h.
    st.CurrentMove = DoubleTeamMoveName;
    st.SlotHP[1] = 0;
    // The expected line says "that double team move" where the move name goes, and credits both
    // Pike and Ace, with the wrestler in the ring first.
    EXPECT_EQ(sentence(st, PBP, 17, 4),
              "That double team move knocked Duke out cold and the referee is going to award "
              "this match to both Pike and Ace.");
    // Colour wording at the same roll uses the same phrase for the move.
    EXPECT_EQ(sentence(st, Color, 17, 0), "Yeah, that double team move did the trick.");
}

} // namespace
} // namespace slamvale::commentary::test
