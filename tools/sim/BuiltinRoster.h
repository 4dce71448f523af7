#pragma once

// A small made-up roster that lives in the program itself, for the bench and
// the benchmarks: four wrestlers of four styles, two announcers and a title
// of each kind. It never changes, so neither do the matches played with it.

#include "engine/MatchState.h"
#include "sim/RosterLoader.h"

namespace slamvale::sim {

RosterSource builtinRoster();

// Slots 0 and 1 for singles, 0 to 3 for tag team. With `title` the roster's
// singles or tag-team title is at stake, defended by wrestlers in the match.
MatchSetup builtinSetup(bool tag, bool title);

} // namespace slamvale::sim
