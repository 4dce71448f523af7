/*
 * Holds the play-by-play announcer's twenty constant sentence tables, one Row array per commentary
 * code 0 to 19. kPlayByPlay wraps each array in a Table, whose constructor sorts each roll 0 to 9
 * into its candidate rows. numberRows then numbers the rows across all twenty tables in code
 * order: code 0's ten rows are 0-9, code 1's five are 10-14, and code 19's five end at 145.
 * Because this is constant-evaluated, a template over eleven pieces or a roll with more than eight
 * candidates stops the build.
 */
#include "commentary/Lines.h"

// The play-by-play announcer tells what happens: who does what to whom, the
// referee's count and the result.

namespace slamvale::commentary {

namespace {

using enum Slot;
using enum When;

// One row per source line, in table order; the first row whose roll range and
// condition hold is taken. Fragments are written as the announcers say them,
// odd spacing and slips of the tongue included.
// clang-format off

// Code 0: The opening of a match with no title at stake, names by fixed slot. This is
// the one line of a match written without a separator before it.
constexpr Row pbp0[] = {
    {0, 1, Tag, {"In our next match, we have ", Name0, " teaming up with ", Name2, " to take on the duo of ", Name1, " and ", Name3, " in a ", MatchType, " Tag Team Match."}},
    {0, 1, Singles, {"Up next we have ", Name0, " taking on ", Name1, " in a ", MatchType, " Match."}},
    {2, 3, Tag, {"Up next, we have ", Name0, " and ", Name2, " versus ", Name1, " and ", Name3, " in a ", MatchType, " Tag Team Match."}},
    {2, 3, Singles, {"Right now, it's ", Name0, " versus ", Name1, " in a ", MatchType, " Match."}},
    {4, 5, Tag, {"Next, in a ", MatchType, " Tag Team Match, we have ", Name0, " teaming up with ", Name2, " to take on ", Name1, " and ", Name3, "."}},
    {4, 5, Singles, {"Next, in a ", MatchType, " Match, we have ", Name0, " taking on ", Name1, "."}},
    {6, 7, Tag, {Name0, " and ", Name2, " will be taking on ", Name1, " and ", Name3, " up next, in a ", MatchType, " Tag Team Match."}},
    {6, 7, Singles, {Name0, " will be taking on ", Name1, " up next, in a ", MatchType, " Match."}},
    {8, 9, Tag, {"We are all set for our next match as ", Name0, " and ", Name2, " team up against both ", Name1, " and ", Name3, " in a ", MatchType, " Tag Team Match."}},
    {8, 9, Singles, {"We are all set for our next match as ", Name0, " goes head-to-head with ", Name1, " in a ", MatchType, " Match."}},
};

// Code 1: A tag. The side's wrestlers are already swapped: the attacker has just come
// in, his partner has just gone out.
constexpr Row pbp1[] = {
    {0, 1, Always, {AttackerPartner, " makes the tag and in comes ", Attacker, "."}},
    {2, 3, Always, {AttackerPartner, " tags in ", Attacker, "."}},
    {4, 5, Always, {AttackerPartner, " reaches out and is able to make the tag to ", Attacker, "."}},
    {6, 7, Always, {Attacker, " tags in, and ", AttackerPartner, " is going to get a chance to get a breather here."}},
    {8, 9, Always, {Attacker, " reaches out and ", AttackerPartner, " makes the tag."}},
};

// Code 2: The defender reached the ropes and the hold is broken.
constexpr Row pbp2[] = {
    {0, 2, Always, {Defender, " reaches out and grabs the ropes and the referee breaks the hold."}},
    {3, 5, Always, {Defender, " grabs the ropes and the referee forces ", Attacker, " to let go of the ", Move, "."}},
    {6, 9, Always, {Defender, " gets to the ropes and gets out of the ", Move, "."}},
};

// Code 3: A hold is on and the defender struggles.
constexpr Row pbp3[] = {
    {0, 1, Always, {Attacker, " applies the pressure on ", Defender, " with that ", Move, "."}},
    {2, 3, Always, {Attacker, " attempts to do some damage to ", Defender, " with the ", Move, "."}},
    {4, 5, Always, {Defender, " feels the pressure as ", Attacker, " has that ", Move, " locked in."}},
    {6, 7, Always, {Defender, " feels the effects of the ", Move, " as ", Attacker, " applies the pressure."}},
    {8, 9, Always, {Defender, " winces in pain as ", Attacker, " applies the pressure with the ", Move, "."}},
};

// Code 4: The referee's count. The roll is drawn but only the count decides.
constexpr Row pbp4[] = {
    {0, 9, PinCount1, {Attacker, " has ", Defender, "'s shoulders pinned to the mat and the referee starts the count. ONE!"}},
    {0, 9, PinCount2, {"TWO!"}},
    {0, 9, PinCount3, {"THREE! That's it!"}},
    {0, 9, PinCountNot1To3, NoLine},
};

// Code 5: The defender kicked out. Rolls 4 and 5 have a line each.
constexpr Row pbp5[] = {
    {0, 1, Always, {Defender, " gets a shoulder up and breaks out of the pin attempt!"}},
    {2, 3, Always, {Defender, " kicks out of the pin attempt."}},
    {4, 4, Always, {Defender, " shoves ", Attacker, " off and breaks out of the pin."}},
    {5, 5, Always, {Attacker, " looks upset as ", Defender, " kicks out of the pin."}},
    {6, 7, Always, {Attacker, " can't keep ", Defender, " down as ", Defender, " is able to kick out."}},
    {8, 9, Always, {Defender, " shoots a shoulder up and gets out of ", Attacker, "'s pin attempt."}},
};

// Code 6: The attacker covers without a move.
constexpr Row pbp6[] = {
    {0, 1, Always, {Attacker, " drops down and goes for the cover on ", Defender, "."}},
    {2, 3, Always, {Attacker, " goes for the cover on ", Defender, " and hooks the leg."}},
    {4, 5, Always, {Attacker, " rolls up ", Defender, " and tries for a pin."}},
    {6, 7, Always, {"It looks like ", Attacker, " is going for a pin."}},
    {8, 9, Always, {Attacker, " is going for a pin here on ", Defender, "."}},
};

// Code 7: Momentum shift: the attacker has just gained 15 HP.
constexpr Row pbp7[] = {
    {0, 1, Always, {"It looks as though ", Attacker, " is starting to mount a comeback!"}},
    {2, 3, Always, {Attacker, " just got a rush of adrenaline!"}},
    {4, 5, Always, {"It looks like the momentum is about to shift in ", Attacker, "'s favor!"}},
    {6, 7, Always, {"It looked like this one might be over, but ", Attacker, " has just experienced a rush of adrenaline!"}},
    {8, 9, Always, {"The momentum is shifting and ", Attacker, " is about to mount a comeback!"}},
};

// Code 8: The attacker's finisher has just been unlocked.
constexpr Row pbp8[] = {
    {0, 1, Always, {"It looks like ", Attacker, " might be getting ready for the ", AttackerFinisher, "."}},
    {2, 3, Always, {"I think that ", Attacker, " is setting ", Defender, " up for the ", AttackerFinisher, "."}},
    {4, 5, Always, {"We could see ", Attacker, " try for the ", AttackerFinisher, " here."}},
    {6, 7, Always, {Attacker, " could be getting ready to go for the ", AttackerFinisher, "."}},
    {8, 9, Always, {"With ", Defender, " weakened, it looks like ", Attacker, " might be getting ready to go for the ", AttackerFinisher, "."}},
};

// Code 9: An ordinary move. Rolls 2, 3, 5 and 9 and the singles row of roll 6 pick the
// article by the move's first letter; roll 5's "an" sentence is our own.
constexpr Row pbp9[] = {
    {0, 0, Always, {Attacker, " hits ", Defender, " with that ", Move, "."}},
    {1, 1, Always, {Attacker, " takes down ", Defender, " with that ", Move, "."}},
    {2, 2, Consonant, {Defender, " gets hit by ", Attacker, " with a ", Move, "."}},
    {2, 2, Vowel, {Defender, " gets hit by ", Attacker, " with an ", Move, "."}},
    {3, 3, Consonant, {Defender, " gets hit with a ", Move, " by ", Attacker, "."}},
    {3, 3, Vowel, {Defender, " gets hit with an ", Move, " by ", Attacker, "."}},
    {4, 4, Always, {Attacker, " does some damage to ", Defender, " with that ", Move, "."}},
    {5, 5, Consonant, {Attacker, " catches ", Defender, " by surprise with a ", Move, "."}},
    {5, 5, Vowel, {Attacker, " catches ", Defender, " by surprise with an ", Move, "."}},
    {6, 6, Tag, {Defender, " walks towards the corner and attempts to make a tag, but ", Attacker, " catches ", Defender, " off guard with that ", Move, "."}},
    {6, 6, SinglesConsonant, {Defender, " attempts to take a breather, but ", Attacker, " doesn't let up and instead hits ", Defender, " with a ", Move, "."}},
    {6, 6, SinglesVowel, {Defender, " attempts to take a breather, but ", Attacker, " doesn't let up and instead hits ", Defender, " with an ", Move, "."}},
    {7, 7, Tag, {Defender, " gets into it with ", AttackerPartner, " in the corner and is caught by surprise as ", Attacker, " hits the ", Move, "."}},
    {7, 7, Singles, {Attacker, " measures up ", Defender, " and hits the ", Move, "."}},
    {8, 8, Always, {Defender, " tries to counter, but to no avail as ", Attacker, " hits the ", Move, "."}},
    {9, 9, Consonant, {Attacker, " tries for a ", Move, " on ", Defender, " and is successful."}},
    {9, 9, Vowel, {Attacker, " tries for an ", Move, " on ", Defender, " and is successful."}},
};

// Code 10: A move that puts on a hold.
constexpr Row pbp10[] = {
    {0, 0, Always, {Attacker, " locks ", Defender, " in the ", Move, "."}},
    {1, 1, Always, {Attacker, " gets a hold of ", Defender, " and locks on the ", Move, "."}},
    {2, 2, Always, {Attacker, " hooks ", Defender, " in that ", Move, "."}},
    {3, 3, Always, {Attacker, " gets the ", Move, " on ", Defender, "."}},
    {4, 4, Always, {Defender, " gets locked in the ", Move, " by ", Attacker, "."}},
    {5, 5, Always, {Defender, " gets hooked up by ", Attacker, " with that ", Move, "."}},
    {6, 6, Always, {Attacker, " sets ", Defender, " up and locks in the ", Move, "."}},
    {7, 7, Always, {Defender, " struggles to break free, but is unsuccessful as ", Attacker, " locks in the ", Move, "."}},
    {8, 8, Always, {Attacker, " puts ", Defender, " in the ", Move, "."}},
    {9, 9, Always, {Attacker, " tries for a submission, getting ", Defender, " in the ", Move, "."}},
};

// Code 11: A move followed by a pin: damage 0 is a pure pinning combination.
constexpr Row pbp11[] = {
    {0, 0, DamageNot0, {Attacker, " hits ", Defender, " with the ", Move, " and goes right for a cover."}},
    {0, 0, Damage0, {Attacker, " takes down ", Defender, " in that ", Move, " pinning combination."}},
    {1, 1, DamageNot0, {Attacker, " hits the ", Move, " on ", Defender, " turns it into a pinning combination."}},
    {1, 1, Damage0, {Attacker, " pins ", Defender, "'s shoulders to the mat with that ", Move, "."}},
    {2, 2, DamageNot0, {Attacker, " takes ", Defender, " down with the ", Move, " and goes for the pin."}},
    {2, 2, Damage0, {Attacker, " catches ", Defender, " in the ", Move, "."}},
    {3, 3, DamageNot0, {Attacker, " hits the ", Move, " and then pins ", Defender, "'s shoulders to the mat."}},
    {3, 3, Damage0, {Attacker, " catches ", Defender, " in the ", Move, "."}},
    {4, 4, DamageNot0, {Attacker, " executes the ", Move, " and catches ", Defender, " in a pin attempt."}},
    {4, 4, Damage0, {Attacker, " catches off-guard ", Defender, " with the ", Move, "."}},
    {5, 5, DamageNot0, {"In one fluid motion, ", Attacker, " hits ", Defender, " with that ", Move, " and then goes for the cover."}},
    {5, 5, Damage0, {Attacker, " gets ", Defender, " in a pinning combination with the ", Move, "."}},
    {6, 6, DamageNot0, {Attacker, " hits the ", Move, " and catches ", Defender, " in a pin."}},
    {6, 6, Damage0, {Attacker, " takes ", Defender, " down with the ", Move, "."}},
    {7, 7, DamageNot0, {Defender, " gets hit with that ", Move, " and then pinned to the mat by ", Attacker, "."}},
    {7, 7, Damage0, {Defender, " gets caught in that ", Move, " by ", Attacker, "."}},
    {8, 8, DamageNot0, {Defender, " is caught off-guard by the ", Move, " as ", Attacker, " then goes for the cover."}},
    {8, 8, Damage0, {Attacker, " has ", Defender, " in that ", Move, " pinning combination."}},
    {9, 9, DamageNot0, {Attacker, " perfectly executes the ", Move, " and goes right for the cover on ", Defender, "."}},
    {9, 9, Damage0, {Attacker, " gets that ", Move, " on ", Defender, "."}},
};

// Code 12: The finisher, without follow-up.
constexpr Row pbp12[] = {
    {0, 1, Always, {"There it is! ", Attacker, " hits ", Defender, " with the ", Move, "!"}},
    {2, 3, Always, {Attacker, " sets ", Defender, " up and yes! ", Attacker, " hits the ", Move, "!"}},
    {4, 5, Always, {"We could see the ", Move, " here! There it is! ", Attacker, " hits ", Defender, " with the ", Move, "!"}},
    {6, 7, Always, {Attacker, " tries for the ", Move, " but ", Defender, " is fighting it off. ", Attacker, " tries once more and this time, hits the ", Move, "!"}},
    {8, 9, Always, {Attacker, " sets up ", Defender, " and hits the ", Move, " perfectly!"}},
};

// Code 13: The finisher as a hold.
constexpr Row pbp13[] = {
    {0, 1, Always, {Attacker, " reaches out and grabs a hold of ", Defender, ", locking in that devastating ", Move, "."}},
    {2, 3, Always, {Attacker, " goes for the ", Move, ", but ", Defender, " is desperately trying to fight it off! It looks like ", Attacker, " might have it locked in... yes! There it is!"}},
    {4, 5, Always, {Attacker, " goes straight for the kill and locks ", Defender, " in the devastating ", Move, "!"}},
    {6, 7, Always, {"There it is! ", Attacker, " has got ", Defender, " locked in that ", Move, "!"}},
    {8, 9, Always, {Attacker, " is trying for the ", Move, "! Yes, there it is! ", Defender, " is locked in the ", Move, "!"}},
};

// Code 14: The finisher followed by a pin.
constexpr Row pbp14[] = {
    {0, 1, Always, {Attacker, " sets up ", Defender, ", delivers with that devastating ", Move, " and goes right for the cover!"}},
    {2, 3, Always, {Attacker, " is looking to put an end to this match and thus hits ", Defender, " with that devastating ", Move, "!", Attacker, " then wastes no time in going for the cover."}},
    {4, 5, Always, {"I think that this could be it! Yes, there it is! ", Attacker, "hits the ", Move, " and catches ", Defender, " in a pin attempt."}},
    {6, 7, Always, {"It looks like ", Attacker, " is setting ", Defender, " up for something. There it is! The ", Move, "! The referee is getting into position to make the count!"}},
    {8, 9, Always, {Attacker, " could be setting up ", Defender, " for the ", Move, " right here. Yes! There it is, and the referee is getting ready to make the count!"}},
};

// Code 15: The three-count is done: the attacker (and partner) win by pin-fall.
constexpr Row pbp15[] = {
    {0, 1, Always, {"That ", Move, " proved too much for ", Defender, "."}},
    {2, 3, Always, {Attacker, " gets the three-count and the referee calls for the bell."}},
    {4, 5, Tag, {Defender, " wasn't able to kick out of the ", Move, " and the winners of this match are going to be ", Attacker, " and ", AttackerPartner, "."}},
    {4, 5, Singles, {Defender, " wasn't able to kick out of the ", Move, " and the winner of this match is going to be ", Attacker, "."}},
    {6, 7, Tag, {Attacker, " got the the three-count and picked up the victory for the team."}},
    {6, 7, Singles, {Attacker, " got the the three-count and picked up the victory."}},
    {8, 9, Tag, {Attacker, " and ", AttackerPartner, "pick up the win here by pin-fall."}},
    {8, 9, Singles, {Attacker, "picks up the win here by pin-fall."}},
};

// Code 16: The defender has tapped: the attacker (and partner) win by submission.
constexpr Row pbp16[] = {
    {0, 1, Tag, {"The referee calls for the bell and ", Attacker, " and ", AttackerPartner, " are going to win this one by submission."}},
    {0, 1, Singles, {"The referee calls for the bell and ", Attacker, " is going to win this one by submission."}},
    {2, 3, Tag, {Attacker, " and ", AttackerPartner, " pick up the win due to ", Attacker, "'s ", Move, "."}},
    {2, 3, Singles, {Attacker, " picks up the win here with that devastating ", Move, "."}},
    {4, 5, Tag, {Defender, " is riving in pain as the referee calls for the bell and awards this match to the team of ", Attacker, " and ", AttackerPartner, "."}},
    {4, 5, Singles, {Defender, " is riving in pain as the referee calls for the bell and awards this match to ", Attacker, "."}},
    {6, 7, Tag, {Attacker, " and ", AttackerPartner, " win another one, thanks to that vaunted ", Move, "."}},
    {6, 7, Singles, {Attacker, " wins another one with that vaunted ", Move, "."}},
    {8, 9, Tag, {"That ", Move, " proved too much for ", Defender, " and the team of ", Attacker, " and ", AttackerPartner, " come out the victors in this match."}},
    {8, 9, Singles, {"That ", Move, " proved too much for ", Defender, " and ", Attacker, " comes out the victor in this match."}},
};

// Code 17: Knock-out: the defender is at 0 HP.
constexpr Row pbp17[] = {
    {0, 1, Always, {Attacker, " just knocked ", Defender, " out cold and this match is over."}},
    {2, 3, Always, {"It looks like ", Defender, " is out of it and the referee is calling for an end to this match."}},
    {4, 5, Tag, {"That ", Move, " knocked ", Defender, " out cold and the referee is going to award this match to both ", Attacker, " and ", AttackerPartner, "."}},
    {4, 5, Singles, {"That ", Move, " knocked ", Defender, " out cold and the referee is going to award this match to ", Attacker, "."}},
    {6, 7, Tag, {Defender, " is out cold. The referee is going to award this match to ", Attacker, " and ", AttackerPartner, "."}},
    {6, 7, Singles, {Defender, " is out cold. The referee is going to award this match to ", Attacker, "."}},
    {8, 9, Tag, {Defender, " isn't going to be able to get up from that and ", Attacker, " and ", AttackerPartner, " are going to be declared the winners of this bout."}},
    {8, 9, Singles, {Defender, " isn't going to be able to get up from that and ", Attacker, " is going to be declared the winner of this bout."}},
};

// Code 18: The defender taps out to the hold.
constexpr Row pbp18[] = {
    {0, 1, Always, {Defender, " can't take the pain anymore and taps out!"}},
    {2, 3, Always, {Defender, " can't get to the ropes and is forced to tap out."}},
    {4, 5, Always, {"The pain of the ", Move, " is just too much to bear ", Defender, " is forced to tap out!"}},
    {6, 7, Always, {Defender, " can't hold out any longer and taps out!"}},
    {8, 9, Always, {Defender, " desperately reaches for the ropes, but can't make it and is forced to tap out to the ", Move, "!"}},
};

// Code 19: A double-team move made with a tag; the side's wrestlers are already
// swapped as for a tag.
constexpr Row pbp19[] = {
    {0, 1, Always, {Attacker, " gets tagged in there and works together with ", AttackerPartner, ", hitting ", Defender, " with a Double Suplex."}},
    {2, 3, Always, {Attacker, " gets tagged in there and teams up with ", AttackerPartner, " to hit ", Defender, " with a Double DDT."}},
    {4, 5, Always, {Attacker, " gets tagged into the match and teams up with ", AttackerPartner, ", taking ", Defender, " down with a Double Clothesline."}},
    {6, 7, Always, {Attacker, " gets tagged in and teams up ", AttackerPartner, " in order to hit ", Defender, " with a Double Back Body Drop."}},
    {8, 9, Always, {Attacker, " gets tagged and works together with ", AttackerPartner, " as they both begin to stomp on ", Defender, "."}},
};

// clang-format on

constexpr std::array<Table, 20> kPlayByPlay = numberRows(
    std::array<Table, 20>{pbp0,  pbp1,  pbp2,  pbp3,  pbp4,  pbp5,  pbp6,  pbp7,  pbp8,  pbp9,
                          pbp10, pbp11, pbp12, pbp13, pbp14, pbp15, pbp16, pbp17, pbp18, pbp19});

} // namespace

// Within each table here, the rows that share a roll split on complementary conditions
// (Tag/Singles, Vowel/Consonant, Damage0/DamageNot0, or the four pin-count cases), and the ranges
// cover 0 to 9 without a gap. Any roll from 0 to 9 therefore finds a row in every table. For
// example, code 9 at roll 6 in a singles match with "Elbow Drop" skips Tag and SinglesConsonant
// and takes SinglesVowel, index 11. Code 9's rows start at number 48, so that row is number 59
// across the announcer.
std::span<const Row> playByPlayRows(int code) {
    // The bound is the array's own size, 20: code -1 or 20 gives an empty span, in which pickRow
    // finds nothing and returns nullptr.
    if (code < 0 || code >= static_cast<int>(kPlayByPlay.size()))
        return {};
    // The span points into constexpr static storage and stays valid for the whole program. Index i
    // here is the same i that Table::rowNumber and namesMove take.
    return kPlayByPlay[static_cast<std::size_t>(code)].rows();
}

// The indexed form of the same tables. In code 4, every roll has the same four candidates,
// PinCount1, PinCount2, PinCount3 and PinCountNot1To3, so a count of 0 or 4 and up lands on the
// NoLine row, for which appendAnnouncerLine writes only the name and ": ". In code 11, damage text
// that damageValue reads as 0, a non-number included, takes the pinning-combination sentence.
const Table* playByPlayTable(int code) {
    // Same bounds as playByPlayRows; an out-of-range code gives nullptr, which the caller has to
    // test before calling pick or pickIndex.
    if (code < 0 || code >= static_cast<int>(kPlayByPlay.size()))
        return nullptr;
    // The Table and its row numbering were fixed at compile time, so the returned pointer stays
    // valid and the object never changes.
    return &kPlayByPlay[static_cast<std::size_t>(code)];
}

} // namespace slamvale::commentary
