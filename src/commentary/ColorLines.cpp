/*
 * Holds the colour announcer's sentences as one constant table per commentary code, 0 to 18,
 * gathered by numberRows into kColor in code order, and hands them out by code. Each row gives a
 * roll range, a condition on the match state and the fragments of its sentence, where slots such
 * as Attacker, Defender or Move are filled in from the state when the line is written. The caller
 * rolls 0 to 9 and the table picks the row, so within one roll range the rows' conditions split
 * the cases between them. For example, code 9 with roll 7 in a singles match skips the
 * TagAndDefHpUpTo15 row and takes "Defender is dazed after that Move". colorTable is what the
 * colour announcer's path in Commentary.cpp reads. There the picked row's index also yields the
 * row number that keys the line cache.
 */
#include "commentary/Lines.h"

// The colour announcer weighs what was just told: hit points, body damage, the
// move's damage, the kind of match and whether the finisher is unlocked.

namespace slamvale::commentary {

namespace {

using enum Slot;
using enum When;

// One row per source line, in table order; the first row whose roll range and
// condition hold is taken. Fragments are written as the announcers say them,
// odd spacing and slips of the tongue included.
// clang-format off

// Code 0: The opening of a match with no title at stake, names and finishers by fixed
// slot. Roll 9 names the side whose wrestler in the ring has more HP.
constexpr Row color0[] = {
    {0, 0, Always, {"This should be an interesting match-up."}},
    {1, 1, Always, {"Let's get this thing going."}},
    {2, 2, Always, {"I've been waiting to see these guys get it on and tonight, we're finally going to see it."}},
    {3, 3, Always, {"This should be an exciting match."}},
    {4, 4, Always, {"Let's get this match underway!"}},
    {5, 5, Always, {"Ring the bell! Let's get this thing started!"}},
    {6, 6, Tag, {Name0, " and ", Name1, " are going to start this match off, with ", Name2, " and ", Name3, " waiting out on the ring apron."}},
    {6, 6, Singles, {"In this match, it's going to be the ", Finisher0, " versus the ", Finisher1, "."}},
    {7, 7, Always, {"Come on! Let's see these guys go at it!"}},
    {8, 8, Tag, {"It looks like ", Name0, " and ", Name1, " will be starting this one off."}},
    {8, 8, Singles, {"Here we go!"}},
    {9, 9, TagSide0Behind, {"This one should be close, but I think that ", Name1, " and ", Name3, " might have the advantage in this match."}},
    {9, 9, TagSide1Behind, {"This one should be close, but I think that ", Name0, " and ", Name2, " might have the advantage in this match."}},
    {9, 9, SinglesSide0Behind, {"This one should be close, but I think that ", Name1, " might have the advantage in this match."}},
    {9, 9, SinglesSide1Behind, {"This one should be close, but I think that ", Name0, " might have the advantage in this match."}},
    {9, 9, EvenHp, {"These guys seem to be pretty evenly matched. I don't know if I can pick a winner here."}},
};

// Code 1: A tag. The side's wrestlers are already swapped, so the attacker's partner's
// HP is that of the wrestler who went out.
constexpr Row color1[] = {
    {0, 1, AtkHpFrom20, {"That's what a good team does. You gotta make those frequent tags and keep things smooth."}},
    {0, 1, AtkHpUpTo19, {"That tag couldn't have came at a better time."}},
    {2, 3, AtkPartnerHpUpTo29, {"Now we're going to see ", Attacker, " and ", Defender, " go at it!"}},
    {2, 3, AtkPartnerHpFrom30, {Attacker, " is fresh and ready to go head-to-head with ", Defender, "."}},
    {4, 5, AtkPartnerHpFrom15, {"Business is about to pick up here."}},
    {4, 5, AtkPartnerHpUpTo14, {"I don't know if that decision to make the tag was smart. ", Attacker, " is already worn down significantly."}},
    {6, 7, DefHpFrom20, {"Now we are going to get to see what ", AttackerPartner, " is made of."}},
    {6, 7, DefHpUpTo19, {Attacker, " will be looking to finish off ", Defender, "."}},
    {8, 9, DefHpFrom20, {Attacker, " and ", Defender, " will now go at it."}},
    {8, 9, DefHpUpTo19, {Attacker, " has the advantage here as ", Defender, " is already weakened."}},
};

// Code 2: The defender reached the ropes and the hold is broken.
constexpr Row color2[] = {
    {0, 2, DefBdUpTo5, {Attacker, " isn't going to put away ", Defender, " that easily."}},
    {0, 2, DefBdFrom6, {"That was a close one. I thought that ", Defender, " was going to tap out."}},
    {3, 5, DefBdUpTo5, {"That ", Move, " wasn't going to put ", Defender, " away just yet."}},
    {3, 5, DefBdFrom6, {Defender, " gets out of that ", Move, ", but think that the damage might have already been done."}},
    {6, 9, DefBdFrom6, {"That might have saved ", Defender, " there."}},
    {6, 9, DefBdUpTo5, {"Nope. ", Defender, " isn't ready to give up just yet."}},
};

// Code 3: A hold is on and the defender struggles.
constexpr Row color3[] = {
    {0, 1, DefBdUpTo4, {Defender, " has got to try and grab the ropes to break out of this hold."}},
    {0, 1, DefBdFrom5, {Defender, " is in trouble here."}},
    {2, 3, DefBdUpTo4, {Defender, " is trying to reach for the ropes."}},
    {2, 3, DefBdFrom5, {Defender, " has got to get out of this hold or this one could be over."}},
    {4, 5, DefBdFrom5, {"This could be it, right here!"}},
    {4, 5, DefBdUpTo4, {Defender, " is trying to break out of the hold."}},
    {6, 7, DefBdFrom5, {"I don't think that ", Defender, " can hold on here. This might be it."}},
    {6, 7, DefBdUpTo4, {"That ", Move, " isn't fun to be in. ", Defender, " has got to grab onto the ropes and get out of this hold before too much damage is done."}},
    {8, 9, DefBdUpTo4, {"To get out of this ", Move, " ", Defender, " has got to grab onto those ropes."}},
    {8, 9, DefBdFrom5, {"I don't know if ", Defender, " can withstand the pain of this ", Move, " for too much longer."}},
};

// Code 4: The referee's count; said at the count of 2 only. The roll does not matter.
constexpr Row color4[] = {
    {0, 9, Count2DefHpUpTo5, {"This match is over. There is no way that ", Defender, " is going to be able to kick out here."}},
    {0, 9, Count2DefHp6To10, {"This could be it! I don't think that ", Defender, " has the strength to kick out!"}},
    {0, 9, Count2DefHp11To15, {"I think that ", Attacker, " might have ", Defender, " beat here."}},
    {0, 9, Count2DefHp16To30, {Defender, " has got to kick out here or this one could be over."}},
    {0, 9, Count2DefHpFrom31, {"I don't think that ", Attacker, " has done enough damage yet. ", Defender, " should kick out right here."}},
    {0, 9, PinCountNot2, NoLine},
};

// Code 5: The defender kicked out.
constexpr Row color5[] = {
    {0, 2, DefHpUpTo10, {"I can't believe that ", Defender, " kicked out there! I thought that this one was over."}},
    {0, 2, DefHp11To25, {"No! That wasn't enough to put ", Defender, " away."}},
    {0, 2, DefHpFrom26, {Defender, " isn't going to be beat that easily."}},
    {3, 5, DefHpUpTo10, {"Wow! How did ", Defender, " kick out of that?"}},
    {3, 5, DefHp11To25, {"I thought that this one might have been over, but I guess that I was wrong."}},
    {3, 5, DefHpFrom26, {"It might have been a little too early to go for a pin there."}},
    {6, 9, DefHpUpTo10, {Attacker, " looks surprised that ", Defender, " was able to kick out of that."}},
    {6, 9, DefHp11To25, {Defender, " isn't out of this one yet."}},
    {6, 9, DefHpFrom26, {Defender, " still has a lot of fight left."}},
};

// Code 6: The attacker covers without a move.
constexpr Row color6[] = {
    {0, 3, DefHpUpTo5, {"It looks like ", Attacker, " is going to finish this match off right now."}},
    {0, 3, DefHp6To15, {"Smart move by ", Attacker, " here. ", Defender, " is reeling."}},
    {0, 3, DefHp16To30, {"I don't know if ", Attacker, " is going to be able to put ", Defender, " away just yet."}},
    {0, 3, DefHpFrom31, {"I don't think that ", Attacker, " has done enough damage to ", Defender, " yet."}},
    {4, 6, DefHpUpTo5, {"It looks like ", Defender, " might be done for."}},
    {4, 6, DefHp6To15, {"Good choice going for the pin here with ", Defender, " in a weakened state."}},
    {4, 6, DefHp16To30, {Defender, " might not be worn down enough yet."}},
    {4, 6, DefHpFrom31, {"I don't know if going for a pin right now is a smart move by ", Attacker, "."}},
    {7, 9, DefHpUpTo5, {"It looks like this might be the end of the line for ", Defender, "."}},
    {7, 9, DefHp6To15, {Defender, " is nearly out of it. This match could be over right here."}},
    {7, 9, DefHp16To30, {Defender, " might not be completely worn out yet."}},
    {7, 9, DefHpFrom31, {"It might not be too smart to go for a pin just yet. I don't think that ", Defender, " is weakened enough."}},
};

// Code 7: Momentum shift: the attacker has just gained 15 HP.
constexpr Row color7[] = {
    {0, 1, Always, {"I can't believe this! I thought that ", Attacker, " was down and out."}},
    {2, 3, Always, {"Are you kidding me? I thought that ", Attacker, "'s fate was sealed!"}},
    {4, 5, Always, {"Wow! I thought that ", Attacker, " was done for."}},
    {6, 7, Always, {"Amazing! I didn't think that ", Attacker, " had anything left."}},
    {8, 9, Always, {"Look! ", Defender, " can't believe it! I figured that ", Attacker, " was just about done for as well."}},
};

// Code 8: The attacker's finisher has just been unlocked.
constexpr Row color8[] = {
    {0, 1, Tag, {Defender, " might want to try and make the tag to ", DefenderPartner, " or this match could be over."}},
    {0, 1, Singles, {Defender, " could be in trouble here."}},
    {2, 3, Tag, {Defender, " has got to get to the corner and tag in ", DefenderPartner, "."}},
    {2, 3, Singles, {"Things aren't looking too good for ", Defender, " here."}},
    {4, 5, Tag, {Defender, " is desperately trying to crawl to the corner and make the tag to ", DefenderPartner, "."}},
    {4, 5, Singles, {"I think that it's only a matter of time before ", Defender, " becomes just another victim of the ", AttackerFinisher, "."}},
    {6, 7, Tag, {DefenderPartner, " wants a tag, but it looks like ", Defender, " might be out of it."}},
    {6, 7, Singles, {"If ", Attacker, " can hit that move, this one will be over."}},
    {8, 9, Always, {Defender, " better watch out or this match could be over fast."}},
};

// Code 9: An ordinary move. Each roll has rows of its own.
constexpr Row color9[] = {
    {0, 0, DamageFrom4, {"That's a devastating move!"}},
    {0, 0, DamageUpTo3, {"That's a textbook ", Move, " right there."}},
    {1, 1, DamageFrom4, {"Ouch! That's gotta hurt!"}},
    {1, 1, DamageUpTo3, {"That ", Move, " was executed perfectly."}},
    {2, 2, FinisherUnlocked, {"I figured that ", Attacker, " would be going for the ", AttackerFinisher, " here."}},
    {2, 2, FinisherLocked, {"Nobody hits that ", Move, " better than ", Attacker, "."}},
    {3, 3, DamageFrom5, {Defender, " might be out cold after that ", Move, "."}},
    {3, 3, DamageUpTo4, {Attacker, " does one of the best ", Move, "s that I have ever seen."}},
    {4, 4, DefHpFrom16, {"Great move."}},
    {4, 4, DefHpUpTo15, {"That ", Move, " was devastating."}},
    {5, 5, DamageFrom4, {"That ", Move, " is impressive to say the least."}},
    {5, 5, DamageUpTo3, {"I don't know if ", Attacker, " got all of that ", Move, "."}},
    {6, 6, DamageFrom5, {"That was the perfect time to go for the ", Move, "."}},
    {6, 6, DamageUpTo4, {Attacker, " hit that move full force!"}},
    {7, 7, TagAndDefHpUpTo15, {Defender, " is hurting and ", DefenderPartner, " itching for a tag."}},
    {7, 7, SinglesOrDefHpFrom16, {Defender, " is dazed after that ", Move, "."}},
    {8, 8, FinisherUnlocked, {"I don't know why ", Attacker, " isn't going for the ", AttackerFinisher, " here."}},
    {8, 8, FinisherLocked, {"That's a nice ", Move, "."}},
    {9, 9, TagAndDefHpUpTo15, {Defender, " has got to make a tag here soon or this one could be over."}},
    {9, 9, SinglesOrDefHpFrom16, {Defender, " is reeling after that one."}},
};

// Code 10: A move that puts on a hold. Each roll has rows of its own.
constexpr Row color10[] = {
    {0, 0, FinisherUnlocked, {"I can't understand why ", Attacker, " isn't going for the ", AttackerFinisher, " here."}},
    {0, 0, FinisherLocked, {Attacker, " is just trying to wear ", Defender, " down with that hold."}},
    {1, 1, DefBdFrom7, {Attacker, " is trying to slow down the pace of this match."}},
    {1, 1, DefBdUpTo6, {"At this point in the match, that hold could be devastating."}},
    {2, 2, DefBdFrom7, {Attacker, " is trying to ground ", Defender, "."}},
    {2, 2, DefBdUpTo6, {"I don't know if ", Defender, " will have the strength to withstand the ", Move, "."}},
    {3, 3, FinisherUnlocked, {"I think that this might be ", Attacker, " setting up ", Defender, " before attempting that ", AttackerFinisher, "."}},
    {3, 3, FinisherLocked, {"That's one of ", Attacker, "'s favorite moves."}},
    {4, 4, DefBdFrom7, {Attacker, " executes that hold perfectly."}},
    {4, 4, DefBdUpTo6, {Attacker, " senses that ", Defender, " is weakened."}},
    {5, 5, DefBdFrom7, {"That's an excellent submission move."}},
    {5, 5, DefBdUpTo6, {"That ", Move, " might be too much for ", Defender, " at this stage in the match."}},
    {6, 6, DefBdFrom7, {Defender, " might be in trouble here."}},
    {6, 6, DefBdUpTo6, {"Is already hurting and being locked in that ", Move, " isn't going to do any favors."}},
    {7, 7, FinisherUnlocked, {"I think that ", Attacker, " is trying to wear ", Defender, " down before going for the", AttackerFinisher, " here."}},
    {7, 7, FinisherLocked, {"That's an impressive hold."}},
    {8, 8, TagAndDefBdUpTo6, {Defender, " has got to get out of this hold somehow and make a tag to ", DefenderPartner, "."}},
    {8, 8, SinglesOrDefBdFrom7, {"That ", Move, " can be devastating if applied correctly."}},
    {9, 9, TagAndDefBdUpTo6, {DefenderPartner, " is pulling for ", Defender, " to break out of this hold and make a tag."}},
    {9, 9, SinglesOrDefBdFrom7, {"If ", Defender, " can't get out of that ", Move, " it can do some permanent damage."}},
};

// Code 11: A move followed by a pin: damage 0 is a pure pinning combination.
constexpr Row color11[] = {
    {0, 1, DamageNot0, {"Impressive move right there."}},
    {0, 1, Damage0, {"That ", Move, " came out of nowhere."}},
    {2, 3, DamageNot0, {"That's what is great about that ", Move, "."}},
    {2, 3, Damage0, {"This match could be over right now!"}},
    {4, 5, DamageNot0, {"That ", Move, " is damaging enough, but then turning it straight into a pinning combination can catch your opponent off-guard."}},
    {4, 5, Damage0, {Defender, " never saw the ", Move, " coming."}},
    {6, 7, DamageNot0, {Attacker, " hit that move perfectly."}},
    {6, 7, Damage0, {Defender, " wasn't expecting that."}},
    {8, 9, DamageNot0, {Attacker, " is taking it to ", Defender, "."}},
    {8, 9, Damage0, {Defender, " wasn't expecting that."}},
};

// Code 12: The finisher, without follow-up; a worn-down attacker surprises the
// announcer.
constexpr Row color12[] = {
    {0, 1, AtkHpFrom16, {"It's over! No one gets up from the ", Move, "."}},
    {0, 1, AtkHpUpTo15, {"That came out of nowhere! I thought that ", Attacker, " was done for."}},
    {2, 3, AtkHpFrom16, {"That's ", Attacker, "'s finishing move! This match is all but over."}},
    {2, 3, AtkHpUpTo15, {"Wow, where did that come from? I was about ready to write ", Attacker, " off."}},
    {4, 5, AtkHpFrom16, {"I can't believe that ", Attacker, " was able to pull that off."}},
    {4, 5, AtkHpUpTo15, {"That ", Move, " came out of nowhere! It looked like ", Attacker, "was out of it."}},
    {6, 7, AtkHpFrom16, {"Good night, ", Defender, "!"}},
    {6, 7, AtkHpUpTo15, {"How did ", Attacker, " have the strength left to pull that off?"}},
    {8, 9, AtkHpFrom16, {"Better luck next time, ", Defender, ". This match is over."}},
    {8, 9, AtkHpUpTo15, {"How the hell was ", Attacker, " able to do that?"}},
};

// Code 13: The finisher as a hold.
constexpr Row color13[] = {
    {0, 1, AtkHpFrom16, {"No one escapes from ", Attacker, "'s ", Move, "."}},
    {0, 1, AtkHpUpTo15, {"That move was just pure instinct there!"}},
    {2, 3, AtkHpFrom16, {Defender, " is in major trouble here."}},
    {2, 3, AtkHpUpTo15, {"I think that ", Attacker, " just went for that hold instinctively."}},
    {4, 5, AtkHpFrom16, {"Things aren't looking too good for ", Defender, "."}},
    {4, 5, AtkHpUpTo15, {"I was ready to count ", Attacker, " out, but then out of nowhere comes the ", Move, "!"}},
    {6, 7, AtkHpFrom16, {Defender, " has got to get to the ropes somehow."}},
    {6, 7, AtkHpUpTo15, {Attacker, " is desperately clinging on to that ", Move, "!"}},
    {8, 9, AtkHpFrom16, {Attacker, " has been preparing for that ", Move, " all match and now it's time to put ", Defender, " away."}},
    {8, 9, AtkHpUpTo15, {"That might have been a desperation move right there by ", Attacker, "."}},
};

// Code 14: The finisher followed by a pin.
constexpr Row color14[] = {
    {0, 1, AtkHpFrom16, {"We could see a three-count here!"}},
    {0, 1, AtkHpUpTo15, {"That came out of nowhere! I thought that ", Attacker, " was done for."}},
    {2, 3, AtkHpFrom16, {"There is no way that ", Defender, " is going to be able to kick out of that."}},
    {2, 3, AtkHpUpTo15, {"Wow, where did that come from? I was about ready to write ", Attacker, " off."}},
    {4, 5, AtkHpFrom16, {"Not only does that move do significant damage, but you also set your opponent up for a pin."}},
    {4, 5, AtkHpUpTo15, {"That ", Move, " came out of nowhere! It looked like ", Attacker, "was out of it."}},
    {6, 7, AtkHpFrom16, {"You can count to one-hundred and ", Defender, " still isn't going to get up from that ", Move, "."}},
    {6, 7, AtkHpUpTo15, {"How did ", Attacker, " have the strength left to pull that off?"}},
    {8, 9, AtkHpFrom16, {"That ", Move, " is devastating!"}},
    {8, 9, AtkHpUpTo15, {"How the hell was ", Attacker, " able to do that?"}},
};

// Code 15: The three-count is done: the attacker wins by pin-fall.
constexpr Row color15[] = {
    {0, 1, Always, {Defender, " just didn't have the strength to be able to kick out there."}},
    {2, 3, Always, {Defender, " just fell victim to that ", Move, "."}},
    {4, 5, Always, {"I knew that ", Defender, " wasn't going to be able to kick out of that ", Move, "."}},
    {6, 7, Always, {"When ", Attacker, " caught ", Defender, " with that ", Move, " I knew that this one was over."}},
    {8, 9, Tag, {Attacker, " and ", AttackerPartner, " pick up another win."}},
    {8, 9, Singles, {Attacker, " picks up another win."}},
};

// Code 16: The defender has tapped: the attacker wins by submission.
constexpr Row color16[] = {
    {0, 1, Always, {"There really wasn't any choice there. It was either tap out or suffer permanent damage."}},
    {2, 3, Always, {Defender, " became just another victim of that ", Move, "."}},
    {4, 5, Always, {Attacker, " claimed another victim with that ", Move, "."}},
    {6, 7, Always, {"I think that ", Defender, " might be seriously hurt."}},
    {8, 9, Always, {Defender, " is going to be feeling the effects of that ", Move, " for a long time."}},
};

// Code 17: Knock-out: the defender is at 0 HP.
constexpr Row color17[] = {
    {0, 1, Always, {"Yeah, that ", Move, " did the trick."}},
    {2, 3, Always, {Defender, " might need some medical attention here."}},
    {4, 5, Always, {"No kidding!"}},
    {6, 7, Tag, {"I guess that tonight, there was just no stopping ", Attacker, " and ", AttackerPartner, "."}},
    {6, 7, Singles, {"I guess that tonight was just ", Attacker, "'s night."}},
    {8, 9, Always, {"You aren't kidding! ", Defender, " is completely out of it!"}},
};

// Code 18: A double-team move made with a tag; the side's wrestlers are already
// swapped as for a tag. (The tap-out itself gets no colour line.)
constexpr Row color18[] = {
    {0, 1, Always, {"That's excellent teamwork there!"}},
    {2, 3, Always, {"What an impressive double team move!"}},
    {4, 5, Always, {Attacker, " and ", AttackerPartner, " are showing some great teamwork here."}},
    {6, 7, Always, {Defender, " is just taking a beating here."}},
    {8, 9, Always, {"It's two-on-one in there!"}},
};

// clang-format on

constexpr std::array<Table, 19> kColor = numberRows(std::array<Table, 19>{
    color0, color1, color2, color3, color4, color5, color6, color7, color8, color9, color10,
    color11, color12, color13, color14, color15, color16, color17, color18});

} // namespace

// Gives the rows of the code's table as a span over the constant data, so the span stays valid for
// the whole run. For example, code 4 gives its six count rows. Any code outside 0 to 18 gives an
// empty span rather than failing.
std::span<const Row> colorRows(int code) {
    // The negative test must stay separate. A negative code is below 19, so the size test alone
    // would let it through. The size is cast to int so that both tests compare signed values.
    if (code < 0 || code >= static_cast<int>(kColor.size()))
        return {};
    // After both tests the code is 0 to 18. Casting it to size_t therefore keeps its value and
    // indexes kColor within bounds.
    return kColor[static_cast<std::size_t>(code)].rows();
}

// Returns the code's table for the colour announcer's call to pick a row by roll and state. The
// pointer is into a namespace-scope constant array, so it never dangles. For an unknown code it
// gives nullptr, and the caller then writes the announcer's name with no sentence.
const Table* colorTable(int code) {
    // Same bounds as colorRows. For example, code 19 or -1 both land here. The null result is the
    // caller's cue to take index -1 and leave the line cache untouched.
    if (code < 0 || code >= static_cast<int>(kColor.size()))
        return nullptr;
    // Returns the element's address rather than a copy. The caller needs the table itself to map a
    // picked index to its row number and to learn whether that row names the current move.
    return &kColor[static_cast<std::size_t>(code)];
}

} // namespace slamvale::commentary
