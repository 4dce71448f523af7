#pragma once

#include "engine/MatchEvents.h"
#include "engine/MatchState.h"
#include "engine/Rng.h"

namespace slamvale {

// One count of a pin under way (PinCount 1 to 4).
void Pin_Attempt(MatchState& st, Rng& rng, MatchEvents& events);

// One step of a hold under way (SubmissionStage 1 to 3). The caller has
// already added this step's body damage to the defender.
void Sub_Attempt(MatchState& st, Rng& rng, MatchEvents& events);

// A defender with this HP kicks out of a count when the roll (0 to 99) is
// below the returned value.
int kickOutBelow(int defenderHP);

// Ends the match for ControlSide: the final commentary code for both
// announcers, then the end event. Shared with the knock-out test.
void endMatch(MatchState& st, WinMethod method, MatchEvents& events);

} // namespace slamvale
