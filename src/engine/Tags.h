#pragma once

#include "engine/MatchEvents.h"
#include "engine/MatchState.h"
#include "engine/Rng.h"

namespace slamvale {

// What a tag turns into, drawn into LineRoll when the tag is made. One tag in
// three is a double-team: often enough that a team fights as a team, rare
// enough that the plain tag stays the usual sight; its six HP are about two
// ordinary moves, so matches barely get shorter.
enum TagKind : int {
    OrdinaryTag = 0,  // 0 and 1: the fresh wrestler simply comes in
    DoubleTeam = 2,   // both wrestlers of the side hit the defender on the way
    TagKindCount = 3, // the range of the draw
};

// Hit points a double-team takes from the defender.
constexpr int DoubleTeamDamage = 6;
// What the commentary calls a double-team when it names the last move ("That
// double team move knocked ... out cold").
constexpr const char* DoubleTeamMoveName = "double team move";

// Whether an attacker with this HP tags out on this tag roll (1 to 99).
bool tagsOut(int attackerHP, int tagRoll);

// A tag for ControlSide, ending with a new control roll.
void Make_Tag(MatchState& st, Rng& rng, MatchEvents& events);

// The apron partners' recovery, once per click of a tag-team match.
void partnerRecovery(MatchState& st, MatchEvents& events);

} // namespace slamvale
